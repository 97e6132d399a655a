/*
 * Checks a table of system colours and the ways to read it: by index with Get, and with Resolve,
 * which turns an OLE_COLOR into a plain colour or nothing. The expected scheme and the inputs to
 * resolve stand in tables that the tests loop over. A colour changed with Set has to show in both
 * readers, and GetSysColor has to follow whichever Desktop is current.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/Desktop.h"
#include "platform/SystemColors.h"

namespace vitrelle::platform {
namespace {

struct SchemeCase {
  int index;
  COLORREF color;
};

// The standard scheme, as controls drawn against it expect it.
constexpr SchemeCase kScheme[] = {
    {COLOR_BACKGROUND, RGB(0, 128, 128)},
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
    {COLOR_3DLIGHT, RGB(223, 223, 223)},
};

TEST(SystemColorsTest, StartsWithTheStandardScheme) {
  SystemColors colors;
  for (const SchemeCase& c : kScheme) {
    EXPECT_EQ(colors.Get(c.index), c.color) << c.index;
  }
  // The table above covers some of the indices, this loop the whole range. CLR_INVALID has its top
  // byte set, so an index that Get refuses fails here as well.
  for (int i = 0; i < kSystemColorCount; ++i) {
    EXPECT_EQ(colors.Get(i) & 0xFF000000u, 0u) << "index " << i << " is an RGB colour";
  }
}

TEST(SystemColorsTest, GetOutsideTheTableIsInvalid) {
  SystemColors colors;
  for (int index : {-1, kSystemColorCount, 255, 1 << 20}) {
    EXPECT_EQ(colors.Get(index), CLR_INVALID) << index;
  }
}

struct ResolveCase {
  const char* what;
  OLE_COLOR input;
  std::optional<COLORREF> resolved;
};

// The high bit marks a system index in the low byte, and the bits between must be clear:
// 0x80010005 has the valid index 5, but bit 16 is set, so it resolves to nothing. Without the high
// bit the top byte must be 0, and 0x00123456 passes unchanged.
const ResolveCase kResolve[] = {
    {"explicit black", 0x00000000u, RGB(0, 0, 0)},
    {"explicit colour", 0x00123456u, 0x00123456u},
    {"explicit white", 0x00FFFFFFu, RGB(255, 255, 255)},
    {"button face", SystemColor(COLOR_BTNFACE), RGB(192, 192, 192)},
    {"button text", SystemColor(COLOR_BTNTEXT), RGB(0, 0, 0)},
    {"first index", SystemColor(0), RGB(192, 192, 192)},
    {"last index", SystemColor(kSystemColorCount - 1), RGB(255, 255, 225)},
    {"index past the table", SystemColor(kSystemColorCount), std::nullopt},
    {"largest low byte", 0x800000FFu, std::nullopt},
    {"bits between flag and index", 0x80010005u, std::nullopt},
    {"stray bit 24", 0x01000000u, std::nullopt},
    {"stray bit 30", 0x40FF0000u, std::nullopt},
    {"stray bits with a colour", 0x7F00FF00u, std::nullopt},
};

TEST(SystemColorsTest, ResolvesExplicitAndSystemColours) {
  SystemColors colors;
  for (const ResolveCase& c : kResolve) {
    EXPECT_EQ(colors.Resolve(c.input), c.resolved) << c.what;
  }
}

TEST(SystemColorsTest, SetChangesWhatGetAndResolveReturn) {
  SystemColors colors;
  colors.Set(COLOR_BTNFACE, RGB(1, 2, 3));
  EXPECT_EQ(colors.Get(COLOR_BTNFACE), RGB(1, 2, 3));
  EXPECT_EQ(colors.Resolve(SystemColor(COLOR_BTNFACE)), RGB(1, 2, 3));
  EXPECT_EQ(colors.Get(COLOR_BTNSHADOW), RGB(128, 128, 128)) << "others stay";
  EXPECT_THROW(colors.Set(kSystemColorCount, 0), std::out_of_range);
  EXPECT_THROW(colors.Set(-1, 0), std::out_of_range);
  // Set takes plain colours, so a reference to a system entry is refused. The check after it shows
  // that the throw left the entry as it was.
  EXPECT_THROW(colors.Set(COLOR_WINDOW, 0x80000005u), std::invalid_argument);
  EXPECT_EQ(colors.Get(COLOR_WINDOW), RGB(255, 255, 255));
}

// A new Desktop becomes the current one with its own standard scheme, and the earlier one is
// current again once the inner scope ends.
TEST(SystemColorsTest, GetSysColorReadsTheCurrentDesktop) {
  Desktop first;
  first.colors().Set(COLOR_WINDOW, RGB(10, 20, 30));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(10, 20, 30));
  {
    Desktop second;
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(kSystemColorCount), CLR_INVALID);
  }
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(10, 20, 30));
}

}  // namespace
}  // namespace vitrelle::platform
