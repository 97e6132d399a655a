// The pixel writes of ImageWrites.h: boxes inside the image are written as
// they are; a box reaching outside stops a debug build and is cut to the
// image (and to the source of a copy) in other builds.
//
// The image under test is a window into a larger buffer, so that a write past
// its edges lands on pixels the test can read instead of on the heap.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ImageWrites.h"
#include "platform/Types.h"

namespace vitrelle::platform {
namespace {

constexpr int kBuffer = 12;  // the buffer is kBuffer x kBuffer pixels
constexpr int kMargin = 2;   // the image starts this far into it
constexpr int kSide = 8;     // and is kSide x kSide
constexpr std::uint32_t kOld = 0xFF101010u;
constexpr std::uint32_t kNew = 0xFFC0FFEEu;

class WindowedImage {
 public:
  WindowedImage() : buffer_(kBuffer * kBuffer, kOld) {
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                      &buffer_[kMargin * kBuffer + kMargin], kBuffer * 4);
  }
  ~WindowedImage() { pixman_image_unref(image_); }
  WindowedImage(const WindowedImage&) = delete;
  WindowedImage& operator=(const WindowedImage&) = delete;

  pixman_image_t* get() const { return image_; }
  // A buffer pixel, in image coordinates (the margin is negative or >= kSide).
  std::uint32_t At(int x, int y) const {
    return buffer_[static_cast<std::size_t>(y + kMargin) * kBuffer + (x + kMargin)];
  }

 private:
  std::vector<std::uint32_t> buffer_;
  pixman_image_t* image_;
};

struct OwnedImage {
  explicit OwnedImage(pixman_image_t* p) : image(p) {}
  ~OwnedImage() { pixman_image_unref(image); }
  OwnedImage(const OwnedImage&) = delete;
  OwnedImage& operator=(const OwnedImage&) = delete;
  pixman_image_t* image;
};

pixman_color_t Color(std::uint32_t argb) {
  auto channel = [argb](int shift) {
    return static_cast<std::uint16_t>(((argb >> shift) & 0xFF) * 257);
  };
  return {channel(16), channel(8), channel(0), channel(24)};
}

TEST(ImageWritesTest, BoxInsideAcceptsTheImageAndEmptyBoxesOnly) {
  WindowedImage image;
  const struct {
    pixman_box32_t box;
    bool inside;
  } cases[] = {
      {{0, 0, kSide, kSide}, true},
      {{3, 4, 5, 6}, true},
      {{-5, -5, -5, 9}, true},
      {{20, 3, 10, 4}, true},  // empty
      {{-1, 0, 4, 4}, false},
      {{0, -1, 4, 4}, false},
      {{4, 4, kSide + 1, 5}, false},
      {{4, 4, 5, kSide + 1}, false},
      {{-1, -1, kSide + 1, kSide + 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoxInside(image.get(), c.box), c.inside)
        << c.box.x1 << "," << c.box.y1 << " - " << c.box.x2 << "," << c.box.y2;
  }
}

// A write reaching outside the image, and the parts of the image it may write.
struct OutsideCase {
  const char* name;
  std::function<void(pixman_image_t*)> write;
  std::vector<Rect> written;
};

bool Covers(const std::vector<Rect>& rects, int x, int y) {
  for (const Rect& r : rects)
    if (r.Contains({x, y})) return true;
  return false;
}

std::vector<OutsideCase> OutsideCases() {
  return {
      {"FillBox past the left edge",
       [](pixman_image_t* image) {
         FillBox(image, {-2, 1, 3, 3}, kNew);
       },
       {{0, 1, 3, 3}}},
      {"FillBoxes past the bottom right corner",
       [](pixman_image_t* image) {
         const pixman_box32_t boxes[] = {{1, 1, 2, 2}, {6, 5, 11, 12}};
         FillBoxes(image, PIXMAN_OP_SRC, Color(kNew), boxes);
       },
       {{1, 1, 2, 2}, {6, 5, kSide, kSide}}},
      {"FillBoxes of a value, one box past the top edge",
       [](pixman_image_t* image) {
         const pixman_box32_t boxes[] = {{0, 6, 3, 8}, {2, -3, 4, 1}};
         FillBoxes(image, boxes, kNew);
       },
       {{0, 6, 3, 8}, {2, 0, 4, 1}}},
      {"CompositeBoxes copying, one box past the right edge",
       [](pixman_image_t* image) {
         std::vector<std::uint32_t> pixels(16 * 16, kNew);
         OwnedImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, 16, 16, pixels.data(), 64));
         const pixman_box32_t boxes[] = {{0, 0, 2, 1}, {5, 3, 10, 4}};
         CompositeBoxes(PIXMAN_OP_SRC, src.image, image, 1, 1, boxes);
       },
       {{0, 0, 2, 1}, {5, 3, kSide, 4}}},
      {"CompositeBoxes of a solid source over the bottom edge",
       [](pixman_image_t* image) {
         const pixman_color_t c = Color(kNew);
         OwnedImage solid(pixman_image_create_solid_fill(&c));
         const pixman_box32_t boxes[] = {{1, 1, 2, 2}, {3, 6, 5, 9}};
         CompositeBoxes(PIXMAN_OP_SRC, solid.image, image, 0, 0, boxes);
       },
       {{1, 1, 2, 2}, {3, 6, 5, kSide}}},
      {"CompositeBox over every edge",
       [](pixman_image_t* image) {
         const pixman_color_t c = Color(kNew);
         OwnedImage solid(pixman_image_create_solid_fill(&c));
         CompositeBox(PIXMAN_OP_SRC, solid.image, nullptr, image, {0, 0}, {0, 0},
                      {-1, -1, kSide + 1, kSide + 1});
       },
       {{0, 0, kSide, kSide}}},
      {"CopyBox past the top edge",
       [](pixman_image_t* image) {
         std::vector<std::uint32_t> pixels(16, kNew);
         OwnedImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, 4, 4, pixels.data(), 16));
         CopyBox(src.image, {0, 0}, image, {5, -2, 9, 2});
       },
       {{5, 0, kSide, 2}}},
      {"CopyBox from past the source's edge",
       [](pixman_image_t* image) {
         std::vector<std::uint32_t> pixels(16, kNew);
         OwnedImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, 4, 4, pixels.data(), 16));
         CopyBox(src.image, {2, 1}, image, {0, 0, 4, 4});
       },
       {{0, 0, 2, 3}}},
      {"CopyPixels past the right and bottom edges",
       [](pixman_image_t* image) {
         const std::vector<std::uint32_t> pixels(16, kNew);
         CopyPixels(pixels.data(), 4, image, {6, 5, 10, 9});
       },
       {{6, 5, kSide, kSide}}},
      {"CopyPixels past the left and top edges",
       [](pixman_image_t* image) {
         std::vector<std::uint32_t> pixels(16, kOld);
         pixels[15] = kNew;  // what lands on (1, 0)
         CopyPixels(pixels.data(), 4, image, {-2, -3, 2, 1});
       },
       {{1, 0, 2, 1}}},
      {"MapPixels at points on and off every edge",
       [](pixman_image_t* image) {
         const Point points[] = {{0, 0}, {-1, 3}, {3, -1}, {kSide, 2}, {2, kSide}, {7, 7}};
         MapPixels(image, points, [](std::uint32_t) { return kNew; });
       },
       {{0, 0, 1, 1}, {7, 7, 8, 8}}},
      {"MapPixelRun whose last point lies past the right edge",
       [](pixman_image_t* image) {
         MapPixelRun(image, {1, 2}, {2, 0}, 5, [](std::uint32_t) { return kNew; });
       },
       {}},
      {"MapPixelRun from above the top edge",
       [](pixman_image_t* image) {
         MapPixelRun(image, {3, -1}, {0, 3}, 3, [](std::uint32_t) { return kNew; });
       },
       {}},
  };
}

#ifdef NDEBUG

TEST(ImageWritesTest, ABoxReachingOutsideIsCutToTheImage) {
  for (const OutsideCase& c : OutsideCases()) {
    WindowedImage image;
    c.write(image.get());
    for (int y = -kMargin; y < kBuffer - kMargin; ++y) {
      for (int x = -kMargin; x < kBuffer - kMargin; ++x) {
        ASSERT_EQ(image.At(x, y), Covers(c.written, x, y) ? kNew : kOld)
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

#else

TEST(ImageWritesDeathTest, ABoxReachingOutsideStopsADebugBuild) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  for (const OutsideCase& c : OutsideCases()) {
    WindowedImage image;
    EXPECT_DEATH(c.write(image.get()), "outside its 8 x 8 image|outside its 4 x 4 image") << c.name;
  }
}

#endif

TEST(ImageWritesTest, BoxesInsideAreWrittenExactly) {
  WindowedImage image;
  FillBox(image.get(), {0, 0, 2, 2}, kNew);
  const pixman_box32_t boxes[] = {{6, 6, 8, 8}};
  FillBoxes(image.get(), PIXMAN_OP_SRC, Color(kNew), boxes);
  std::vector<std::uint32_t> pixels(16, kNew);
  OwnedImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, 4, 4, pixels.data(), 16));
  CopyBox(src.image, {1, 1}, image.get(), {3, 3, 5, 5});
  CopyPixels(pixels.data(), 4, image.get(), {0, 6, 3, 7});
  for (int y = -kMargin; y < kBuffer - kMargin; ++y) {
    for (int x = -kMargin; x < kBuffer - kMargin; ++x) {
      const bool written = Covers({{0, 0, 2, 2}, {6, 6, 8, 8}, {3, 3, 5, 5}, {0, 6, 3, 7}}, x, y);
      ASSERT_EQ(image.At(x, y), written ? kNew : kOld) << x << "," << y;
    }
  }
}

using SourceWrite = std::function<void(pixman_image_t* src, pixman_image_t* dst)>;

// Writes a patterned 8 x 8 source onto 8 x 8 images our way and pixman's,
// for every pair of 32-bit formats, expecting the same bytes.
void ExpectSourceWritesAsPixmans(const std::string& name, const SourceWrite& ours_write,
                                 const SourceWrite& pixman_write) {
  const pixman_format_code_t formats[] = {PIXMAN_a8r8g8b8, PIXMAN_x8r8g8b8};
  std::vector<std::uint32_t> source_pixels(8 * 8);
  for (std::size_t i = 0; i < source_pixels.size(); ++i) {
    source_pixels[i] = 0x40000000u * static_cast<std::uint32_t>(i % 4) + 0x00123456u * i;
  }
  for (pixman_format_code_t from : formats) {
    for (pixman_format_code_t to : formats) {
      SCOPED_TRACE(::testing::Message() << name << " from " << std::hex << from << " to " << to);
      OwnedImage src(pixman_image_create_bits(from, 8, 8, source_pixels.data(), 32));
      std::vector<std::uint32_t> ours(8 * 8, kOld), theirs(8 * 8, kOld);
      OwnedImage ours_image(pixman_image_create_bits(to, 8, 8, ours.data(), 32));
      OwnedImage theirs_image(pixman_image_create_bits(to, 8, 8, theirs.data(), 32));
      ours_write(src.image, ours_image.image);
      pixman_write(src.image, theirs_image.image);
      EXPECT_EQ(ours, theirs);
    }
  }
}

// CompositeBox copies plain SRC composites itself; the bytes must be pixman's
// own, for every pair of 32-bit formats and for sources read partly outside
// their bounds (which pixman does not write from) as well as inside.
TEST(ImageWritesTest, SourceCompositesWriteWhatPixmanWrites) {
  const struct {
    const char* name;
    Point src_at;
    pixman_box32_t box;
  } places[] = {
      {"Inside", {1, 2}, {2, 1, 7, 6}},
      {"OneRowAndColumn", {3, 3}, {0, 7, 8, 8}},
      {"SourceOffTopLeft", {-2, -1}, {0, 0, 5, 5}},
      {"SourcePastBottomRight", {4, 4}, {2, 2, 8, 8}},
  };
  for (const auto& p : places) {
    ExpectSourceWritesAsPixmans(
        p.name,
        [&](pixman_image_t* src, pixman_image_t* dst) {
          CompositeBox(PIXMAN_OP_SRC, src, nullptr, dst, p.src_at, {0, 0}, p.box);
        },
        [&](pixman_image_t* src, pixman_image_t* dst) {
          pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, p.src_at.x, p.src_at.y, 0, 0,
                                   p.box.x1, p.box.y1, p.box.x2 - p.box.x1, p.box.y2 - p.box.y1);
        });
  }
}

// CompositeBoxes copies the boxes of a plain copy with the images read once:
// each box must get what pixman's composite of it writes, for both 32-bit
// formats, for boxes of a shaped clip and for sources read partly outside
// their bounds.
TEST(ImageWritesTest, CompositingBoxesWritesWhatPixmanWritesOfEach) {
  const struct {
    const char* name;
    std::int64_t dx, dy;
    std::vector<pixman_box32_t> boxes;
  } cases[] = {
      {"ShapedClip", 1, -1, {{3, 1, 5, 2}, {2, 2, 6, 3}, {1, 3, 7, 6}, {2, 6, 6, 7}}},
      {"SourceOffTopLeft", -3, -2, {{0, 0, 4, 2}, {1, 4, 8, 8}}},
      {"SourcePastBottomRight", 3, 4, {{0, 0, 2, 2}, {4, 3, 8, 8}}},
      {"NoBoxes", 0, 0, {}},
  };
  for (const auto& c : cases) {
    ExpectSourceWritesAsPixmans(
        c.name,
        [&](pixman_image_t* src, pixman_image_t* dst) {
          CompositeBoxes(PIXMAN_OP_SRC, src, dst, c.dx, c.dy, c.boxes);
        },
        [&](pixman_image_t* src, pixman_image_t* dst) {
          for (const pixman_box32_t& b : c.boxes) {
            pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst,
                                     static_cast<int>(b.x1 + c.dx), static_cast<int>(b.y1 + c.dy),
                                     0, 0, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
          }
        });
  }
}

TEST(ImageWritesTest, MapPixelsMapsEachListedPointInTurn) {
  WindowedImage image;
  // (2, 5) is listed twice: mapped twice, it has had one added twice.
  const Point points[] = {{2, 5}, {0, 7}, {2, 5}};
  MapPixels(image.get(), points, [](std::uint32_t pixel) { return pixel + 1; });
  for (int y = -kMargin; y < kBuffer - kMargin; ++y) {
    for (int x = -kMargin; x < kBuffer - kMargin; ++x) {
      const std::uint32_t expected = x == 2 && y == 5   ? kOld + 2
                                     : x == 0 && y == 7 ? kOld + 1
                                                        : kOld;
      ASSERT_EQ(image.At(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vitrelle::platform

namespace vitrelle::platform {
namespace {

// A run maps the pixels MapPixels maps for its points listed one by one,
// along, across and against the rows, and a point of a run that stands
// still as many times as the run counts.
TEST(ImageWritesTest, MapPixelRunMapsThePointsItStepsTo) {
  const struct {
    Point first, step;
    std::int64_t count;
  } runs[] = {{{0, 3}, {2, 0}, 4},  {{7, 0}, {0, 1}, 8}, {{7, 7}, {-1, -2}, 4},
              {{2, 6}, {1, -1}, 5}, {{4, 4}, {0, 0}, 3}, {{4, 4}, {1, 1}, 0}};
  auto add_one = [](std::uint32_t pixel) { return pixel + 1; };
  for (const auto& r : runs) {
    WindowedImage run, listed;
    MapPixelRun(run.get(), r.first, r.step, r.count, add_one);
    std::vector<Point> points;
    for (std::int64_t i = 0; i < r.count; ++i) {
      points.push_back(
          {static_cast<int>(r.first.x + i * r.step.x), static_cast<int>(r.first.y + i * r.step.y)});
    }
    MapPixels(listed.get(), points, add_one);
    for (int y = -kMargin; y < kBuffer - kMargin; ++y) {
      for (int x = -kMargin; x < kBuffer - kMargin; ++x) {
        ASSERT_EQ(run.At(x, y), listed.At(x, y))
            << "from " << r.first.x << "," << r.first.y << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace vitrelle::platform

namespace vitrelle::platform {
namespace {

// BlendSolidThroughMask writes the bytes of pixman's OVER composite of the
// colour through the mask: every coverage over varied pixels (alpha bytes
// too), runs of none and of full coverage, rows whose width leaves one to
// three pixels over, masks that end inside the box, on both 32-bit formats.
class WideWrites : public ::testing::TestWithParam<bool> {
 protected:
  WideWrites() : before_(AllowAvx2Writes(GetParam())) {}
  ~WideWrites() override { AllowAvx2Writes(before_); }

 private:
  bool before_;
};

INSTANTIATE_TEST_SUITE_P(Paths, WideWrites, ::testing::Bool(), [](const auto& info) {
  return info.param ? "Avx2WhereThereIs" : "WithoutAvx2";
});

TEST_P(WideWrites, BlendingThroughAMaskWritesWhatPixmanComposites) {
  if (!kBlendsSolidThroughMask) GTEST_SKIP() << "text goes through pixman's composite here";
  constexpr int kW = 263, kH = 9, kMaskStride = 264;  // pixman's rows are whole words
  std::vector<std::uint8_t> coverage(kMaskStride * kH);
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t r = next() >> 16;
      const std::uint8_t values[] = {static_cast<std::uint8_t>(x),
                                     x < 130 ? std::uint8_t{0} : std::uint8_t{255},
                                     static_cast<std::uint8_t>(r),
                                     static_cast<std::uint8_t>(r % 3 == 0   ? 0
                                                               : r % 3 == 1 ? 255
                                                                            : r)};
      coverage[y * kMaskStride + x] = values[y % 4];
    }
  }
  std::vector<std::uint32_t> before(kW * kH);
  for (std::uint32_t& p : before) p = next();
  OwnedImage mask(pixman_image_create_bits(
      PIXMAN_a8, kW, kH, reinterpret_cast<std::uint32_t*>(coverage.data()), kMaskStride));
  // Premultiplied colours: opaque, translucent, nearly clear, clear.
  const std::uint32_t colors[] = {0xFF000000u, 0xFF336699u, 0xFFFFFFFFu,
                                  0x80402010u, 0x01000001u, 0};
  struct Place {
    std::string name;
    Point mask_at;
    pixman_box32_t box;
  };
  std::vector<Place> places = {
      {"the whole mask", {0, 0}, {0, 0, kW, kH}},
      {"moved", {5, 2}, {1, 0, 201, 6}},
      {"one to three pixels over", {0, 0}, {0, 0, 7, kH}},
      {"the mask ending inside the box", {200, 3}, {10, 1, kW, kH}},
      {"the mask starting inside the box", {-4, -2}, {0, 0, 40, kH}},
  };
  for (int w = 1; w <= 17; ++w) {  // every count of pixels left over a row's groups
    places.push_back({std::to_string(w) + " wide", {w, 1}, {3, 0, 3 + w, kH}});
  }
  for (pixman_format_code_t format : {PIXMAN_a8r8g8b8, PIXMAN_x8r8g8b8}) {
    for (std::uint32_t color : colors) {
      for (const auto& p : places) {
        SCOPED_TRACE(::testing::Message()
                     << p.name << " of colour " << std::hex << color << " on " << format);
        std::vector<std::uint32_t> ours = before, theirs = before;
        OwnedImage ours_image(pixman_image_create_bits(format, kW, kH, ours.data(), kW * 4));
        OwnedImage theirs_image(pixman_image_create_bits(format, kW, kH, theirs.data(), kW * 4));
        BlendSolidThroughMask(color, mask.image, p.mask_at, ours_image.image, p.box);
        const pixman_color_t c = Color(color);
        OwnedImage solid(pixman_image_create_solid_fill(&c));
        pixman_image_composite32(PIXMAN_OP_OVER, solid.image, mask.image, theirs_image.image, 0, 0,
                                 p.mask_at.x, p.mask_at.y, p.box.x1, p.box.y1, p.box.x2 - p.box.x1,
                                 p.box.y2 - p.box.y1);
        ASSERT_EQ(ours, theirs);
        if (color != 0) {
          EXPECT_NE(ours, before) << "the case shows nothing";
        }
      }
    }
  }
}

}  // namespace
}  // namespace vitrelle::platform

namespace vitrelle::platform {
namespace {

// FillBox writes what pixman_fill writes, for boxes of every width around
// the steps its rows are filled in (whole runs of 32 and of 8 pixels, and
// what is left over), at every offset into a row; 22 rows make all but the
// narrowest boxes too big to be filled pixel by pixel.
TEST_P(WideWrites, FillBoxFillsWhatPixmanFills) {
  constexpr int kW = 80, kH = 24;
  for (int left = 0; left < 9; ++left) {
    for (int width = 1; left + width <= kW; ++width) {
      std::vector<std::uint32_t> ours(kW * kH, kOld), theirs(kW * kH, kOld);
      OwnedImage image(pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, ours.data(), kW * 4));
      const pixman_box32_t box{left, 1, left + width, kH - 1};
      FillBox(image.image, box, kNew);
      pixman_fill(theirs.data(), kW, 32, box.x1, box.y1, width, box.y2 - box.y1, kNew);
      ASSERT_EQ(ours, theirs) << "from " << left << ", " << width << " wide";
    }
  }
}

// FillBoxes writes what FillBox writes of each box in turn, for boxes small
// enough to be filled pixel by pixel and larger ones, side by side and
// overlapping.
TEST_P(WideWrites, FillBoxesFillEachBoxAsFillBoxDoes) {
  constexpr int kW = 80, kH = 24;
  const std::vector<pixman_box32_t> sets[] = {
      {{4, 0, 10, 1}, {3, 1, 11, 2}, {0, 2, 14, 12}, {3, 12, 11, 13}},
      {{0, 0, kW, kH}},
      {{5, 5, 6, 6}, {40, 2, 79, 23}, {30, 1, 50, 20}},
      {},
  };
  for (const auto& boxes : sets) {
    std::vector<std::uint32_t> ours(kW * kH, kOld), theirs(kW * kH, kOld);
    OwnedImage ours_image(pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, ours.data(), kW * 4));
    OwnedImage theirs_image(
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, theirs.data(), kW * 4));
    FillBoxes(ours_image.image, boxes, kNew);
    for (const pixman_box32_t& b : boxes) {
      pixman_fill(theirs.data(), kW, 32, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, kNew);
    }
    ASSERT_EQ(ours, theirs) << boxes.size() << " boxes";
  }
}

}  // namespace
}  // namespace vitrelle::platform
