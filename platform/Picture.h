// The OLE-style picture object: a bitmap (and optionally a palette) with a
// reference count. A picture that owns its handles deletes them on its last
// release. Pictures are drawn at a position at their own size; a picture with
// a palette maps its pixels to that palette when drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/KeptStorage.h"
#include "platform/Ole.h"
#include "platform/Png.h"
#include "platform/Types.h"

namespace vitrelle::platform {

class Desktop;
class PaletteMatcher;
struct BitmapObject;

class Picture : public RefCounted {
 public:
  // Prefer OleCreatePictureIndirect or the factories below.
  Picture(Desktop& desktop, HBITMAP bitmap, HPALETTE palette, bool owns);

  // A new owned picture holding a copy of 0xAARRGGBB pixels.
  static Ref<Picture> FromPixels(int width, int height, const std::uint32_t* pixels,
                                 int stride_bytes);
  // Decodes PNG bytes, refusing an image of more than max_pixels pixels
  // before decoding it (see DecodePng); throws std::runtime_error (for too
  // many pixels PngTooLarge) with a message on bad data. The picture's
  // WidthPixels() * HeightPixels() is what was decoded.
  static Ref<Picture> FromPng(const std::vector<std::uint8_t>& png,
                              std::uint64_t max_pixels = kDefaultMaxPngPixels);
  std::vector<std::uint8_t> ToPng() const;

  UINT Type() const { return PICTYPE_BITMAP; }
  HBITMAP Handle() const { return bitmap_; }
  HPALETTE Palette() const { return palette_; }
  bool OwnsHandles() const { return owns_; }
  // Size in pixels, and in HIMETRIC (0.01 mm) as the picture object reports it.
  int WidthPixels() const;
  int HeightPixels() const;
  int WidthHimetric() const;
  int HeightHimetric() const;

  // Copies the pixels out (0xAARRGGBB, rows top to bottom).
  std::vector<std::uint32_t> Pixels() const;

  // Draws at (x, y) on the DC at the picture's own size.
  bool Render(HDC hdc, int x, int y) const;
  // Whether Render at (x, y) writes every pixel of the rectangle (same
  // coordinates) with an opaque pixel, whatever was there before: what
  // is drawn under it there first cannot show.
  bool Covers(int x, int y, const Rect& rect) const;

  Desktop& desktop() const { return *desktop_; }

  // A capture makes a picture per refresh and lets the last one go: their
  // memory is kept for the next (see KeptStorage).
  static void* operator new(std::size_t size) { return KeptStorage<Picture>::Take(size); }
  static void operator delete(void* block, std::size_t size) {
    KeptStorage<Picture>::Give(block, size);
  }

 protected:
  ~Picture() override;

 private:
  Desktop* desktop_;
  HBITMAP bitmap_;
  HPALETTE palette_;
  bool owns_;
  mutable std::unique_ptr<PaletteMatcher> matcher_;  // made on first render
  // For a bitmap with alpha and no palette: what Render composites, kept
  // until the bitmap is next drawn on.
  struct Prepared;
  mutable std::unique_ptr<Prepared> prepared_;
  // What was prepared, while it holds for the bitmap's count of writes;
  // else it is prepared anew (PrepareAnew).
  const Prepared* Prepare(const BitmapObject& bitmap) const;
  const Prepared* PrepareAnew(const BitmapObject& bitmap) const;
};

using PictureRef = Ref<Picture>;

}  // namespace vitrelle::platform
