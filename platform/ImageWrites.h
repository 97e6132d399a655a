// Writes into the pixels of pixman images: fills, composites and block
// copies, each onto one box of the target, and pixels mapped point by point
// or in runs of points.
//
// Core rule: every box (and point) written lies inside its image. pixman's
// fills and block copies write wherever their boxes say, and the sanitizers
// cannot see inside pixman, so the platform writes pixels only through these
// functions, which hold the rule in one place. A box that breaks it is the
// caller's fault: debug builds abort, naming the box and the image; other
// builds clip the box to the image (and to the source of a copy), so that
// the mistake costs pixels and never memory. An empty box writes nothing.
#pragma once

#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Types.h"

namespace vitrelle::platform {

// Whether the box lies inside the image; an empty box always does.
bool BoxInside(pixman_image_t* image, const pixman_box32_t& box);

// Sets every pixel of the box to the value (in the image's own format).
void FillBox(pixman_image_t* image, const pixman_box32_t& box, std::uint32_t value);

// Sets every pixel of each box to the value, as FillBox does box by box; the
// image is read once for them all.
void FillBoxes(pixman_image_t* image, std::span<const pixman_box32_t> boxes, std::uint32_t value);

// Fills the boxes with the colour through the operator.
void FillBoxes(pixman_image_t* image, pixman_op_t op, const pixman_color_t& color,
               std::span<const pixman_box32_t> boxes);

// Composites src, through mask when there is one, onto the box of dst.
// src_at and mask_at are the points of the source and of the mask that land
// on the box's top-left corner; sources are read as pixman reads them
// (nothing outside their bounds), so only the box is checked.
void CompositeBox(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, pixman_image_t* dst,
                  Point src_at, Point mask_at, const pixman_box32_t& box);

// Composites src without a mask onto each box of dst, as CompositeBox does
// box by box: the point of src at the box's top-left corner moved by
// (dx, dy), brought into the int range, lands on that corner. The images
// are read once for them all.
void CompositeBoxes(pixman_op_t op, pixman_image_t* src, pixman_image_t* dst, std::int64_t dx,
                    std::int64_t dy, std::span<const pixman_box32_t> boxes);

// Whether fills and blends may take their AVX2 paths where the processor
// has AVX2 (they may unless told otherwise); the answer before. The other
// paths write the same bytes: tests turn the wide ones off to see that.
bool AllowAvx2Writes(bool allow);

// Whether BlendSolidThroughMask draws here (it needs SSE2); where it does
// not, text goes through pixman's composite.
#if defined(__SSE2__)
inline constexpr bool kBlendsSolidThroughMask = true;
#else
inline constexpr bool kBlendsSolidThroughMask = false;
#endif

// Composites a solid premultiplied 0xAARRGGBB colour through an a8 mask
// onto the box of a 32-bit image: the bytes pixman's OVER composite writes.
// mask_at is the point of the mask that lands on the box's top-left corner;
// what lies beyond the mask is left as it is. Pixels go four at a time (eight
// where the processor has AVX2): a group of no coverage is skipped, one of
// full coverage by an opaque colour written at once, and none of them pays
// pixman's set-up for each composite.
void BlendSolidThroughMask(std::uint32_t color, pixman_image_t* mask, Point mask_at,
                           pixman_image_t* dst, const pixman_box32_t& box);

// Copies into the box of dst the pixels of src starting at src_at. Both are
// 32-bit images and distinct: copies within one image go through a snapshot.
void CopyBox(pixman_image_t* src, Point src_at, pixman_image_t* dst, const pixman_box32_t& box);

// Copies into the box of a 32-bit image the rows of pixels starting at
// `pixels` (row by row, `stride` pixels apart): the caller's own buffer
// holds at least the box's width by its height.
void CopyPixels(const std::uint32_t* pixels, std::size_t stride, pixman_image_t* dst,
                const pixman_box32_t& box);

// Whether the point lies inside the image. For one that does not, a debug
// build stops here, naming the point and the image; other builds return
// false, and the point is left out.
bool PointWritable(pixman_image_t* image, Point p);

// Replaces the pixel at each point of a 32-bit image, point by point in
// turn, with map(pixel): a point listed twice is mapped twice. Points lie
// inside the image, as boxes do.
template <typename Map>
void MapPixels(pixman_image_t* image, std::span<const Point> points, const Map& map) {
  std::uint32_t* data = pixman_image_get_data(image);
  const int stride = pixman_image_get_stride(image) / 4;
  const int width = pixman_image_get_width(image), height = pixman_image_get_height(image);
  for (const Point& p : points) {
    if ((p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) && !PointWritable(image, p)) continue;
    std::uint32_t& pixel = data[static_cast<std::size_t>(p.y) * stride + p.x];
    pixel = map(pixel);
  }
}

// A 32-bit image with its pixels, stride (in pixels) and size, read once for
// a run of writes.
struct PixelGrid {
  static PixelGrid Of(pixman_image_t* image) {
    return {image, pixman_image_get_data(image), pixman_image_get_stride(image) / 4,
            pixman_image_get_width(image), pixman_image_get_height(image)};
  }
  pixman_image_t* image;
  std::uint32_t* data;
  std::ptrdiff_t stride;
  int width;
  int height;
};

// FillBox on a 32-bit image read once already.
void FillBox(const PixelGrid& grid, const pixman_box32_t& box, std::uint32_t value);

// MapPixels for a run of `count` points: `first`, then each one `step` on
// from the one before (a row or column of a dotted outline), in a stride
// through the pixels. The run lies inside the image when its first and last
// points do; one that does not is a caller's fault, as a point outside is,
// and writes nothing.
template <typename Map>
void MapPixelRun(const PixelGrid& grid, Point first, Point step, std::int64_t count,
                 const Map& map) {
  if (count <= 0) return;
  // In 64 bits, with the offset kept below 2^62: a run that long reaches
  // beyond every image whenever it moves at all.
  const bool moves = step.x != 0 || step.y != 0;
  const std::int64_t span = moves ? std::min<std::int64_t>(count - 1, std::int64_t{1} << 31) : 0;
  const std::int64_t last_x = first.x + span * step.x, last_y = first.y + span * step.y;
  auto inside = [&](std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < grid.width && y < grid.height;
  };
  if (!inside(first.x, first.y) || !inside(last_x, last_y)) {
    const Point last{SaturatingCast<int>(last_x), SaturatingCast<int>(last_y)};
    PointWritable(grid.image, inside(first.x, first.y) ? last : first);
    return;
  }
  std::uint32_t* pixel = grid.data + static_cast<std::ptrdiff_t>(first.y) * grid.stride + first.x;
  const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(step.y) * grid.stride + step.x;
  for (std::int64_t i = 0; i < count; ++i, pixel += delta) *pixel = map(*pixel);
}

template <typename Map>
void MapPixelRun(pixman_image_t* image, Point first, Point step, std::int64_t count,
                 const Map& map) {
  MapPixelRun(PixelGrid::Of(image), first, step, count, map);
}

}  // namespace vitrelle::platform
