// The bundled demo form's option buttons, loaded and run as `vitrelle render`
// runs it: a group of transparent option buttons on the form over the hills
// and the meadow, and another in a transparent frame. Each shows, inside its
// glyph's ellipse, the pixels of its look, and everywhere else outside its
// caption the background's exact pixels; Tab enters each group at its
// selected member.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/DemoFixture.h"
#include "host/controls/Label.h"
#include "host/forms/Extender.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "platform/Gdi.h"
#include "platform/Png.h"
#include "radio/CleraRadio.h"
#include "radio/GlyphPictures.h"
#include "radio/RadioButton.h"

namespace vitrelle::radio {
namespace {

using host::Variant;

struct DemoRadio {
  const char* name;
  int index;
  const char* container;
  std::int32_t alignment;
  bool enabled;
  bool value;
};

// What the demo shows: a group on the form, one of them right aligned, and
// a group in a frame with a disabled member.
const std::vector<DemoRadio> kRadios{
    {"optKite", 0, "frmDemo", 0, true, true},   {"optKite", 1, "frmDemo", 0, true, false},
    {"optKite", 2, "frmDemo", 1, true, false},  {"optWind", 0, "fraWind", 0, true, false},
    {"optWind", 1, "fraWind", 0, true, true},   {"optWind", 2, "fraWind", 0, true, false},
    {"optWind", 3, "fraWind", 0, false, false},
};

class DemoRadioTest : public vitrelle::testing::DemoFixture {
 protected:
  CleraRadio& Radio(const char* name, int index) { return Named<CleraRadio>(name, index); }
  // The control that has the focus, as the form sees it (a user control for
  // a focused constituent).
  host::Control* FocusedOnForm() { return app_.focus().FocusedFormControl(*form_); }
};

TEST_F(DemoRadioTest, TransparentOptionsShowTheirLookAndTheExactPictureBeneath) {
  Run();
  const platform::Image shown = Shown();
  const platform::Image background = Background();

  for (const DemoRadio& d : kRadios) {
    SCOPED_TRACE(std::string(d.name) + "(" + std::to_string(d.index) + ")");
    CleraRadio& radio = Radio(d.name, d.index);
    host::Object& ext = *radio.Extender();
    EXPECT_EQ(ext.Get("BackStyle").ToLong(), core::kTransparent);
    EXPECT_EQ(ext.Get("Container").ToObject()->Get("Name").ToString(), d.container);
    EXPECT_EQ(ext.Get("Alignment").ToLong(), d.alignment);
    EXPECT_EQ(ext.Get("Enabled").ToBool(), d.enabled);
    EXPECT_EQ(ext.Get("Value").ToBool(), d.value);
    // Tab reaches a group at its selected member only.
    EXPECT_EQ(ext.Get("TabStop").ToBool(), d.value);

    const platform::Rect area = OnForm(radio);
    const platform::Rect glyph = OnForm(*radio.RadioButton1());
    const platform::Rect caption = OnForm(*radio.lblCaption());
    ASSERT_TRUE(area.Contains({glyph.left, glyph.top}));
    const GlyphRows& rows = GlyphPictures::Rows(SelectGlyphLook(d.enabled, d.value, 1));
    const platform::HRGN region = platform::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(platform::GetWindowRgn(radio.RadioButton1()->hWnd(), region), platform::ERROR);
    int wrong = 0, beneath = 0, look = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        std::optional<platform::COLORREF> want;
        if (glyph.Contains({x, y}) && platform::PtInRegion(region, x - glyph.left, y - glyph.top)) {
          want = GlyphPictures::Color(rows[y - glyph.top][x - glyph.left]);
          ++look;
        } else if (!caption.Contains({x, y})) {
          want = background.ColorAt(x, y);
          ++beneath;
        }
        if (want && shown.ColorAt(x, y) != *want && wrong++ < 3) {
          ADD_FAILURE() << "at " << x << "," << y;
        }
      }
    }
    platform::DeleteObject(region);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(look, 100);                  // the ellipse of a 13-pixel glyph
    EXPECT_GT(beneath, area.Width() * 8);  // most of the control
  }
}

// Tab from the last slider runs through the option buttons' groups: in at
// the selected member, past the others, which keep no tab stop.
TEST_F(DemoRadioTest, TabEntersEachGroupAtItsSelectedMember) {
  Run();
  form_->FindControl("sldOpaque")->Call("SetFocus");
  app_.DoEvents();
  std::vector<std::string> reached;
  for (int i = 0; i < 2; ++i) {
    app_.input().PostKey(host::vk::kTab, 0, 0);
    app_.DoEvents();
    host::Control* c = FocusedOnForm();
    ASSERT_NE(c, nullptr);
    reached.push_back(c->Name() + (c->Index() ? "(" + std::to_string(*c->Index()) + ")" : ""));
  }
  EXPECT_EQ(reached, (std::vector<std::string>{"optKite(0)", "optWind(1)"}));
  // Tabbing in selects nothing new.
  EXPECT_TRUE(Radio("optKite", 0).Value());
  EXPECT_TRUE(Radio("optWind", 1).Value());
}

}  // namespace
}  // namespace vitrelle::radio
