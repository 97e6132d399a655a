// The device-context, bitmap and palette functions of Gdi.h.
//
// Sections:
//   device contexts     GetDC, GetWindowDC, ReleaseDC, CreateCompatibleDC, DeleteDC
//   objects             SelectObject, DeleteObject
//   device capabilities GetDeviceCaps
//   viewport and clip   SetViewportOrgEx, IntersectClipRect, SelectClipRgn, GetClipBox
//   bitmaps             CreateCompatibleBitmap, CreateBitmapFromPixels, GetBitmapInfo
//   palettes            GetSystemPaletteEntries, CreatePalette, SelectPalette, ...
#include "platform/Gdi.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/Screen.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

GdiObjects& Table() { return Desktop::Current().gdi(); }

HDC MakeWindowDc(HWND hwnd, DcKind kind) {
  Desktop& d = Desktop::Current();
  if (hwnd != 0 && !d.windows().Find(hwnd)) return 0;
  return d.gdi().AddDc(hwnd == 0 ? DcKind::kScreen : kind, hwnd, 0);
}

}  // namespace

// --- device contexts -------------------------------------------------------
// DCs of windows and of the screen are given back with ReleaseDC, memory DCs
// with DeleteDC; the other call refuses them, so that a DC given back the
// wrong way still shows as alive in the desktop's counts.

HDC GetDC(HWND hwnd) { return MakeWindowDc(hwnd, DcKind::kClient); }

HDC GetWindowDC(HWND hwnd) { return MakeWindowDc(hwnd, DcKind::kWindow); }

int ReleaseDC(HWND hwnd, HDC hdc) {
  GdiObjects& gdi = Table();
  const DcObject* dc = gdi.FindDc(hdc);
  if (!dc || dc->kind == DcKind::kMemory || dc->hwnd != hwnd) return 0;
  gdi.RemoveDc(hdc, *dc);
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  GdiObjects& gdi = Table();
  if (hdc != 0 && !gdi.FindDc(hdc)) return 0;
  return gdi.AddDc(DcKind::kMemory, 0, gdi.StockBitmap());
}

BOOL DeleteDC(HDC hdc) {
  GdiObjects& gdi = Table();
  const DcObject* dc = gdi.FindDc(hdc);
  if (!dc || dc->kind != DcKind::kMemory) return FALSE;
  gdi.RemoveDc(hdc, *dc);
  return TRUE;
}

// --- objects ---------------------------------------------------------------

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  GdiObjects& gdi = Table();
  DcObject* dc = gdi.FindDc(hdc);
  if (!dc) return 0;
  switch (KindOf(obj)) {
    case HandleKind::kBitmap: {
      BitmapObject* bmp = gdi.FindBitmap(obj);
      if (!bmp || dc->kind != DcKind::kMemory) return 0;
      if (obj == dc->bitmap) return obj;
      if (!bmp->stock && bmp->selected_into != 0) return 0;  // held by another DC
      const HBITMAP old = dc->bitmap;
      if (BitmapObject* old_bmp = gdi.FindSelectableBitmap(old)) old_bmp->selected_into = 0;
      if (!bmp->stock) bmp->selected_into = hdc;
      dc->bitmap = obj;
      return old;
    }
    case HandleKind::kRegion:
      return static_cast<HGDIOBJ>(SelectClipRgn(hdc, obj));
    default:
      return 0;  // palettes go through SelectPalette
  }
}

BOOL DeleteObject(HGDIOBJ obj) { return Table().DeleteObject(obj) ? TRUE : FALSE; }

// --- device capabilities ---------------------------------------------------
// Every DC reports the screen's capabilities: memory DCs are compatible with it.

int GetDeviceCaps(HDC hdc, int index) {
  Desktop& d = Desktop::Current();
  if (!d.gdi().FindDc(hdc)) return 0;
  const Screen& s = d.screen();
  const bool pal = s.IsPalettized();
  switch (index) {
    case BITSPIXEL:
      return static_cast<int>(s.Depth());
    case PLANES:
      return 1;
    case HORZRES:
      return s.Width();
    case VERTRES:
      return s.Height();
    case RASTERCAPS:
      return RC_BITBLT | (pal ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
      return s.Dpi();
    case SIZEPALETTE:
      return pal ? 256 : 0;
    case NUMRESERVED:
      return pal ? 20 : 0;
    default:
      return 0;
  }
}

// --- viewport and clip -----------------------------------------------------

BOOL SetViewportOrgEx(HDC hdc, int x, int y, Point* old) {
  DcObject* dc = Table().FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->viewport;
  dc->viewport = {x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, Point* origin) {
  DcObject* dc = Table().FindDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->viewport;
  return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  GdiObjects& gdi = Table();
  DcObject* dc = gdi.FindDc(hdc);
  if (!dc || !gdi.Resolves(*dc)) return ERROR;
  const Rect device = Rect{left, top, right, bottom}.Offset(dc->viewport.x, dc->viewport.y);
  if (dc->user_clip) {
    dc->user_clip->Intersect(device);
  } else {
    dc->user_clip = Region(device);
  }
  return gdi.WriteClipType(*dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
  GdiObjects& gdi = Table();
  DcObject* dc = gdi.FindDc(hdc);
  if (!dc) return ERROR;
  if (rgn == 0) {
    dc->user_clip.reset();
    return gdi.WriteClipType(*dc);
  }
  const RegionObject* r = gdi.FindRegion(rgn);
  if (!r) return ERROR;
  dc->user_clip = r->region;
  return gdi.WriteClipType(*dc);
}

int GetClipBox(HDC hdc, Rect* box) {
  GdiObjects& gdi = Table();
  DcSurface s;
  if (!box || !gdi.Resolve(hdc, &s)) return ERROR;
  const Region clip = gdi.WriteClip(hdc, s);
  const Rect e = clip.Extents();
  *box = clip.IsEmpty()
             ? Rect{}
             : Rect{SaturatingSub(e.left, s.origin.x), SaturatingSub(e.top, s.origin.y),
                    SaturatingSub(e.right, s.origin.x), SaturatingSub(e.bottom, s.origin.y)};
  return RegionType(clip);
}

// --- bitmaps ---------------------------------------------------------------
// Bitmaps are stored with 32 bits per pixel; a compatible bitmap reports the
// screen's depth. A zero width or height gives a valid 1x1 bitmap reporting
// one bit per pixel, as the platform's monochrome stand-in for empty sizes.
// A compatible bitmap's pixels are zero (black); they are zeroed as they are
// first used, which a copy onto every one of them (BitBlt) makes needless.

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  Desktop& d = Desktop::Current();
  if (!d.gdi().FindDc(hdc) || width < 0 || height < 0) return 0;
  if (width == 0 || height == 0) return d.gdi().AddBitmap(1, 1, false, 1);
  return d.gdi().AddBitmap(width, height, false, static_cast<int>(d.screen().Depth()),
                           GdiObjects::NewPixels::kZeroOnFirstUse);
}

HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels, int stride) {
  GdiObjects& gdi = Table();
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return 0;
  const HBITMAP h = gdi.AddBitmap(width, height, true, 32, GdiObjects::NewPixels::kCallerWritesAll);
  if (!h) return 0;
  BitmapObject* bmp = gdi.FindBitmap(h);
  auto* out = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(bmp->Image()));
  const int out_stride = pixman_image_get_stride(bmp->Image());
  const auto* in = reinterpret_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < height; ++y) {
    std::memcpy(out + static_cast<size_t>(y) * out_stride, in + static_cast<size_t>(y) * stride,
                static_cast<size_t>(width) * 4);
  }
  return h;
}

BOOL GetBitmapInfo(HBITMAP bmp, BitmapInfo* info) {
  const BitmapObject* b = Table().FindBitmap(bmp);
  if (!b || !info) return FALSE;
  *info = {b->width, b->height, b->bits_per_pixel};
  return TRUE;
}

// --- palettes --------------------------------------------------------------
// The system palette is fixed: realizing a logical palette maps its entries
// onto the system palette's colours and never changes the system palette.

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  Desktop& d = Desktop::Current();
  if (!d.gdi().FindDc(hdc) || !d.screen().IsPalettized()) return 0;
  const auto& sys = d.screen().SystemPalette();
  if (!entries) return static_cast<UINT>(sys.size());
  if (start >= sys.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(sys.size()) - start);
  std::copy_n(sys.begin() + start, n, entries);
  return n;
}

HPALETTE CreatePalette(const LOGPALETTE* log) {
  if (!log || log->palVersion != 0x300 || log->palNumEntries == 0 || log->palNumEntries > 256) {
    return 0;
  }
  return Table().AddPalette(
      std::vector<PALETTEENTRY>(log->palPalEntry, log->palPalEntry + log->palNumEntries));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL force_background) {
  GdiObjects& gdi = Table();
  DcObject* dc = gdi.FindDc(hdc);
  PaletteObject* p = gdi.FindPalette(pal);
  if (!dc || !p) return 0;
  const HPALETTE old = dc->palette;
  if (PaletteObject* old_p = gdi.FindPalette(old); old_p && !old_p->stock) --old_p->selections;
  if (!p->stock) ++p->selections;
  dc->palette = pal;
  return old;
}

UINT RealizePalette(HDC hdc) {
  GdiObjects& gdi = Table();
  const DcObject* dc = gdi.FindDc(hdc);
  if (!dc) return 0;
  const PaletteObject* p = gdi.FindPalette(dc->palette);
  return p ? static_cast<UINT>(p->entries.size()) : 0;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
  const PaletteObject* p = Table().FindPalette(pal);
  if (!p) return 0;
  const auto size = static_cast<UINT>(p->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  const UINT n = std::min(count, size - start);
  std::copy_n(p->entries.begin() + start, n, entries);
  return n;
}

}  // namespace vitrelle::platform
