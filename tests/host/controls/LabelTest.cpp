// Label: caption parsing (access keys), auto-size from the real font metrics,
// the shared font object, painting (opaque, transparent, disabled, aligned,
// clipped, underlined access key), validation, the members it publishes and
// events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/controls/AccessKey.h"
#include "host/controls/Label.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;
using platform::RGB;

// Exercises a label from parsing its caption to painting it, with the access key parser tested
// first on its own. Most expected sizes are computed from the desktop's text measurement rather
// than written as constants, so they follow the font in use. Painting tests look for ink, meaning
// pixels unlike a known background, which is why the form gets a strong green. Tests that loop
// over painted cases at one position remove each label before adding the next. Properties are set
// in twips and pixels read at 15 twips to one.
constexpr COLORREF kFormColor = RGB(0, 128, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Each test gets its own form and label counter, so the first label it adds is Label1, a name the
// mouse test looks up. The helpers work in two units: rectangles and text measurements are in
// pixels, while label positions and sizes are in twips.
class LabelTest : public testing::HostTest {
 protected:
  LabelTest() {
    form().SetBackColor(kFormColor);
    DoEvents();
  }
  Label& AddLabel(const std::string& caption, int left, int top, int width, int height) {
    auto label = platform::Ref<Label>::Adopt(new Label());
    label->SetName("Label" + std::to_string(++count_));
    testing::Place(form(), label, left, top, width, height);
    label->SetCaption(caption);
    // Pumping here means the label has already been painted when the caller gets it, so whatever a
    // test sets afterwards is tested as a change to a painted label. The returned reference does
    // not own the label.
    DoEvents();
    return *label;
  }
  // Whether any pixel of the client rectangle has the colour.
  bool AnyPixel(const platform::Rect& r, COLORREF color) {
    // The right and bottom edges are excluded, so a rectangle from 10 to 30 covers pixels 10 to
    // 29.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (Pixel(x, y) == color) return true;
    return false;
  }
  // Columns of the rectangle holding at least one pixel unlike the colour.
  std::vector<int> InkColumns(const platform::Rect& r, COLORREF background) {
    // Each column is listed at most once and in rising order, so front and back are the leftmost
    // and rightmost ink and the size counts inked columns.
    std::vector<int> out;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y)
        if (Pixel(x, y) != background) {
          out.push_back(x);
          break;
        }
    return out;
  }
  void Unsite(Label& label) {
    // The form gives up the label here, so callers make this the last use of their reference.
    form().RemoveControl(label);
    DoEvents();
  }
  int LineHeight(double points) {
    platform::FontDesc desc;
    desc.size = points;
    return desktop().text().Measure(desc, "").line_height;
  }
  // Measures in the default font only, so it cannot give the width of a label whose font size was
  // changed.
  int TextWidth(const std::string& text) {
    return desktop().text().Measure(platform::FontDesc{}, text).width;
  }

 private:
  int count_ = 0;
};

TEST(AccessKeyTest, MarkersAreRemovedAndTheFirstMarkedCharacterIsTheKey) {
  struct Case {
    const char* caption;
    Mnemonics mnemonics;
    const char* display;
    char key;
    // A byte offset into the displayed text, not the caption: "Save &as" has its key at 5 once the
    // marker is gone.
    std::size_t offset;
  };
  // A doubled ampersand stands for one literal ampersand and marks nothing. In "&&&x" the first
  // two make that literal and the third marks x, which ends up at offset 1. Later markers are
  // removed but do not replace the first key, and an ampersand with nothing after it stays as
  // text.
  const Case cases[] = {
      {"&File", Mnemonics::kOn, "File", 'F', 0},
      {"Save &as", Mnemonics::kOn, "Save as", 'A', 5},
      {"a&&b", Mnemonics::kOn, "a&b", 0, 0},
      {"&&&x", Mnemonics::kOn, "&x", 'X', 1},
      {"&one &two", Mnemonics::kOn, "one two", 'O', 0},
      {"end&", Mnemonics::kOn, "end&", 0, 0},
      {"&File", Mnemonics::kOff, "&File", 0, 0},
      {"", Mnemonics::kOn, "", 0, 0},
  };
  for (const Case& c : cases) {
    AccessKey key = AccessKey::Parse(c.caption, c.mnemonics);
    EXPECT_EQ(key.Display(), c.display) << c.caption;
    EXPECT_EQ(key.Key(), c.key) << c.caption;
    EXPECT_EQ(key.HasKey(), c.key != 0) << c.caption;
    if (c.key != 0) {
      EXPECT_EQ(key.KeyOffset(), c.offset) << c.caption;
      // Keys are stored in upper case; this tries the lower case letter, 'F' + 32 being 'f', so
      // matching must ignore case.
      EXPECT_TRUE(key.Matches(static_cast<char>(c.key + ('a' - 'A')))) << c.caption;
    }
  }
}

TEST(AccessKeyTest, AMarkedMultiByteCharacterIsUnderlinedWhole) {
  AccessKey key = AccessKey::Parse("x&\xC3\xA9t\xC3\xA9");  // "x&été"
  EXPECT_EQ(key.Display(), "x\xC3\xA9t\xC3\xA9");
  EXPECT_TRUE(key.HasKey());
  EXPECT_EQ(key.KeyOffset(), 1u);
  // The marked letter takes two bytes in UTF-8, and a length of 1 would cut it in half. It counts
  // as a marked character for underlining even though it yields no key code, so HasKey and Key can
  // disagree here, unlike in the table above.
  EXPECT_EQ(key.KeyLength(), 2u);
  EXPECT_EQ(key.Key(), 0);  // not an ASCII key
}

TEST_F(LabelTest, AutoSizeFollowsCaptionAndFontMetrics) {
  struct Case {
    const char* caption;
    double points;
    int lines;
    const char* widest;
  };
  // The line count gives the expected height and the widest line the expected width. The 12 point
  // case has no widest line because TextWidth measures the default size only. For "&Access" the
  // marker must not add to the width.
  const Case cases[] = {
      {"Label1", 8.25, 1, "Label1"},
      {"A much longer caption", 8.25, 1, "A much longer caption"},
      {"two\nlines here", 8.25, 2, "lines here"},
      {"&Access", 8.25, 1, "Access"},
      {"Label1", 12, 1, nullptr},
  };
  for (const Case& c : cases) {
    Label& label = AddLabel("", 150, 150, 100, 100);
    label.SetFontSize(static_cast<float>(c.points));
    label.SetAutoSize(true);
    // Set last, so the size checked next comes from a caption change on a label that already sizes
    // itself.
    label.SetCaption(c.caption);
    EXPECT_EQ(label.Height(), LineHeight(c.points) * c.lines * 15) << c.caption;
    if (c.widest) {
      EXPECT_EQ(label.Width(), TextWidth(c.widest) * 15) << c.caption;
    }
  }
}

TEST_F(LabelTest, Label1InTheDefaultFontIs195TwipsHigh) {
  Label& label = AddLabel("Label1", 0, 0, 2000, 2000);
  label.SetAutoSize(true);
  // A fixed number, 13 pixels times 15, where the other tests compare with measured metrics; it
  // catches a change in the metrics themselves.
  EXPECT_EQ(label.Height(), 195);
}

TEST_F(LabelTest, WordWrapKeepsTheWidthAndGrowsTheHeight) {
  // The width fits exactly two words, so the third must wrap and make a second line.
  Label& label = AddLabel("", 150, 150, TextWidth("word word") * 15, 100);
  // Word wrap goes on before auto-size, because auto-size alone fits the width to the caption and
  // would lose the width under test.
  label.SetWordWrap(true);
  label.SetAutoSize(true);
  label.SetCaption("word word word");
  EXPECT_EQ(label.Width(), TextWidth("word word") * 15);
  EXPECT_EQ(label.Height(), 2 * LineHeight(8.25) * 15);
}

TEST_F(LabelTest, AChangeOfTheSharedFontObjectResizesEveryHolder) {
  Label& a = AddLabel("Label1", 150, 150, 100, 100);
  Label& b = AddLabel("Label2", 150, 900, 100, 100);
  a.SetAutoSize(true);
  b.SetAutoSize(true);
  b.SetFont(a.Font());  // the same object, not a copy
  EXPECT_EQ(b.Font().get(), a.Font().get());

  // Neither label is touched and no events are pumped, so both must hear of the change from the
  // font object and resize within this call.
  a.Font()->SetSize(16);
  EXPECT_EQ(a.Height(), LineHeight(16) * 15);
  EXPECT_EQ(b.Height(), LineHeight(16) * 15);

  b.SetFontBold(true);  // a shortcut changes the shared object too
  EXPECT_TRUE(a.Font()->Bold());
  EXPECT_TRUE(a.Get("FontBold").ToBool());
}

TEST_F(LabelTest, BackStyleDecidesWhetherTheBackgroundIsFilled) {
  struct Case {
    std::int16_t back_style;
    COLORREF blank;
  };
  // Style 0 lets the green form show through and style 1 fills with the label's blue.
  const Case cases[] = {{0, kFormColor}, {1, RGB(0, 0, 255)}};
  for (const Case& c : cases) {
    Label& label = AddLabel("Hi", 150, 150, 1500, 600);
    label.SetBackColor(RGB(0, 0, 255));
    label.SetBackStyle(c.back_style);
    DoEvents();
    // Right of the short caption and below it: background only.
    EXPECT_EQ(Pixel(90, 45), c.blank) << c.back_style;
    EXPECT_EQ(Pixel(15, 45), c.blank) << c.back_style;
    EXPECT_EQ(Pixel(9, 45), kFormColor) << "outside the label";
    // The next case uses the same place, where this label's pixels would otherwise mix with the
    // new one's.
    Unsite(label);
  }
}

TEST_F(LabelTest, DisabledTextIsEmbossedInHighlightAndShadow) {
  Label& label = AddLabel("WWW", 150, 150, 3000, 900);
  label.SetFontSize(24);
  label.SetFontBold(true);
  label.SetForeColor(kBlack);
  platform::Rect area{10, 10, 210, 70};
  const COLORREF shadow = platform::GetSysColor(platform::COLOR_BTNSHADOW);
  const COLORREF highlight = platform::GetSysColor(platform::COLOR_BTNHIGHLIGHT);
  EXPECT_TRUE(AnyPixel(area, kBlack));
  // Highlight must be absent while the label is enabled, so finding it afterwards can only come
  // from the disabled painting.
  EXPECT_FALSE(AnyPixel(area, highlight));

  label.SetEnabled(false);
  DoEvents();
  EXPECT_FALSE(AnyPixel(area, kBlack));
  EXPECT_TRUE(AnyPixel(area, shadow));
  EXPECT_TRUE(AnyPixel(area, highlight));
}

TEST_F(LabelTest, AlignmentPlacesTheTextInTheLabel) {
  struct Case {
    std::int16_t alignment;
    int third;  // 0 left, 1 middle, 2 right
  };
  // The values do not run from left to right: 1 is right and 2 is the middle.
  const Case cases[] = {{0, 0}, {2, 1}, {1, 2}};
  for (const Case& c : cases) {
    Label& label = AddLabel("x", 0, 0, 4500, 300);  // 300 pixels wide
    label.SetAlignment(c.alignment);
    DoEvents();
    // The label paints its own default background here, so ink is measured against the button face
    // colour and not the form's green.
    std::vector<int> ink =
        InkColumns({0, 0, 300, 20}, platform::GetSysColor(platform::COLOR_BTNFACE));
    // Fatal, because front and back on an empty vector are undefined.
    ASSERT_FALSE(ink.empty()) << c.alignment;
    // The label is 300 pixels wide, so dividing a column by 100 gives its third: column 150 gives
    // 1. Both ends of the ink must fall in the same third.
    EXPECT_EQ(ink.front() / 100, c.third) << c.alignment;
    EXPECT_EQ(ink.back() / 100, c.third) << c.alignment;
    Unsite(label);
  }
}

TEST_F(LabelTest, TextIsClippedToTheLabel) {
  Label& label = AddLabel("WWWWWWWWWWWWWWWWWWWW", 150, 150, 300, 195);  // 20 pixels wide
  // With a transparent background the colour is the form's green inside and outside the label, so
  // all ink is text and none may appear from column 30 on.
  label.SetBackStyle(0);
  DoEvents();
  EXPECT_FALSE(InkColumns({10, 10, 30, 23}, kFormColor).empty());
  EXPECT_TRUE(InkColumns({30, 10, 200, 23}, kFormColor).empty());
}

TEST_F(LabelTest, TheAccessKeyIsUnderlinedUnlessMnemonicsAreOff) {
  // The underline row lies under the glyphs: one pixel below the baseline.
  platform::TextMetrics m = desktop().text().Measure(platform::FontDesc{}, "W");
  int row = 10 + m.ascent + 1;
  platform::Rect under{10, row, 10 + m.width, row + 1};
  struct Case {
    const char* caption;
    bool use_mnemonic;
    bool underlined;
  };
  const Case cases[] = {{"&W", true, true}, {"W", true, false}, {"&W", false, false}};
  for (const Case& c : cases) {
    Label& label = AddLabel(c.caption, 150, 150, 1500, 300);
    label.SetUseMnemonic(c.use_mnemonic);
    label.SetForeColor(kBlack);
    DoEvents();
    std::vector<int> ink = InkColumns(under, platform::GetSysColor(platform::COLOR_BTNFACE));
    // An underline inks every column of the row across the text's width, so the count equals that
    // width only when one is drawn. With mnemonics off "&W" shows its ampersand as text and must
    // leave the row incomplete.
    EXPECT_EQ(static_cast<int>(ink.size()) == m.width, c.underlined) << c.caption;
    Unsite(label);
  }
}

// A label painted once and then changed in one of the values its text is
// made from paints as a label given that value before its first paint.
TEST(LabelPaintTest, AChangedLabelPaintsAsAFreshOne) {
  struct Change {
    const char* what;
    std::function<void(Label&)> apply;
  };
  const Change changes[] = {
      {"Caption", [](Label& l) { l.SetCaption("Mo&ved"); }},
      {"Caption to nothing", [](Label& l) { l.SetCaption(""); }},
      {"UseMnemonic off", [](Label& l) { l.SetUseMnemonic(false); }},
      {"UseMnemonic off, then a caption",
       [](Label& l) {
         l.SetUseMnemonic(false);
         l.SetCaption("&Second");
       }},
      {"AutoSize", [](Label& l) { l.SetAutoSize(true); }},
      {"WordWrap", [](Label& l) { l.SetWordWrap(true); }},
  };
  // Places the label without pumping events, which leaves the caller to choose whether the change
  // comes before or after the first paint.
  auto add = [](testing::HostFixture& host) -> Label& {
    host.form().SetBackColor(kFormColor);
    auto label = platform::Ref<Label>::Adopt(new Label());
    label->SetName("Label1");
    testing::Place(host.form(), label, 150, 150, 900, 300);
    label->SetCaption("&First caption");
    label->SetForeColor(kBlack);
    return *label;
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    testing::HostFixture changed;
    // This host paints the first caption, then the change; the second host applies the same change
    // before painting at all. Anything kept from the first paint and not renewed makes the two
    // images differ.
    Label& label = add(changed);
    changed.DoEvents();
    c.apply(label);
    changed.DoEvents();

    testing::HostFixture fresh;
    c.apply(add(fresh));
    fresh.DoEvents();
    // The label covers 60 x 20 pixels from (10, 10); the wider area also catches a label that grew
    // and pixels left behind outside it. Comparing inside EXPECT_TRUE keeps the pixel data out of
    // the failure message.
    EXPECT_TRUE(changed.Pixels({0, 0, 120, 40}) == fresh.Pixels({0, 0, 120, 40}));
  }
}

TEST_F(LabelTest, InvalidValuesRaise380AndKeepTheOldValue) {
  Label& label = AddLabel("x", 0, 0, 300, 300);
  struct Case {
    const char* property;
    Variant value;
    bool valid;
  };
  // Accepted values stay set for the following cases, so rejecting alignment 3 must leave the 2
  // set just before. Mouse pointers are not one range: 15 and 99 pass while 16 fails.
  const Case cases[] = {
      {"Alignment", Variant::Integer(2), true},
      {"Alignment", Variant::Integer(3), false},
      {"Alignment", Variant::Integer(-1), false},
      {"BackStyle", Variant::Integer(0), true},
      {"BackStyle", Variant::Integer(2), false},
      {"MousePointer", Variant::Integer(15), true},
      {"MousePointer", Variant::Integer(99), true},
      {"MousePointer", Variant::Integer(16), false},
      {"MousePointer", Variant::Integer(-1), false},
      {"BackColor", Variant::Long(static_cast<std::int32_t>(0x8000000Fu)), true},
      {"BackColor", Variant::Long(static_cast<std::int32_t>(0x800000FFu)), false},
      {"ForeColor", Variant::Long(0x7F000000), false},
  };
  for (const Case& c : cases) {
    // Read afresh for every case, since the label carries over the last accepted value.
    Variant before = label.Get(c.property);
    try {
      label.Set(c.property, c.value);
      EXPECT_TRUE(c.valid) << c.property << " " << c.value.ToTrace();
      EXPECT_TRUE(label.Get(c.property) == c.value) << c.property;
    } catch (const HostError& e) {
      EXPECT_FALSE(c.valid) << c.property << " " << c.value.ToTrace();
      EXPECT_EQ(e.Number(), 380);
      EXPECT_TRUE(label.Get(c.property) == before) << c.property;
    }
  }
}

// A label never takes the focus: of the members every control shares it
// publishes all but TabStop, which a walk of the controls by name finds
// missing.
TEST_F(LabelTest, PublishesTheCommonMembersButTabStop) {
  Label& label = AddLabel("x", 0, 0, 300, 300);
  label.Set("TabIndex", Variant::Integer(4));
  EXPECT_EQ(label.Get("TabIndex").ToInteger(), 4);
  EXPECT_TRUE(label.Get("Enabled").ToBool());
  EXPECT_EQ(label.Get("Name").ToString(), label.Name());
  for (const Member* m : label.Members().AllMembers()) EXPECT_NE(m->name, "TabStop");
  // Both directions must fail with 438, the error for a member that does not exist, rather than
  // the 380 used for a bad value.
  for (bool write : {false, true}) {
    try {
      if (write) {
        label.Set("TabStop", Variant::Boolean(false));
      } else {
        label.Get("TabStop");
      }
      ADD_FAILURE() << "TabStop answered, write " << write;
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 438);
    }
  }
}

TEST_F(LabelTest, ChangeIsRaisedWhenTheCaptionChanges) {
  Label& label = AddLabel("one", 0, 0, 1500, 300);
  testing::EventLog log;
  testing::LogEvents(label, "L", log);
  label.SetCaption("two");
  // Setting the same text again raises nothing, so three assignments leave two events. The first
  // caption is not logged because the log was attached after it.
  label.SetCaption("two");
  label.Set("Caption", Variant::String("three"));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"L.Change", "L.Change"}));
  EXPECT_EQ(label.GetById(DISPID_VALUE).ToString(), "three");  // the default member
}

TEST_F(LabelTest, MouseInputRaisesTheLabelsEventsInItsOwnTwips) {
  AddLabel("Click me", 300, 300, 1500, 300);
  // Fetches the label by name through the form; the cast to a reference throws if the control
  // found is not a Label.
  Label& label = dynamic_cast<Label&>(*Form::ControlOf(form().FindControl("Label1")));
  testing::EventLog log;
  testing::LogEvents(label, "L", log);
  // The label starts at pixel 20, so the events must carry 5 x 15 = 75 and 2 x 15 = 30.
  Click(25, 22);  // 5 and 2 pixels into the label
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"L.MouseDown 1 0 75 30", "L.MouseUp 1 0 75 30", "L.Click"}));
}

}  // namespace
}  // namespace vitrelle::host
