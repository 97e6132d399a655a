/*
 * Draws a bitmap onto a device context, with its alpha blended and its colours matched to a
 * palette where it has them, and converts pictures to and from raw pixels and PNG. Bitmap and
 * palette are held as handles and looked up again on each use, so a handle that finds no bitmap
 * gives size 0, no pixels and a failed render. Render takes the cheapest route that gives the
 * right pixels: a plain copy, a blend of a kept premultiplied copy, or a temporary image of just
 * the visible part. Covers and Render share the kept result of Prepare, which a change in the
 * bitmap's count of writes makes stale.
 */
#include "platform/Picture.h"

#include <pixman.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Canvas.h"
#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/ImageWrites.h"
#include "platform/PaletteMatcher.h"
#include "platform/Png.h"
#include "platform/Screen.h"

namespace vitrelle::platform {
namespace {

// Scales each colour channel by alpha/255, rounded to nearest by the 127: for 0x80FF4000, red is
// (255 * 128 + 127) / 255 = 128 and green (64 * 128 + 127) / 255 = 32, giving 0x80802000. Alpha 0
// gives 0 whatever the colour.
std::uint32_t Premultiply(std::uint32_t px) {
  const std::uint32_t a = px >> 24;
  if (a == 0xFF) return px;
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((px >> 16) & 0xFF) << 16) | (mul((px >> 8) & 0xFF) << 8) | mul(px & 0xFF);
}

// A HIMETRIC unit is 0.01 mm and an inch is 2540 of them; adding dpi / 2 rounds to nearest. At 96
// dpi, 96 pixels give 2540 and 1 pixel gives 26.
int Himetric(int pixels, int dpi) { return (pixels * 2540 + dpi / 2) / dpi; }

// Bitmaps up to this many pixels keep a premultiplied copy (see Prepared); a
// bigger one that is not opaque maps only the part that shows, on every
// render. Whether a bitmap is opaque is kept whatever its size.
constexpr std::int64_t kMaxPreparedPixels = std::int64_t{1} << 22;

}  // namespace

// The bitmap as Render composites it, for the count of writes it was made at:
// nothing more when every pixel is opaque (the bitmap is copied as it is, the
// same pixels a blend of opaque pixels gives), else a premultiplied copy
// (none beyond kMaxPreparedPixels).
struct Picture::Prepared {
  std::uint64_t writes = 0;
  bool opaque = false;
  ImagePtr premultiplied;
};

Picture::Picture(Desktop& desktop, HBITMAP bitmap, HPALETTE palette, bool owns)
    : desktop_(&desktop), bitmap_(bitmap), palette_(palette), owns_(owns) {
  desktop_->CountPicture(+1);
}

// Null only when the premultiplied copy could not be allocated. The pointer stays good until the
// bitmap is written to and prepared anew.
inline const Picture::Prepared* Picture::Prepare(const BitmapObject& b) const {
  if (prepared_ && prepared_->writes == b.writes) return prepared_.get();
  return PrepareAnew(b);
}

const Picture::Prepared* Picture::PrepareAnew(const BitmapObject& b) const {
  auto prepared = std::make_unique<Prepared>();
  prepared->writes = b.writes;
  const std::uint32_t* data = pixman_image_get_data(b.Image());
  // pixman gives strides in bytes; the loops step in 32-bit pixels.
  const int stride = pixman_image_get_stride(b.Image()) / 4;
  prepared->opaque = true;
  for (int row = 0; row < b.height && prepared->opaque; ++row) {
    const std::uint32_t* in = data + static_cast<size_t>(row) * stride;
    for (int i = 0; i < b.width; ++i) {
      if ((in[i] >> 24) != 0xFF) {
        prepared->opaque = false;
        break;
      }
    }
  }
  // Beyond the limit the result is still kept, not opaque and without a copy, so later renders
  // skip the scan and go straight to the visible part.
  if (!prepared->opaque && std::int64_t{b.width} * b.height <= kMaxPreparedPixels) {
    prepared->premultiplied.reset(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, b.width, b.height, nullptr, 0));
    // The old prepared_ stays in place here, but its count of writes no longer matches, so the
    // next call tries again.
    if (!prepared->premultiplied) return nullptr;
    std::uint32_t* out = pixman_image_get_data(prepared->premultiplied.get());
    const int out_stride = pixman_image_get_stride(prepared->premultiplied.get()) / 4;
    for (int row = 0; row < b.height; ++row) {
      const std::uint32_t* in = data + static_cast<size_t>(row) * stride;
      std::uint32_t* o = out + static_cast<size_t>(row) * out_stride;
      for (int i = 0; i < b.width; ++i) o[i] = Premultiply(in[i]);
    }
  }
  prepared_ = std::move(prepared);
  return prepared_.get();
}

Picture::~Picture() {
  if (owns_) {
    desktop_->gdi().DeleteObject(bitmap_);
    if (palette_) desktop_->gdi().DeleteObject(palette_);
  }
  desktop_->CountPicture(-1);
}

Ref<Picture> Picture::FromPixels(int width, int height, const std::uint32_t* pixels,
                                 int stride_bytes) {
  Desktop& desktop = Desktop::Current();
  const HBITMAP bmp = CreateBitmapFromPixels(width, height, pixels, stride_bytes);
  if (!bmp) {
    throw std::invalid_argument("Picture::FromPixels: " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels cannot make a bitmap");
  }
  return Ref<Picture>::Adopt(new Picture(desktop, bmp, 0, true));
}

Ref<Picture> Picture::FromPng(const std::vector<std::uint8_t>& png, std::uint64_t max_pixels) {
  const Image image = DecodePng(png, max_pixels);
  // Decoded rows are packed without padding, hence a stride of width * 4 bytes.
  return FromPixels(image.width, image.height, image.pixels.data(), image.width * 4);
}

std::vector<std::uint8_t> Picture::ToPng() const {
  Image image;
  image.width = WidthPixels();
  image.height = HeightPixels();
  image.pixels = Pixels();
  return EncodePng(image);
}

int Picture::WidthPixels() const {
  const BitmapObject* b = desktop_->gdi().FindBitmap(bitmap_);
  return b ? b->width : 0;
}

int Picture::HeightPixels() const {
  const BitmapObject* b = desktop_->gdi().FindBitmap(bitmap_);
  return b ? b->height : 0;
}

int Picture::WidthHimetric() const { return Himetric(WidthPixels(), desktop_->screen().Dpi()); }

int Picture::HeightHimetric() const { return Himetric(HeightPixels(), desktop_->screen().Dpi()); }

std::vector<std::uint32_t> Picture::Pixels() const {
  const BitmapObject* b = desktop_->gdi().FindBitmap(bitmap_);
  if (!b) return {};
  const bool opaque = !b->has_alpha;
  const std::uint32_t* data = pixman_image_get_data(b->Image());
  const int stride = pixman_image_get_stride(b->Image()) / 4;
  std::vector<std::uint32_t> out(static_cast<size_t>(b->width) * b->height);
  for (int y = 0; y < b->height; ++y) {
    for (int x = 0; x < b->width; ++x) {
      const std::uint32_t px = data[static_cast<size_t>(y) * stride + x];
      // Without alpha the top byte carries no meaning, so it is forced to opaque: 0x00123456 comes
      // out as 0xFF123456.
      out[static_cast<size_t>(y) * b->width + x] = opaque ? (px | 0xFF000000u) : px;
    }
  }
  return out;
}

bool Picture::Covers(int x, int y, const Rect& rect) const {
  const BitmapObject* b = desktop_->gdi().FindBitmap(bitmap_);
  if (!b || rect.IsEmpty()) return false;
  const Rect drawn = Rect::FromXYWH(x, y, b->width, b->height);
  // The rectangle must lie wholly inside the drawn area; a partial overlap leaves pixels that
  // Render does not touch.
  if (drawn.Intersect(rect) != rect) return false;
  // Asked before the palette: a bitmap without alpha is written with PIXMAN_OP_SRC, mapped or not.
  if (!b->has_alpha) return true;
  // Prepare looks at the pixels before mapping, and Render blends a mapped bitmap with alpha, so
  // full cover is not claimed.
  if (palette_) return false;
  const Prepared* prepared = Prepare(*b);
  return prepared && prepared->opaque;
}

// Bitmaps keep straight (not premultiplied) alpha. An opaque bitmap without a
// palette is copied as it is; otherwise the part that the DC's clip lets
// through is mapped to the palette, premultiplied and blended.
bool Picture::Render(HDC hdc, int x, int y) const {
  const BitmapObject* b = desktop_->gdi().FindBitmap(bitmap_);
  if (!b) return false;
  Canvas canvas(*desktop_);
  if (!canvas.Open(hdc)) return false;
  // A palette handle that finds no palette object draws as if there were no palette.
  const PaletteObject* pal = palette_ ? desktop_->gdi().FindPalette(palette_) : nullptr;
  const bool has_alpha = b->has_alpha;
  if (!pal && !has_alpha) {
    canvas.Composite(b->Image(), PIXMAN_OP_SRC, 0, 0, x, y, b->width, b->height);
    return true;
  }
  if (!pal) {
    if (const Prepared* prepared = Prepare(*b)) {
      if (prepared->opaque) {
        canvas.Composite(b->Image(), PIXMAN_OP_SRC, 0, 0, x, y, b->width, b->height);
        return true;
      }
      // With no copy, because of size or a failed allocation, control falls through to the
      // visible-part route below.
      if (prepared->premultiplied) {
        canvas.Composite(prepared->premultiplied.get(), PIXMAN_OP_OVER, 0, 0, x, y, b->width,
                         b->height);
        return true;
      }
    }
  }

  // From here on positions are in the target's coordinates, like the clip, so the DC's origin is
  // added by hand; saturating keeps extreme positions from overflowing.
  const Point at{SaturatingAdd(x, canvas.origin().x), SaturatingAdd(y, canvas.origin().y)};
  const Rect part =
      Rect::FromXYWH(at.x, at.y, b->width, b->height).Intersect(canvas.clip().Extents());
  // Nothing showing counts as a successful render.
  if (part.IsEmpty()) return true;
  if (pal && !matcher_) matcher_ = std::make_unique<PaletteMatcher>(pal->entries);

  ImagePtr temp(pixman_image_create_bits(has_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8,
                                         part.Width(), part.Height(), nullptr, 0));
  if (!temp) return false;
  // The source offset skips what the clip cuts off: a picture at 10 with a clip starting at 30 is
  // read from column 20.
  CopyBox(b->Image(), {part.left - at.x, part.top - at.y}, temp.get(),
          {0, 0, part.Width(), part.Height()});
  std::uint32_t* dst = pixman_image_get_data(temp.get());
  const int dst_stride = pixman_image_get_stride(temp.get()) / 4;
  for (int row = 0; row < part.Height(); ++row) {
    std::uint32_t* out = dst + static_cast<size_t>(row) * dst_stride;
    // Mapping comes before premultiplying: premultiplied colours are darker and would match other
    // palette entries.
    if (pal) matcher_->MapRow(out, part.Width());
    if (has_alpha) {
      for (int i = 0; i < part.Width(); ++i) out[i] = Premultiply(out[i]);
    }
  }
  // PIXMAN_OP_OVER expects the premultiplied pixels made above; without alpha the part simply
  // replaces what is there.
  canvas.CompositeToTarget(temp.get(), has_alpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, {0, 0}, part);
  return true;
}

}  // namespace vitrelle::platform
