/*
 * Checks how text is sized, measured, decoded from UTF-8, matched to font files and drawn on
 * pixman images. Exact figures come from pinned faces, so they do not hang on the fonts installed,
 * while some of the face tests go through fontconfig. Drawing tests paint on a white Canvas, some
 * through a Region32 clip, and read the pixels back. The last groups compare a renderer or a
 * TextRun that holds earlier work with a fresh renderer and expect equal pixels. A run belongs to
 * the pinning it was prepared under, so faces are pinned before Prepare.
 */
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/PinnedFont.h"
#include "platform/TextRenderer.h"

namespace vitrelle::platform {
namespace {

using test_support::kPinnedBoldFont;
using test_support::kPinnedFont;

// Both constants have a full top byte, because At returns colours in that form and the tests
// compare with them directly.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A white x8r8g8b8 image the test owns.
class Canvas {
 public:
  // The image does not copy the pixels; it draws straight into the vector's memory. The vector
  // must therefore keep its size for the life of the Canvas, and copying is deleted because a copy
  // would share the image. The last argument is the row length in bytes, four for each pixel.
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, kWhite) {
    image_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, pixels_.data(), width * 4);
  }
  // This body runs before the members are destroyed, so the image is released while the pixels it
  // points to still exist.
  ~Canvas() { pixman_image_unref(image_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  pixman_image_t* image() const { return image_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The colour without the unused top byte.
  std::uint32_t At(int x, int y) const {
    // Compositing may leave anything in the unused byte of x8r8g8b8, so it is forced to 0xFF.
    // Without that, a pixel that looks white could differ from kWhite and count as changed.
    return pixels_[static_cast<std::size_t>(y) * width_ + x] | 0xFF000000u;
  }
  bool Changed(int x, int y) const { return At(x, y) != kWhite; }
  // Every pixel's colour, row by row.
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out.push_back(At(x, y));
    return out;
  }
  int ChangedCount() const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += Changed(x, y);
    return n;
  }
  // The smallest box holding every changed pixel (empty when none changed).
  Rect InkBox() const {
    // The box starts inside out, with left and top at their largest and right and bottom at 0, so
    // the first changed pixel sets all four sides. Right and bottom are exclusive: a single pixel
    // at (3, 4) gives {3, 4, 4, 5}.
    Rect box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (!Changed(x, y)) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
      }
    }
    // With no changed pixel the box is still inside out, so it is replaced by a plain empty Rect.
    return box.IsEmpty() ? Rect{} : box;
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  pixman_image_t* image_;
};

// Owns a pixman region for the length of a test. Copying is deleted because two copies would both
// release the same rectangles in the destructor.
class Region32 {
 public:
  // An empty list leaves an empty region, which lets nothing through. That is not the same as
  // passing Draw a null clip, which means no clip at all.
  explicit Region32(const std::vector<Rect>& rects) {
    pixman_region32_init(&region_);
    for (const Rect& r : rects)
      pixman_region32_union_rect(&region_, &region_, r.left, r.top, r.Width(), r.Height());
  }
  ~Region32() { pixman_region32_fini(&region_); }
  Region32(const Region32&) = delete;
  Region32& operator=(const Region32&) = delete;
  const pixman_region32_t* get() const { return &region_; }
  bool Contains(int x, int y) const {
    // The cast serves a pixman signature without const; the query does not change the region.
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&region_), x, y, nullptr);
  }

 private:
  pixman_region32_t region_;
};

FontDesc Desc(double size = 8.25, bool bold = false) {
  FontDesc d;
  d.size = size;
  d.bold = bold;
  return d;
}

// Pins a bold file beside the regular one, so bold text in these tests uses a real bold face.
// Tests of synthesised styles make their own renderer with the regular file alone.
class TextRendererTest : public ::testing::Test {
 protected:
  TextRendererTest() { text_.PinFace(kPinnedFont, kPinnedBoldFont); }
  TextRenderer text_{96};
};

// --- sizes and metrics -----------------------------------------------------------

struct MetricsCase {
  int dpi;
  double points;
  int pixel_size;
  int ascent;
  int descent;
  int line_height;
};

// The pinned face's figures. 8.25 pt is the default font: 11 px with a
// 13-pixel line at 96 dpi (195 twips at 15 twips per pixel).
constexpr MetricsCase kMetrics[] = {
    {96, 8.25, 11, 10, 3, 13}, {120, 8.25, 14, 13, 3, 16}, {144, 8.25, 16, 15, 4, 19},
    {96, 12, 16, 15, 4, 19},   {120, 12, 20, 19, 5, 24},   {144, 12, 24, 22, 6, 28},
    {96, 24, 32, 30, 8, 38},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MetricsCase. Without it a failing case is shown as raw bytes.
void PrintTo(const MetricsCase& c, std::ostream* os) {
  *os << c.points << " points at " << c.dpi << " dpi";
}

class MetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(MetricsTest, PinnedFaceHasTheMeasuredMetrics) {
  const MetricsCase& c = GetParam();
  TextRenderer text(c.dpi);
  text.PinFace(kPinnedFont);
  const FontDesc desc = Desc(c.points);
  EXPECT_EQ(text.PixelSize(desc), c.pixel_size);
  const TextMetrics m = text.Measure(desc, "Hg");
  EXPECT_EQ(m.ascent, c.ascent);
  EXPECT_EQ(m.descent, c.descent);
  EXPECT_EQ(m.line_height, c.line_height);
  EXPECT_EQ(m.line_height, m.ascent + m.descent);
  EXPECT_EQ(m.height, m.line_height);
  // Tops are counted in rows from the top of the cell, and the rows 0 to ascent - 1 lie above the
  // baseline. A top greater than ascent - 1 is therefore the first row below it or lower.
  EXPECT_GT(m.underline_top, m.ascent - 1) << "underline lies below the baseline";
  EXPECT_LE(m.underline_top + m.underline_thickness, m.line_height) << "and inside the cell";
  EXPECT_LT(m.strike_top, m.ascent) << "strike lies above the baseline";
}

// Test names may hold letters, digits and underscores, so the point is replaced: 8.25 points at 96
// dpi becomes 8_25PointsAt96Dpi. Two rows with equal points and dpi would clash, as the names must
// be unique.
INSTANTIATE_TEST_SUITE_P(Dpi, MetricsTest, ::testing::ValuesIn(kMetrics), [](const auto& info) {
  std::string points = ::testing::PrintToString(info.param.points);
  std::replace(points.begin(), points.end(), '.', '_');
  return points + "PointsAt" + std::to_string(info.param.dpi) + "Dpi";
});

struct PixelSizeCase {
  int dpi;
  double points;
  int pixels;
};

// The size is points times dpi over 72, rounded and then held within limits. 7.875 pt at 96 dpi is
// 10.5 and goes down to 10, while 8.625 pt is 11.5 and goes up to 12. A size of zero or less takes
// the default 8.25 pt, hence 14 at 120 dpi.
constexpr PixelSizeCase kPixelSizes[] = {
    {96, 8.25, 11},
    {120, 8.25, 14},
    {144, 8.25, 16},  // 16.5: halves go to even
    {96, 7.875, 10},
    {96, 8.625, 12},  // 10.5 and 11.5
    {96, 8.2, 11},
    {96, 8.0, 11},
    {96, 7.8, 10},  // 10.93, 10.67, 10.4
    {96, 0, 11},    // no size: the default height
    {96, -4, 11},
    {120, 0, 14},
    {96, 0.1, 1},  // never below one pixel
    {96, 1e9, TextRenderer::kMaxPixelSize},
};

TEST(TextRendererSizeTest, PointsBecomeWholePixelsRoundedToEven) {
  for (const PixelSizeCase& c : kPixelSizes) {
    TextRenderer text(c.dpi);
    EXPECT_EQ(text.PixelSize(Desc(c.points)), c.pixels) << c.points << " pt at " << c.dpi;
  }
}

TEST_F(TextRendererTest, SizeZeroMeasuresAndDrawsAtTheDefaultHeight) {
  // The canvas is lower than the 13-pixel line, so the drawing below also runs over the bottom
  // edge.
  Canvas canvas(40, 10);
  const TextMetrics zero = text_.Measure(Desc(0), "Hello");
  const TextMetrics standard = text_.Measure(Desc(8.25), "Hello");
  EXPECT_EQ(zero.line_height, standard.line_height);
  EXPECT_EQ(zero.width, standard.width);
  EXPECT_NO_THROW(text_.Draw(canvas.image(), nullptr, 0, 0, "Hello", Desc(0), kBlue));
}

// --- measuring ------------------------------------------------------------------

struct MeasureCase {
  // The lines Measure should count, which is one more than the newlines in the text.
  const char* text;
  int lines;
  const char* widest;  // the line whose advance is the width
};

// A newline at the end opens one more line, so "x\n" is two lines high, and empty text still takes
// one. The carriage return in "ab\r\nc" must add no width, or the result would differ from "ab"
// measured alone.
constexpr MeasureCase kMeasures[] = {
    {"", 1, ""},     {"Hello", 1, "Hello"}, {"ab\nWWWW", 2, "WWWW"}, {"WWWW\nab", 2, "WWWW"},
    {"x\n", 2, "x"}, {"\n\n", 3, ""},       {"ab\r\nc", 2, "ab"},    {"&File", 1, "&File"},
};

TEST_F(TextRendererTest, MeasureSplitsLinesAtNewlines) {
  for (const MeasureCase& c : kMeasures) {
    const TextMetrics m = text_.Measure(Desc(), c.text);
    EXPECT_EQ(m.height, c.lines * m.line_height) << c.text;
    EXPECT_EQ(m.width, text_.Measure(Desc(), c.widest).width) << c.text;
  }
}

// Pairs such as A and V are ones that kerning would draw together, so an exact sum shows that each
// character takes its own whole-pixel advance. The pair with the ampersand shows that it has a
// width like other characters and does not mark a shortcut key.
TEST_F(TextRendererTest, AdvancesAddUpWithoutKerningAndAmpersandIsPlain) {
  const char* pairs[][2] = {{"A", "V"}, {"T", "o"}, {"L", "T"}, {"&", "F"}, {"W", "a"}};
  for (const auto& p : pairs) {
    const int a = text_.Measure(Desc(), p[0]).width;
    const int b = text_.Measure(Desc(), p[1]).width;
    EXPECT_GT(a, 0) << p[0];
    EXPECT_EQ(text_.Measure(Desc(), std::string(p[0]) + p[1]).width, a + b) << p[0] << p[1];
  }
}

TEST_F(TextRendererTest, BoldIsWiderThanRegular) {
  TextRenderer synthesised(96);
  synthesised.PinFace(kPinnedFont);  // no bold file: bold is made from the outlines
  for (const char* s : {"Hello", "MMMM", "il", "Caption 1"}) {
    EXPECT_GT(text_.Measure(Desc(8.25, true), s).width, text_.Measure(Desc(), s).width) << s;
    // With no bold file pinned, the advance itself has to grow; thicker outlines in cells of the
    // regular width would fail here.
    EXPECT_GT(synthesised.Measure(Desc(8.25, true), s).width, synthesised.Measure(Desc(), s).width)
        << s;
  }
  FontDesc heavy = Desc();
  // The bold flag stays false here, and the width must still equal that of text with the flag set.
  heavy.weight = 700;  // weight alone asks for bold
  EXPECT_EQ(text_.Measure(heavy, "Hello").width, text_.Measure(Desc(8.25, true), "Hello").width);
}

TEST_F(TextRendererTest, SynthesisedBoldDrawsMoreInk) {
  TextRenderer synthesised(96);
  synthesised.PinFace(kPinnedFont);
  Canvas regular(80, 16);
  Canvas bold(80, 16);
  synthesised.Draw(regular.image(), nullptr, 2, 1, "Hello", Desc(), kBlue);
  synthesised.Draw(bold.image(), nullptr, 2, 1, "Hello", Desc(8.25, true), kBlue);
  // Both words start at the same place on canvases of the same size, so the counts of changed
  // pixels can be compared directly.
  EXPECT_GT(bold.ChangedCount(), regular.ChangedCount());
}

TEST_F(TextRendererTest, SynthesisedItalicLeansRightAndKeepsTheAdvance) {
  TextRenderer synthesised(96);
  synthesised.PinFace(kPinnedFont);
  // At 24 pt the face is 32 pixels high, which gives a slant enough rows to show in whole pixels.
  FontDesc italic = Desc(24);
  italic.italic = true;
  EXPECT_EQ(synthesised.Measure(italic, "I").width, synthesised.Measure(Desc(24), "I").width);
  Canvas canvas(40, 40);
  synthesised.Draw(canvas.image(), nullptr, 10, 0, "I", italic, kBlue);
  const Rect box = canvas.InkBox();
  ASSERT_FALSE(box.IsEmpty());
  auto leftmost = [&](int y) {
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.Changed(x, y)) return x;
    return -1;
  };
  // The bottom of the box is exclusive, so bottom - 1 is the last row with ink. Both rows hold ink
  // by the way InkBox is built, so the -1 for a blank row does not come up. The stem has to start
  // more than two pixels further right at the top than at the bottom.
  EXPECT_GT(leftmost(box.top), leftmost(box.bottom - 1) + 2);
}

// --- UTF-8 ----------------------------------------------------------------------

struct Utf8Case {
  const char* bytes;
  std::u32string decoded;
};

// A sequence cut short after a good beginning becomes one replacement character: E2 82 gives one.
// When the second byte cannot follow the lead at all, each byte is replaced by itself, so E0 80 80
// gives three. Some literals are split in two because a hex escape takes in every hex digit after
// it, and the b or A would become part of it.
const Utf8Case kUtf8[] = {
    {"abc", U"abc"},
    {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
    {"\xE2\x82\xAC", U"\u20AC"},
    {"\xF0\x9F\x98\x80", U"\U0001F600"},
    {"a\xFF"
     "b",
     U"a\uFFFDb"},                                      // a byte that never starts a sequence
    {"\x80", U"\uFFFD"},                                // stray continuation
    {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong lead, then a stray
    {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
    {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
    {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    {"\xE2\x82", U"\uFFFD"},                            // cut short at the end
    {"\xE2\x82"
     "A",
     U"\uFFFDA"},  // cut short by a plain byte
    {"\xF0\x9F\x98", U"\uFFFD"},
};

TEST(DecodeUtf8Test, IllFormedSequencesBecomeReplacementCharacters) {
  for (const Utf8Case& c : kUtf8) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.bytes;
  }
}

// The second text spells out U+FFFD as its three bytes EF BF BD, so equal widths show that
// measuring goes through the same replacement as DecodeUtf8.
TEST_F(TextRendererTest, InvalidBytesMeasureAsTheReplacementCharacter) {
  EXPECT_EQ(text_
                .Measure(Desc(),
                         "a\xFF"
                         "b")
                .width,
            text_
                .Measure(Desc(),
                         "a\xEF\xBF\xBD"
                         "b")
                .width);
}

// --- faces ----------------------------------------------------------------------

struct FaceCase {
  const char* name;
  bool bold;
  bool italic;
  const char* file;  // the file name fontconfig must find
};

// These rows need the DejaVu fonts installed and fontconfig matching the names to them. The row in
// small letters shows that case does not matter. The pinning test below uses the same names but
// leaves out the italic flag.
constexpr FaceCase kFaces[] = {
    {"MS Sans Serif", false, false, "DejaVuSans.ttf"},
    {"ms sans serif", false, false, "DejaVuSans.ttf"},
    {"Microsoft Sans Serif", false, false, "DejaVuSans.ttf"},
    {"Arial", false, false, "DejaVuSans.ttf"},
    {"Tahoma", false, false, "DejaVuSans.ttf"},
    {"MS Sans Serif", true, false, "DejaVuSans-Bold.ttf"},
    {"MS Sans Serif", false, true, "DejaVuSans-Oblique.ttf"},
    {"MS Sans Serif", true, true, "DejaVuSans-BoldOblique.ttf"},
    {"Courier New", false, false, "DejaVuSansMono.ttf"},
    {"Times New Roman", false, false, "DejaVuSerif.ttf"},
    {"DejaVu Sans Mono", true, false, "DejaVuSansMono-Bold.ttf"},
};

// Nothing is pinned here, so fontconfig makes the choice. File names are compared without their
// directory, which differs between systems.
TEST(TextRendererFaceTest, FontconfigFindsTheStandInFaces) {
  TextRenderer text(96);
  for (const FaceCase& c : kFaces) {
    FontDesc desc;
    desc.name = c.name;
    desc.bold = c.bold;
    desc.italic = c.italic;
    EXPECT_EQ(std::filesystem::path(text.ResolveFace(desc)).filename().string(), c.file)
        << c.name << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
  }
}

// Which face comes back depends on the machine, so the test asks for no more than an existing file
// and text with some width.
TEST(TextRendererFaceTest, UnknownNameFallsBackToAnInstalledFace) {
  TextRenderer text(96);
  FontDesc desc;
  desc.name = "No Such Face At All";
  EXPECT_TRUE(std::filesystem::exists(text.ResolveFace(desc)));
  desc.name = "";
  EXPECT_TRUE(std::filesystem::exists(text.ResolveFace(desc)));
  EXPECT_GT(text.Measure(desc, "Hello").width, 0);
}

TEST(TextRendererFaceTest, PinningResolvesEveryNameToThePinnedFile) {
  TextRenderer text(96);
  text.PinFace(kPinnedFont);
  // With the regular file pinned alone, the bold rows resolve to it too. The bold file comes into
  // play after the second PinFace, which replaces the first pinning.
  for (const FaceCase& c : kFaces) {
    FontDesc desc;
    desc.name = c.name;
    desc.bold = c.bold;
    EXPECT_EQ(text.ResolveFace(desc), kPinnedFont) << c.name;
  }
  text.PinFace(kPinnedFont, kPinnedBoldFont);
  EXPECT_EQ(text.ResolveFace(Desc(8.25, true)), kPinnedBoldFont);
  EXPECT_EQ(text.ResolveFace(Desc()), kPinnedFont);
  // After this, names go through fontconfig again; a renderer still pinned would return the pinned
  // file for Courier New.
  text.UnpinFace();
  FontDesc mono;
  mono.name = "Courier New";
  EXPECT_EQ(std::filesystem::path(text.ResolveFace(mono)).filename().string(),
            "DejaVuSansMono.ttf");
}

// Code that stores measurements can use the id to tell whether they still hold. Two renderers with
// the same dpi and no pinning differ already, and each successful PinFace or UnpinFace gives a new
// id, even when the earlier state comes back.
TEST(TextRendererFaceTest, MeasuresIdsChangeWithThePinningAndAreNeverShared) {
  TextRenderer text(96), other(96);
  std::vector<std::uint64_t> ids{text.MeasuresId(), other.MeasuresId()};
  text.PinFace(kPinnedFont);
  ids.push_back(text.MeasuresId());
  text.PinFace(kPinnedFont, kPinnedBoldFont);
  ids.push_back(text.MeasuresId());
  text.UnpinFace();
  ids.push_back(text.MeasuresId());
  EXPECT_THROW(text.PinFace("/nonexistent/face.ttf"), std::runtime_error);
  EXPECT_EQ(text.MeasuresId(), ids.back()) << "a pinning refused changes nothing";
  // Sorting puts equal ids side by side, so finding no equal neighbours proves that all five
  // differ.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(TextRendererFaceTest, PinningAMissingFileThrows) {
  TextRenderer text(96);
  EXPECT_THROW(text.PinFace("/nonexistent/face.ttf"), std::runtime_error);
  // A good regular file does not save the call: a missing bold file makes PinFace throw as well.
  EXPECT_THROW(text.PinFace(kPinnedFont, "/nonexistent/bold.ttf"), std::runtime_error);
  EXPECT_EQ(text.ResolveFace(Desc()), text.ResolveFace(Desc()));  // still usable
}

// --- drawing --------------------------------------------------------------------

TEST_F(TextRendererTest, TextDrawsInItsColourInsideTheMeasuredBox) {
  const std::uint32_t colours[] = {kBlue, 0xFFFF0000u, 0xFF000000u, 0xFF008000u};
  for (std::uint32_t colour : colours) {
    Canvas canvas(120, 40);
    // The offsets differ from each other and from zero, so swapped or ignored coordinates would
    // put ink outside the box.
    const int x = 7;
    const int y = 5;
    const char* s = "Hello World\nline 2";
    const TextMetrics m = text_.Measure(Desc(), s);
    text_.Draw(canvas.image(), nullptr, x, y, s, Desc(), colour);
    const Rect box = canvas.InkBox();
    ASSERT_FALSE(box.IsEmpty()) << std::hex << colour;
    EXPECT_GE(box.left, x);
    EXPECT_GE(box.top, y);
    EXPECT_LE(box.right, x + m.width);
    EXPECT_LE(box.bottom, y + m.height);
    // Ink from the first line alone would end above this row, since a line's ink stays within its
    // line height.
    EXPECT_GE(box.bottom, y + m.line_height) << "the second line is drawn below the first";
    // Counts pixels in the pure text colour. If each stem were blurred over two columns the text
    // would still look right in the box checks, but few pixels would match exactly.
    int solid = 0;
    for (int py = 0; py < canvas.height(); ++py)
      for (int px = 0; px < canvas.width(); ++px) solid += canvas.At(px, py) == colour;
    EXPECT_GT(solid, 20) << "stems are drawn in the exact colour, " << std::hex << colour;
  }
}

TEST_F(TextRendererTest, EdgesAreAntialiasedBetweenBackgroundAndColour) {
  Canvas canvas(80, 20);
  text_.Draw(canvas.image(), nullptr, 2, 2, "Hello, World", Desc(), kBlue);
  int partial = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const std::uint32_t p = canvas.At(x, y);
      const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Blue over white only ever mixes the two: red equals green, blue stays full.
      EXPECT_EQ(r, g) << x << "," << y;
      EXPECT_EQ(b, 0xFFu) << x << "," << y;
      // A pixel half covered has red and green near 127 and blue at 255, and counts as partial.
      // Bare background has red at 255 and full ink has red at 0, so neither counts.
      partial += r > 0 && r < 0xFF;
    }
  }
  EXPECT_GT(partial, 10);
}

TEST_F(TextRendererTest, TranslucentColourBlendsWithTheBackground) {
  Canvas canvas(80, 20);
  // The colour is not multiplied by its alpha beforehand: 64 * 128 / 255 + 255 * 127 / 255 comes
  // to about 159. Had 0x40 been taken as already multiplied, the darkest pixel would be near 191,
  // far outside the tolerance of 1.5.
  text_.Draw(canvas.image(), nullptr, 2, 2, "HHHH", Desc(), 0x80404040u);
  std::uint32_t darkest = 0xFF;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) darkest = std::min(darkest, canvas.At(x, y) & 0xFF);
  // A fully covered pixel: 0x40 at alpha 128/255 over white.
  const double expected = 0x40 * (128 / 255.0) + 0xFF * (1 - 128 / 255.0);
  EXPECT_NEAR(darkest, expected, 1.5);
}

struct ClipCase {
  const char* name;
  std::vector<Rect> rects;
};

// The shapes cut through the text from different sides: the band lets rows 6 to 8 through, and the
// two boxes leave a gap from column 12 to 24.
TEST_F(TextRendererTest, NothingIsDrawnOutsideTheClip) {
  const ClipCase cases[] = {
      {"left half", {{0, 0, 30, 30}}},
      {"band", {{0, 6, 100, 9}}},
      {"two boxes", {{0, 0, 12, 30}, {25, 0, 40, 30}}},
      {"offset into the text", {{15, 3, 70, 12}}},
  };
  for (const ClipCase& c : cases) {
    Canvas canvas(100, 30);
    Region32 clip(c.rects);
    text_.Draw(canvas.image(), clip.get(), 2, 2, "Hello, World", Desc(), kBlue);
    // Counts the ink that got through, because a draw that paints nothing would pass the check on
    // each changed pixel.
    int inside = 0;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        if (!canvas.Changed(x, y)) continue;
        EXPECT_TRUE(clip.Contains(x, y)) << c.name << " at " << x << "," << y;
        ++inside;
      }
    }
    EXPECT_GT(inside, 0) << c.name;
  }
}

TEST_F(TextRendererTest, ClippedDrawLeavesTheImageUnclipped) {
  Canvas canvas(60, 20);
  Region32 clip({{0, 0, 10, 10}});
  text_.Draw(canvas.image(), clip.get(), 0, 0, "Hello", Desc(), kBlue);
  // Filling the whole image in red shows whether Draw left its clip on the image. Both pixels
  // checked lie outside the 10 by 10 clip and would stay as they were if it still applied.
  const pixman_color_t red{0xFFFF, 0, 0, 0xFFFF};
  pixman_box32_t all{0, 0, 60, 20};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, canvas.image(), &red, 1, &all);
  EXPECT_EQ(canvas.At(59, 19), 0xFFFF0000u);
  EXPECT_EQ(canvas.At(30, 5), 0xFFFF0000u);
}

TEST_F(TextRendererTest, EmptyClipOffImageAndTransparentColourDrawNothing) {
  Canvas canvas(60, 20);
  Region32 empty(std::vector<Rect>{});
  text_.Draw(canvas.image(), empty.get(), 0, 0, "Hello", Desc(), kBlue);
  text_.Draw(canvas.image(), nullptr, -500, 0, "Hello", Desc(), kBlue);
  text_.Draw(canvas.image(), nullptr, 0, 300, "Hello", Desc(), kBlue);
  // The alpha is 0 although the blue is full, so this must not leave a mark.
  text_.Draw(canvas.image(), nullptr, 0, 0, "Hello", Desc(), 0x000000FFu);
  EXPECT_EQ(canvas.ChangedCount(), 0);
  // This follows the count of zero on purpose: it proves that the same canvas and text do draw
  // when part of the line lies on the image.
  text_.Draw(canvas.image(), nullptr, -8, -5, "Hello", Desc(), kBlue);  // partly visible
  EXPECT_GT(canvas.ChangedCount(), 0);
}

TEST_F(TextRendererTest, HugeTextPartlyOnTheImageDraws) {
  Canvas canvas(50, 50);
  // 400 pt at 96 dpi comes to 533 pixels before any limit, so the glyph is far larger than the
  // canvas. The negative offsets place the canvas over the inside of the letter.
  text_.Draw(canvas.image(), nullptr, -100, -200, "W", Desc(400), kBlue);
  EXPECT_GT(canvas.ChangedCount(), 0);
}

// The pointers to members pick the figures of one decoration out of TextMetrics, so a single loop
// can check both kinds.
struct DecorationCase {
  const char* name;
  bool underline;
  bool strikethrough;
  int TextMetrics::*top;
  int TextMetrics::*thickness;
};

constexpr DecorationCase kDecorations[] = {
    {"underline", true, false, &TextMetrics::underline_top, &TextMetrics::underline_thickness},
    {"strikethrough", false, true, &TextMetrics::strike_top, &TextMetrics::strike_thickness},
};

TEST_F(TextRendererTest, DecorationsCoverTheirRowsAcrossTheAdvance) {
  for (double points : {8.25, 12.0, 36.0}) {
    for (const DecorationCase& c : kDecorations) {
      FontDesc desc = Desc(points);
      desc.underline = c.underline;
      desc.strikethrough = c.strikethrough;
      const char* s = "Hi nu";  // a space: the stroke must cross the gap too
      const TextMetrics m = text_.Measure(desc, s);
      Canvas plain(200, 60);
      Canvas decorated(200, 60);
      const int x = 3, y = 2;
      text_.Draw(plain.image(), nullptr, x, y, s, Desc(points), kBlue);
      text_.Draw(decorated.image(), nullptr, x, y, s, desc, kBlue);
      // The member access in c.thickness binds first, so this reads the field of m that the case
      // points to. A thickness of 0 would make the loop below run over no rows and check nothing.
      ASSERT_GE(m.*c.thickness, 1);
      for (int row = y + m.*c.top; row < y + m.*c.top + m.*c.thickness; ++row) {
        int covered = 0;
        int plain_covered = 0;
        for (int px = x; px < x + m.width; ++px) {
          covered += decorated.At(px, row) == kBlue;
          plain_covered += plain.At(px, row) == kBlue;
        }
        EXPECT_EQ(covered, m.width) << c.name << " " << points << " pt, row " << row;
        // The undecorated text fills less than half of the row, so the full row in the other
        // canvas has to come from the stroke and not from the letters.
        EXPECT_LT(plain_covered, m.width / 2) << c.name << " " << points << " pt, row " << row;
        // Column x + m.width is the first one past the advance, where the stroke must already have
        // stopped.
        EXPECT_FALSE(decorated.Changed(x + m.width, row)) << "the stroke ends at the advance";
      }
    }
  }
}

// The ascent is 10 at this size, so rows 0 to 9 lie above the baseline. Row 10 stays free between
// the letters and the underline in row 11.
TEST_F(TextRendererTest, UnderlineAtTheDefaultSizeSitsOneRowBelowTheBaseline) {
  const TextMetrics m = text_.Measure(Desc(), "x");
  EXPECT_EQ(m.underline_top, 11);
  EXPECT_EQ(m.underline_thickness, 1);
  EXPECT_EQ(m.strike_top, 7);
  EXPECT_EQ(m.strike_thickness, 1);
}

}  // namespace
}  // namespace vitrelle::platform

namespace vitrelle::platform {
namespace {

// A line drawn once is kept (its mask and the box of its ink); drawing
// again with one thing changed draws what a renderer that never drew it
// draws: the kept line is the same only for the same text, face and
// decoration, and goes with the line wherever it lands.
TEST(TextRendererKeptLineTest, ALineDrawnAgainWithOneChangeDrawsAsNew) {
  // The defaults describe the first drawing. Each case changes a fresh copy, so what differs
  // between the two drawings is what the case names.
  struct Drawing {
    int x = 6, y = 4;
    std::string text = "Check1";
    double size = 8.25;
    bool bold = false, underline = false, strikethrough = false;
    std::uint32_t colour = kBlue;
  };
  const struct {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(Drawing&);
  } cases[] = {
      {"the same", [](Drawing&) {}},
      {"moved", [](Drawing& d) { d.x = 31, d.y = 17; }},
      {"moved partly off the image", [](Drawing& d) { d.x = -9, d.y = -5; }},
      {"another text", [](Drawing& d) { d.text = "Check2"; }},
      {"a text beginning the same", [](Drawing& d) { d.text = "Check1 more"; }},
      {"bold", [](Drawing& d) { d.bold = true; }},
      {"bigger", [](Drawing& d) { d.size = 12; }},
      {"underlined", [](Drawing& d) { d.underline = true; }},
      {"struck through", [](Drawing& d) { d.strikethrough = true; }},
      {"another colour", [](Drawing& d) { d.colour = 0x80FF0000u; }},
  };
  // Each call paints on a new white canvas, so the renderer is the one thing that carries anything
  // over from one drawing to the next.
  auto draw = [](TextRenderer& text, const Drawing& d) {
    Canvas canvas(96, 40);
    FontDesc desc = Desc(d.size, d.bold);
    desc.underline = d.underline;
    desc.strikethrough = d.strikethrough;
    text.Draw(canvas.image(), nullptr, d.x, d.y, d.text, desc, d.colour);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both renderers have the same dpi and faces. The second one sees the changed drawing alone,
    // so its pixels are what a renderer without a kept line makes.
    TextRenderer kept(96), fresh(96);
    kept.PinFace(kPinnedFont, kPinnedBoldFont);
    fresh.PinFace(kPinnedFont, kPinnedBoldFont);
    const Drawing first;
    Drawing second;
    c.change(second);
    // This has to come before the second drawing, because it is what gives the renderer a line to
    // keep. With the two swapped, the comparison would test nothing.
    const std::vector<std::uint32_t> before = draw(kept, first);
    const std::vector<std::uint32_t> after = draw(kept, second);
    EXPECT_EQ(after, draw(fresh, second));
    // Equal results prove little if the change cannot be seen, so each real change must also alter
    // the picture. The name is made a std::string because comparing two char pointers would
    // compare addresses.
    if (std::string(c.name) != "the same") {
      EXPECT_NE(after, before) << "the change shows nothing";
    }
  }
}

}  // namespace
}  // namespace vitrelle::platform

namespace vitrelle::platform {
namespace {

// A prepared run draws exactly what Draw draws for its text and font, on a
// renderer that never drew either: wherever it lands, through every shape of
// clip, in any colour, also when a line is too big to keep.
TEST(TextRunTest, ARunDrawsWhatDrawDrawsForItsTextAndFont) {
  // One text with its font, place, clip and colour, drawn once through a prepared run and once
  // through Draw.
  struct RunCase {
    const char* name;
    std::string text;
    FontDesc desc;
    int x, y;
    std::vector<Rect> clip;  // none: no clip
    std::uint32_t colour;
    bool shows;  // whether anything lands on the image
  };
  FontDesc decorated = Desc();
  decorated.underline = true;
  decorated.strikethrough = true;
  const RunCase cases[] = {
      {"one line", "Check1", Desc(), 5, 4, {}, kBlue, true},
      {"two lines", "one\r\ntwo", Desc(), 5, 4, {}, kBlue, true},
      {"an empty line between two", "a\n\nb", Desc(), 5, 2, {}, kBlue, true},
      {"spaces only", "   ", Desc(), 5, 4, {}, kBlue, false},
      {"bold and bigger", "Label1", Desc(12, true), 2, 3, {}, kBlue, true},
      {"underlined and struck through", "Hi nu", decorated, 3, 4, {}, kBlue, true},
      {"translucent", "Check1", Desc(), 5, 4, {}, 0x80FF0000u, true},
      {"in one clip rectangle", "Check1", Desc(), 5, 4, {{8, 5, 30, 12}}, kBlue, true},
      {"in two clip rectangles",
       "one\ntwo",
       Desc(),
       5,
       4,
       {{0, 0, 12, 40}, {20, 8, 40, 40}},
       kBlue,
       true},
      {"partly off the image", "Check1", Desc(), -9, -5, {}, kBlue, true},
      {"off the image", "Check1", Desc(), 200, 4, {}, kBlue, false},
      {"outside the clip", "Check1", Desc(), 5, 4, {{60, 0, 96, 40}}, kBlue, false},
      {"too big to keep", "W", Desc(400), -100, -200, {}, kBlue, true},
      {"ill-formed bytes",
       "a\xFF"
       "b",
       Desc(),
       5,
       4,
       {},
       kBlue,
       true},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextRenderer kept(96), fresh(96);
    kept.PinFace(kPinnedFont, kPinnedBoldFont);
    fresh.PinFace(kPinnedFont, kPinnedBoldFont);
    const std::shared_ptr<const TextRun> run = kept.Prepare(c.desc, c.text);
    // The run carries its own metrics, and they must agree with what a renderer that never
    // prepared it measures for the same text.
    EXPECT_EQ(run->metrics().width, fresh.Measure(c.desc, c.text).width);
    EXPECT_EQ(run->metrics().height, fresh.Measure(c.desc, c.text).height);
    Canvas by_run(96, 40), by_text(96, 40);
    const Region32 clip(c.clip);
    // An empty list in the table stands for no clip and has to become a null pointer here, since a
    // region made from it would block the whole drawing.
    const pixman_region32_t* region = c.clip.empty() ? nullptr : clip.get();
    kept.DrawRun(by_run.image(), region, c.x, c.y, *run, c.colour);
    fresh.Draw(by_text.image(), region, c.x, c.y, c.text, c.desc, c.colour);
    EXPECT_EQ(by_run.Pixels(), by_text.Pixels());
    // Two blank canvases are equal as well, so this tells the rows that should show ink from those
    // that should not, such as spaces or text off the image.
    EXPECT_EQ(by_run.ChangedCount() > 0, c.shows);
  }
}

// The run keeps its coverage itself: the lines its renderer keeps start over
// after a few thousand, and the run still draws what it drew.
TEST(TextRunTest, ARunOutlivesTheLinesItsRendererKeeps) {
  TextRenderer text(96);
  text.PinFace(kPinnedFont, kPinnedBoldFont);
  const std::shared_ptr<const TextRun> run = text.Prepare(Desc(), "Check1");
  Canvas before(60, 20);
  text.DrawRun(before.image(), nullptr, 3, 2, *run, kBlue);
  Canvas scratch(60, 20);
  // Each number is a new text, so the renderer is given 5000 different lines to keep. They go to a
  // canvas of their own, which leaves the two compared canvases with the run alone.
  for (int i = 0; i < 5000; ++i)
    text.Draw(scratch.image(), nullptr, 0, 0, std::to_string(i), Desc(), kBlue);
  Canvas after(60, 20);
  text.DrawRun(after.image(), nullptr, 3, 2, *run, kBlue);
  // Without ink in the first picture, the equality below would hold for a run that draws nothing.
  ASSERT_GT(before.ChangedCount(), 0);
  EXPECT_EQ(after.Pixels(), before.Pixels());
}

// A run fits only the text and font it was made of, at the measures of the
// renderer that made it then.
TEST(TextRunTest, ARunFitsOnlyItsTextFontAndMeasures) {
  TextRenderer text(96), other(96);
  text.PinFace(kPinnedFont, kPinnedBoldFont);
  other.PinFace(kPinnedFont, kPinnedBoldFont);
  const std::shared_ptr<const TextRun> run = text.Prepare(Desc(), "Check1");
  FontDesc underlined = Desc();
  underlined.underline = true;
  FontDesc renamed = Desc();
  // Under the pinning both names resolve to the same file, yet the run must not fit: the font
  // description itself is compared, not the face it leads to.
  renamed.name = "Arial";
  EXPECT_TRUE(run->Fits("Check1", Desc(), text.MeasuresId()));
  EXPECT_FALSE(run->Fits("Check2", Desc(), text.MeasuresId()));
  EXPECT_FALSE(run->Fits("Check1", Desc(9), text.MeasuresId()));
  EXPECT_FALSE(run->Fits("Check1", underlined, text.MeasuresId()));
  EXPECT_FALSE(run->Fits("Check1", renamed, text.MeasuresId()));
  // The other renderer has the same dpi and the same pinned files, but an id of its own, so a run
  // does not fit across renderers.
  EXPECT_FALSE(run->Fits("Check1", Desc(), other.MeasuresId()));
  // Pinning again gives the renderer a new id, so a run it made earlier no longer fits even with
  // the same text and font, and has to be prepared anew.
  text.PinFace(kPinnedFont);
  EXPECT_FALSE(run->Fits("Check1", Desc(), text.MeasuresId()));
}

}  // namespace
}  // namespace vitrelle::platform
