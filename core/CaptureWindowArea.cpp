/*
 * Copies window pixels through a memory device context into a bitmap, then hands that bitmap to an
 * OLE picture. The order of the GDI calls matters: whatever is selected into the memory context
 * has to come out again before the context is deleted and the picture takes the handles.
 */
#include "core/CaptureWindowArea.h"

#include <cstring>

#include "platform/Gdi.h"
#include "platform/Ole.h"

namespace vitrelle::core {

using namespace platform;

namespace {

constexpr int kPaletteSize = 256;

// A 256-entry palette device: the only case in which the capture carries a
// palette.
bool HasPaletteHardware(HDC source) {
  const bool has_palette = (GetDeviceCaps(source, RASTERCAPS) & RC_PALETTE) != 0;
  return has_palette && GetDeviceCaps(source, SIZEPALETTE) == kPaletteSize;
}

HPALETTE SystemPaletteCopy(HDC source) {
  LOGPALETTE log;
  std::memset(&log, 0, sizeof log);
  log.palVersion = 0x300;
  log.palNumEntries = kPaletteSize;
  GetSystemPaletteEntries(source, 0, kPaletteSize, log.palPalEntry);
  return CreatePalette(&log);
}

}  // namespace

PictureRef CaptureWindowArea(HWND hwnd, bool client_area, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height) {
  HDC source = client_area ? GetDC(hwnd) : GetWindowDC(hwnd);

  HDC memory = CreateCompatibleDC(source);
  // Made from the source, not from memory: a new memory context holds a 1 by 1 monochrome bitmap,
  // and a bitmap compatible with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
  HGDIOBJ kept_object = SelectObject(memory, bitmap);

  const bool palette_branch = HasPaletteHardware(source);
  HPALETTE palette = 0;
  HPALETTE kept_palette = 0;
  if (palette_branch) {
    palette = SystemPaletteCopy(source);
    kept_palette = SelectPalette(memory, palette, FALSE);
    RealizePalette(memory);
  }

  BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);

  // SelectObject returns the object it replaces, so putting the old one back yields the captured
  // bitmap. The palette comes back the same way.
  bitmap = SelectObject(memory, kept_object);
  if (palette_branch) palette = SelectPalette(memory, kept_palette, FALSE);

  DeleteDC(memory);
  ReleaseDC(hwnd, source);

  PictureRef picture = BitmapToPicture(bitmap, palette_branch ? palette : 0);
  if (!picture) {
    // Nobody owns the handles when the picture could not take them.
    DeleteObject(bitmap);
    if (palette) DeleteObject(palette);
  }
  return picture;
}

PictureRef BitmapToPicture(HBITMAP bitmap, HPALETTE palette) {
  PICTDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  desc.hpal = palette;

  void* object = nullptr;
  // TRUE makes the picture own the handles, so after success the caller must not delete them.
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, &object)) || !object) {
    return nullptr;
  }
  return PictureRef::Adopt(static_cast<Picture*>(object));
}

}  // namespace vitrelle::core
