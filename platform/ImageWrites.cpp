#include "platform/ImageWrites.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vitrelle::platform {
namespace {

bool Empty(const pixman_box32_t& b) { return b.x2 <= b.x1 || b.y2 <= b.y1; }

pixman_box32_t Bounds(pixman_image_t* image) {
  return {0, 0, pixman_image_get_width(image), pixman_image_get_height(image)};
}

pixman_box32_t Intersect(const pixman_box32_t& a, const pixman_box32_t& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The box that may be written: the box itself when it lies inside the image.
// Otherwise a debug build stops here; other builds go on with the part inside.
pixman_box32_t Writable(const char* what, pixman_image_t* image, const pixman_box32_t& box) {
  if (BoxInside(image, box)) return box;
#ifndef NDEBUG
  std::fprintf(stderr, "%s: box (%d, %d)-(%d, %d) lies outside its %d x %d image\n", what, box.x1,
               box.y1, box.x2, box.y2, pixman_image_get_width(image),
               pixman_image_get_height(image));
  std::abort();
#else
  (void)what;
  return Intersect(box, Bounds(image));
#endif
}

// Copies w x h pixels of 32-bit images row by row (the block copies of
// pixman and the plain copies of its SRC composites write the same bits).
void CopyRows(pixman_image_t* src, int x, int y, pixman_image_t* dst, int dst_x, int dst_y, int w,
              int h) {
  const std::size_t in_stride = pixman_image_get_stride(src) / 4;
  const std::size_t out_stride = pixman_image_get_stride(dst) / 4;
  const std::uint32_t* in = pixman_image_get_data(src) + y * in_stride + x;
  std::uint32_t* out = pixman_image_get_data(dst) + dst_y * out_stride + dst_x;
  const std::size_t bytes = static_cast<std::size_t>(w) * 4;
  for (int row = 0; row < h; ++row, in += in_stride, out += out_stride) {
    std::memcpy(out, in, bytes);
  }
}

// Whether a SRC composite of src onto dst copies the bits as they are: both
// 32-bit images of pixels, the same format or an alpha one onto one without
// (pixman's copy of those keeps the alpha byte in the unused one).
bool SourceIsPlainCopy(pixman_image_t* src, pixman_image_t* dst) {
  const pixman_format_code_t from = pixman_image_get_format(src);
  const pixman_format_code_t to = pixman_image_get_format(dst);
  if (!pixman_image_get_data(src) || !pixman_image_get_data(dst)) return false;
  if (to != PIXMAN_x8r8g8b8 && to != PIXMAN_a8r8g8b8) return false;
  return from == to || (from == PIXMAN_a8r8g8b8 && to == PIXMAN_x8r8g8b8);
}

}  // namespace

bool BoxInside(pixman_image_t* image, const pixman_box32_t& box) {
  if (Empty(box)) return true;
  return box.x1 >= 0 && box.y1 >= 0 && box.x2 <= pixman_image_get_width(image) &&
         box.y2 <= pixman_image_get_height(image);
}

// Boxes up to this many pixels are filled here: for a glyph's edge or a
// pixel, pixman's dispatch costs more than the writes.
constexpr std::int64_t kSmallFill = 64;

void FillBox(pixman_image_t* image, const pixman_box32_t& box, std::uint32_t value) {
  const pixman_box32_t b = Writable("FillBox", image, box);
  if (Empty(b)) return;
  const int w = b.x2 - b.x1, h = b.y2 - b.y1;
  if (PIXMAN_FORMAT_BPP(pixman_image_get_format(image)) == 32 &&
      std::int64_t{w} * h <= kSmallFill) {
    std::uint32_t* data = pixman_image_get_data(image);
    const int stride = pixman_image_get_stride(image) / 4;
    for (int y = b.y1; y < b.y2; ++y) {
      std::uint32_t* row = data + static_cast<std::size_t>(y) * stride;
      std::fill(row + b.x1, row + b.x2, value);
    }
    return;
  }
  pixman_fill(pixman_image_get_data(image), pixman_image_get_stride(image) / 4,
              PIXMAN_FORMAT_BPP(pixman_image_get_format(image)), b.x1, b.y1, b.x2 - b.x1,
              b.y2 - b.y1, value);
}

void FillBoxes(pixman_image_t* image, pixman_op_t op, const pixman_color_t& color,
               std::span<const pixman_box32_t> boxes) {
  std::vector<pixman_box32_t> inside;
  inside.reserve(boxes.size());
  for (const pixman_box32_t& box : boxes) {
    const pixman_box32_t b = Writable("FillBoxes", image, box);
    if (!Empty(b)) inside.push_back(b);
  }
  if (inside.empty()) return;
  pixman_image_fill_boxes(op, image, &color, static_cast<int>(inside.size()), inside.data());
}

void CompositeBox(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, pixman_image_t* dst,
                  Point src_at, Point mask_at, const pixman_box32_t& box) {
  const pixman_box32_t b = Writable("CompositeBox", dst, box);
  if (Empty(b)) return;
  // What clipping cut off the box's top-left corner moves the sources too.
  const std::int64_t dx = std::int64_t{b.x1} - box.x1, dy = std::int64_t{b.y1} - box.y1;
  auto moved = [](int at, std::int64_t by) { return SaturatingCast<int>(at + by); };
  // A plain copy from inside the source goes without pixman's set-up.
  const int w = b.x2 - b.x1, h = b.y2 - b.y1;
  if (op == PIXMAN_OP_SRC && !mask && src != dst && SourceIsPlainCopy(src, dst)) {
    const std::int64_t sx = src_at.x + dx, sy = src_at.y + dy;
    if (sx >= 0 && sy >= 0 && sx + w <= pixman_image_get_width(src) &&
        sy + h <= pixman_image_get_height(src)) {
      CopyRows(src, static_cast<int>(sx), static_cast<int>(sy), dst, b.x1, b.y1, w, h);
      return;
    }
  }
  pixman_image_composite32(op, src, mask, dst, moved(src_at.x, dx), moved(src_at.y, dy),
                           moved(mask_at.x, dx), moved(mask_at.y, dy), b.x1, b.y1, b.x2 - b.x1,
                           b.y2 - b.y1);
}

void CopyPixels(const std::uint32_t* pixels, std::size_t stride, pixman_image_t* dst,
                const pixman_box32_t& box) {
  const pixman_box32_t b = Writable("CopyPixels", dst, box);
  if (Empty(b)) return;
  // What clipping cut off the box's top-left corner moves the source too.
  const std::uint32_t* in = pixels + static_cast<std::size_t>(b.y1 - box.y1) * stride +
                            static_cast<std::size_t>(b.x1 - box.x1);
  std::uint32_t* out = pixman_image_get_data(dst);
  const std::size_t out_stride = static_cast<std::size_t>(pixman_image_get_stride(dst) / 4);
  const std::size_t bytes = static_cast<std::size_t>(b.x2 - b.x1) * 4;
  for (int y = b.y1; y < b.y2; ++y, in += stride) {
    std::memcpy(out + static_cast<std::size_t>(y) * out_stride + b.x1, in, bytes);
  }
}

bool PointWritable(pixman_image_t* image, Point p) {
  if (p.x >= 0 && p.y >= 0 && p.x < pixman_image_get_width(image) &&
      p.y < pixman_image_get_height(image))
    return true;
#ifndef NDEBUG
  std::fprintf(stderr, "MapPixels: point (%d, %d) lies outside its %d x %d image\n", p.x, p.y,
               pixman_image_get_width(image), pixman_image_get_height(image));
  std::abort();
#else
  return false;
#endif
}

void CopyBox(pixman_image_t* src, Point src_at, pixman_image_t* dst, const pixman_box32_t& box) {
  if (Empty(box)) return;
  pixman_box32_t b = Writable("CopyBox", dst, box);
  // The source of what is left, moved into the destination's coordinates
  // (in 64 bits: the displacement between the two may exceed an int), must
  // lie inside the source as well.
  const std::int64_t sx = std::int64_t{src_at.x} - box.x1;
  const std::int64_t sy = std::int64_t{src_at.y} - box.y1;
  const std::int64_t src_w = pixman_image_get_width(src), src_h = pixman_image_get_height(src);
  const bool source_inside =
      b.x1 + sx >= 0 && b.y1 + sy >= 0 && b.x2 + sx <= src_w && b.y2 + sy <= src_h;
  if (!source_inside && !Empty(b)) {
#ifndef NDEBUG
    std::fprintf(stderr,
                 "CopyBox: source box at (%d, %d) of %d x %d lies outside its %d x %d image\n",
                 src_at.x, src_at.y, b.x2 - b.x1, b.y2 - b.y1, static_cast<int>(src_w),
                 static_cast<int>(src_h));
    std::abort();
#else
    b.x1 = static_cast<int>(std::max<std::int64_t>(b.x1, -sx));
    b.y1 = static_cast<int>(std::max<std::int64_t>(b.y1, -sy));
    b.x2 = static_cast<int>(std::min<std::int64_t>(b.x2, src_w - sx));
    b.y2 = static_cast<int>(std::min<std::int64_t>(b.y2, src_h - sy));
#endif
  }
  if (Empty(b)) return;
  const int x = static_cast<int>(b.x1 + sx), y = static_cast<int>(b.y1 + sy);
  CopyRows(src, x, y, dst, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
}

}  // namespace vitrelle::platform
