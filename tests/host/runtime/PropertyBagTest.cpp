/*
 * Checks the bag in which a control's properties are saved, and the comparison that decides what
 * goes into it. WriteProperty stores a value only when EqualsDefault says that it differs from the
 * default, and ReadProperty hands back the stored value or, failing that, the caller's default. A
 * property equal to its default therefore survives a save by being absent, provided that reader
 * and writer pass the same default. Names match without regard to case, while entries keep their
 * order and the spelling last written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Picture.h"

namespace vitrelle::host {
namespace {

StdPictureRef SolidPicture(int w, int h, std::uint32_t pixel) {
  // One value repeated for every pixel; the last argument of FromPixels is the length of a row in
  // bytes, at four bytes a pixel.
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h), pixel);
  return StdPicture::Wrap(platform::Picture::FromPixels(w, h, px.data(), w * 4));
}

class PropertyBagTest : public ::testing::Test {
 protected:
  // Declared first so that it outlives the bag and the fonts and pictures the bag still refers to.
  platform::Desktop desktop_;
  PropertyBag bag_;
};

TEST_F(PropertyBagTest, EqualsDefaultAsTheHostCompares) {
  platform::FontDesc bold;
  bold.bold = true;
  bold.weight = 700;
  // Two separate objects with the same description, so comparing references alone would call them
  // different.
  StdFontRef font = StdFont::Create(), same_font = StdFont::Create(),
             bold_font = StdFont::Create(bold);
  // The 4 by 1 picture holds the same four red pixels as the 2 by 2 one, so only a check of the
  // dimensions tells them apart.
  StdPictureRef red = SolidPicture(2, 2, 0xFFFF0000), red_too = SolidPicture(2, 2, 0xFFFF0000),
                blue = SolidPicture(2, 2, 0xFF0000FF), wide = SolidPicture(4, 1, 0xFFFF0000),
                empty = StdPicture::Wrap(nullptr);
  struct Case {
    const char* label;
    Variant value, default_value;
    bool equal;
  };
  // Numbers compare by value across types, with True as -1. A Single 0.1 widened to Double is not
  // the Double 0.1, but 8.25 is exact in both. Strings are compared with case and never match a
  // number. An Empty default matches Empty, Nothing and a picture without an image, but not 0 or
  // "", so those two are written.
  const Case cases[] = {
      {"Integer 0 and False", Variant::Integer(0), Variant::Boolean(false), true},
      {"True and -1", Variant::Boolean(true), Variant::Integer(-1), true},
      {"True and 1", Variant::Boolean(true), Variant::Integer(1), false},
      {"Long and Double", Variant::Long(5), Variant::Double(5), true},
      {"Single 0.1 and Double 0.1", Variant::Single(0.1f), Variant::Double(0.1), false},
      {"Single 8.25 and Double 8.25", Variant::Single(8.25f), Variant::Double(8.25), true},
      {"strings exact", Variant::String("Caption"), Variant::String("Caption"), true},
      {"strings by case", Variant::String("a"), Variant::String("A"), false},
      {"string and number", Variant::String("0"), Variant::Integer(0), false},
      {"no default: 0 is written", Variant::Integer(0), Variant(), false},
      {"no default: \"\" is written", Variant::String(""), Variant(), false},
      {"no default: Empty", Variant(), Variant(), true},
      {"no default: Nothing", Variant::Nothing(), Variant(), true},
      {"Nothing and Nothing", Variant::Nothing(), Variant::Nothing(), true},
      {"Empty and Nothing", Variant(), Variant::Nothing(), true},
      {"font and Nothing", Variant::Object(font), Variant::Nothing(), false},
      {"Nothing and a font", Variant::Nothing(), Variant::Object(font), false},
      {"fonts by description", Variant::Object(font), Variant::Object(same_font), true},
      {"fonts that differ", Variant::Object(bold_font), Variant::Object(font), false},
      {"pictures by pixels", Variant::Object(red), Variant::Object(red_too), true},
      {"pictures with other pixels", Variant::Object(red), Variant::Object(blue), false},
      {"pictures of another size", Variant::Object(red), Variant::Object(wide), false},
      {"empty picture and Nothing", Variant::Object(empty), Variant::Nothing(), true},
      {"empty picture, no default", Variant::Object(empty), Variant(), true},
      {"picture and a font", Variant::Object(red), Variant::Object(font), false},
      {"font and a number", Variant::Object(font), Variant::Integer(0), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EqualsDefault(c.value, c.default_value), c.equal) << c.label;
}

TEST_F(PropertyBagTest, WriteLeavesOutDefaultsAndKeepsOrderAndSpelling) {
  bag_.WriteProperty("Caption", Variant::String("Options"), Variant::String(""));
  // An Integer 0 equals a Boolean False, so the difference in type alone does not get it written.
  bag_.WriteProperty("Value", Variant::Integer(0), Variant::Boolean(false));  // default: left out
  bag_.WriteProperty("BackStyle", Variant::Integer(0), Variant::Integer(1));
  bag_.WriteProperty("Enabled", Variant::Boolean(true), Variant::Boolean(true));  // left out
  // Leaving out the default is the same as passing Empty, which an empty string does not equal.
  bag_.WriteProperty("Tag", Variant::String(""));  // no default: written
  ASSERT_EQ(bag_.entries().size(), 3u);
  EXPECT_EQ(bag_.entries()[0].first, "Caption");
  EXPECT_EQ(bag_.entries()[1].first, "BackStyle");
  EXPECT_EQ(bag_.entries()[2].first, "Tag");
  EXPECT_FALSE(bag_.Has("Value"));
  EXPECT_TRUE(bag_.Has("backstyle"));
}

TEST_F(PropertyBagTest, ReadIgnoresCaseAndReturnsTheValueAsStored) {
  // Put takes no default, so the value is stored without any comparison.
  bag_.Put("BackStyle", Variant::Integer(0));
  bag_.Put("Ratio", Variant::Single(0.5f));
  struct Case {
    const char* key;
    Variant default_value;
    Variant want;
  };
  // The default only stands in for a missing name and does not convert what is found: Ratio stays
  // a Single though the default is a Double. The whole name must match, so "BackStyl" does not
  // find "BackStyle".
  const Case cases[] = {
      {"backstyle", Variant::Integer(1), Variant::Integer(0)},
      {"BACKSTYLE", Variant(), Variant::Integer(0)},
      {"ratio", Variant::Double(1), Variant::Single(0.5f)},
      {"Missing", Variant::String("dflt"), Variant::String("dflt")},
      {"Missing", Variant(), Variant()},
      {"BackStyl", Variant::Integer(7), Variant::Integer(7)},
  };
  for (const Case& c : cases) {
    Variant got = bag_.ReadProperty(c.key, c.default_value);
    // The type is checked as well as the value, so a number that came back in another numeric type
    // would fail.
    EXPECT_EQ(got.Type(), c.want.Type()) << c.key;
    EXPECT_TRUE(got == c.want) << c.key << ": " << got.ToTrace();
  }
}

TEST_F(PropertyBagTest, RewritingReplacesInPlaceOrDrops) {
  bag_.WriteProperty("Caption", Variant::String("a"), Variant::String(""));
  bag_.WriteProperty("Value", Variant::Integer(1), Variant::Integer(0));
  // Finds the first entry despite the case, and replaces its value and its spelling while it keeps
  // its place ahead of Value.
  bag_.WriteProperty("CAPTION", Variant::String("b"), Variant::String(""));
  ASSERT_EQ(bag_.entries().size(), 2u);
  EXPECT_EQ(bag_.entries()[0].first, "CAPTION");
  EXPECT_EQ(bag_.ReadProperty("caption").ToString(), "b");
  // Writing the default again drops the earlier entry.
  bag_.WriteProperty("value", Variant::Integer(0), Variant::Integer(0));
  EXPECT_FALSE(bag_.Has("Value"));
  ASSERT_EQ(bag_.entries().size(), 1u);
  bag_.Remove("caption");
  EXPECT_TRUE(bag_.entries().empty());
}

TEST_F(PropertyBagTest, KeepsObjectsByReference) {
  StdFontRef font = StdFont::Create();
  font->SetBold(true);
  // The bold font differs from the plain default, so it is stored.
  bag_.WriteProperty("Font", Variant::Object(font), Variant::Object(StdFont::Create()));
  Variant read = bag_.ReadProperty("font");
  // Pointers are compared, not descriptions: the bag must return the very object it was given, not
  // an equal copy.
  EXPECT_EQ(read.ToObject().get(), font.get());
  StdPictureRef red = SolidPicture(1, 1, 0xFFFF0000);
  bag_.WriteProperty("Picture", Variant::Object(red), Variant::Nothing());
  // Nothing against a default of Nothing counts as equal, so no entry is made.
  bag_.WriteProperty("MouseIcon", Variant::Nothing(), Variant::Nothing());
  EXPECT_TRUE(bag_.Has("Picture"));
  EXPECT_FALSE(bag_.Has("MouseIcon"));
}

}  // namespace
}  // namespace vitrelle::host
