#include "platform/ImageWrites.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

std::atomic<bool> avx2_allowed{true};

#if defined(__GNUC__) && defined(__x86_64__)
// Whether the processor has AVX2 (asked once) and its paths are allowed.
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has && avx2_allowed.load(std::memory_order_relaxed);
}

// Sets the box's pixels of 32-bit rows to the value, 32 and then eight at a
// time, then the last few as the row's last eight (one by one in a row
// narrower than that).
__attribute__((target("avx2"))) void FillRowsAvx2(std::uint32_t* data, int stride,
                                                  const pixman_box32_t& b, std::uint32_t value) {
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(value));
  const int w = b.x2 - b.x1;
  for (int y = b.y1; y < b.y2; ++y) {
    std::uint32_t* row = data + static_cast<std::size_t>(y) * stride + b.x1;
    auto* at = reinterpret_cast<__m256i*>(row);
    int x = 0;
    for (; x + 32 <= w; x += 32, at += 4) {
      _mm256_storeu_si256(at, eight);
      _mm256_storeu_si256(at + 1, eight);
      _mm256_storeu_si256(at + 2, eight);
      _mm256_storeu_si256(at + 3, eight);
    }
    for (; x + 8 <= w; x += 8, ++at) _mm256_storeu_si256(at, eight);
    if (x == w) continue;
    if (w >= 8) {
      // The last eight, over some already set: they get the same value.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + w - 8), eight);
      continue;
    }
    for (; x < w; ++x) row[x] = value;
  }
}
#else
bool HasAvx2() { return false; }
void FillRowsAvx2(std::uint32_t*, int, const pixman_box32_t&, std::uint32_t) {}
#endif

}  // namespace

bool AllowAvx2Writes(bool allow) { return avx2_allowed.exchange(allow); }

bool BoxInside(pixman_image_t* image, const pixman_box32_t& box) {
  if (Empty(box)) return true;
  return box.x1 >= 0 && box.y1 >= 0 && box.x2 <= pixman_image_get_width(image) &&
         box.y2 <= pixman_image_get_height(image);
}

// Boxes up to this many pixels are filled here: for a glyph's edge or a
// pixel, pixman's dispatch costs more than the writes.
constexpr std::int64_t kSmallFill = 64;

void FillBox(pixman_image_t* image, const pixman_box32_t& box, std::uint32_t value) {
  if (PIXMAN_FORMAT_BPP(pixman_image_get_format(image)) == 32) {
    FillBox(PixelGrid::Of(image), box, value);
    return;
  }
  const pixman_box32_t b = Writable("FillBox", image, box);
  if (Empty(b)) return;
  pixman_fill(pixman_image_get_data(image), pixman_image_get_stride(image) / 4,
              PIXMAN_FORMAT_BPP(pixman_image_get_format(image)), b.x1, b.y1, b.x2 - b.x1,
              b.y2 - b.y1, value);
}

void FillBox(const PixelGrid& grid, const pixman_box32_t& box, std::uint32_t value) {
  const bool inside = box.x1 >= 0 && box.y1 >= 0 && box.x2 <= grid.width && box.y2 <= grid.height;
  const pixman_box32_t b = inside ? box : Writable("FillBox", grid.image, box);
  if (Empty(b)) return;
  const int w = b.x2 - b.x1, h = b.y2 - b.y1;
  if (std::int64_t{w} * h <= kSmallFill) {
    for (int y = b.y1; y < b.y2; ++y) {
      std::uint32_t* row = grid.data + static_cast<std::ptrdiff_t>(y) * grid.stride;
      std::fill(row + b.x1, row + b.x2, value);
    }
    return;
  }
  if (HasAvx2()) {
    FillRowsAvx2(grid.data, static_cast<int>(grid.stride), b, value);
    return;
  }
  pixman_fill(grid.data, static_cast<int>(grid.stride), 32, b.x1, b.y1, w, h, value);
}

void FillBoxes(pixman_image_t* image, std::span<const pixman_box32_t> boxes, std::uint32_t value) {
  if (PIXMAN_FORMAT_BPP(pixman_image_get_format(image)) != 32) {
    for (const pixman_box32_t& box : boxes) FillBox(image, box, value);
    return;
  }
  const PixelGrid grid = PixelGrid::Of(image);
  for (const pixman_box32_t& b : boxes) FillBox(grid, b, value);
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

void CompositeBoxes(pixman_op_t op, pixman_image_t* src, pixman_image_t* dst, std::int64_t dx,
                    std::int64_t dy, std::span<const pixman_box32_t> boxes) {
  auto from = [&](const pixman_box32_t& b) {
    return Point{SaturatingCast<int>(dx + b.x1), SaturatingCast<int>(dy + b.y1)};
  };
  if (op != PIXMAN_OP_SRC || src == dst || !SourceIsPlainCopy(src, dst)) {
    for (const pixman_box32_t& b : boxes) CompositeBox(op, src, nullptr, dst, from(b), {0, 0}, b);
    return;
  }
  // Plain copies: what CompositeBox checks of each box, with the images'
  // sizes read once.
  const PixelGrid in = PixelGrid::Of(src), out = PixelGrid::Of(dst);
  for (const pixman_box32_t& b : boxes) {
    if (Empty(b)) continue;
    const std::int64_t sx = dx + b.x1, sy = dy + b.y1;
    const int w = b.x2 - b.x1, h = b.y2 - b.y1;
    if (b.x1 < 0 || b.y1 < 0 || b.x2 > out.width || b.y2 > out.height || sx < 0 || sy < 0 ||
        sx + w > in.width || sy + h > in.height) {
      CompositeBox(op, src, nullptr, dst, from(b), {0, 0}, b);  // its own checks
      continue;
    }
    const std::uint32_t* from_row = in.data + sy * in.stride + sx;
    std::uint32_t* to_row = out.data + static_cast<std::ptrdiff_t>(b.y1) * out.stride + b.x1;
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    for (int row = 0; row < h; ++row, from_row += in.stride, to_row += out.stride) {
      std::memcpy(to_row, from_row, bytes);
    }
  }
}

#if defined(__SSE2__)
namespace {

// x * a / 255 in each 16-bit lane, rounded as pixman rounds it.
inline __m128i MulLanes(__m128i x, __m128i a) {
  const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

// OVER of the colour (two pixels of it in 16-bit lanes) through the coverage
// of two pixels (each in its four lanes) onto two pixels of d. No lane of
// the sum passes 255: a premultiplied colour's channels are at most its
// alpha, and d's part is at most 255 less that.
inline __m128i OverTwo(__m128i color, __m128i coverage, __m128i d) {
  const __m128i s = MulLanes(color, coverage);
  const __m128i alpha =
      _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_add_epi16(MulLanes(d, _mm_xor_si128(alpha, _mm_set1_epi16(0xFF))), s);
}

// The same for four pixels of d and their four coverages (one byte each).
inline __m128i OverFour(__m128i color, std::uint32_t coverages, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i m = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(coverages)), zero);
  m = _mm_unpacklo_epi16(m, m);
  const __m128i lo = OverTwo(color, _mm_unpacklo_epi32(m, m), _mm_unpacklo_epi8(d, zero));
  const __m128i hi = OverTwo(color, _mm_unpackhi_epi32(m, m), _mm_unpackhi_epi8(d, zero));
  return _mm_packus_epi16(lo, hi);
}

// One row of pixels from x to w, four at a time, then the last one to three
// through four of which the rest cover nothing.
inline void BlendRow(std::uint32_t color, const std::uint8_t* coverage, std::uint32_t* out, int x,
                     int w) {
  const bool opaque = (color >> 24) == 0xFF;
  const __m128i solid = _mm_set1_epi32(static_cast<int>(color));
  const __m128i color16 = _mm_unpacklo_epi8(solid, _mm_setzero_si128());
  for (; x + 4 <= w; x += 4) {
    std::uint32_t four;
    std::memcpy(&four, coverage + x, 4);
    if (four == 0) continue;
    auto* at = reinterpret_cast<__m128i*>(out + x);
    if (four == 0xFFFFFFFFu && opaque) {
      _mm_storeu_si128(at, solid);
      continue;
    }
    _mm_storeu_si128(at, OverFour(color16, four, _mm_loadu_si128(at)));
  }
  if (x == w) return;
  const std::size_t left = static_cast<std::size_t>(w - x);
  std::uint32_t four = 0;
  std::memcpy(&four, coverage + x, left);
  if (four == 0) return;
  std::uint32_t pixels[4] = {};
  std::memcpy(pixels, out + x, left * 4);
  auto* at = reinterpret_cast<__m128i*>(pixels);
  _mm_storeu_si128(at, OverFour(color16, four, _mm_loadu_si128(at)));
  std::memcpy(out + x, pixels, left * 4);
}

#if defined(__GNUC__) && defined(__x86_64__)

// MulLanes and OverTwo in 256 bits.
__attribute__((target("avx2"))) inline __m256i MulLanes8(__m256i x, __m256i a) {
  const __m256i t = _mm256_adds_epu16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x0101));
}

__attribute__((target("avx2"))) inline __m256i OverTwoPairs(__m256i color, __m256i coverage,
                                                            __m256i d) {
  const __m256i s = MulLanes8(color, coverage);
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  return _mm256_add_epi16(MulLanes8(d, _mm256_xor_si256(alpha, _mm256_set1_epi16(0xFF))), s);
}

// Eight pixels of d through their eight coverages (one byte each). Pixels
// 0, 1 and 4, 5 sit in the low halves of the 128-bit lanes, 2, 3 and 6, 7 in
// the high ones; their coverages go the same way.
__attribute__((target("avx2"))) inline __m256i OverEight(__m256i color, std::uint64_t coverages,
                                                         __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  const __m128i m16 =
      _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(coverages)), _mm_setzero_si128());
  const __m256i m32 = _mm256_set_m128i(_mm_unpackhi_epi16(m16, m16), _mm_unpacklo_epi16(m16, m16));
  const __m256i lo =
      OverTwoPairs(color, _mm256_unpacklo_epi32(m32, m32), _mm256_unpacklo_epi8(d, zero));
  const __m256i hi =
      OverTwoPairs(color, _mm256_unpackhi_epi32(m32, m32), _mm256_unpackhi_epi8(d, zero));
  return _mm256_packus_epi16(lo, hi);
}

// The rows eight pixels at a time where the processor has AVX2 (the sums
// of OverTwo, in both halves of 256 bits), the last one to seven of each
// row through eight of which the rest cover nothing.
__attribute__((target("avx2"))) void BlendRowsAvx2(std::uint32_t color,
                                                   const std::uint8_t* coverage,
                                                   std::size_t coverage_stride, std::uint32_t* out,
                                                   std::size_t out_stride, int w, int h) {
  const bool opaque = (color >> 24) == 0xFF;
  const __m256i solid = _mm256_set1_epi32(static_cast<int>(color));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i color16 = _mm256_unpacklo_epi8(solid, zero);
  for (int y = 0; y < h; ++y, coverage += coverage_stride, out += out_stride) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, coverage + x, 8);
      if (eight == 0) continue;
      auto* at = reinterpret_cast<__m256i*>(out + x);
      if (eight == ~std::uint64_t{0} && opaque) {
        _mm256_storeu_si256(at, solid);
        continue;
      }
      _mm256_storeu_si256(at, OverEight(color16, eight, _mm256_loadu_si256(at)));
    }
    if (x == w) continue;
    // The last one to seven pixels, through eight of which the rest cover
    // nothing; the pixels are read and written under a mask of the lanes
    // that hold them.
    const int left = w - x;
    std::uint64_t eight = 0;
    for (int i = left - 1; i >= 0; --i) eight = (eight << 8) | coverage[x + i];
    if (eight == 0) continue;
    const __m256i lanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* at = reinterpret_cast<int*>(out + x);
    _mm256_maskstore_epi32(at, lanes, OverEight(color16, eight, _mm256_maskload_epi32(at, lanes)));
  }
}
#else
void BlendRowsAvx2(std::uint32_t, const std::uint8_t*, std::size_t, std::uint32_t*, std::size_t,
                   int, int) {}
#endif

}  // namespace

void BlendSolidThroughMask(std::uint32_t color, pixman_image_t* mask, Point mask_at,
                           pixman_image_t* dst, const pixman_box32_t& box) {
  pixman_box32_t b = Writable("BlendSolidThroughMask", dst, box);
  // Where the mask lies on dst (in 64 bits: it may lie far off): nothing
  // beyond it is covered, as pixman reads nothing there.
  const std::int64_t ox = std::int64_t{box.x1} - mask_at.x;
  const std::int64_t oy = std::int64_t{box.y1} - mask_at.y;
  b.x1 = static_cast<int>(std::max<std::int64_t>(b.x1, ox));
  b.y1 = static_cast<int>(std::max<std::int64_t>(b.y1, oy));
  b.x2 = static_cast<int>(std::min<std::int64_t>(b.x2, ox + pixman_image_get_width(mask)));
  b.y2 = static_cast<int>(std::min<std::int64_t>(b.y2, oy + pixman_image_get_height(mask)));
  if (Empty(b)) return;
  const int w = b.x2 - b.x1;
  const auto* coverage = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(mask)) +
                         static_cast<std::size_t>(b.y1 - oy) * pixman_image_get_stride(mask) +
                         static_cast<std::size_t>(b.x1 - ox);
  const std::size_t coverage_stride = static_cast<std::size_t>(pixman_image_get_stride(mask));
  std::uint32_t* out = pixman_image_get_data(dst) +
                       static_cast<std::size_t>(b.y1) * (pixman_image_get_stride(dst) / 4) + b.x1;
  const std::size_t out_stride = static_cast<std::size_t>(pixman_image_get_stride(dst) / 4);
  if (HasAvx2()) {
    BlendRowsAvx2(color, coverage, coverage_stride, out, out_stride, w, b.y2 - b.y1);
    return;
  }
  for (int y = b.y1; y < b.y2; ++y, coverage += coverage_stride, out += out_stride) {
    BlendRow(color, coverage, out, 0, w);
  }
}
#endif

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
