// Saving and loading: what WriteProperties writes and in which order, a form
// file that gives back every property on another desktop, and the loads the
// saved keys' quirks make: the lower-case "value", any non-zero value, and a
// missing FontSize.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CheckFixture.h"
#include "SavedFiles.h"
#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/runtime/HostError.h"
#include "host/runtime/StdFont.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::check::testing {
namespace {

using host::Variant;

// Checks that what the control writes to a property bag or a form file is enough to rebuild it.
// One table of non-default values drives both the key order test and the round trip, in which a
// form is saved, loaded in a second host, read property by property and saved again for a
// comparison of the files. Smaller tests load hand-made bags and files to pin single rules:
// defaults left out, any non-zero value loading as one, a missing font size, refused colours,
// design mode, and alignment to the width given in the file.
class PersistenceTest : public CheckTest, public ScratchDir {
 protected:
  PersistenceTest() : ScratchDir("check") {}

  // Shared by saving and loading, so the class name written to a file leads back to the same
  // control class.
  host::ControlRegistry registry_ = typelib::MakeControlRegistry();
};

// Every property away from its default, with the value it reads back as.
struct SavedProperty {
  const char* name;
  // A factory, so that each test that walks the table gets a picture of its own, created while its
  // fixture is alive.
  std::function<Variant()> value;
  // Strings appear in quotes, colours in decimal (0x00112233 reads as 1122867), and an object only
  // by its class name.
  const char* reads;  // trace form
};

// The rows stand in the order in which WriteProperties writes the keys. Font has no row because
// its parts are saved one by one, and hwnd has none because it cannot be written.
const std::vector<SavedProperty> kEveryProperty{
    {"Enabled", [] { return Variant::Boolean(false); }, "False"},
    {"Caption", [] { return Variant::String("Kept"); }, "\"Kept\""},
    {"Value", [] { return Variant::Integer(1); }, "1"},
    {"Appearance", [] { return Variant::Long(0); }, "0"},
    {"Alignment", [] { return Variant::Long(1); }, "1"},
    {"BackStyle", [] { return Variant::Long(1); }, "1"},
    {"BackColor", [] { return Variant::Long(0x00112233); }, "1122867"},
    {"ForeColor", [] { return Variant::Long(0x00445566); }, "4478310"},
    {"FontUnderline", [] { return Variant::Boolean(true); }, "True"},
    {"FontTransparent", [] { return Variant::Boolean(false); }, "False"},
    {"FontStrikethru", [] { return Variant::Boolean(true); }, "True"},
    {"FontSize", [] { return Variant::Single(12); }, "12"},
    {"FontName", [] { return Variant::String("Courier New"); }, "\"Courier New\""},
    {"FontItalic", [] { return Variant::Boolean(true); }, "True"},
    {"FontBold", [] { return Variant::Boolean(true); }, "True"},
    {"MouseIcon", [] { return Variant::Object(PictureOf(Background(8, 8))); }, "Picture"},
    {"MousePointer", [] { return Variant::Long(7); }, "7"},
};

TEST_F(PersistenceTest, WritePropertiesKeepsTheOrderAndTheLowerCaseValueKey) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  // Every property has to leave its default first, since WriteProperties skips those that still
  // hold it and the key list would come out shorter.
  for (const SavedProperty& p : kEveryProperty) Ext(check).Set(p.name, p.value());
  host::PropertyBag bag;
  check.WriteProperties(bag);
  // Comparing vectors makes the order count as well as the names. The third key is "value",
  // although the property is published as "Value".
  EXPECT_EQ(Keys(bag),
            (std::vector<std::string>{"Enabled", "Caption", "value", "Appearance", "Alignment",
                                      "BackStyle", "BackColor", "ForeColor", "FontUnderline",
                                      "FontTransparent", "FontStrikethru", "FontSize", "FontName",
                                      "FontItalic", "FontBold", "MouseIcon", "MousePointer"}));
}

TEST_F(PersistenceTest, DefaultsAreLeftOut) {
  // Uses Bag, not Saved, because Saved puts a caption in the bag, and that would be written back
  // as a non-default.
  CleraCheck& check = Load("Check1", Bag({{"FontSize", Variant::Single(8.25f)},
                                          {"FontName", Variant::String("MS Sans Serif")}}));
  host::PropertyBag bag;
  check.WriteProperties(bag);
  // The caption is the display name, as a control placed new starts.
  EXPECT_EQ(Keys(bag), (std::vector<std::string>{"FontSize", "FontName"}));
}

TEST_F(PersistenceTest, AFormFileGivesBackEveryPropertyOnAnotherDesktop) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  for (const SavedProperty& p : kEveryProperty) Ext(check).Set(p.name, p.value());
  const std::string first = Path("first.vform");
  host::FormFile::Save(form(), registry_, first);
  const auto json = nlohmann::ordered_json::parse(ReadFile(first));
  const auto& entry = json["form"]["Controls"][0];
  EXPECT_EQ(entry["Class"], "Vitrelle.CleraCheck");
  // JSON keys are case-sensitive, so both checks are needed: the lower-case key is present and the
  // capitalised one is not.
  EXPECT_EQ(entry["Properties"]["value"], 1);
  EXPECT_FALSE(entry["Properties"].contains("Value"));

  const std::string second = Path("second.vform");
  {
    // A second host with an application of its own: only the file and the registry pass from one
    // to the other, so a value that reads back right must have come from the file.
    HostFixture elsewhere(Hidden());
    host::Form& loaded = host::FormFile::Load(elsewhere.app(), registry_, first);
    host::Object* object = loaded.FindControl("Check1");
    ASSERT_NE(object, nullptr);
    for (const SavedProperty& p : kEveryProperty) {
      // For MouseIcon this shows only that some picture came back; what the file stores of it is
      // covered by comparing the two files.
      EXPECT_EQ(object->Get(p.name).ToTrace(), p.reads) << p.name;
    }
    host::FormFile::Save(loaded, registry_, second);
    elsewhere.app().Forms().front()->Unload();
  }
  // Catches what the reads above cannot, such as a key lost, added, reordered or written with
  // another value on the second save.
  EXPECT_EQ(ReadFile(second), ReadFile(first));
}

struct ValueLoad {
  const char* name;
  // Added to the usual saved entries; an empty list means the bag has no checked state at all.
  Entries saved;
  std::int16_t value;
};

void PrintTo(const ValueLoad& c, std::ostream* os) { *os << c.name; }

class ValueLoadTest : public PersistenceTest, public ::testing::WithParamInterface<ValueLoad> {};

TEST_P(ValueLoadTest, TheCheckedStateLoadsUnderAnyCaseAsZeroOrOne) {
  CleraCheck& check = Load("Check1", Saved("Label1", GetParam().saved));
  // The published property and the inner check box are read separately, so that the two cannot
  // drift apart: a saved 2 must read as 1 in both.
  EXPECT_EQ(Ext(check).Get("Value").ToInteger(), GetParam().value);
  EXPECT_EQ(check.Check1()->Value(), GetParam().value);
}

// Three rules are mixed here: a missing key gives 0, the key matches in any case, and anything
// non-zero becomes 1. "VALUE" with -1 exercises the last two together.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueLoadTest,
    ::testing::Values(ValueLoad{"Missing", {}, 0},
                      ValueLoad{"SavedOne", {{"value", Variant::Integer(1)}}, 1},
                      ValueLoad{"SavedTwo", {{"value", Variant::Integer(2)}}, 1},
                      ValueLoad{"SavedMinusOne", {{"VALUE", Variant::Integer(-1)}}, 1},
                      ValueLoad{"CapitalKey", {{"Value", Variant::Integer(1)}}, 1},
                      ValueLoad{"SavedZero", {{"value", Variant::Integer(0)}}, 0},
                      ValueLoad{"SavedTrue", {{"value", Variant::Boolean(true)}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersistenceTest, AMissingFontSizeLoadsSizeZeroAndTheLoadGoesOn) {
  // Built with Bag because Saved would supply a FontSize. The name, bold and pointer entries are
  // there to show that reading carries on after the missing key.
  CleraCheck& check = Load("Check1", Bag({{"Caption", Variant::String("Tiny")},
                                          {"FontName", Variant::String("Courier New")},
                                          {"FontBold", Variant::Boolean(true)},
                                          {"MousePointer", Variant::Integer(5)}}));
  EXPECT_EQ(Ext(check).Get("FontSize").ToSingle(), 0.0f);
  EXPECT_EQ(check.lblCaption()->FontSize(), 0.0f);
  // What follows FontSize in the bag was read all the same.
  EXPECT_EQ(Ext(check).Get("FontName").ToString(), "Courier New");
  EXPECT_TRUE(Ext(check).Get("FontBold").ToBool());
  EXPECT_EQ(Ext(check).Get("MousePointer").ToLong(), 5);
  host::PropertyBag bag;
  check.WriteProperties(bag);
  // As the key is left out again, saving and loading once more gives size 0 again.
  EXPECT_FALSE(bag.Has("FontSize")) << "size 0 is the saved default";
}

// A colour the control refused is not what it saves: the form loads again
// with the colours it had before the refused writes.
TEST_F(PersistenceTest, ARefusedColourIsNotSavedAndTheFormLoadsAgain) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  // An accepted, non-default colour goes in first, so that after the refusal the old value can be
  // told from the default.
  Ext(check).Set("BackColor", Variant::Long(0x00112233));
  for (const char* property : {"BackColor", "ForeColor"}) {
    EXPECT_THROW(Ext(check).Set(property, Variant::Long(-1)), host::HostError) << property;
  }
  const std::string path = Path("refused.vform");
  host::FormFile::Save(form(), registry_, path);
  HostFixture elsewhere(Hidden());
  host::Form& loaded = host::FormFile::Load(elsewhere.app(), registry_, path);
  host::Object* object = loaded.FindControl("Check1");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Get("BackColor").ToLong(), 0x00112233);
  // ForeColor was never written successfully, so this is its default. The literal is unsigned
  // because it does not fit a positive 32-bit integer; as a Long it is negative.
  EXPECT_EQ(object->Get("ForeColor").ToLong(), static_cast<std::int32_t>(0x80000012u));
  loaded.Unload();
}

// Runs the same helpers in a host started in design mode. It builds on CheckFixture directly
// because the mode has to be passed to the fixture's constructor.
class DesignPersistenceTest : public ::testing::Test, public CheckFixture {
 protected:
  DesignPersistenceTest() : CheckFixture(Hidden(host::Application::Mode::kDesign)) {}
};

TEST_F(DesignPersistenceTest, LoadedAndSavedWithoutAParentOrACapture) {
  CleraCheck& check = Load("Check1", Saved("Label1", {{"value", Variant::Integer(1)}}));
  // In design mode the control has neither parent nor captured picture, and WriteProperties below
  // has to work without them.
  EXPECT_EQ(check.Cycle().MyParent(), nullptr);
  EXPECT_FALSE(check.Picture());
  host::PropertyBag bag;
  check.WriteProperties(bag);
  EXPECT_EQ(Keys(bag), (std::vector<std::string>{"Caption", "value", "FontSize", "FontName"}));
}

}  // namespace
}  // namespace vitrelle::check::testing

namespace vitrelle::check::testing {
namespace {

// A right-aligned control read from a file puts its box at its own right
// edge, whatever its width: the loader gives it its rectangle before it
// reads its properties.
TEST_F(PersistenceTest, ARightAlignedControlFromAFileAlignsToItsOwnWidth) {
  const std::string path = Path("right.vform");
  {
    // The inner scope closes the stream, which flushes the text to disk before the loader opens
    // the file.
    std::ofstream out(path);
    out << R"({ "format": "vitrelle-form", "version": 1, "form": { "Name": "F",
      "ClientWidth": 4800, "ClientHeight": 1200, "Controls": [
      { "Class": "Vitrelle.CleraCheck", "Name": "Wide", "Left": 0, "Top": 0,
        "Width": 3000, "Height": 285, "Properties": { "Alignment": 1 } } ] } })";
  }
  host::Form& loaded = host::FormFile::Load(app(), registry_, path);
  // FindControl returns the extender's object, so ControlOf is needed to reach the control behind
  // it; the cast gives null if that is of another class.
  auto* wide = dynamic_cast<CleraCheck*>(host::Form::ControlOf(loaded.FindControl("Wide")));
  ASSERT_NE(wide, nullptr);
  // 195 twips is the width of the box, so it starts at 2805. A control that read its properties
  // before getting its size would have aligned to the designed 1680 twips, with the box at 1485.
  EXPECT_EQ(wide->Check1()->Left(), 3000 - 195);
  EXPECT_EQ(wide->lblCaption()->Left(), 30);
}

}  // namespace
}  // namespace vitrelle::check::testing
