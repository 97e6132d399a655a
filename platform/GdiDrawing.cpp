// The block copy, pixel and drawing functions of Gdi.h.
#include <fmt/format.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Desktop.h"
#include "platform/Font.h"
#include "platform/Gdi.h"
#include "platform/GdiObjects.h"
#include "platform/ImageWrites.h"
#include "platform/PenStroke.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/TextRenderer.h"

namespace vitrelle::platform {
namespace {

// Copies the boxes of `area` (destination target coordinates) from the source
// image displaced by (-dx, -dy).
void CopyBoxes(pixman_image_t* in, pixman_image_t* out, const Region& area, int dx, int dy) {
  for (const pixman_box32_t& b : area.Boxes()) CopyBox(in, {b.x1 - dx, b.y1 - dy}, out, b);
}

// A copy of the source rectangle, for copies within one surface.
ImagePtr Snapshot(const DcSurface& in, const Rect& r) {
  ImagePtr copy(pixman_image_create_bits(pixman_image_get_format(in.image), r.Width(), r.Height(),
                                         nullptr, 0));
  if (!copy) throw std::bad_alloc();
  CopyBox(in.image, {r.left, r.top}, copy.get(), {0, 0, r.Width(), r.Height()});
  return copy;
}

// What a block copy reads: the source rectangle (source target coordinates,
// within the source), and the displacement from there to the destination's
// target coordinates. A displacement beyond the int range saturates, which
// still moves the copy past every target.
struct CopyPlace {
  Rect from;
  int dx = 0, dy = 0;
};

CopyPlace PlaceCopy(Point out_origin, const DcSurface& in, int x, int y, int width, int height,
                    int src_x, int src_y) {
  CopyPlace p;
  p.from = Rect::FromXYWH(SaturatingAdd(src_x, in.origin.x), SaturatingAdd(src_y, in.origin.y),
                          width, height)
               .Intersect(in.Bounds());
  p.dx = SaturatingCast<int>(std::int64_t{x} + out_origin.x - src_x - in.origin.x);
  p.dy = SaturatingCast<int>(std::int64_t{y} + out_origin.y - src_y - in.origin.y);
  return p;
}

// A copy into a memory DC without clips of its own (a capture's): the DC's
// clip is its bitmap, which the copy writes straight, without opening a
// canvas on it. A new bitmap is zeroed as it is first used (see
// BitmapObject); a copy that writes every one of its pixels from another
// surface (in, resolved) makes that needless, so the zeroing is called off
// first. Gives BitBlt's answer, or nothing for any other destination and for
// a copy within one surface: those take the general way.
std::optional<BOOL> CopyIntoPlainBitmap(GdiObjects& gdi, HDC dst, int x, int y, int width,
                                        int height, HDC src, const DcSurface& in, int src_x,
                                        int src_y) {
  const DcObject* dc = gdi.FindDc(dst);
  if (!dc) return FALSE;
  if (dc->kind != DcKind::kMemory || dc->user_clip || dc->paint_clip || src == dst) {
    return std::nullopt;
  }
  BitmapObject* bmp = gdi.FindBitmap(dc->bitmap);
  if (!bmp) return FALSE;
  if (bmp->pixels.get() == in.image) return std::nullopt;
  const CopyPlace p = PlaceCopy(dc->viewport, in, x, y, width, height, src_x, src_y);
  const Rect all{0, 0, bmp->width, bmp->height};
  const Rect b = p.from.Offset(p.dx, p.dy).Intersect(all);
  const bool copies = width > 0 && height > 0 && !p.from.IsEmpty();
  if (copies && b == all) bmp->zero_pending = false;
  pixman_image_t* out = bmp->Image();
  ++bmp->writes;  // as Canvas::Open counts a drawing call on the bitmap
  if (copies && !b.IsEmpty()) {
    CopyBox(in.image, {b.left - p.dx, b.top - p.dy}, out, {b.left, b.top, b.right, b.bottom});
  }
  return TRUE;
}

}  // namespace

// --- block copies and pixels -----------------------------------------------

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
            DWORD rop) {
  Desktop& d = Desktop::Current();
  if (rop != SRCCOPY) return FALSE;
  DcSurface in;
  if (!d.gdi().Resolve(src, &in)) return FALSE;
  if (const std::optional<BOOL> done =
          CopyIntoPlainBitmap(d.gdi(), dst, x, y, width, height, src, in, src_x, src_y)) {
    return *done;
  }
  Canvas out(d);
  if (!out.Open(dst)) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;

  const CopyPlace place = PlaceCopy(out.origin(), in, x, y, width, height, src_x, src_y);
  const Rect& from = place.from;
  if (from.IsEmpty()) return TRUE;
  const int dx = place.dx, dy = place.dy;
  if (out.ClipIsRect()) {
    const Rect b = from.Offset(dx, dy).Intersect(out.clip().Extents());
    if (b.IsEmpty()) return TRUE;
    const pixman_box32_t box{b.left, b.top, b.right, b.bottom};
    if (in.image == out.surface().image) {
      const ImagePtr copy = Snapshot(in, from);
      CopyBox(copy.get(), {b.left - dx - from.left, b.top - dy - from.top}, out.surface().image,
              box);
    } else {
      CopyBox(in.image, {b.left - dx, b.top - dy}, out.surface().image, box);
    }
    out.Finish(b);
    return TRUE;
  }
  Region area(from.Offset(dx, dy));
  area.Intersect(out.clip());
  if (area.IsEmpty()) return TRUE;

  if (in.image == out.surface().image) {
    const ImagePtr copy = Snapshot(in, from);
    CopyBoxes(copy.get(), out.surface().image, area, dx + from.left, dy + from.top);
  } else {
    CopyBoxes(in.image, out.surface().image, area, dx, dy);
  }
  out.Finish(area);
  return TRUE;
}

// Reads what BitBlt would copy: any pixel of the DC's surface, whatever the
// DC's clip.
COLORREF GetPixel(HDC hdc, int x, int y) {
  DcSurface s;
  if (!Desktop::Current().gdi().Resolve(hdc, &s)) return CLR_INVALID;
  const Point p{SaturatingAdd(x, s.origin.x), SaturatingAdd(y, s.origin.y)};
  if (!s.Bounds().Contains(p)) return CLR_INVALID;
  return PixelToColorref(s.Row(p.y)[p.x]);
}

// Returns the colour set (the palette colour on an 8-bit screen), CLR_INVALID
// outside the clip.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return CLR_INVALID;
  const Point p{SaturatingAdd(x, c.origin().x), SaturatingAdd(y, c.origin().y)};
  if (!c.clip().Contains(p)) return CLR_INVALID;
  const std::uint32_t pixel = c.FillPixel(color);
  FillBox(c.surface().image, {p.x, p.y, p.x + 1, p.y + 1}, pixel);
  return PixelToColorref(pixel);
}

namespace {

// Calls use(map), map giving the inverse of a pixel as a fill writes it:
// opaque, on an 8-bit screen the palette colour nearest to it. The two kinds
// of surface get a map each, so that the loops over pixels test neither.
template <typename Use>
void WithInversion(const Canvas& c, const Use& use) {
  auto inverse = [](std::uint32_t pixel) { return (pixel ^ 0x00FFFFFFu) | 0xFF000000u; };
  const Screen& screen = Desktop::Current().screen();
  if (c.surface().is_screen && screen.IsPalettized()) {
    use([&screen, inverse](std::uint32_t pixel) { return screen.DisplayColor(inverse(pixel)); });
  } else {
    use(inverse);
  }
}

// n / d rounded up, for d > 0.
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {
  return n >= 0 ? (n + d - 1) / d : -(-n / d);
}

// Narrows [from, to) to the indexes i for which a + i * step lies in
// [lo, hi), along one axis.
void NarrowRun(std::int64_t a, std::int64_t step, std::int64_t lo, std::int64_t hi,
               std::int64_t& from, std::int64_t& to) {
  if (step == 0) {
    if (a < lo || a >= hi) to = from;
    return;
  }
  if (step < 0) {
    // a + i * step in [lo, hi) is -a + i * -step in [1 - hi, 1 - lo).
    const std::int64_t flipped_lo = 1 - hi, flipped_hi = 1 - lo;
    a = -a;
    step = -step;
    lo = flipped_lo;
    hi = flipped_hi;
  }
  from = std::max(from, CeilDiv(lo - a, step));
  to = std::min(to, CeilDiv(hi - a, step));
}

}  // namespace

BOOL InvertPixels(HDC hdc, std::span<const Point> points) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  // The clip lies within the surface; one rectangle of it is tested as such.
  const bool clip_is_rect = c.ClipIsRect();
  const Rect clip_box = c.clip().Extents();
  std::vector<Point> inside;
  inside.reserve(points.size());
  const std::int64_t ox = c.origin().x, oy = c.origin().y;
  for (const Point& at : points) {
    // In 64 bits: a point beyond the int range lies outside the clip anyway.
    const std::int64_t x = at.x + ox, y = at.y + oy;
    if (x < clip_box.left || y < clip_box.top || x >= clip_box.right || y >= clip_box.bottom)
      continue;
    const Point p{static_cast<int>(x), static_cast<int>(y)};
    if (!clip_is_rect && !c.clip().Contains(p)) continue;
    inside.push_back(p);
  }
  WithInversion(c, [&](const auto& invert) { MapPixels(c.surface().image, inside, invert); });
  return TRUE;
}

BOOL InvertPointRuns(HDC hdc, std::span<const PointRun> runs) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  // Each run is cut to the clip's extents at once; within one rectangle of
  // clip what is left goes in a stride, else point by point.
  const bool clip_is_rect = c.ClipIsRect();
  const Rect clip_box = c.clip().Extents();
  const DcSurface& surface = c.surface();
  const PixelGrid grid{surface.image, surface.pixels, surface.stride, surface.width,
                       surface.height};
  WithInversion(c, [&](const auto& invert) {
    std::vector<Point> inside;
    for (const PointRun& run : runs) {
      // In 64 bits: a run may reach beyond the int range.
      const std::int64_t x = std::int64_t{run.first.x} + c.origin().x;
      const std::int64_t y = std::int64_t{run.first.y} + c.origin().y;
      std::int64_t from = 0, to = run.count;
      NarrowRun(x, run.step.x, clip_box.left, clip_box.right, from, to);
      NarrowRun(y, run.step.y, clip_box.top, clip_box.bottom, from, to);
      if (from >= to) continue;
      auto at = [&](std::int64_t i) {
        return Point{static_cast<int>(x + i * run.step.x), static_cast<int>(y + i * run.step.y)};
      };
      if (clip_is_rect) {
        MapPixelRun(grid, at(from), run.step, to - from, invert);
        continue;
      }
      for (std::int64_t i = from; i < to; ++i) {
        if (c.clip().Contains(at(i))) inside.push_back(at(i));
      }
    }
    MapPixels(c.surface().image, inside, invert);
  });
  return TRUE;
}

// --- drawing primitives ----------------------------------------------------

namespace {

// Fills the shape that make(within) gives for the part of the DC that can be
// written (logical coordinates): lines and ellipses are made only where they
// can show, so that one far bigger than its target costs what of it shows.
template <typename MakeShape>
BOOL FillClippedShape(HDC hdc, COLORREF color, const MakeShape& make) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  c.FillShape(make(c.LogicalClipBox()), color);
  return TRUE;
}

Rect Deflate(const Rect& r, int by) {
  return {SaturatingAdd(r.left, by), SaturatingAdd(r.top, by), SaturatingSub(r.right, by),
          SaturatingSub(r.bottom, by)};
}

}  // namespace

BOOL DrawLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color, int width, PenStyle style) {
  const LineDraw line{x1, y1, x2, y2, color, width, style};
  return DrawLines(hdc, {&line, 1});
}

BOOL DrawLines(HDC hdc, std::span<const LineDraw> lines) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  const Rect within = c.LogicalClipBox();
  for (const LineDraw& line : lines) {
    const PenStroke pen(line.width, line.style);
    const Point a{line.x1, line.y1}, b{line.x2, line.y2};
    // A solid line along an axis, the lines of borders, is one rectangle: it
    // is filled as such, without a region.
    if (const std::optional<Rect> box = pen.AxisRect(a, b, within)) {
      c.FillRect(*box, line.color);
    } else {
      c.FillShape(pen.Line(a, b, within), line.color);
    }
  }
  return TRUE;
}

BOOL FillSolidRect(HDC hdc, const Rect& rect, COLORREF color) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  c.FillRect(rect, color);
  return TRUE;
}

namespace {
bool BlockSizeFits(int width, int height, std::size_t count) {
  return width >= 0 && height >= 0 &&
         count == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}
}  // namespace

ColorBlock::ColorBlock(int width, int height, std::span<const COLORREF> colors)
    : width_(width), height_(height) {
  if (!BlockSizeFits(width, height, colors.size()))
    throw std::invalid_argument(
        fmt::format("a {} x {} colour block given {} colours", width, height, colors.size()));
  pixels_.resize(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    has_holes_ |= colors[i] == CLR_INVALID;
    pixels_[i] = colors[i] == CLR_INVALID ? 0 : ColorrefToPixel(colors[i]);
  }
}

BOOL FillColorBlock(HDC hdc, int x, int y, int width, int height,
                    std::span<const COLORREF> colors) {
  if (!BlockSizeFits(width, height, colors.size())) return FALSE;
  return FillColorBlock(hdc, x, y, ColorBlock(width, height, colors));
}

BOOL FillColorBlock(HDC hdc, int x, int y, const ColorBlock& colors) {
  const int width = colors.width(), height = colors.height();
  const std::span<const std::uint32_t> pixels = colors.pixels();
  const bool skips = colors.has_holes();
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  const Rect block =
      Rect::FromXYWH(SaturatingAdd(x, c.origin().x), SaturatingAdd(y, c.origin().y), width, height);
  if (block.IsEmpty()) return TRUE;
  // The pixels as the fills would write them: only on an 8-bit screen does
  // a pixel take working out, there once for each run of it.
  const std::uint32_t* source = pixels.data();
  std::vector<std::uint32_t> mapped;
  const Screen& screen = Desktop::Current().screen();
  if (c.surface().is_screen && screen.IsPalettized()) {
    mapped.resize(pixels.size());
    std::uint32_t last = 0, last_mapped = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (i == 0 || pixels[i] != last) {
        last = pixels[i];
        last_mapped = screen.DisplayColor(last);
      }
      mapped[i] = last_mapped;  // what is left out is never copied
    }
    source = mapped.data();
  }
  pixman_image_t* target = c.surface().image;
  auto from = [&](int tx, int ty) {
    return source + static_cast<std::size_t>(ty - block.top) * width + (tx - block.left);
  };
  auto left_out = [&](int tx, int ty) {
    return (pixels[static_cast<std::size_t>(ty - block.top) * width + (tx - block.left)] >> 24) ==
           0;
  };
  // Copies the part of the block inside the box: all of it at once when no
  // pixel is left out, else row by row in runs of the pixels written.
  auto copy = [&](const Rect& box) {
    const Rect part = box.Intersect(block);
    if (part.IsEmpty()) return;
    if (!skips) {
      CopyPixels(from(part.left, part.top), static_cast<std::size_t>(width), target,
                 {part.left, part.top, part.right, part.bottom});
      return;
    }
    for (int ty = part.top; ty < part.bottom; ++ty) {
      for (int tx = part.left; tx < part.right;) {
        if (left_out(tx, ty)) {
          ++tx;
          continue;
        }
        int end = tx + 1;
        while (end < part.right && !left_out(end, ty)) ++end;
        CopyPixels(from(tx, ty), static_cast<std::size_t>(width), target, {tx, ty, end, ty + 1});
        tx = end;
      }
    }
  };
  if (c.ClipIsRect()) {
    copy(c.clip().Extents());
  } else {
    Region area(block);
    area.Intersect(c.clip());
    for (const pixman_box32_t& b : area.Boxes()) copy({b.x1, b.y1, b.x2, b.y2});
  }
  return TRUE;
}

BOOL FrameRectangle(HDC hdc, const Rect& rect, COLORREF color, int width) {
  Canvas c(Desktop::Current());
  if (!c.Open(hdc)) return FALSE;
  // The rectangle less its inside: four bands that do not overlap, or the
  // whole rectangle when the frame leaves no inside.
  const Rect inner = Deflate(rect, width < 1 ? 1 : width);
  if (rect.IsEmpty()) return TRUE;
  if (inner.IsEmpty()) {
    c.FillRect(rect, color);
    return TRUE;
  }
  c.FillRect({rect.left, rect.top, rect.right, inner.top}, color);
  c.FillRect({rect.left, inner.top, inner.left, inner.bottom}, color);
  c.FillRect({inner.right, inner.top, rect.right, inner.bottom}, color);
  c.FillRect({rect.left, inner.bottom, rect.right, rect.bottom}, color);
  return TRUE;
}

BOOL FillEllipse(HDC hdc, const Rect& box, COLORREF color) {
  return FillClippedShape(hdc, color,
                          [&](const Rect& within) { return Region::Ellipse(box, within); });
}

BOOL FrameEllipse(HDC hdc, const Rect& box, COLORREF color, int width) {
  return FillClippedShape(hdc, color, [&](const Rect& within) {
    Region ring = Region::Ellipse(box, within);
    ring.Subtract(Region::Ellipse(Deflate(box, width < 1 ? 1 : width), within));
    return ring;
  });
}

BOOL DrawTextAt(HDC hdc, int x, int y, std::string_view utf8, const Font& font, COLORREF color) {
  return DrawTextDesc(hdc, x, y, utf8, font.desc(), color);
}

namespace {

// After text was drawn on an 8-bit screen: maps what it may have written,
// from its metrics m, to the palette.
void FinishText(Canvas& c, Point at, const TextMetrics& m) {
  // Glyphs may overhang their advance box by up to about a line height.
  const int over = m.line_height;
  Region area(Rect{SaturatingSub(at.x, over), SaturatingSub(at.y, over),
                   SaturatingAdd(SaturatingAdd(at.x, m.width), 2 * over),
                   SaturatingAdd(SaturatingAdd(at.y, m.height), over)});
  area.Intersect(c.clip());
  c.Finish(area);
}

}  // namespace

BOOL DrawTextDesc(HDC hdc, int x, int y, std::string_view utf8, const FontDesc& desc,
                  COLORREF color) {
  Desktop& d = Desktop::Current();
  Canvas c(d);
  if (!c.Open(hdc)) return FALSE;
  if (utf8.empty() || c.clip().IsEmpty()) return TRUE;
  const Point at{SaturatingAdd(x, c.origin().x), SaturatingAdd(y, c.origin().y)};
  d.text().Draw(c.surface().image, c.clip().get(), at.x, at.y, utf8, desc, ColorrefToPixel(color));
  if (c.surface().is_screen && d.screen().IsPalettized())
    FinishText(c, at, d.text().Measure(desc, utf8));
  return TRUE;
}

BOOL DrawTextRun(HDC hdc, int x, int y, const TextRun& run, COLORREF color) {
  Desktop& d = Desktop::Current();
  if (run.measures_id() != d.text().MeasuresId()) return FALSE;
  Canvas c(d);
  if (!c.Open(hdc)) return FALSE;
  if (run.text().empty() || c.clip().IsEmpty()) return TRUE;
  const Point at{SaturatingAdd(x, c.origin().x), SaturatingAdd(y, c.origin().y)};
  d.text().DrawRun(c.surface().image, c.clip().get(), at.x, at.y, run, ColorrefToPixel(color));
  if (c.surface().is_screen && d.screen().IsPalettized()) FinishText(c, at, run.metrics());
  return TRUE;
}

BOOL DrawPicture(HDC hdc, int x, int y, const Picture& picture) {
  return picture.Render(hdc, x, y) ? TRUE : FALSE;
}

}  // namespace vitrelle::platform
