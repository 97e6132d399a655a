// The properties the form's code writes: where each lands (the frame's
// fields, the surface, the caption label, the lines), the one notification
// after all of it, which writes lay the frame out again; what Caption,
// BorderStyle and Enabled show and hide; BackStyle's and MousePointer's
// checks before anything is stored; and a caption font that grows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "host/controls/Label.h"
#include "host/controls/Line.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"

namespace vitrelle::frame::testing {
namespace {

using Check = std::function<void(CleraFrame&, const Variant& written)>;

// The high byte is zero, so as an OLE_COLOR this is a plain colour (red 0x99, green 0x66, blue
// 0x33) and not a system colour index.
constexpr platform::OLE_COLOR kColour = 0x00336699u;

// Each call makes a new font object, so a test that compares pointers has to keep the one it
// wrote.
host::StdFontRef MakeFont(double size) {
  platform::FontDesc desc;
  desc.name = "Arial";
  desc.size = size;
  return host::StdFont::Create(desc);
}

// One property write for WriteTest, made through the extender and checked both during its
// notification and after it.
struct WriteCase {
  const char* name;
  const char* property;
  // A function, so that fonts and pictures are made inside the running test and not during static
  // initialisation. The test calls it once, because some checks compare the identity of the
  // written object.
  std::function<Variant()> value;
  // Whether the write lays the frame out again: the top line follows a
  // caption that grew behind the frame's back.
  bool relayouts;
  // Run twice for a write: from inside the change observer, then again after the write has
  // returned.
  Check landed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// in place of the struct's raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// FrameTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class WriteTest : public FrameTest, public ::testing::WithParamInterface<WriteCase> {};

// Tells a write that lays out from one that does not by making the layout stale first: the label's
// font grows unnoticed, then the upper end of the left line shows whether the write caught up with
// it.
TEST_P(WriteTest, ThePropertyLandsThenNotifiesOnce) {
  const WriteCase& c = GetParam();
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  ShowForm();
  // The caption grows to 16 points without the frame knowing: the top line
  // stays where the 8.25-point caption put it until the next layout.
  frame.lblCaption()->Font()->SetSize(16);
  ASSERT_EQ(frame.BorderLineOf(kLeft0)->Y1(), 97);
  // Integer division, as in the layout: a label 195 twips high would give 97. This is measured
  // before the write, so a case that lays out must leave the label's height as it is at 16 points;
  // the Font case therefore hands over a 16-point font.
  const float grown = static_cast<float>(frame.lblCaption()->Height() / 2);
  // If both values were equal, the check after the write could not tell a new layout from none.
  ASSERT_NE(grown, 97);
  // Drops the notifications of the load, so that the list compared below holds those of this write
  // alone.
  frame.ClearPropertyChanges();

  const Variant written = c.value();
  bool notified = false;
  // The observer runs while the write is still under way, so a value stored only after the
  // notification fails here. The names match is kept in a flag, which also proves that the
  // observer was called at all.
  app().SetChangeObserver([&](const std::string&, const std::string& property) {
    SCOPED_TRACE("at the notification");
    c.landed(frame, written);
    notified = property == c.property;
  });
  frame.Extender()->Set(c.property, written);
  // The observer refers to locals of this test and must be gone before they are.
  app().SetChangeObserver(nullptr);

  EXPECT_TRUE(notified);
  // Comparing the whole list catches a second notification as well as one under another name.
  EXPECT_EQ(frame.PropertyChanges(), std::vector<std::string>{c.property});
  EXPECT_EQ(frame.BorderLineOf(kLeft0)->Y1(), c.relayouts ? grown : 97);
  c.landed(frame, written);
  frame.ClearPropertyChanges();
  // Compares trace forms, which for an object need not tell one instance from another; the cases
  // that write objects compare pointers in their own check.
  EXPECT_EQ(frame.Extender()->Get(c.property).ToTrace(), written.ToTrace());
  EXPECT_TRUE(frame.PropertyChanges().empty()) << "a read notified";
}

// For cases with nothing further to check. It returns a callable that does nothing, since calling
// an empty std::function would throw.
Check Nothing() {
  return [](CleraFrame&, const Variant&) {};
}

// BorderStyle 1 and FontSize 16 write what is already in force, and are still expected to notify
// and lay out. The colours, BackStyle, underline, strikethrough, FontTransparent and the mouse
// properties leave the lines where they are.
const WriteCase kWrites[] = {
    {"Caption", "Caption", [] { return Variant::String("Go"); }, true,
     [](CleraFrame& f, const Variant&) { EXPECT_EQ(f.lblCaption()->Caption(), " Go "); }},
    {"CaptionAlignment", "CaptionAlignment", [] { return Variant::Long(2); }, true,
     [](CleraFrame& f, const Variant&) { EXPECT_GT(f.lblCaption()->Left(), 135); }},
    {"BorderStyle", "BorderStyle", [] { return Variant::Long(1); }, true, Nothing()},
    {"Appearance", "Appearance", [] { return Variant::Long(0); }, true,
     [](CleraFrame& f, const Variant&) {
       // The flat look draws its top edge with the second line of the pair, so the first is hidden
       // and the second turns black.
       EXPECT_FALSE(f.BorderLineOf(kTopL0)->Visible());
       EXPECT_EQ(f.BorderLineOf(kTopL1)->BorderColor(), kBlack);
     }},
    {"Enabled", "Enabled", [] { return Variant::Boolean(false); }, true,
     [](CleraFrame& f, const Variant&) {
       EXPECT_FALSE(f.lblCaption()->Enabled());
       EXPECT_EQ(f.BorderLineOf(kTopL1)->BorderColor(), kGrey);
     }},
    {"BackColor", "BackColor", [] { return Variant::Long(kColour); }, false,
     [](CleraFrame& f, const Variant&) {
       EXPECT_EQ(f.BackColor(), kColour);
       EXPECT_EQ(f.lblCaption()->BackColor(), kColour);
     }},
    {"ForeColor", "ForeColor", [] { return Variant::Long(kColour); }, false,
     [](CleraFrame& f, const Variant&) {
       EXPECT_EQ(f.ForeColor(), kColour);
       EXPECT_EQ(f.lblCaption()->ForeColor(), kColour);
     }},
    {"BackStyle", "BackStyle", [] { return Variant::Long(1); }, false,
     [](CleraFrame& f, const Variant&) { EXPECT_EQ(f.lblCaption()->BackStyle(), 1); }},
    {"Font", "Font", [] { return Variant::Object(MakeFont(16)); }, true,
     [](CleraFrame& f, const Variant& v) {
       // Frame and label must hold the very font object that was written, not an equal copy.
       EXPECT_EQ(f.Font().get(), v.ToObject().get());
       EXPECT_EQ(f.lblCaption()->Font().get(), v.ToObject().get());
     }},
    {"FontUnderline", "FontUnderline", [] { return Variant::Boolean(true); }, false,
     [](CleraFrame& f, const Variant&) { EXPECT_TRUE(f.lblCaption()->Font()->Underline()); }},
    {"FontTransparent", "FontTransparent", [] { return Variant::Boolean(false); }, false,
     [](CleraFrame& f, const Variant&) { EXPECT_FALSE(f.FontTransparent()); }},
    {"FontStrikethru", "FontStrikethru", [] { return Variant::Boolean(true); }, false,
     [](CleraFrame& f, const Variant&) { EXPECT_TRUE(f.lblCaption()->Font()->Strikethrough()); }},
    {"FontSize", "FontSize", [] { return Variant::Single(16); }, true, Nothing()},
    {"FontName", "FontName", [] { return Variant::String("Arial"); }, true,
     [](CleraFrame& f, const Variant&) { EXPECT_EQ(f.lblCaption()->Font()->Name(), "Arial"); }},
    {"FontItalic", "FontItalic", [] { return Variant::Boolean(true); }, true,
     [](CleraFrame& f, const Variant&) { EXPECT_TRUE(f.lblCaption()->Font()->Italic()); }},
    {"FontBold", "FontBold", [] { return Variant::Boolean(true); }, true,
     [](CleraFrame& f, const Variant&) { EXPECT_TRUE(f.lblCaption()->Font()->Bold()); }},
    {"MouseIcon", "MouseIcon",
     [] { return Variant::Object(PictureOf(check::testing::Background(8, 8))); }, false,
     [](CleraFrame& f, const Variant& v) {
       // The mouse properties stay on the frame; the label keeps no icon and pointer 0.
       EXPECT_EQ(f.MouseIcon().get(), v.ToObject().get());
       EXPECT_FALSE(f.lblCaption()->MouseIcon());
     }},
    {"MousePointer", "MousePointer", [] { return Variant::Long(2); }, false,
     [](CleraFrame& f, const Variant&) {
       EXPECT_EQ(f.MousePointer(), 2);
       EXPECT_EQ(f.lblCaption()->MousePointer(), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Writes, WriteTest, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// --- what shows ----------------------------------------------------------------

// Which lines show, as the ten visibilities in BorderLine order.
std::string Shown(const CleraFrame& frame) {
  std::string out;
  for (int i = 0; i < kBorderLineCount; ++i) {
    out += frame.BorderLineOf(static_cast<BorderLine>(i))->Visible() ? '1' : '0';
  }
  return out + (frame.lblCaption()->Visible() ? " caption" : " no caption");
}

// TopL0 TopL1 TopR0 TopR1 Left0 Left1 Right0 Right1 Bottom0 Bottom1
constexpr const char* kEtched = "1111111111 caption";
// One line for each edge: TopL1, TopR1, Left0, Right0 and Bottom1. The flat and the disabled look
// share this pattern and differ only in colour.
constexpr const char* kSingle = "0101101001 caption";

// The steps build on each other, so their order matters. Caption, Enabled and Appearance are
// changed while the border is off and show only once BorderStyle is 1 again; with Enabled False,
// Appearance 1 still gives single lines.
TEST_F(FrameTest, CaptionBorderStyleAndEnabledDecideWhatShows) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  struct Step {
    const char* what;
    std::function<void()> write;
    std::string shown;
  };
  const Step steps[] = {
      {"loaded", [] {}, kEtched},
      {"Caption \"\"", [&] { frame.SetCaption(""); }, "1111111111 no caption"},
      {"BorderStyle 0", [&] { frame.SetBorderStyle(0); }, "0000000000 no caption"},
      {"Caption \"Go\" with no border", [&] { frame.SetCaption("Go"); }, "0000000000 no caption"},
      {"Enabled False and Appearance 0 with no border",
       [&] {
         frame.Look().SetEnabled(false);
         frame.SetAppearance(0);
       },
       "0000000000 no caption"},
      {"BorderStyle 1", [&] { frame.SetBorderStyle(1); }, kSingle},
      {"Appearance 1 while disabled", [&] { frame.SetAppearance(1); }, kSingle},
      {"Enabled True", [&] { frame.Look().SetEnabled(true); }, kEtched},
      {"BorderStyle 2", [&] { frame.SetBorderStyle(2); }, "0000000000 no caption"},
      {"BorderStyle 1 again", [&] { frame.SetBorderStyle(1); }, kEtched},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.write();
    EXPECT_EQ(Shown(frame), step.shown);
  }
}

TEST_F(FrameTest, AnEmptyCaptionClosesTheGapInEveryState) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame(""));
  for (std::int32_t appearance : {1, 0}) {
    SCOPED_TRACE(appearance);
    frame.SetAppearance(appearance);
    const host::Line& left = *frame.BorderLineOf(kTopL1);
    // With no gap, the left part of the top edge ends exactly where the right part begins.
    EXPECT_EQ(left.X2(), frame.BorderLineOf(kTopR1)->X1());
    // Half the height of the two spaces, one pixel lower for the etched
    // highlight.
    EXPECT_EQ(left.Y1(), appearance == 1 ? 97 + 15 : 97);
  }
  // The loop ends in the flat look. Going back to etched lets the other pair of top lines be
  // checked too.
  frame.SetAppearance(1);
  EXPECT_EQ(frame.BorderLineOf(kTopL0)->X2(), frame.BorderLineOf(kTopR0)->X1());
}

struct ModeCase {
  const char* name;
  host::Application::Mode mode;
  // Whether Enabled False also disables the frame's window, or only changes how the frame is
  // drawn.
  bool surface_disabled;
};

class EnabledTest : public ::testing::TestWithParam<ModeCase>, public FrameFixture {
 protected:
  // The mode has to be known when the host is built, so it is read from the parameter in the
  // constructor.
  EnabledTest() : FrameFixture(Hidden(GetParam().mode)) {}
};

TEST_P(EnabledTest, DisabledDrawsGreyAndTakesTheSurfaceAtRunTimeOnly) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  frame.Extender()->Set("Enabled", Variant::Boolean(false));
  EXPECT_EQ(Shown(frame), kSingle);
  EXPECT_EQ(frame.BorderLineOf(kLeft0)->BorderColor(), kGrey);
  EXPECT_FALSE(frame.lblCaption()->Enabled());
  // Enabled() on the frame tells the state of its surface, not the property just written: in
  // design mode it stays true although the frame is drawn grey.
  EXPECT_EQ(frame.Enabled(), !GetParam().surface_disabled);
  EXPECT_EQ(platform::IsWindowEnabled(frame.hWnd()) != 0, !GetParam().surface_disabled);

  frame.Extender()->Set("Enabled", Variant::Boolean(true));
  EXPECT_EQ(Shown(frame), kEtched);
  EXPECT_TRUE(frame.Enabled());
  EXPECT_TRUE(frame.lblCaption()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, EnabledTest,
                         ::testing::Values(ModeCase{"Design", host::Application::Mode::kDesign,
                                                    false},
                                           ModeCase{"Run", host::Application::Mode::kRun, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- checks before anything is stored ------------------------------------------

struct Refused {
  const char* property;
  Variant value;
  int error;
};

// 70000 and -40000 do not fit a 16-bit integer and give an overflow; 2, -1 and 16 fit but are no
// valid setting and give the other error. Since no case may change anything, the same expected
// state holds after each.
TEST_F(FrameTest, ARefusedBackStyleOrMousePointerChangesNothing) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  ShowForm();
  const host::StdPicture* captured = frame.Picture().get();
  const Refused cases[] = {
      {"BackStyle", Variant::Long(70000), host::kErrOverflow},
      {"BackStyle", Variant::Long(-40000), host::kErrOverflow},
      {"BackStyle", Variant::Long(2), host::kErrInvalidPropertyValue},
      {"BackStyle", Variant::Long(-1), host::kErrInvalidPropertyValue},
      {"MousePointer", Variant::Long(70000), host::kErrOverflow},
      {"MousePointer", Variant::Long(16), host::kErrInvalidPropertyValue},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " " + c.value.ToTrace());
    frame.ClearPropertyChanges();
    try {
      frame.Extender()->Set(c.property, c.value);
      // Not fatal, so the state checks below still run for a value that was wrongly accepted.
      ADD_FAILURE() << "accepted";
    } catch (const host::HostError& e) {
      EXPECT_EQ(e.Number(), c.error);
    }
    EXPECT_EQ(frame.BackStyleProperty(), core::kTransparent);
    EXPECT_EQ(frame.lblCaption()->BackStyle(), 0);
    EXPECT_EQ(frame.MousePointer(), 0);
    EXPECT_EQ(frame.Picture().get(), captured);
    EXPECT_TRUE(frame.PropertyChanges().empty());
  }
}

TEST_F(FrameTest, OpaqueAtRunTimeColoursTheCaptionAndKeepsTheCapture) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  ShowForm();
  frame.Look().SetBackColor(kColour);
  const host::StdPicture* captured = frame.Picture().get();
  // Without a capture to begin with, the comparison after the write would prove nothing.
  ASSERT_NE(captured, nullptr);
  frame.Extender()->Set("BackStyle", Variant::Long(1));
  EXPECT_EQ(frame.lblCaption()->BackStyle(), 1);
  EXPECT_EQ(frame.lblCaption()->BackColor(), kColour);
  EXPECT_EQ(frame.Picture().get(), captured) << "kept until the refresh cycle next runs";
  // The next activation drops it.
  app().Deactivate(form());
  app().Activate(form());
  EXPECT_FALSE(frame.Picture());
}

// --- a caption font that grows ---------------------------------------------------

struct Ends {
  // The height of the top line, the two ends of its gap and the height of the bottom line, in
  // twips.
  float top_y, gap_left, gap_right, bottom_y;
  // Exact float comparison is right here: it is used where no line may have moved.
  bool operator==(const Ends&) const = default;
};

Ends EndsOf(const CleraFrame& frame) {
  return {frame.BorderLineOf(kTopL0)->Y1(), frame.BorderLineOf(kTopL0)->X2(),
          frame.BorderLineOf(kTopR0)->X1(), frame.BorderLineOf(kBottom1)->Y1()};
}

TEST_F(FrameTest, ABiggerCaptionFontLowersTheTopLineAndWidensTheGap) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  const Ends before = EndsOf(frame);
  const int height_before = frame.lblCaption()->Height();

  // Underline and strikethrough move nothing.
  frame.Extender()->Set("FontUnderline", Variant::Boolean(true));
  frame.Extender()->Set("FontStrikethru", Variant::Boolean(true));
  EXPECT_TRUE(EndsOf(frame) == before);

  frame.Extender()->Set("FontSize", Variant::Single(16));
  const int growth = frame.lblCaption()->Height() - height_before;
  ASSERT_GT(growth, 0);
  const Ends after = EndsOf(frame);
  EXPECT_EQ(after.top_y, static_cast<float>(frame.lblCaption()->Height() / 2));
  // Both halves are cut to whole twips, so the move can miss half the growth by 0.5: heights of
  // 195 and 390 would give 97 and 195, a move of 98 against 97.5.
  EXPECT_NEAR(after.top_y - before.top_y, growth / 2.0, 0.5);
  EXPECT_EQ(after.gap_left, before.gap_left) << "a left caption keeps its left edge";
  EXPECT_GT(after.gap_right - after.gap_left, before.gap_right - before.gap_left);
  EXPECT_EQ(after.bottom_y, before.bottom_y);
}

}  // namespace
}  // namespace vitrelle::frame::testing
