// Shape: the outline kinds (rectangle, oval, the centred square and circle),
// fill and back styles, borders, and validation.
#include <gtest/gtest.h>

#include <string>

#include "host/controls/Shape.h"
#include "host/runtime/HostError.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;
using platform::RGB;

// Four different colours, so that one sampled pixel names the layer on top: form, fill, border or
// back.
constexpr COLORREF kFormColor = RGB(255, 255, 255);
constexpr COLORREF kFill = RGB(0, 200, 0);
constexpr COLORREF kBorder = RGB(200, 0, 0);
constexpr COLORREF kBack = RGB(0, 0, 200);

// The fixture sets colours but leaves kind, styles and border width at their defaults: a rectangle
// with a 1-pixel border and transparent fill and back. A test that expects kFill or kBack has to
// switch that style on first.
class ShapeTest : public testing::HostTest {
 protected:
  // Shape1 covers (10, 10)..(110, 60): 100 x 50 pixels.
  ShapeTest() : shape_(platform::Ref<Shape>::Adopt(new Shape())) {
    form().SetBackColor(kFormColor);
    shape_->SetName("Shape1");
    testing::Place(form(), shape_, 150, 150, 1500, 750);
    shape_->SetFillColor(kFill);
    shape_->SetBorderColor(kBorder);
    shape_->SetBackColor(kBack);
    DoEvents();
  }
  Shape& shape() { return *shape_; }

  platform::Ref<Shape> shape_;
};

TEST_F(ShapeTest, KindsDrawTheirOutline) {
  struct Case {
    std::int16_t kind;
    COLORREF corner;       // (11, 11): just inside the box's corner
    COLORREF left_middle;  // (12, 35): inside the box at its left edge
    COLORREF centre;
  };
  // The 50-pixel side is the box's height, and (100 - 50) / 2 = 25 pixels stay free on the left,
  // so x starts at 10 + 25 = 35. That is why (12, 35) lies outside the square and the circle but
  // inside the oval.
  const Case cases[] = {
      {Shape::kRectangle, kFill, kFill, kFill},
      {Shape::kOval, kFormColor, kFill, kFill},
      // The square and the circle are 50 x 50, centred: x 35..85.
      {Shape::kSquare, kFormColor, kFormColor, kFill},
      {Shape::kCircle, kFormColor, kFormColor, kFill},
      {Shape::kRoundedRectangle, kFormColor, kFill, kFill},
  };
  // A solid fill. With the default style the centre would show the form's colour for each kind.
  shape().SetFillStyle(0);
  for (const Case& c : cases) {
    // Goes through the property name and a Variant, while the check after the loop uses the typed
    // setter.
    shape().Set("Shape", Variant::Integer(c.kind));
    DoEvents();
    EXPECT_EQ(Pixel(11, 11), c.corner) << c.kind;
    EXPECT_EQ(Pixel(12, 35), c.left_middle) << c.kind;
    EXPECT_EQ(Pixel(60, 35), c.centre) << c.kind;
  }
  shape().SetShapeKind(Shape::kSquare);
  DoEvents();
  EXPECT_EQ(Pixel(35, 35), kBorder);  // the square's left edge
  EXPECT_EQ(Pixel(34, 35), kFormColor);
}

TEST_F(ShapeTest, FillAndBackStylesLayerUnderTheBorder) {
  struct Case {
    std::int16_t fill_style;
    std::int16_t back_style;
    COLORREF centre;
  };
  const Case cases[] = {
      {1, 0, kFormColor},  // the defaults: transparent fill and back
      {1, 1, kBack},
      {0, 0, kFill},
      {0, 1, kFill},  // the fill covers the back colour
  };
  // Both styles are written in each pass, so no case depends on the one before it.
  for (const Case& c : cases) {
    shape().SetFillStyle(c.fill_style);
    shape().SetBackStyle(c.back_style);
    DoEvents();
    EXPECT_EQ(Pixel(60, 35), c.centre) << c.fill_style << "/" << c.back_style;
    EXPECT_EQ(Pixel(10, 10), kBorder);
    // The box's last pixel, 10 + 100 - 1 and 10 + 50 - 1; (110, 60) is the first one outside.
    EXPECT_EQ(Pixel(109, 59), kBorder);
    EXPECT_EQ(Pixel(110, 60), kFormColor);
  }
}

TEST_F(ShapeTest, HatchedFillsDrawLinesOfTheFillColour) {
  shape().SetFillStyle(2);  // horizontal lines
  DoEvents();
  int rows = 0;
  // Rows 11..58 leave out the border rows 10 and 59. The bounds allow 4 to 9 lines without fixing
  // the spacing; a line every 8 rows would give 6.
  for (int y = 11; y < 59; ++y) rows += Pixel(60, y) == kFill;
  EXPECT_GT(rows, 3);
  EXPECT_LT(rows, 10);
  // A vertical or diagonal hatch would cross this row somewhere. The check also fixes where the
  // pattern starts, since no line may fall on row 12.
  for (int x = 11; x < 109; ++x) ASSERT_NE(Pixel(x, 12), kFill) << "between the lines";
}

TEST_F(ShapeTest, BorderWidthAndStyle) {
  shape().SetBorderWidth(3);
  DoEvents();
  // The border grows inward: columns 10, 11 and 12 are border. One centred on the box's edge would
  // not reach column 12.
  EXPECT_EQ(Pixel(12, 35), kBorder);
  EXPECT_EQ(Pixel(13, 35), kFormColor);
  // Style 0 removes the border even though its width is still 3.
  shape().SetBorderStyle(0);
  DoEvents();
  EXPECT_EQ(Pixel(10, 35), kFormColor);
}

TEST_F(ShapeTest, BadValuesRaise380) {
  struct Case {
    const char* property;
    int value;
  };
  const Case cases[] = {{"Shape", 6},       {"Shape", -1},      {"FillStyle", 8},
                        {"BorderStyle", 7}, {"BorderWidth", 0}, {"BackStyle", 2}};
  for (const Case& c : cases) {
    Variant before = shape().Get(c.property);
    try {
      shape().Set(c.property, Variant::Integer(static_cast<std::int16_t>(c.value)));
      ADD_FAILURE() << c.property << " accepted " << c.value;
    } catch (const HostError& e) {
      EXPECT_EQ(e.Number(), 380) << c.property;
    }
    // Runs whether or not the write raised, and compares with the value read just before it, so a
    // setter that stores first and validates afterwards fails here.
    EXPECT_TRUE(shape().Get(c.property) == before) << c.property;
  }
}

}  // namespace
}  // namespace vitrelle::host
