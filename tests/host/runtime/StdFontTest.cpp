// The host's font and picture objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Picture.h"

namespace vitrelle::host {
namespace {

// desktop_ is declared before font_, so it is constructed first and destroyed last: the font is
// created and released while a Desktop exists. GoogleTest builds a new fixture for each test, so a
// changed font does not carry over into the next one.
class StdFontTest : public ::testing::Test {
 protected:
  platform::Desktop desktop_;
  StdFontRef font_ = StdFont::Create();
};

TEST_F(StdFontTest, DefaultsToMsSansSerif) {
  EXPECT_EQ(font_->Name(), "MS Sans Serif");
  EXPECT_EQ(font_->Size(), 8.25);
  EXPECT_EQ(font_->Get("Size").ToTrace(), "8.25");
  EXPECT_EQ(font_->Get("Weight").ToInteger(), 400);
  EXPECT_FALSE(font_->Get("Bold").ToBool());
}

// Sets each property by name and reads it back, sometimes through another spelling or a related
// property. The rows share one font and run in order, so a row starts from what the earlier ones
// left.
TEST_F(StdFontTest, LateBoundMembersWriteThroughToThePlatformFont) {
  struct Case {
    const char* set;
    Variant value;
    const char* get;
    Variant want;
  };
  // "name" set and "NAME" read show that lookup ignores case. The set value is converted to the
  // property's own type: the string "9.75" reads back as a Double, and Integer -1 as Boolean True.
  // Each row that expects Weight 400 or Bold False follows one that made the font bold, so it
  // tests a real change back.
  const Case cases[] = {
      {"name", Variant::String("Arial"), "NAME", Variant::String("Arial")},
      {"Size", Variant::Double(12), "size", Variant::Double(12)},
      {"Size", Variant::String("9.75"), "Size", Variant::Double(9.75)},
      {"Size", Variant::Single(8.25f), "Size", Variant::Double(8.25)},
      {"Italic", Variant::Boolean(true), "italic", Variant::Boolean(true)},
      {"Underline", Variant::Integer(-1), "Underline", Variant::Boolean(true)},
      {"Strikethrough", Variant::String("True"), "Strikethrough", Variant::Boolean(true)},
      {"Charset", Variant::Integer(2), "Charset", Variant::Integer(2)},
      // Bold and Weight stay consistent.
      {"Bold", Variant::Boolean(true), "Weight", Variant::Integer(700)},
      {"Bold", Variant::Boolean(false), "Weight", Variant::Integer(400)},
      {"Weight", Variant::Integer(700), "Bold", Variant::Boolean(true)},
      {"Weight", Variant::Long(400), "Bold", Variant::Boolean(false)},
  };
  for (const Case& c : cases) {
    font_->Set(c.set, c.value);
    Variant got = font_->Get(c.get);
    // The type needs its own check because Variant equality crosses numeric types: Integer 1
    // equals Double 1.0.
    EXPECT_EQ(got.Type(), c.want.Type()) << c.set;
    EXPECT_TRUE(got == c.want) << c.set << " -> " << c.get << " = " << got.ToTrace();
  }
  // No later row touches the name or the italic flag, so both must still be set on the platform
  // font beneath the wrapper.
  EXPECT_EQ(font_->font()->Name(), "Arial");
  EXPECT_TRUE(font_->font()->Italic());
}

// Separates failed conversions from values that convert but are out of range. 70000 does not fit
// an Integer, so Weight reports overflow; 1001 fits one and is refused as a weight.
TEST_F(StdFontTest, RefusesInvalidValues) {
  struct Case {
    const char* name;
    Variant value;
    int error;
  };
  const Case cases[] = {
      {"Name", Variant::String(""), kErrInvalidPropertyValue},
      {"Size", Variant::Double(-1), kErrInvalidPropertyValue},
      {"Size", Variant::String("big"), kErrTypeMismatch},
      {"Size", Variant::Double(std::numeric_limits<double>::infinity()), kErrInvalidPropertyValue},
      {"Weight", Variant::Long(70000), kErrOverflow},
      {"Weight", Variant::Integer(1001), kErrInvalidPropertyValue},
      {"Charset", Variant::Integer(256), kErrInvalidPropertyValue},
      {"Height", Variant::Integer(1), kErrObjectDoesntSupport},
  };
  for (const Case& c : cases) {
    try {
      font_->Set(c.name, c.value);
      // Reached only when Set returns without throwing.
      ADD_FAILURE() << c.name << " accepted " << c.value.ToTrace();
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), c.error) << c.name;
    }
  }
  // A refused Set must leave the old value in place, so the defaults are still there after all the
  // rows.
  EXPECT_EQ(font_->Name(), "MS Sans Serif");
  EXPECT_EQ(font_->Size(), 8.25);
  EXPECT_EQ(font_->Weight(), 400);
}

TEST_F(StdFontTest, HoldersShareOneFontAndCloneIsIndependent) {
  // Copying the reference adds a holder, not a font.
  StdFontRef holder_a = font_, holder_b = font_;
  holder_a->Set("Bold", Variant::Boolean(true));
  EXPECT_TRUE(holder_b->Bold());
  // Two wrappers of one platform font see each other's changes.
  StdFontRef wrapper = StdFont::Wrap(font_->font());
  wrapper->SetSize(14);
  EXPECT_EQ(font_->Size(), 14);
  StdFontRef copy = font_->Clone();
  // The clone starts equal, with the bold and the size 14 set above, and parts from the original
  // only at the next change.
  EXPECT_EQ(copy->desc(), font_->desc());
  copy->SetItalic(true);
  EXPECT_FALSE(font_->Italic());
  EXPECT_NE(copy->font().get(), font_->font().get());
}

// The callback reads the name when it is called, so hearing "Arial" shows that listeners run after
// the new value is stored. "Tahoma" is set past the StdFont, so changes to the platform font must
// reach its listeners too. "Verdana" comes after the removal and must be absent.
TEST_F(StdFontTest, ListenersHearEveryChangeUntilRemoved) {
  std::vector<std::string> heard;
  int id = font_->AddListener([&] { heard.push_back(font_->Name()); });
  font_->Set("Name", Variant::String("Arial"));
  font_->font()->SetName("Tahoma");  // directly on the platform font
  font_->RemoveListener(id);
  font_->SetName("Verdana");
  EXPECT_EQ(heard, (std::vector<std::string>{"Arial", "Tahoma"}));
}

TEST_F(StdFontTest, IsAFontObject) {
  EXPECT_EQ(font_->ClassName(), "Font");
  EXPECT_TRUE(font_->Answers(platform::IID_IFontDisp));
  EXPECT_FALSE(font_->Answers(platform::IID_IPictureDisp));
  EXPECT_EQ(Variant::Object(font_).ToTrace(), "Font");
  // Id 0 is the default member in COM automation.
  EXPECT_TRUE(font_->GetById(0) == Variant::String("MS Sans Serif"));  // Name
  EXPECT_THROW(StdFont::Wrap(nullptr), std::invalid_argument);
}

TEST_F(StdFontTest, CountsAsOneDesktopFontWhileAlive) {
  // The fixture's own font_ already exists, so the test compares against a starting count instead
  // of zero.
  int before = desktop_.Counts().fonts;
  {
    StdFontRef f = StdFont::Create();
    StdFontRef shared = f;
    EXPECT_EQ(desktop_.Counts().fonts, before + 1);
  }
  EXPECT_EQ(desktop_.Counts().fonts, before);
}

// ---- StdPicture -----------------------------------------------------------------

class StdPictureTest : public ::testing::Test {
 protected:
  // Builds a picture of one solid colour. The last argument of FromPixels is the row length in
  // bytes, four for each 32-bit pixel.
  StdPictureRef Make(int w, int h, std::uint32_t pixel) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h), pixel);
    return StdPicture::Wrap(platform::Picture::FromPixels(w, h, px.data(), w * 4));
  }
  platform::Desktop desktop_;
};

TEST_F(StdPictureTest, ReportsHandleTypeAndHimetricSize) {
  StdPictureRef pic = Make(96, 48, 0xFF102030);
  struct Case {
    const char* name;
    Variant want;
  };
  // HIMETRIC units are hundredths of a millimetre, 2540 to the inch, so 48 pixels at 96 dpi give
  // 48 * 2540 / 96 = 1270.
  const Case cases[] = {
      {"Width", Variant::Long(2540)},  // one inch at 96 dpi
      {"height", Variant::Long(1270)},
      {"Type", Variant::Integer(1)},
      {"Handle", Variant::Long(static_cast<std::int32_t>(pic->picture()->Handle()))},
      {"hPal", Variant::Long(0)},
  };
  for (const Case& c : cases) {
    Variant got = pic->Get(c.name);
    EXPECT_EQ(got.Type(), c.want.Type()) << c.name;
    EXPECT_TRUE(got == c.want) << c.name << " = " << got.ToTrace();
  }
  EXPECT_NE(pic->Handle(), 0u);
  EXPECT_EQ(pic->WidthPixels(), 96);
  EXPECT_EQ(pic->HeightPixels(), 48);
}

TEST_F(StdPictureTest, MembersAreReadOnly) {
  StdPictureRef pic = Make(2, 2, 0xFF000000);
  for (const char* name : {"Width", "Height", "Handle", "Type", "hPal"}) {
    try {
      pic->Set(name, Variant::Long(1));
      ADD_FAILURE() << name << " was writable";
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), kErrPropertyIsReadOnly) << name;
    }
  }
}

// A null picture is a valid empty StdPicture, whereas StdFont::Wrap throws on null. Its members
// read as zero and Render returns false.
TEST_F(StdPictureTest, EmptyPictureReadsAsNone) {
  StdPictureRef empty = StdPicture::Wrap(nullptr);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(empty->Get("Type").ToInteger(), 0);
  EXPECT_EQ(empty->Get("Handle").ToLong(), 0);
  EXPECT_EQ(empty->Get("Width").ToLong(), 0);
  EXPECT_FALSE(empty->Render(0, 0, 0));
}

TEST_F(StdPictureTest, ComparesByPixels) {
  // c differs from a in the lowest blue bit only. d has the same six pixels of the same colour in
  // another shape, so comparing the pixel data without the dimensions would wrongly match it.
  StdPictureRef a = Make(3, 2, 0xFF00FF00), b = Make(3, 2, 0xFF00FF00), c = Make(3, 2, 0xFF00FF01),
                d = Make(2, 3, 0xFF00FF00), empty = StdPicture::Wrap(nullptr);
  EXPECT_TRUE(a->SamePixels(*b));
  EXPECT_TRUE(a->SamePixels(*a));
  EXPECT_FALSE(a->SamePixels(*c));
  EXPECT_FALSE(a->SamePixels(*d));
  EXPECT_FALSE(a->SamePixels(*empty));
  EXPECT_TRUE(empty->SamePixels(*StdPicture::Wrap(nullptr)));
}

TEST_F(StdPictureTest, RoundTripsThroughPng) {
  StdPictureRef a = Make(5, 4, 0xFF336699);
  StdPictureRef b = StdPicture::FromPng(a->picture()->ToPng());
  EXPECT_TRUE(a->SamePixels(*b));
  // Three bytes are shorter than the PNG signature, so decoding must throw.
  EXPECT_THROW(StdPicture::FromPng({1, 2, 3}), std::runtime_error);
}

TEST_F(StdPictureTest, IsAPictureObjectAndReleasesItsPicture) {
  int before = desktop_.Counts().pictures;
  {
    StdPictureRef pic = Make(1, 1, 0xFF000000);
    EXPECT_EQ(pic->ClassName(), "Picture");
    EXPECT_TRUE(pic->Answers(platform::IID_IPictureDisp));
    EXPECT_TRUE(pic->Answers(platform::IID_IDispatch));
    EXPECT_FALSE(pic->Answers(platform::IID_IFontDisp));
    EXPECT_EQ(Variant::Object(pic).ToTrace(), "Picture");
    EXPECT_EQ(desktop_.Counts().pictures, before + 1);
  }
  EXPECT_EQ(desktop_.Counts().pictures, before);
}

}  // namespace
}  // namespace vitrelle::host
