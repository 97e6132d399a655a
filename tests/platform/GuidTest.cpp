/*
 * Checks that identifiers survive the trip to text and back, that the parser is lenient about case
 * and a missing pair of braces but about nothing else, and that equality looks at all sixteen
 * bytes. One table of identifiers with their exact text serves both the round trip and the
 * equality test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Ole.h"

namespace vitrelle::platform {
namespace {

struct TextCase {
  GUID guid;
  const char* text;
};

// The last two entries are made up: one has a different value in each byte, so swapped fields or
// bytes show, and the other has every bit set, so sign extension would show.
const TextCase kTexts[] = {
    {IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
    {IID_IDispatch, "{00020400-0000-0000-C000-000000000046}"},
    {IID_IPictureDisp, "{7BF80981-BF32-101A-8BBB-00AA00300CAB}"},
    {IID_IFontDisp, "{BEF6E003-A874-101A-8BBA-00AA00300CAB}"},
    {{0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}},
     "{01234567-89AB-CDEF-FEDC-BA9876543210}"},
    {{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
     "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
};

TEST(GuidTest, FormatsUpperCaseWithBracesAndParsesBack) {
  for (const TextCase& c : kTexts) {
    EXPECT_EQ(GuidToString(c.guid), c.text);
    GUID parsed{};
    ASSERT_TRUE(GuidFromString(c.text, &parsed)) << c.text;
    EXPECT_EQ(parsed, c.guid) << c.text;
  }
}

TEST(GuidTest, AcceptsLowerCaseAndMissingBraces) {
  const GUID expected = IID_IPictureDisp;
  for (const char* text :
       {"{7bf80981-bf32-101a-8bbb-00aa00300cab}", "7BF80981-BF32-101A-8BBB-00AA00300CAB",
        "7bf80981-Bf32-101A-8bBb-00aa00300CAB"}) {
    GUID parsed{};
    EXPECT_TRUE(GuidFromString(text, &parsed)) << text;
    EXPECT_EQ(parsed, expected) << text;
  }
}

TEST(GuidTest, RefusesMalformedTextAndLeavesTheOutputAlone) {
  const char* bad[] = {
      "",
      "{}",
      "{7BF80981-BF32-101A-8BBB-00AA00300CAB",    // one brace
      "7BF80981-BF32-101A-8BBB-00AA00300CAB}",    // the other
      "(7BF80981-BF32-101A-8BBB-00AA00300CAB)",   // other brackets
      "{7BF80981-BF32-101A-8BBB-00AA00300CA}",    // a digit short
      "{7BF80981-BF32-101A-8BBB-00AA00300CABB}",  // a digit long
      "{7BF80981BF32-101A-8BBB-00AA00300CAB0}",   // hyphen moved
      "{7BF8098G-BF32-101A-8BBB-00AA00300CAB}",   // not hex
      "{7BF80981-BF32-101A-8BBB-00AA00300CA }",   // a space
      " 7BF80981-BF32-101A-8BBB-00AA00300CAB",
      "{7BF80981-BF32-101A-8BBB_00AA00300CAB}",
      "{+BF80981-BF32-101A-8BBB-00AA00300CAB}",
  };
  for (const char* text : bad) {
    // Starts as a valid identifier that none of the texts resembles, so even a partial write by a
    // failed parse is seen.
    GUID out = IID_IDispatch;
    EXPECT_FALSE(GuidFromString(text, &out)) << text;
    EXPECT_EQ(out, IID_IDispatch) << text;
  }
  // The text is well formed here, so the null output alone is the reason for refusal.
  EXPECT_FALSE(GuidFromString("{7BF80981-BF32-101A-8BBB-00AA00300CAB}", nullptr));
}

// Two identifiers are equal exactly when every field is: each of the sixteen
// bytes, changed alone in each known identifier, makes it another one.
TEST(GuidTest, DiffersFromEveryIdentifierWithOneByteChanged) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.text);
    GUID same = c.guid;
    EXPECT_TRUE(same == c.guid);
    for (int byte = 0; byte < 16; ++byte) {
      // The lowest and the highest bit of the byte.
      for (std::uint8_t bit : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
        GUID other = c.guid;
        // The sixteen bytes have no padding between them: 0 to 3, 4 to 5 and 6 to 7 are the three
        // integers, and 8 to 15 the array.
        reinterpret_cast<std::uint8_t*>(&other)[byte] ^= bit;
        EXPECT_FALSE(other == c.guid) << "byte " << byte << " bit " << int{bit};
        EXPECT_NE(GuidToString(other), c.text);  // another identifier, field by field too
      }
    }
  }
}

}  // namespace
}  // namespace vitrelle::platform
