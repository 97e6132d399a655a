// The 8-bit palettised screen: the system palette, logical palettes, and
// every pixel the screen shows being a palette colour.
#include <random>
#include <set>
#include <vector>

#include "PlatformFixture.h"
#include "platform/PaletteMatcher.h"
#include "platform/Picture.h"

namespace vitrelle::testing {
namespace {

// Packs the channels as 0xRRGGBB, the order BruteNearest and PaletteMatcher are given. A COLORREF
// has red in its low byte instead, so the two kinds of value must not be compared directly. The
// flags are dropped: {1, 2, 3, 4} gives 0x010203.
std::uint32_t Rgb(const PALETTEENTRY& e) {
  return (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
}

// The nearest entry by plain search: smallest squared distance, first on ties.
int BruteNearest(const std::vector<PALETTEENTRY>& pal, std::uint32_t rgb) {
  int best = -1;
  // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry always replaces
  // this start value, and -1 comes back only for an empty palette.
  long best_d = 1L << 40;
  for (size_t i = 0; i < pal.size(); ++i) {
    // Each channel of rgb is made signed before the subtraction; left unsigned, 10 - 20 would wrap
    // round instead of giving -10.
    const long dr = pal[i].peRed - static_cast<long>((rgb >> 16) & 0xFF);
    const long dg = pal[i].peGreen - static_cast<long>((rgb >> 8) & 0xFF);
    const long db = pal[i].peBlue - static_cast<long>(rgb & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index among equals. That matters because the matcher
    // tests compare indices, and the system palette holds some colours twice.
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Runs its tests on a 320 x 240 screen of 8-bit depth, and gives them the system palette both in
// index order and as a set of colours.
class PaletteTest : public PlatformTest {
 protected:
  PaletteTest() : PlatformTest({320, 240, ColorDepth::k8, 96}) {}

  std::vector<PALETTEENTRY> System() {
    const auto& sys = desktop().screen().SystemPalette();
    return {sys.begin(), sys.end()};
  }
  // Repeated entries collapse into one here, so the set can be smaller than the palette. Its
  // values are COLORREFs and compare directly with what GetPixel returns.
  std::set<COLORREF> SystemColorSet() {
    std::set<COLORREF> set;
    for (const PALETTEENTRY& e : System()) set.insert(RGB(e.peRed, e.peGreen, e.peBlue));
    return set;
  }
};

TEST_F(PaletteTest, SystemPaletteHasTheTwentyStaticColoursAtItsEnds) {
  const COLORREF statics[20] = {
      RGB(0, 0, 0),          RGB(0x80, 0, 0),       RGB(0, 0x80, 0),       RGB(0x80, 0x80, 0),
      RGB(0, 0, 0x80),       RGB(0x80, 0, 0x80),    RGB(0, 0x80, 0x80),    RGB(0xC0, 0xC0, 0xC0),
      RGB(0xC0, 0xDC, 0xC0), RGB(0xA6, 0xCA, 0xF0), RGB(0xFF, 0xFB, 0xF0), RGB(0xA0, 0xA0, 0xA4),
      RGB(0x80, 0x80, 0x80), RGB(0xFF, 0, 0),       RGB(0, 0xFF, 0),       RGB(0xFF, 0xFF, 0),
      RGB(0, 0, 0xFF),       RGB(0xFF, 0, 0xFF),    RGB(0, 0xFF, 0xFF),    RGB(0xFF, 0xFF, 0xFF)};
  HDC screen = GetDC(0);
  PALETTEENTRY entries[256];
  ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, entries), 256u);
  for (int i = 0; i < 20; ++i) {
    // The first ten statics sit at 0 to 9 and the other ten at the top: i = 10 reads entry 246 and
    // i = 19 reads entry 255.
    const PALETTEENTRY& e = entries[i < 10 ? i : 236 + i];
    EXPECT_EQ(RGB(e.peRed, e.peGreen, e.peBlue), statics[i]) << "static colour " << i;
  }
  // A count of zero with no buffer asks for the palette's size.
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 0, nullptr), 256u);
  // Only entries 250 to 255 exist from this start, so six of the ten asked for are returned and
  // entries[5] is the palette's last, white.
  EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 10, entries), 6u);
  EXPECT_EQ(RGB(entries[5].peRed, entries[5].peGreen, entries[5].peBlue), RGB(255, 255, 255));
  // The cube repeats eight static colours: black, white, the primaries and
  // the secondaries; the greys repeat none.
  EXPECT_EQ(SystemColorSet().size(), 256u - 8u);
  ReleaseDC(0, screen);
}

TEST(PaletteTrueColor, NoSystemPaletteInThirtyTwoBitMode) {
  Desktop d({320, 240, ColorDepth::k32, 96});
  HDC screen = GetDC(0);
  // The recognisable starting values show that a call returning 0 has left the colours in the
  // buffer alone.
  PALETTEENTRY entries[4] = {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}};
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 4, entries), 0u);
  for (const PALETTEENTRY& e : entries) EXPECT_EQ(Rgb(e), 0x010203u);
  ReleaseDC(0, screen);
}

TEST_F(PaletteTest, CreatePaletteChecksItsRecord) {
  const struct {
    std::uint16_t version;
    std::uint16_t count;
    bool valid;
  } cases[] = {{0x300, 1, true},
               {0x300, 256, true},
               {0x300, 0, false},
               {0x300, 257, false},
               {0x200, 16, false}};
  for (const auto& c : cases) {
    LOGPALETTE log{};
    log.palVersion = c.version;
    log.palNumEntries = c.count;
    // Each entry's red is its own index, so the last entry read back tells whether the right
    // number were copied: for a count of 256 it must be 255.
    for (int i = 0; i < 256; ++i) log.palPalEntry[i] = {static_cast<std::uint8_t>(i), 0, 0, 0};
    const HPALETTE pal = CreatePalette(&log);
    EXPECT_EQ(pal != 0, c.valid) << c.version << " " << c.count;
    if (!pal) continue;
    PALETTEENTRY out[256];
    // Asks for 256 entries whatever the palette's size; the result is cut to the number it holds.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 256, out), c.count);
    EXPECT_EQ(out[c.count - 1].peRed, c.count - 1);
    DeleteObject(pal);
  }
  // Holds for the refused records too: they must not leave a palette behind.
  EXPECT_EQ(desktop().Counts().palettes, 0);
}

TEST_F(PaletteTest, SelectAndRealizeAPaletteInAMemoryDc) {
  LOGPALETTE log{0x300, 16, {}};
  const HPALETTE pal = CreatePalette(&log);
  HDC mem = CreateCompatibleDC(0);
  // SelectPalette returns the palette it replaces. It is kept because selecting it back is how the
  // DC lets go of pal.
  const HPALETTE stock = SelectPalette(mem, pal, FALSE);
  ASSERT_NE(stock, 0u);  // memory DCs start with the default palette
  EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);
  EXPECT_EQ(RealizePalette(mem), 16u);
  // Deleting has to fail here and leave the palette usable, since the next line expects to get the
  // same handle back from the DC.
  EXPECT_FALSE(DeleteObject(pal));  // still selected
  EXPECT_EQ(SelectPalette(mem, stock, FALSE), pal);
  EXPECT_TRUE(DeleteObject(pal));
  DeleteDC(mem);
  EXPECT_EQ(desktop().Counts(), ObjectCounts{});
}

// A palette stays while any DC holds it, whichever way each lets go; the
// stock palette going in and out of DCs in between counts for nothing.
TEST_F(PaletteTest, APaletteHeldByTwoDcsGoesOnlyOnceBothLetGo) {
  for (const bool delete_first : {false, true}) {
    SCOPED_TRACE(delete_first ? "the first DC deleted" : "the first DC selects the stock back");
    LOGPALETTE log{0x300, 16, {}};
    const HPALETTE pal = CreatePalette(&log);
    HDC a = CreateCompatibleDC(0);
    HDC b = CreateCompatibleDC(0);
    const HPALETTE stock = SelectPalette(a, pal, FALSE);
    SelectPalette(b, pal, FALSE);
    HDC passing = CreateCompatibleDC(0);  // holds the stock palette only
    DeleteDC(passing);
    if (delete_first) {
      DeleteDC(a);
    } else {
      EXPECT_EQ(SelectPalette(a, stock, FALSE), pal);
    }
    EXPECT_FALSE(DeleteObject(pal));  // b still holds it
    EXPECT_EQ(SelectPalette(b, stock, FALSE), pal);
    EXPECT_TRUE(DeleteObject(pal));
    // In the other case the first DC is already gone, so it is deleted here only if it merely
    // selected the stock palette back.
    if (!delete_first) DeleteDC(a);
    DeleteDC(b);
    EXPECT_EQ(desktop().Counts(), ObjectCounts{});
  }
}

TEST_F(PaletteTest, EveryComposedPixelIsAPaletteColour) {
  std::vector<std::uint32_t> px(200 * 100);
  for (int y = 0; y < 100; ++y) {
    // The sum peaks at 199 * 1279 + 99 * 977 = 351244, or 0x055C0C, so the colours vary in green
    // and blue while red stays at 5 or below, and the opaque alpha is untouched.
    for (int x = 0; x < 200; ++x) px[y * 200 + x] = 0xFF000000u | (x * 1279 + y * 977) % 0xFFFFFF;
  }
  PictureRef picture = Picture::FromPixels(200, 100, px.data(), 800);
  WindowDesc desc;
  desc.rect = Rect::FromXYWH(10, 10, 200, 100);
  desc.visible = true;
  // The painter refers to the local picture, which therefore has to outlive the Pump call that
  // gets the window painted.
  desc.painter = [&](HDC hdc, const Rect&) { DrawPicture(hdc, 0, 0, *picture); };
  CreateDesktopWindow(desc);
  desktop().Pump();
  const std::set<COLORREF> allowed = SystemColorSet();
  // Covers the whole screen, so the desktop around the window is checked as well as the picture.
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) ASSERT_TRUE(allowed.count(ScreenColor(x, y))) << x << "," << y;
  }
  const std::vector<PALETTEENTRY> sys = System();
  // The window stands at (10, 10), so picture pixel (60, 50) shows at screen (70, 60). The mask
  // removes alpha before the search.
  const PALETTEENTRY& e = sys[BruteNearest(sys, px[50 * 200 + 60] & 0xFFFFFF)];
  EXPECT_EQ(ScreenColor(70, 60), RGB(e.peRed, e.peGreen, e.peBlue));
}

TEST_F(PaletteTest, DrawingOnTheScreenMapsToTheNearestPaletteColour) {
  const std::vector<PALETTEENTRY> sys = System();
  HDC screen = GetDC(0);
  const COLORREF asked[] = {RGB(10, 200, 30), RGB(128, 129, 130), RGB(250, 5, 250)};
  for (COLORREF c : asked) {
    // Rebuilding the colour as an entry lets Rgb turn COLORREF order into the order BruteNearest
    // takes.
    const PALETTEENTRY& e =
        sys[BruteNearest(sys, Rgb({GetRValue(c), GetGValue(c), GetBValue(c), 0}))];
    const COLORREF want = RGB(e.peRed, e.peGreen, e.peBlue);
    FillSolidRect(screen, {0, 0, 4, 4}, c);
    EXPECT_EQ(GetPixel(screen, 1, 1), want);
    // SetPixel must report the colour really shown, not the one asked for.
    EXPECT_EQ(SetPixel(screen, 5, 5, c), want);
    EXPECT_EQ(GetPixel(screen, 5, 5), want);
  }
  // Palette colours show as themselves.
  for (const PALETTEENTRY& e : sys) {
    const COLORREF c = RGB(e.peRed, e.peGreen, e.peBlue);
    ASSERT_EQ(SetPixel(screen, 7, 7, c), c);
  }
  ReleaseDC(0, screen);
}

// A kept block of colours, converted before it meets the screen, still
// shows each colour as a fill of it does there, and an inverted pixel as
// the palette colour nearest to the inverse.
TEST_F(PaletteTest, KeptColourBlocksAndInversionsMapToThePalette) {
  HDC screen = GetDC(0);
  // The first is a static colour, shown as itself, whose inverse is none.
  const COLORREF colors[] = {RGB(0xC0, 0xDC, 0xC0), CLR_INVALID, RGB(128, 129, 130),
                             RGB(250, 5, 250)};
  const ColorBlock block(2, 2, colors);
  // Gives the block a known black background, which is what must still show where its CLR_INVALID
  // cell writes nothing.
  FillSolidRect(screen, {0, 0, 8, 8}, RGB(0, 0, 0));
  ASSERT_TRUE(FillColorBlock(screen, 1, 1, block));
  for (int i = 0; i < 4; ++i) {
    const int x = 1 + i % 2, y = 1 + i / 2;
    // Pixel (4, 4) lies outside the block and serves as the reference: the same colour is filled
    // there and the two results compared. Cell 2 of the block, for example, is at (1, 2).
    FillSolidRect(screen, {4, 4, 5, 5}, colors[i] == CLR_INVALID ? RGB(0, 0, 0) : colors[i]);
    EXPECT_EQ(GetPixel(screen, x, y), GetPixel(screen, 4, 4)) << "colour " << i;
  }
  const COLORREF before[] = {GetPixel(screen, 1, 1), GetPixel(screen, 2, 1)};
  // The inverse of C0DCC0 is 3F233F. Were it a palette colour, the inversion would need no mapping
  // and the check below would prove little.
  ASSERT_FALSE(SystemColorSet().count(before[0] ^ 0x00FFFFFFu)) << "no inverse to map";
  // Starts at (1, 1) and steps one pixel right, covering (1, 1) and (2, 1), the two pixels saved
  // in before.
  const PointRun run{{1, 1}, {1, 0}, 2};
  ASSERT_TRUE(InvertPointRuns(screen, std::span(&run, 1)));
  for (int i = 0; i < 2; ++i) {
    const COLORREF shown = GetPixel(screen, 1 + i, 1);
    // The expected value is the inverse of the colour that was shown, mapped to the palette by an
    // ordinary fill.
    FillSolidRect(screen, {4, 4, 5, 5}, before[i] ^ 0x00FFFFFFu);
    EXPECT_EQ(shown, GetPixel(screen, 4, 4)) << "inverted " << i;
  }
  ReleaseDC(0, screen);
}

TEST(PaletteMatcherTest, AgreesWithPlainSearch) {
  // A fixed seed gives the same palette and colours on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  std::vector<PALETTEENTRY> random(37);
  for (PALETTEENTRY& e : random) {
    e = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
         static_cast<std::uint8_t>(rng()), 0};
  }
  Desktop d({16, 16, ColorDepth::k8, 96});
  const auto& sys_array = d.screen().SystemPalette();
  const std::vector<PALETTEENTRY> sys(sys_array.begin(), sys_array.end());
  // The random palette has entries in no order and of an unusual number; the system palette adds
  // repeated colours, where only the first index is right.
  const std::vector<PALETTEENTRY>* const palettes[] = {&random, &sys};
  for (const std::vector<PALETTEENTRY>* pal : palettes) {
    PaletteMatcher matcher(*pal);
    for (int i = 0; i < 20000; ++i) {
      const std::uint32_t rgb = rng() & 0xFFFFFF;
      ASSERT_EQ(matcher.NearestIndex(rgb), BruteNearest(*pal, rgb)) << std::hex << rgb;
    }
  }
}

TEST(PaletteMatcherTest, AgreesWithPlainSearchOnTheEdgesOfItsCells) {
  // Ties between entries are likeliest where cells meet: channels 8k and 8k+7.
  Desktop d({16, 16, ColorDepth::k8, 96});
  const auto& sys_array = d.screen().SystemPalette();
  const std::vector<PALETTEENTRY> sys(sys_array.begin(), sys_array.end());
  PaletteMatcher matcher(sys);
  std::vector<std::uint32_t> edges;
  // Adds both ends of each group of eight values, such as 8 and 15 for k = 1. That makes 64 values
  // a channel and 64 * 64 * 64 = 262144 colours to compare.
  for (int k = 0; k < 32; ++k) {
    edges.push_back(8 * k);
    edges.push_back(8 * k + 7);
  }
  for (std::uint32_t r : edges) {
    for (std::uint32_t g : edges) {
      for (std::uint32_t b : edges) {
        const std::uint32_t rgb = (r << 16) | (g << 8) | b;
        ASSERT_EQ(matcher.NearestIndex(rgb), BruteNearest(sys, rgb)) << std::hex << rgb;
      }
    }
  }
}

}  // namespace
}  // namespace vitrelle::testing
