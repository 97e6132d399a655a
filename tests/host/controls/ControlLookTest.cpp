// ControlLook's glyphs are copied from pictures kept for each look: every part
// of the look (the glyph's value, state, appearance and pushed well, and each
// system colour glyphs are drawn in) shows as soon as it changes, and a look
// drawn again is drawn as it was. Captions keep their layout between paints:
// a control changed after a paint paints as a new one made that way does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/controls/CheckBox.h"
#include "host/controls/ControlLook.h"
#include "host/controls/Label.h"
#include "platform/Gdi.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;
using platform::RGB;
constexpr int kSide = ControlLook::kGlyphSize;
constexpr COLORREF kPaper = RGB(10, 200, 30);  // no system colour
constexpr COLORREF kChanged = RGB(1, 2, 3);    // nor this
constexpr int kNoColor = -1;

struct Look {
  bool option = false;
  int value = 0;  // the check box's Value, or 1 for a selected option
  TextState state = TextState::kEnabled;
  Appearance appearance = Appearance::k3D;
  bool pushed = false;
};

struct GlyphCase {
  const char* name;
  Look before;
  Look after;
  int changed_color = kNoColor;  // a system colour set to kChanged before `after` is drawn
  platform::Point probe;         // a pixel of the glyph that shows the change
  int probe_color;               // the system colour it shows after it (kNoColor: kChanged)
};

class ControlLookTest : public testing::HostTest {
 protected:
  ControlLookTest() : scope_(desktop()) {
    dc_ = platform::CreateCompatibleDC(0);
    bitmap_ = platform::CreateCompatibleBitmap(dc_, kSide, kSide);
    old_ = platform::SelectObject(dc_, bitmap_);
  }
  ~ControlLookTest() override {
    platform::SelectObject(dc_, old_);
    platform::DeleteDC(dc_);
    platform::DeleteObject(bitmap_);
  }

  // The glyph drawn at (0, 0) over paper, pixel by pixel.
  std::vector<COLORREF> Draw(const Look& look, COLORREF paper = kPaper) {
    platform::FillSolidRect(dc_, {0, 0, kSide, kSide}, paper);
    if (look.option) {
      ControlLook::DrawOptionGlyph(dc_, {0, 0},
                                   {look.value == 1, look.state, look.appearance, look.pushed});
    } else {
      ControlLook::DrawCheckGlyph(dc_, {0, 0},
                                  {look.value, look.state, look.appearance, look.pushed});
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) pixels.push_back(platform::GetPixel(dc_, x, y));
    }
    return pixels;
  }

  platform::DesktopScope scope_;
  platform::HDC dc_ = 0;
  platform::HBITMAP bitmap_ = 0;
  platform::HGDIOBJ old_ = 0;
};

TEST_F(ControlLookTest, EveryChangeOfAGlyphsLookIsDrawn) {
  using namespace platform;
  constexpr TextState kOff = TextState::kDisabled;
  constexpr Appearance kFlat = Appearance::kFlat;
  // The check box: its well is (2, 2)..(11, 11) in 3-D, (1, 1)..(12, 12) flat;
  // (3, 5) is on the mark, (4, 9) in the well beside it.
  const Look check{}, checked{false, 1};
  const Look flat{false, 0, TextState::kEnabled, kFlat};
  const Look pushed{false, 0, TextState::kEnabled, Appearance::k3D, true};
  // The option button: its ring leaves the corners alone; (6, 6) is on the
  // dot, (3, 6) in the well beside it, (1, 6) on the inner ring.
  const Look option{true}, selected{true, 1};
  const Look option_flat{true, 0, TextState::kEnabled, kFlat};
  const Look option_pushed{true, 0, TextState::kEnabled, Appearance::k3D, true};
  const GlyphCase cases[] = {
      {"checked", check, checked, kNoColor, {3, 5}, COLOR_WINDOWTEXT},
      {"grayed", checked, {false, 2}, kNoColor, {3, 5}, COLOR_BTNSHADOW},
      {"disabled", checked, {false, 1, kOff}, kNoColor, {4, 9}, COLOR_BTNFACE},
      {"flat", check, flat, kNoColor, {1, 1}, COLOR_WINDOW},
      {"pushed", check, pushed, kNoColor, {4, 9}, COLOR_BTNFACE},
      {"well colour", check, check, COLOR_WINDOW, {4, 9}, kNoColor},
      {"mark colour", checked, checked, COLOR_WINDOWTEXT, {3, 5}, kNoColor},
      {"outer shadow", check, check, COLOR_BTNSHADOW, {0, 0}, kNoColor},
      {"inner shadow", check, check, COLOR_3DDKSHADOW, {1, 1}, kNoColor},
      {"outer highlight", check, check, COLOR_BTNHIGHLIGHT, {12, 12}, kNoColor},
      {"inner light", check, check, COLOR_3DLIGHT, {11, 11}, kNoColor},
      {"flat frame", flat, flat, COLOR_WINDOWFRAME, {0, 0}, kNoColor},
      {"pushed well", pushed, pushed, COLOR_BTNFACE, {4, 9}, kNoColor},
      {"option selected", option, selected, kNoColor, {6, 6}, COLOR_WINDOWTEXT},
      {"option disabled", selected, {true, 1, kOff}, kNoColor, {6, 6}, COLOR_BTNSHADOW},
      {"option pushed", option, option_pushed, kNoColor, {3, 6}, COLOR_BTNFACE},
      {"option flat", option, option_flat, kNoColor, {1, 6}, COLOR_WINDOW},
      {"option ring", option, option, COLOR_3DDKSHADOW, {1, 6}, kNoColor},
      {"option dot", selected, selected, COLOR_WINDOWTEXT, {6, 6}, kNoColor},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<COLORREF> before = Draw(c.before);
    const COLORREF saved = c.changed_color == kNoColor ? 0 : GetSysColor(c.changed_color);
    if (c.changed_color != kNoColor) desktop().colors().Set(c.changed_color, kChanged);
    const std::vector<COLORREF> after = Draw(c.after);
    EXPECT_EQ(GetPixel(dc_, c.probe.x, c.probe.y),
              c.probe_color == kNoColor ? kChanged : GetSysColor(c.probe_color));
    EXPECT_NE(after, before);
    if (c.changed_color != kNoColor) desktop().colors().Set(c.changed_color, saved);
    EXPECT_EQ(Draw(c.before), before) << "drawn again";
  }
}

// A check box paints no background under its glyph (see
// ButtonControl::GlyphFill): in every look the glyph paints every pixel of
// its box, whatever lay there.
TEST_F(ControlLookTest, ACheckGlyphCoversItsBoxInEveryLook) {
  for (int value : {0, 1, 2}) {
    for (TextState state : {TextState::kEnabled, TextState::kDisabled}) {
      for (Appearance appearance : {Appearance::kFlat, Appearance::k3D}) {
        for (bool pushed : {false, true}) {
          const Look look{false, value, state, appearance, pushed};
          SCOPED_TRACE(::testing::Message() << "value " << value << ", pushed " << pushed);
          EXPECT_EQ(Draw(look, kPaper), Draw(look, kChanged));
        }
      }
    }
  }
}

TEST_F(ControlLookTest, AnOptionGlyphLeavesItsCornersAndTheClipAlone) {
  const std::vector<COLORREF> option = Draw({true, 1});
  EXPECT_EQ(option[0], kPaper);                  // the top-left corner
  EXPECT_EQ(option[kSide * kSide - 1], kPaper);  // the bottom-right one
  // Clipped to its left half, the glyph is drawn there only.
  platform::FillSolidRect(dc_, {0, 0, kSide, kSide}, kPaper);
  platform::IntersectClipRect(dc_, 0, 0, 6, kSide);
  ControlLook::DrawOptionGlyph(dc_, {0, 0}, {true});
  platform::SelectClipRgn(dc_, 0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      EXPECT_EQ(platform::GetPixel(dc_, x, y), x < 6 ? option[y * kSide + x] : kPaper)
          << x << "," << y;
    }
  }
}

TEST_F(ControlLookTest, TheFocusRectangleInvertsEveryOtherPixelOfItsOutline) {
  const platform::Rect rects[] = {{2, 3, 3, 4},   {1, 1, 2, 9}, {1, 1, 9, 2}, {4, 4, 6, 6},
                                  {0, 0, 13, 13}, {1, 2, 7, 6}, {2, 1, 7, 8}, {-3, -2, 5, 4}};
  const COLORREF inverse = kPaper ^ 0x00FFFFFFu;
  for (const platform::Rect& r : rects) {
    platform::FillSolidRect(dc_, {0, 0, kSide, kSide}, kPaper);
    ControlLook::DrawFocusRect(dc_, r);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const bool outline = r.Contains({x, y}) &&
                             (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
        const bool inverted = outline && ((x - r.left) + (y - r.top)) % 2 == 0;
        ASSERT_EQ(platform::GetPixel(dc_, x, y), inverted ? inverse : kPaper)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom << " at " << x << ","
            << y;
      }
    }
    ControlLook::DrawFocusRect(dc_, r);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) ASSERT_EQ(platform::GetPixel(dc_, x, y), kPaper) << "twice";
    }
  }
}

// --- kept caption layouts -----------------------------------------------------

constexpr int kTwips = 15;             // per pixel at 96 dpi
constexpr int kWide = 64, kHigh = 40;  // pixels: room for two lines of the caption

class KeptLayoutTest : public testing::HostTest {
 protected:
  // The pixels of a kWide x kHigh area of the form's client area.
  std::vector<COLORREF> Area(int left, int top) {
    std::vector<COLORREF> pixels;
    for (int y = top; y < top + kHigh; ++y) {
      for (int x = left; x < left + kWide; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }
};

// A change made to a painted control, and the settings of both controls
// before it: centred (so that each line's width shows) and in two lines.
template <typename C>
struct LayoutCase {
  const char* name;
  std::function<void(C&)> change;
};

template <typename C>
platform::Ref<C> Made(Form& form, int top_px, const std::function<void(C&)>& set_up) {
  auto control = platform::Ref<C>::Adopt(new C());
  testing::Place(form, control, 10 * kTwips, top_px * kTwips, kWide * kTwips, kHigh * kTwips);
  set_up(*control);
  return control;
}

template <typename C>
void ExpectChangesPaintedAsNew(testing::HostTest& test, const std::vector<LayoutCase<C>>& cases,
                               const std::function<void(C&)>& set_up,
                               const std::function<std::vector<COLORREF>(int)>& area) {
  for (const LayoutCase<C>& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Ref<C> changed = Made<C>(test.form(), 10, set_up);
    test.DoEvents();
    const std::vector<COLORREF> before = area(10);
    c.change(*changed);
    changed->Refresh();  // a change the control is not told of (the face pinning) too
    test.DoEvents();
    platform::Ref<C> made = Made<C>(test.form(), 100, [&](C& control) {
      set_up(control);
      c.change(control);
    });
    test.DoEvents();
    EXPECT_NE(area(100), before) << "the change shows";
    EXPECT_EQ(area(10), area(100));
    test.form().RemoveControl(*changed);
    test.form().RemoveControl(*made);
    test.desktop().text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
  }
}

void PinMono(platform::Desktop& desktop) {
  desktop.text().PinFace("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
}

TEST_F(KeptLayoutTest, AChangedLabelPaintsAsANewOne) {
  const std::function<void(Label&)> set_up = [](Label& l) {
    l.SetName("Label1");
    l.SetAlignment(2);
    l.SetCaption("one two three");
  };
  const std::vector<LayoutCase<Label>> cases = {
      {"caption", [](Label& l) { l.SetCaption("one two four"); }},
      {"mnemonics",
       [](Label& l) {
         l.SetCaption("&one two three");
         l.SetUseMnemonic(false);
       }},
      {"width", [](Label& l) { l.Move(l.Left(), l.Top(), (kWide - 20) * kTwips, kHigh * kTwips); }},
      {"font size", [](Label& l) { l.SetFontSize(10); }},
      {"font bold", [](Label& l) { l.SetFontBold(true); }},
      {"font italic", [](Label& l) { l.SetFontItalic(true); }},
      {"font underline", [](Label& l) { l.SetFontUnderline(true); }},
      {"fore colour", [](Label& l) { l.SetForeColor(0x000000FFu); }},
      {"disabled", [](Label& l) { l.SetEnabled(false); }},
      {"face pinning", [this](Label&) { PinMono(desktop()); }},
  };
  ExpectChangesPaintedAsNew<Label>(*this, cases, set_up, [this](int top) { return Area(10, top); });
}

TEST_F(KeptLayoutTest, AChangedCheckBoxPaintsAsANewOne) {
  const std::function<void(CheckBox&)> set_up = [](CheckBox& c) {
    c.SetName("Check1");
    c.SetCaption("one two three");
  };
  const std::vector<LayoutCase<CheckBox>> cases = {
      {"caption", [](CheckBox& c) { c.SetCaption("one two four"); }},
      {"width", [](CheckBox& c) { c.Move(c.Left(), c.Top(), 50 * kTwips, kHigh * kTwips); }},
      {"font size", [](CheckBox& c) { c.SetFontSize(10); }},
      {"face pinning", [this](CheckBox&) { PinMono(desktop()); }},
  };
  ExpectChangesPaintedAsNew<CheckBox>(*this, cases, set_up,
                                      [this](int top) { return Area(10, top); });
}

// CaptionInk holds every pixel DrawCaption writes (what lets a label draw
// without a clip, and a check box skip a caption it cannot show); it is known
// only for a kept layout, whose lines have runs.
TEST_F(KeptLayoutTest, ACaptionsInkHoldsEveryPixelItDraws) {
  const platform::DesktopScope scope(desktop());
  constexpr int kW = 140, kH = 60;
  platform::HDC dc = platform::CreateCompatibleDC(0);
  platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(dc, kW, kH);
  platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  struct InkCase {
    const char* name;
    std::string caption;
    TextAlign align;
    TextState state;
    bool italic;
    platform::Rect box;
  };
  const InkCase cases[] = {
      {"one line", "Label1", TextAlign::kLeft, TextState::kEnabled, false, {10, 8, 120, 50}},
      {"access key", "&Jump", TextAlign::kLeft, TextState::kEnabled, false, {10, 8, 120, 50}},
      {"two lines, centred",
       "one two three four",
       TextAlign::kCenter,
       TextState::kEnabled,
       false,
       {10, 8, 70, 50}},
      {"disabled, embossed",
       "&Off",
       TextAlign::kRight,
       TextState::kDisabled,
       false,
       {10, 8, 120, 50}},
      {"italic beyond a narrow box",
       "fjWW",
       TextAlign::kLeft,
       TextState::kEnabled,
       true,
       {30, 8, 40, 50}},
  };
  for (const InkCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FontDesc desc;
    desc.italic = c.italic;
    const platform::Ref<platform::Font> font = platform::Font::Create(desc);
    const AccessKey caption = AccessKey::Parse(c.caption);
    KeptCaptionLayout kept;
    const CaptionLayout& layout = kept.Get(caption, *font, WrapMode::kWords, c.box.Width());
    platform::FillSolidRect(dc, {0, 0, kW, kH}, kPaper);
    ControlLook::DrawCaption(dc, c.box, caption, layout, *font, RGB(0, 0, 0), c.align, c.state);
    platform::Rect written;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (platform::GetPixel(dc, x, y) == kPaper) continue;
        const platform::Rect px{x, y, x + 1, y + 1};
        written =
            written.IsEmpty()
                ? px
                : platform::Rect{std::min(written.left, x), std::min(written.top, y),
                                 std::max(written.right, x + 1), std::max(written.bottom, y + 1)};
      }
    }
    const std::optional<platform::Rect> ink =
        ControlLook::CaptionInk(c.box, caption, layout, *font, c.align, c.state);
    ASSERT_TRUE(ink.has_value());
    ASSERT_FALSE(written.IsEmpty());
    EXPECT_EQ(written.Intersect(*ink), written) << "written beyond the ink";
    const CaptionLayout unkept =
        ControlLook::Layout(caption, *font, WrapMode::kWords, c.box.Width());
    EXPECT_FALSE(ControlLook::CaptionInk(c.box, caption, unkept, *font, c.align, c.state));
  }
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  platform::DeleteObject(bitmap);
}

// The ink a kept layout keeps is, after any one change of what it depends
// on, the ink worked out afresh for the new arguments.
TEST_F(KeptLayoutTest, AKeptInkAfterOneChangeIsTheInkWorkedOutAfresh) {
  const platform::DesktopScope scope(desktop());
  struct Args {
    std::string caption = "&Label1";
    platform::Rect box{10, 8, 90, 40};
    TextAlign align = TextAlign::kLeft;
    TextState state = TextState::kEnabled;
    double size = 8.25;
  };
  const struct {
    const char* name;
    void (*change)(Args&);
  } cases[] = {
      {"the same", [](Args&) {}},
      {"box moved",
       [](Args& a) {
         a.box = {13, 20, 93, 52};
       }},
      {"box wider at the left", [](Args& a) { a.box.left = 4; }},
      {"centred", [](Args& a) { a.align = TextAlign::kCenter; }},
      {"disabled", [](Args& a) { a.state = TextState::kDisabled; }},
      {"another access key", [](Args& a) { a.caption = "La&bel1"; }},
      {"no access key", [](Args& a) { a.caption = "Label1"; }},
      {"another text", [](Args& a) { a.caption = "&Label2 longer"; }},
      {"bigger font", [](Args& a) { a.size = 14; }},
  };
  auto ink = [](KeptCaptionLayout* kept, const Args& a) {
    platform::FontDesc desc;
    desc.size = a.size;
    const platform::Ref<platform::Font> font = platform::Font::Create(desc);
    const AccessKey caption = AccessKey::Parse(a.caption);
    KeptCaptionLayout fresh;
    KeptCaptionLayout& use = kept ? *kept : fresh;
    use.Get(caption, *font, WrapMode::kWords, 80);
    return use.Ink(a.box, caption, *font, a.align, a.state);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeptCaptionLayout kept;
    const Args first;
    Args second;
    c.change(second);
    const std::optional<platform::Rect> before = ink(&kept, first);
    const std::optional<platform::Rect> after = ink(&kept, second);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after, ink(nullptr, second));
    if (std::string(c.name) != "the same") {
      EXPECT_NE(after, before) << "the change shows nothing";
    }
  }
}

// A label whose caption reaches beyond its rectangle is still cut to it, and
// one whose caption fits draws all of it.
TEST_F(KeptLayoutTest, ALabelDrawsOnlyInsideItsRectangle) {
  struct LabelCase {
    const char* name;
    std::string caption;
    int width_px;
    bool italic;
  };
  const LabelCase cases[] = {
      {"fits", "Label1", 50, false},
      {"wider than the label", "WWWWWWWW", 20, false},
      {"italic overhang", "fff", 12, true},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = platform::Ref<Label>::Adopt(new Label());
    label->SetName("Label1");
    label->SetAutoSize(false);
    label->SetBackStyle(0);
    label->SetFontItalic(c.italic);
    label->SetCaption(c.caption);
    testing::Place(form(), label, 20 * kTwips, 10 * kTwips, c.width_px * kTwips, 20 * kTwips);
    DoEvents();
    const COLORREF back = form().ResolveColor(form().BackColor());
    int inside = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool in = x >= 20 && x < 20 + c.width_px && y >= 10 && y < 30;
        if (in) {
          inside += Pixel(x, y) != back;
        } else {
          ASSERT_EQ(Pixel(x, y), back) << "outside the label at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(inside, 0);
    form().RemoveControl(*label);
    DoEvents();
  }
}

}  // namespace
}  // namespace vitrelle::host
