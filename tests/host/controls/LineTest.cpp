// Line: pixels at the converted end points (end point excluded, halves to
// even, at two resolutions), width and styles, validation (end points that
// overflow included), repainting what a move uncovers, and control arrays of
// lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "host/controls/Line.h"
#include "host/runtime/HostError.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;
using platform::Point;
using platform::RGB;

constexpr COLORREF kFormColor = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(255, 0, 0);

Line& AddLine(Form& form, float x1, float y1, float x2, float y2, const std::string& name = "Line1",
              std::optional<int> index = std::nullopt) {
  auto line = platform::Ref<Line>::Adopt(new Line());
  line->SetName(name);
  line->SetIndex(index);
  line->SetBorderColor(kInk);
  form.AddControl(line);
  line->SetEndpoints(x1, y1, x2, y2);
  return *line;
}

TEST(LineTest, PixelsLieBetweenTheConvertedEndPoints) {
  struct Case {
    int dpi;
    float x1, y1, x2, y2;
    std::vector<Point> on;
    std::vector<Point> off;
  };
  const Case cases[] = {
      // 15 twips a pixel: (10, 10) to (100, 10), 100 itself left out.
      {96,
       150,
       150,
       1500,
       150,
       {{10, 10}, {55, 10}, {99, 10}},
       {{9, 10}, {100, 10}, {55, 9}, {55, 11}}},
      // 12 twips a pixel: 150 / 12 = 12.5 rounds to 12, 1500 / 12 = 125.
      {120, 150, 150, 1500, 150, {{12, 12}, {124, 12}}, {{11, 12}, {125, 12}, {60, 13}}},
      // Halves to even: 37.5 twips is 2.5 pixels -> 2, 187.5 is 12.5 -> 12.
      {96, 37.5f, 150, 187.5f, 150, {{2, 10}, {11, 10}}, {{1, 10}, {12, 10}}},
      // Vertical, drawn upwards: from y 50 to y 10, 10 left out.
      {96, 300, 750, 300, 150, {{20, 50}, {20, 11}}, {{20, 10}, {20, 51}, {21, 30}}},
      // Diagonal.
      {96, 0, 0, 300, 300, {{0, 0}, {10, 10}, {19, 19}}, {{20, 20}, {10, 11}}},
  };
  for (const Case& c : cases) {
    testing::HostOptions options;
    options.desktop.dpi = c.dpi;
    testing::HostFixture host(options);
    host.form().SetBackColor(kFormColor);
    AddLine(host.form(), c.x1, c.y1, c.x2, c.y2);
    host.DoEvents();
    for (Point p : c.on)
      EXPECT_EQ(host.Pixel(p.x, p.y), kInk) << c.dpi << " at " << p.x << "," << p.y;
    for (Point p : c.off)
      EXPECT_EQ(host.Pixel(p.x, p.y), kFormColor) << c.dpi << " at " << p.x << "," << p.y;
  }
}

class LineOnForm : public testing::HostTest {
 protected:
  LineOnForm() {
    form().SetBackColor(kFormColor);
    DoEvents();
  }
  // Which of the columns 10..60 of the row hold ink.
  std::string Row(int y) {
    std::string out;
    for (int x = 10; x < 60; ++x) out += Pixel(x, y) == kInk ? '#' : '.';
    return out;
  }
};

TEST_F(LineOnForm, StyleAndWidthDecideWhatIsCovered) {
  Line& line = AddLine(form(), 150, 300, 900, 300);  // (10, 20) to (60, 20)
  struct Case {
    std::int16_t style;
    std::int16_t width;
    std::string row;   // y = 20
    bool rows_beside;  // y = 19 and 21 covered too
  };
  const std::string solid(50, '#');
  const Case cases[] = {
      {1, 1, solid, false},
      {0, 1, std::string(50, '.'), false},
      {2, 1,
       std::string(18, '#') + std::string(6, '.') + std::string(18, '#') + std::string(6, '.') +
           "##",
       false},
      {3, 1, "###...###...###...###...###...###...###...###...##", false},
      {2, 3, solid, true},  // a wide pen draws solid
      {1, 3, solid, true},
  };
  for (const Case& c : cases) {
    line.Set("BorderStyle", Variant::Integer(c.style));
    line.Set("BorderWidth", Variant::Integer(c.width));
    DoEvents();
    EXPECT_EQ(Row(20), c.row) << c.style << "/" << c.width;
    EXPECT_EQ(Row(19) == solid && Row(21) == solid, c.rows_beside) << c.style << "/" << c.width;
  }
}

TEST_F(LineOnForm, MovingAnEndPointRepaintsWhatTheOldLineCovered) {
  Line& line = AddLine(form(), 150, 300, 900, 300);
  DoEvents();
  line.Set("Y2", Variant::Single(1500));  // now from (10, 20) down to (60, 100)
  DoEvents();
  EXPECT_EQ(Pixel(50, 20), kFormColor);
  EXPECT_EQ(Pixel(10, 20), kInk);
  line.SetVisible(false);
  DoEvents();
  EXPECT_EQ(Pixel(10, 20), kFormColor);
}

TEST_F(LineOnForm, BadValuesRaise380) {
  Line& line = AddLine(form(), 0, 0, 100, 100);
  struct Case {
    const char* property;
    int value;
  };
  const Case cases[] = {
      {"BorderWidth", 0}, {"BorderWidth", -2}, {"BorderStyle", 7}, {"BorderStyle", -1}};
  for (const Case& c : cases) {
    try {
      line.Set(c.property, Variant::Integer(static_cast<std::int16_t>(c.value)));
      ADD_FAILURE() << c.property << " accepted " << c.value;
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 380) << c.property;
    }
  }
  try {
    line.Set("BorderColor", Variant::Long(static_cast<std::int32_t>(0x800000FFu)));
    ADD_FAILURE() << "a colour outside the table was accepted";
  } catch (const HostError& e) {
    EXPECT_EQ(e.Number(), 380);
  }
  EXPECT_EQ(line.BorderWidth(), 1);
  EXPECT_EQ(line.BorderStyle(), 1);
}

// An end point past what a control's rectangle can hold, or not a number at
// all, overflows before anything is stored: the line keeps its end points and
// its rectangle. So does a pen that would push the rectangle past the range.
TEST_F(LineOnForm, EndPointsPastTheRangeOfAPositionOverflow) {
  Line& line = AddLine(form(), 0, 0, 100, 100);
  auto box = [&line] {
    return std::vector<int>{line.Left(), line.Top(), line.Width(), line.Height()};
  };
  const std::vector<int> before = box();
  struct Case {
    const char* property;
    Variant value;
  };
  const Case cases[] = {
      {"X1", Variant::Single(3e9f)},
      {"Y1", Variant::Single(-3e9f)},
      {"X2", Variant::Double(std::numeric_limits<double>::infinity())},
      {"Y2", Variant::Double(std::nan(""))},
  };
  for (const Case& c : cases) {
    try {
      line.Set(c.property, c.value);
      ADD_FAILURE() << c.property << " accepted " << c.value.ToTrace();
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), kErrOverflow) << c.property;
    }
  }
  line.Set("X2", Variant::Single(2147483000.0f));
  EXPECT_THROW(line.Set("BorderWidth", Variant::Integer(8192)), HostError);
  EXPECT_EQ(line.BorderWidth(), 1);
  line.Set("X2", Variant::Single(100));
  EXPECT_EQ((std::vector<float>{line.X1(), line.Y1(), line.X2(), line.Y2()}),
            (std::vector<float>{0, 0, 100, 100}));
  EXPECT_EQ(box(), before);
}

// A line painted once and then changed in one of its values paints as a
// line given that value before its first paint, at either resolution.
TEST(LineTest, AChangedLinePaintsAsAFreshOne) {
  struct Change {
    const char* what;
    std::function<void(Line&)> apply;
  };
  const Change changes[] = {
      {"X1", [](Line& l) { l.Set("X1", Variant::Single(450)); }},
      {"Y1", [](Line& l) { l.Set("Y1", Variant::Single(750)); }},
      {"X2", [](Line& l) { l.Set("X2", Variant::Single(1050)); }},
      {"Y2", [](Line& l) { l.Set("Y2", Variant::Single(187.5f)); }},
      {"both ends", [](Line& l) { l.SetEndpoints(900, 150, 150, 600); }},
      {"BorderColor", [](Line& l) { l.SetBorderColor(RGB(0, 0, 255)); }},
      {"BorderWidth", [](Line& l) { l.SetBorderWidth(3); }},
      {"BorderStyle dotted", [](Line& l) { l.SetBorderStyle(3); }},
      {"BorderStyle transparent", [](Line& l) { l.SetBorderStyle(0); }},
      {"hidden", [](Line& l) { l.SetVisible(false); }},
  };
  for (int dpi : {96, 120}) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(dpi) + " dpi");
      testing::HostOptions options;
      options.desktop.dpi = dpi;
      testing::HostFixture changed(options);
      changed.form().SetBackColor(kFormColor);
      Line& line = AddLine(changed.form(), 150, 300, 900, 300);
      changed.DoEvents();
      c.apply(line);
      changed.DoEvents();

      testing::HostFixture fresh(options);
      fresh.form().SetBackColor(kFormColor);
      Line& fresh_line = AddLine(fresh.form(), 150, 300, 900, 300);
      c.apply(fresh_line);
      fresh.DoEvents();
      EXPECT_TRUE(changed.Pixels({0, 0, 80, 60}) == fresh.Pixels({0, 0, 80, 60}));
    }
  }
}

// More lines in a row than are drawn together, with a windowless control
// among them: each covers what lies under it in z-order, as if drawn alone.
TEST_F(LineOnForm, LinesInARowAndWhatLiesAmongThemKeepTheirOrder) {
  constexpr int kLines = 20;
  auto color = [](int i) { return RGB(10 * i, 0, 255 - 10 * i); };
  constexpr COLORREF kBetween = RGB(0, 200, 0);
  for (int i = 0; i < kLines; ++i) {
    // Line i runs along row 10 from x = i to x = 39.
    Line& line =
        AddLine(form(), static_cast<float>(15 * i), 150, 600, 150, "L" + std::to_string(i));
    line.SetBorderColor(color(i));
    if (i == 9) {
      // Over lines 0..9 and under the others: x 2..8, y 5..14.
      form().AddControl(
          testing::Probe::Make("Between", 30, 75, 105, 150, {kBetween, /*windowless=*/true}));
    }
  }
  form().Refresh();  // the whole form, the control placed among the lines included
  for (int x = 0; x < 42; ++x) {
    const bool between = x >= 2 && x <= 8;
    const COLORREF on_row = x >= 40   ? kFormColor
                            : between ? kBetween
                                      : color(std::min(x, kLines - 1));
    EXPECT_EQ(Pixel(x, 10), on_row) << "row 10 at " << x;
    EXPECT_EQ(Pixel(x, 12), between ? kBetween : kFormColor) << "row 12 at " << x;
  }
}

TEST_F(LineOnForm, LinesOfOneNameFormAControlArray) {
  AddLine(form(), 0, 150, 300, 150, "Ruler", 0);
  AddLine(form(), 0, 300, 300, 300, "Ruler", 1);
  Line& single = AddLine(form(), 0, 450, 300, 450, "Single");
  Object* second = form().FindControl("ruler", 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Get("Index").ToInteger(), 1);
  EXPECT_EQ(second->Get("Y1").ToSingle(), 300.0f);
  try {
    single.Get("Index");
    ADD_FAILURE() << "Index of a line outside an array";
  } catch (const HostError& e) {
    EXPECT_EQ(e.Number(), 343);
  }
}

}  // namespace
}  // namespace vitrelle::host
