/*
 * Checks how message text is measured and shortened: how many leading bytes of a string are valid
 * UTF-8, and how a long value is cut to a byte limit without splitting a character.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/runtime/MessageText.h"

namespace vitrelle::host {
namespace {

struct Utf8Case {
  const char* name;
  std::string text;
  // Counted in bytes, not characters: "caf" plus a two-byte letter gives 5. A sequence cut short
  // at the end is left out whole, so "ab" and two bytes of a three-byte sequence give 2.
  std::size_t valid_prefix;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case.
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name << " (" << ::testing::PrintToString(c.text) << ")";
}

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, FindsTheLongestValidPrefix) {
  EXPECT_EQ(ValidUtf8Prefix(GetParam().text), GetParam().valid_prefix);
  EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid_prefix == GetParam().text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Test,
    ::testing::Values(
        Utf8Case{"Empty", "", 0}, Utf8Case{"Ascii", "Caption", 7},
        Utf8Case{"TwoBytes", "caf\xC3\xA9", 5}, Utf8Case{"ThreeBytes", "\xE2\x82\xAC!", 4},
        Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", 4}, Utf8Case{"Latin1Byte", "caf\xE9", 3},
        Utf8Case{"OverlongSlash", "a\xC0\xAF", 1}, Utf8Case{"OverlongThree", "\xE0\x80\xAF", 0},
        Utf8Case{"Surrogate", "x\xED\xA0\x80", 1},
        Utf8Case{"AboveLastCodePoint", "\xF4\x90\x80\x80", 0},
        Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", 2}, Utf8Case{"LoneContinuation", "\x80", 0}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(AbbreviateTest, KeepsShortValuesAndCutsLongOnesWithTheirLength) {
  EXPECT_EQ(Abbreviate("short", 80), "short");
  // The limit is inclusive: 80 bytes at a limit of 80 come back unchanged.
  EXPECT_EQ(Abbreviate(std::string(80, 'k'), 80), std::string(80, 'k'));
  EXPECT_EQ(Abbreviate(std::string(10'000'000, 'k'), 8), "kkkkkkkk... (10000000 bytes)");
}

TEST(AbbreviateTest, NeverSplitsASequence) {
  // "é" is two bytes; a cut after byte 4 would fall inside the second one.
  EXPECT_EQ(Abbreviate("abc\xC3\xA9\xC3\xA9", 4), "abc... (7 bytes)");
}

}  // namespace
}  // namespace vitrelle::host
