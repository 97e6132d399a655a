// What a slider saves into its form's property bag and how it loads back:
// the keys and their order, the defaults left out, the range and the value
// taken as they were saved, and what loading runs and notifies.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SliderFixture.h"
#include "host/controls/Line.h"
#include "host/controls/Shape.h"

namespace vitrelle::slider::testing {
namespace {

using host::Variant;

std::vector<std::string> Keys(const host::PropertyBag& bag) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : bag.entries()) keys.push_back(key);
  return keys;
}

// The saved properties as the form's code reads them.
const std::vector<const char*> kSavedProperties{
    "BackStyle", "Enabled", "BackColor",   "SliderColor", "BorderStyle", "Value",
    "Max",       "Min",     "SmallChange", "LargeChange", "SliderShape", "MousePointer"};

void ExpectSameProperties(CleraSlider& a, CleraSlider& b) {
  for (const char* p : kSavedProperties) {
    EXPECT_TRUE(Ext(a).Get(p) == Ext(b).Get(p)) << p;
  }
}

// Every property away from its default, in an order of its own.
const Entries kEverything{
    {"MousePointer", Variant::Integer(2)},
    {"Shape", Long(1)},
    {"LargeChange", Long(9)},
    {"SmallChange", Long(0)},
    {"Min", Long(-20)},
    {"Max", Long(50)},
    {"Value", Long(80)},
    {"BorderStyle", Long(1)},
    {"SliderColor", Long(0x00FF00)},
    {"BackColor", Long(0x00C0FFFF)},
    {"Enabled", Variant::Boolean(false)},
    {"BackStyle", Long(1)},
};

TEST_F(SliderTest, SavesEveryKeyInItsOrderAndLoadsItBack) {
  CleraSlider& s = Load("Slider1", Bag(kEverything));
  host::PropertyBag saved;
  s.WriteProperties(saved);
  EXPECT_EQ(Keys(saved),
            (std::vector<std::string>{"BackStyle", "Enabled", "BackColor", "SliderColor",
                                      "BorderStyle", "Value", "Max", "Min", "SmallChange",
                                      "LargeChange", "Shape", "MousePointer"}));
  // Numbers as 32-bit integers, Enabled as a Boolean.
  EXPECT_EQ(saved.ReadProperty("Value").Type(), host::VarType::kLong);
  EXPECT_EQ(saved.ReadProperty("MousePointer").Type(), host::VarType::kLong);
  EXPECT_EQ(saved.ReadProperty("Enabled").Type(), host::VarType::kBoolean);
  EXPECT_EQ(saved.ReadProperty("SliderColor").ToLong(), 0x00FF00);

  CleraSlider& back = Load("Slider2", saved, {240, 960, 1680, 285});
  ExpectSameProperties(back, s);
  EXPECT_EQ(back.Picture1()->ShapeKind(), host::Shape::kOval);
  EXPECT_EQ(back.Picture1()->FillColor(), 0x808080u);  // disabled
  EXPECT_TRUE(back.LineTop()->Visible());
}

TEST_F(SliderTest, ANewSliderSavesNothingAndAnEmptyBagLoadsTheDefaults) {
  CleraSlider& fresh = PlaceNew("Slider1");
  host::PropertyBag saved;
  fresh.WriteProperties(saved);
  EXPECT_TRUE(saved.entries().empty());

  CleraSlider& loaded = Load("Slider2", Bag(), {240, 960, 1680, 285});
  ExpectSameProperties(loaded, fresh);
  EXPECT_FALSE(Ext(loaded).Get("MouseIcon").ToObject());
}

TEST_F(SliderTest, AValueOutsideTheLoweredRangeIsSavedAndLoadedAsItIs) {
  CleraSlider& s = PlaceNew("Slider1");
  Ext(s).Set("Value", Long(80));
  Ext(s).Set("Max", Long(50));
  host::PropertyBag saved;
  s.WriteProperties(saved);
  EXPECT_EQ(saved.ReadProperty("Value").ToLong(), 80);
  EXPECT_EQ(saved.ReadProperty("Max").ToLong(), 50);
  CleraSlider& back = Load("Slider2", saved, {240, 960, 1680, 285});
  EXPECT_EQ(Ext(back).Get("Value").ToLong(), 80);
  EXPECT_EQ(Ext(back).Get("Max").ToLong(), 50);
}

TEST_F(SliderTest, TheShapeIsSavedUnderShape) {
  CleraSlider& s = PlaceNew("Slider1");
  Ext(s).Set("SliderShape", Long(1));
  Ext(s).Set("SmallChange", Long(0));
  host::PropertyBag saved;
  s.WriteProperties(saved);
  EXPECT_EQ(Keys(saved), (std::vector<std::string>{"SmallChange", "Shape"}));
  EXPECT_EQ(saved.ReadProperty("SmallChange").ToLong(), 0);
}

// Loading goes through the writes of the look and the rest, but stores the
// range and the value: no message box, no clamp, no Changed, no notification
// for them.
TEST_F(SliderTest, LoadingStoresTheRangeAndValueAndWritesTheRest) {
  CleraSliderRef s = CleraSlider::Create();
  s->SetName("Slider1");
  form().AddControl(s);
  host::testing::LogEvents(*s->Extender(), "Slider1", log());
  s->Move(240, 240, 1680, 285);
  host::PropertyBag bag = Bag({{"Max", Long(10)}, {"Min", Long(20)}, {"Value", Long(50)}});
  s->ReadProperties(bag);
  EXPECT_EQ(Ext(*s).Get("Max").ToLong(), 10);
  EXPECT_EQ(Ext(*s).Get("Min").ToLong(), 20);
  EXPECT_EQ(Ext(*s).Get("Value").ToLong(), 50);
  EXPECT_TRUE(app().Modals().empty());
  EXPECT_TRUE(log().lines().empty());
  EXPECT_EQ(s->PropertyChanges(),
            (std::vector<std::string>{"BackStyle", "Enabled", "BackColor", "SliderColor",
                                      "BorderStyle", "SmallChange", "LargeChange", "SliderShape",
                                      "MouseIcon", "MousePointer"}));
  // The scale and the thumb followed the loaded range: the fall-back scale
  // of a reversed range, the thumb 30 units in.
  EXPECT_EQ(s->TwipsPerUnit(), 1.0f);
  EXPECT_EQ(s->Picture1()->Left(), 75);
}

TEST_F(SliderTest, ARangeBeyondTheLimitsLoadsWithTheThumbWhereItWas) {
  // Value - Min leaves 32 bits: the thumb cannot be placed, and the form
  // still loads.
  CleraSlider& s = Load("Slider1", Bag({{"Max", Long(std::numeric_limits<std::int32_t>::max())},
                                        {"Min", Long(std::numeric_limits<std::int32_t>::min())},
                                        {"Value", Long(std::numeric_limits<std::int32_t>::max())},
                                        {"Shape", Long(1)}}));
  EXPECT_EQ(Ext(s).Get("Value").ToLong(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(s.Picture1()->Left(), 45);
  EXPECT_EQ(s.Picture1()->ShapeKind(), host::Shape::kOval);  // loading went on
  EXPECT_EQ(s.TwipsPerUnit(), 15.0f);                        // from the first resize
}

TEST_F(SliderTest, ASavedValueThatIsNotANumberFailsTheLoad) {
  try {
    Load("Slider1", Bag({{"Max", Variant::String("lots")}}));
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrTypeMismatch);
  }
}

TEST_F(SliderTest, AtRunTimeLoadingEndsByAttachingTheParentForm) {
  CleraSlider& s = Load("Slider1");
  EXPECT_EQ(s.Cycle().MyParent(), &form());
}

TEST(SliderDesignTest, InDesignModeLoadingAttachesNoParent) {
  SliderFixture design(Hidden(host::Application::Mode::kDesign));
  CleraSlider& s = design.Load("Slider1");
  EXPECT_EQ(s.Cycle().MyParent(), nullptr);
}

}  // namespace
}  // namespace vitrelle::slider::testing
