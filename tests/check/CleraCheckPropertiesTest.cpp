// The properties the form's code writes: where each shared appearance
// property lands (surface, caption label, box), the one notification after
// every part was updated, none after a failure part-way, the layout the font
// writes run, and BackStyle's checks before anything is stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CheckFixture.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"

namespace vitrelle::check::testing {
namespace {

using host::Variant;
using Check = std::function<void(CleraCheck&, const Variant& written)>;

// The top byte is zero, so the value is the same number as signed or unsigned. That lets the
// BackColor case compare ToLong() with a plain cast to int. A colour such as 0x01000000 would not
// do here, because the write is refused.
constexpr platform::OLE_COLOR kColour = 0x00336699u;

// Makes a new font object on each call, with weight kept in step with bold (700 or 400). Callers
// compare fonts by identity, so two calls with equal arguments still give two different fonts.
host::StdFontRef MakeFont(double size, bool bold) {
  platform::FontDesc desc;
  desc.name = "Arial";
  desc.size = size;
  desc.bold = bold;
  desc.weight = bold ? 700 : 400;
  return host::StdFont::Create(desc);
}

// One property write that must succeed, with what it should leave behind. The same test body runs
// for every case, so whatever differs between properties has to be expressed in these fields.
struct WriteCase {
  const char* name;
  const char* property;
  // A function rather than a finished value, so the Font and MouseIcon cases create their objects
  // while the test runs and not when the suite is instantiated.
  std::function<Variant()> value;
  // Whether the write lays the control out again: the caption's top is
  // recomputed for a caption that grew behind the control's back.
  bool relayouts;
  // Runs twice per case, first inside the notification and again after the write has returned, so
  // it must only read. It receives the written value so that object properties can be compared by
  // identity.
  Check landed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// CheckTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class WriteTest : public CheckTest, public ::testing::WithParamInterface<WriteCase> {};

// Puts the caption out of step with its layout, writes one property through the extender and
// checks the parts at two moments: during the notification and after the write. The caption's top
// then tells whether the write ran a layout.
TEST_P(WriteTest, ThePropertyReachesEveryPartThenNotifiesOnce) {
  const WriteCase& c = GetParam();
  CleraCheck& check = Load("Check1", Saved("Label1"));
  ShowForm();
  // The caption grows to 12 points without the control knowing: its top
  // stays where the 8.25-point caption put it until the next layout.
  check.lblCaption()->Font()->SetSize(12);
  // A precondition for the check of Top() further down: starting from 30, a final 30 means that no
  // layout ran and a final 0 means that one did.
  ASSERT_EQ(check.lblCaption()->Top(), 30);
  // Drops whatever loading and showing recorded, so the exact list compared below holds this
  // write's notifications alone.
  check.ClearPropertyChanges();

  // Evaluated once and kept. A second c.value() would make another font or picture, and the
  // identity comparisons in the landed checks would fail.
  const Variant written = c.value();
  // The notification comes after every part has the value.
  bool notified = false;
  // The observer runs synchronously within Set, which is what lets it see the state at the moment
  // of notifying. It assigns the flag instead of accumulating it, so a later notification for a
  // different property would turn it back to false.
  app().SetChangeObserver([&](const std::string&, const std::string& property) {
    SCOPED_TRACE("at the notification");
    c.landed(check, written);
    notified = property == c.property;
  });
  Ext(check).Set(c.property, written);
  // The lambda refers to locals of this test, so it is removed before they go out of scope and
  // before the reads below.
  app().SetChangeObserver(nullptr);

  EXPECT_TRUE(notified);
  // Comparing the whole list catches a duplicate or an additional property, which the flag alone
  // would miss.
  EXPECT_EQ(check.PropertyChanges(), std::vector<std::string>{c.property});
  EXPECT_EQ(check.lblCaption()->Top(), c.relayouts ? 0 : 30);
  // Checked again because code that runs after the notification could still undo a part.
  c.landed(check, written);
  // Reading it back notifies nothing.
  check.ClearPropertyChanges();
  (void)Ext(check).Get(c.property);
  EXPECT_TRUE(check.PropertyChanges().empty());
}

// Compares addresses, not font contents: the surface, the caption and the property read must all
// hold the very object that was written. A copy with equal name and size would fail.
Check SameObjectEverywhere() {
  return [](CleraCheck& c, const Variant& v) {
    EXPECT_EQ(c.Font().get(), v.ToObject().get());
    EXPECT_EQ(c.lblCaption()->Font().get(), v.ToObject().get());
    EXPECT_EQ(Ext(c).Get("Font").ToObject().get(), v.ToObject().get());
  };
}

INSTANTIATE_TEST_SUITE_P(
    Properties, WriteTest,
    ::testing::Values(
        WriteCase{"Enabled", "Enabled", [] { return Variant::Boolean(false); }, false,
                  [](CleraCheck& c, const Variant&) {
                    // The qualified call reads the base class's state directly, whatever
                    // CleraCheck itself declares under the same name.
                    EXPECT_FALSE(c.host::Control::Enabled());
                    EXPECT_FALSE(c.Check1()->Enabled());
                    EXPECT_FALSE(c.lblCaption()->Enabled());
                    EXPECT_FALSE(Ext(c).Get("Enabled").ToBool());
                  }},
        WriteCase{"Appearance", "Appearance", [] { return Variant::Integer(0); }, false,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_EQ(c.Appearance(), 0);
                    EXPECT_EQ(c.Check1()->Appearance(), 0);
                    EXPECT_EQ(Ext(c).Get("Appearance").ToLong(), 0);
                  }},
        WriteCase{"BackColor", "BackColor", [] { return Variant::Long(kColour); }, false,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_EQ(c.BackColor(), kColour);
                    EXPECT_EQ(c.lblCaption()->BackColor(), kColour);
                    EXPECT_EQ(Ext(c).Get("BackColor").ToLong(), static_cast<int>(kColour));
                  }},
        WriteCase{"ForeColor", "ForeColor", [] { return Variant::Long(kColour); }, false,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_EQ(c.ForeColor(), kColour);
                    EXPECT_EQ(c.lblCaption()->ForeColor(), kColour);
                    EXPECT_EQ(c.Check1()->ForeColor(), 0x80000012u) << "the box keeps its own";
                  }},
        WriteCase{"Font", "Font", [] { return Variant::Object(MakeFont(12, false)); }, true,
                  SameObjectEverywhere()},
        WriteCase{"Caption", "Caption", [] { return Variant::String("Another"); }, true,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_EQ(c.lblCaption()->Caption(), "Another");
                    EXPECT_EQ(Ext(c).Get("Caption").ToString(), "Another");
                  }},
        WriteCase{"FontUnderline", "FontUnderline", [] { return Variant::Boolean(true); }, false,
                  [](CleraCheck& c, const Variant&) {
                    // Underline, strikethrough and italic are expected to leave the layout alone,
                    // so the caption's top stays at 30 in these cases; size, name and bold move it
                    // to 0.
                    EXPECT_TRUE(c.Font()->Underline());
                    EXPECT_TRUE(c.lblCaption()->FontUnderline());
                  }},
        WriteCase{"FontStrikethru", "FontStrikethru", [] { return Variant::Boolean(true); }, false,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_TRUE(c.Font()->Strikethrough());
                    EXPECT_TRUE(c.lblCaption()->FontStrikethru());
                  }},
        WriteCase{"FontItalic", "FontItalic", [] { return Variant::Boolean(true); }, false,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_TRUE(c.Font()->Italic());
                    EXPECT_TRUE(c.lblCaption()->FontItalic());
                  }},
        WriteCase{"FontTransparent", "FontTransparent", [] { return Variant::Boolean(false); },
                  false,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_FALSE(c.FontTransparent());
                    EXPECT_FALSE(Ext(c).Get("FontTransparent").ToBool());
                  }},
        WriteCase{"FontSize", "FontSize", [] { return Variant::Single(12); }, true,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_EQ(c.Font()->Size(), 12);
                    EXPECT_EQ(c.lblCaption()->FontSize(), 12);
                  }},
        WriteCase{"FontName", "FontName", [] { return Variant::String("Arial"); }, true,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_EQ(c.Font()->Name(), "Arial");
                    EXPECT_EQ(c.lblCaption()->FontName(), "Arial");
                  }},
        WriteCase{"FontBold", "FontBold", [] { return Variant::Boolean(true); }, true,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_TRUE(c.Font()->Bold());
                    EXPECT_TRUE(c.lblCaption()->FontBold());
                  }},
        WriteCase{"MouseIcon", "MouseIcon",
                  [] { return Variant::Object(PictureOf(Background(8, 8))); }, false,
                  [](CleraCheck& c, const Variant& v) {
                    EXPECT_EQ(c.lblCaption()->MouseIcon().get(), v.ToObject().get());
                    EXPECT_EQ(c.Check1()->MouseIcon().get(), v.ToObject().get());
                    EXPECT_EQ(Ext(c).Get("MouseIcon").ToObject().get(), v.ToObject().get());
                  }},
        WriteCase{"MousePointer", "MousePointer", [] { return Variant::Long(11); }, false,
                  [](CleraCheck& c, const Variant&) {
                    EXPECT_EQ(c.lblCaption()->MousePointer(), 11);
                    EXPECT_EQ(c.Check1()->MousePointer(), 11);
                    EXPECT_EQ(c.MousePointer(), 0) << "the surface keeps its own";
                    EXPECT_EQ(Ext(c).Get("MousePointer").ToLong(), 11);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes are not skipped when the value is unchanged: two writes each of BackColor and FontBold
// must give four entries, in the order written.
TEST_F(CheckTest, WritingTheSameValueAgainNotifiesAgain) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  check.ClearPropertyChanges();
  for (const char* property : {"BackColor", "BackColor", "FontBold", "FontBold"}) {
    // Writes back the value just read, so nothing changes, and the read adds no entry of its own
    // to the list.
    Ext(check).Set(property, Ext(check).Get(property));
  }
  EXPECT_EQ(check.PropertyChanges(),
            (std::vector<std::string>{"BackColor", "BackColor", "FontBold", "FontBold"}));
}

// --- failures ----------------------------------------------------------------------------

struct PartWayCase {
  const char* name;
  const char* property;
  Variant value;
  int error;  // 0: errors ignored, and the notification still comes
  // Checks the old state after the attempt, also in the cases where the error is swallowed and the
  // write seems to succeed.
  Check unchanged;
};

void PrintTo(const PartWayCase& c, std::ostream* os) { *os << c.name; }

// Captures the colour by value because the check runs long after this function has returned.
// ToLong() is signed, hence the cast: 0x8000000F reads back as -2147483633.
Check BackColorIsStill(platform::OLE_COLOR colour) {
  return [colour](CleraCheck& c, const Variant&) {
    EXPECT_EQ(Ext(c).Get("BackColor").ToLong(), static_cast<std::int32_t>(colour));
    EXPECT_EQ(c.BackColor(), colour);
    EXPECT_EQ(c.lblCaption()->BackColor(), colour);
  };
}

// Looks at the surface, the caption and the property read, but not the box, which keeps a
// ForeColor of its own.
Check ForeColorIsStill(platform::OLE_COLOR colour) {
  return [colour](CleraCheck& c, const Variant&) {
    EXPECT_EQ(Ext(c).Get("ForeColor").ToLong(), static_cast<std::int32_t>(colour));
    EXPECT_EQ(c.ForeColor(), colour);
    EXPECT_EQ(c.lblCaption()->ForeColor(), colour);
  };
}

class PartWayTest : public CheckTest, public ::testing::WithParamInterface<PartWayCase> {};

// Tries one write on a control that has been loaded but not shown, records the error number, and
// requires either no notification (an error) or exactly one (an ignored error). The case then
// checks that the old values are still there.
TEST_P(PartWayTest, AFailedPartStopsTheWriteBeforeItsNotification) {
  const PartWayCase& c = GetParam();
  // Saves a pointer of 2 because a new control starts at 0: a refused write that reset the
  // property instead of keeping it would then be noticed.
  CleraCheck& check = Load("Check1", Saved("Label1", {{"MousePointer", Variant::Integer(2)}}));
  check.ClearPropertyChanges();
  int error = 0;
  try {
    Ext(check).Set(c.property, c.value);
  } catch (const host::HostError& e) {
    // Only host errors are turned into a number. The variable stays 0 if nothing is thrown, which
    // is the value the ignored-error cases expect.
    error = e.Number();
  }
  EXPECT_EQ(error, c.error);
  if (c.error == 0) {
    EXPECT_EQ(check.PropertyChanges(), std::vector<std::string>{c.property});
  } else {
    EXPECT_TRUE(check.PropertyChanges().empty());
  }
  c.unchanged(check, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    PartWay, PartWayTest,
    ::testing::Values(
        PartWayCase{"AppearanceOverflow", "Appearance", Variant::Long(70000), host::kErrOverflow,
                    [](CleraCheck& c, const Variant&) {
                      // 70000 is above 32767, the largest 16-bit Integer. It has to fail as an
                      // overflow and not wrap round to 4464.
                      EXPECT_EQ(c.Appearance(), 1);
                      EXPECT_EQ(c.Check1()->Appearance(), 1);
                    }},
        PartWayCase{"AppearanceRefusedBySurface", "Appearance", Variant::Integer(2),
                    host::kErrInvalidPropertyValue,
                    [](CleraCheck& c, const Variant&) {
                      // 2 fits an Integer, so this write gets past the narrowing and is refused
                      // for its value. The box must not be left with a setting that the surface
                      // turned down.
                      EXPECT_EQ(Ext(c).Get("Appearance").ToLong(), 1);
                      EXPECT_EQ(c.Check1()->Appearance(), 1);
                    }},
        PartWayCase{"MousePointerOverflow", "MousePointer", Variant::Long(70000),
                    host::kErrOverflow,
                    [](CleraCheck& c, const Variant&) {
                      EXPECT_EQ(c.lblCaption()->MousePointer(), 2);
                      EXPECT_EQ(c.Check1()->MousePointer(), 2);
                    }},
        PartWayCase{"MousePointerRefusedByCaption", "MousePointer", Variant::Integer(16),
                    host::kErrInvalidPropertyValue,
                    [](CleraCheck& c, const Variant&) {
                      // 16 also passes the narrowing. Both the property and the box must still
                      // give the saved 2, so neither may have taken the value before the refusal.
                      EXPECT_EQ(Ext(c).Get("MousePointer").ToLong(), 2);
                      EXPECT_EQ(c.Check1()->MousePointer(), 2);
                    }},
        // A colour the desktop cannot resolve is refused before the field
        // takes it: the field, the surface and the caption keep the old one.
        PartWayCase{"BackColorBeyondTheSystemColours", "BackColor", Variant::Long(0x800000FF),
                    host::kErrInvalidPropertyValue, BackColorIsStill(0x8000000Fu)},
        PartWayCase{"BackColorNegative", "BackColor", Variant::Long(-1),
                    host::kErrInvalidPropertyValue, BackColorIsStill(0x8000000Fu)},
        PartWayCase{"BackColorStrayBits", "BackColor", Variant::Long(0x01000000),
                    host::kErrInvalidPropertyValue, BackColorIsStill(0x8000000Fu)},
        PartWayCase{"ForeColorNegative", "ForeColor", Variant::Long(-1),
                    host::kErrInvalidPropertyValue, ForeColorIsStill(0x80000012u)},
        PartWayCase{"ForeColorBeyondAnUnsignedLong", "ForeColor", Variant::Double(4294967296.0),
                    host::kErrOverflow, ForeColorIsStill(0x80000012u)},
        PartWayCase{"NoFont", "Font", Variant::Nothing(), host::kErrInvalidPropertyValue,
                    [](CleraCheck& c, const Variant&) {
                      EXPECT_TRUE(c.Font());
                      EXPECT_EQ(c.Font()->Name(), "MS Sans Serif");
                    }},
        PartWayCase{"NegativeFontSizeIgnored", "FontSize", Variant::Single(-3), 0,
                    [](CleraCheck& c, const Variant&) {
                      // 8.25 is exact in both double and float, so plain equality works for the
                      // two getters although their types differ.
                      EXPECT_EQ(c.Font()->Size(), 8.25);
                      EXPECT_EQ(c.lblCaption()->FontSize(), 8.25f);
                    }},
        PartWayCase{
            "EmptyFontNameIgnored", "FontName", Variant::String(""), 0,
            [](CleraCheck& c, const Variant&) { EXPECT_EQ(c.Font()->Name(), "MS Sans Serif"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes to the font object itself, not to the control's properties. Both parts see the new values
// because they share the object, but the control neither notifies nor lays itself out.
TEST_F(CheckTest, ChangingAMemberOfTheFontObjectRunsNoneOfTheControlsCode) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  // Gives the surface and the caption one shared object first. The size stays at 8.25, so the
  // layout this write runs still puts the caption's top at 30.
  Ext(check).Set("Font", Variant::Object(MakeFont(8.25, false)));
  check.ClearPropertyChanges();
  host::ObjectRef font = Ext(check).Get("Font").ToObject();
  font->Set("Size", Variant::Double(14));
  font->Set("Bold", Variant::Boolean(true));
  EXPECT_TRUE(check.PropertyChanges().empty());
  // The caption (sharing the object) resized itself; the control did not
  // lay it out again.
  EXPECT_EQ(check.lblCaption()->Height(), 330);
  EXPECT_EQ(check.lblCaption()->Top(), 30);
  // The property is read from the shared font, so it is up to date even though no control code ran
  // when Bold changed.
  EXPECT_TRUE(Ext(check).Get("FontBold").ToBool());
}

// --- BackStyle ------------------------------------------------------------------------------

struct BackStyleCase {
  const char* name;
  Variant value;
  int error;
  // Expected from both the property and the caption, so the two can never disagree, whether the
  // write succeeds or fails.
  std::int32_t back_style_after;
  bool captures;  // a new picture of the background
};

void PrintTo(const BackStyleCase& c, std::ostream* os) { *os << c.name; }

class BackStyleTest : public CheckTest, public ::testing::WithParamInterface<BackStyleCase> {};

// Starts from an opaque control, tries one BackStyle write and compares the stored value, the
// caption, the notifications and the background picture with the case.
TEST_P(BackStyleTest, NarrowedAndAcceptedByTheCaptionBeforeItIsStored) {
  const BackStyleCase& c = GetParam();
  CleraCheck& check = Load("Check1", Saved("Label1", {{"BackStyle", Variant::Integer(1)}}));
  ShowForm();
  // Lets captures still pending after the form is shown finish, so that the picture noted next
  // cannot be replaced by one of them.
  Advance(500);
  // Kept only to be compared by address and never dereferenced.
  const host::StdPicture* before = check.Picture().get();
  check.ClearPropertyChanges();
  int error = 0;
  try {
    Ext(check).Set("BackStyle", c.value);
  } catch (const host::HostError& e) {
    error = e.Number();
  }
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(Ext(check).Get("BackStyle").ToLong(), c.back_style_after);
  EXPECT_EQ(check.lblCaption()->BackStyle(), c.back_style_after);
  EXPECT_EQ(check.PropertyChanges(),
            c.error ? std::vector<std::string>{} : std::vector<std::string>{"BackStyle"});
  // The clock is not advanced after the write, so a switch to transparent must have its new
  // picture by the time Set returns. Writing 1 over 1 notifies but must keep the old picture.
  EXPECT_EQ(check.Picture().get() != before, c.captures);
}

// The two overflow cases fail at different widths: 70000 fits a Long but not an Integer, while 3e9
// is beyond even a Long's 2147483647. 5 and -1 fit an Integer and are refused as values.
INSTANTIATE_TEST_SUITE_P(
    Values, BackStyleTest,
    ::testing::Values(
        BackStyleCase{"Transparent", Variant::Integer(0), 0, 0, true},
        BackStyleCase{"OpaqueAgain", Variant::Integer(1), 0, 1, false},
        BackStyleCase{"BeyondAnInteger", Variant::Long(70000), host::kErrOverflow, 1, false},
        BackStyleCase{"BeyondALong", Variant::Double(3e9), host::kErrOverflow, 1, false},
        BackStyleCase{"RefusedByTheCaption", Variant::Integer(5), host::kErrInvalidPropertyValue, 1,
                      false},
        BackStyleCase{"NegativeRefused", Variant::Integer(-1), host::kErrInvalidPropertyValue, 1,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vitrelle::check::testing

namespace vitrelle::check::testing {
namespace {

// Places a control at run time on a form already shown, with no saved properties to read, and
// checks its starting values, its fonts and the notifications that creating it sends.
TEST_F(CheckTest, AControlPlacedNewStartsFromItsNameAndTheFormsFont) {
  ShowForm();
  CleraCheck& check = PlaceNew("chkNew");
  EXPECT_EQ(Ext(check).Get("Caption").ToString(), "chkNew");
  EXPECT_EQ(check.lblCaption()->Caption(), "chkNew");
  EXPECT_EQ(Ext(check).Get("Value").ToInteger(), 0);
  EXPECT_EQ(Ext(check).Get("BackStyle").ToLong(), 0);
  EXPECT_EQ(Ext(check).Get("BackColor").ToLong(), static_cast<int>(0x8000000Fu));
  EXPECT_EQ(Ext(check).Get("ForeColor").ToLong(), static_cast<int>(0x80000012u));
  EXPECT_TRUE(Ext(check).Get("Enabled").ToBool());
  EXPECT_EQ(Ext(check).Get("MousePointer").ToLong(), 0);
  // The surface takes a copy of the form's font; the caption keeps its own.
  EXPECT_EQ(check.Font()->desc(), form().Font()->desc());
  // Equal contents in separate objects: a later change to a member of the form's font must not
  // reach the control.
  EXPECT_NE(check.Font().get(), form().Font().get());
  EXPECT_NE(check.lblCaption()->Font().get(), form().Font().get());
  // Nothing was cleared beforehand, so this is every notification since creation, in order. The
  // other starting values are in place without one.
  EXPECT_EQ(check.PropertyChanges(),
            (std::vector<std::string>{"Caption", "Value", "MousePointer"}));
  // Nothing was captured: a control made at run time waits for its Refresh.
  EXPECT_FALSE(check.Picture());
}

}  // namespace
}  // namespace vitrelle::check::testing
