// The published members of CleraSlider, and late binding through the
// extender by name and by dispatch identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SliderFixture.h"
#include "core/ClassIds.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"

namespace vitrelle::slider::testing {
namespace {

using host::DispId;
using host::MemberKind;
using host::Variant;
using host::VarType;

// One expected line of the member table. A member that is added, removed or moved in the class
// needs the same change at the same position in kRows, because the rows are matched by index.
struct Row {
  const char* name;
  DispId id;
  MemberKind kind;
  VarType type;
  // Compared as exact text and empty where no named type is published. SliderShape, for example,
  // has kLong as its type and "SliderShape" as its type name.
  const char* type_name;
  // Records only whether a help text is present; the wording is not part of the row.
  bool has_help;
};

// The default interface, in published order.
const std::vector<Row> kRows{
    {"Value", 0x6803000D, MemberKind::kProperty, VarType::kLong, "", true},
    {"Max", 0x6803000C, MemberKind::kProperty, VarType::kLong, "", true},
    {"Min", 0x6803000B, MemberKind::kProperty, VarType::kLong, "", true},
    {"SmallChange", 0x6803000A, MemberKind::kProperty, VarType::kLong, "", true},
    {"LargeChange", 0x68030009, MemberKind::kProperty, VarType::kLong, "", true},
    {"SliderShape", 0x68030008, MemberKind::kProperty, VarType::kLong, "SliderShape", true},
    {"hwnd", 0x6803000F, MemberKind::kProperty, VarType::kLong, "", false},
    {"Enabled", 0x6803000E, MemberKind::kProperty, VarType::kBoolean, "", false},
    {"BackStyle", 0x68030007, MemberKind::kProperty, VarType::kLong, "BackStyleConstants", true},
    {"BorderStyle", 0x68030006, MemberKind::kProperty, VarType::kLong, "BorderStyles", true},
    {"BackColor", 0x68030005, MemberKind::kProperty, VarType::kLong, "OLE_COLOR", true},
    {"SliderColor", 0x68030004, MemberKind::kProperty, VarType::kLong, "OLE_COLOR", true},
    {"Scrolling", 0x68030003, MemberKind::kProperty, VarType::kBoolean, "", false},
    {"MouseIcon", 0x68030002, MemberKind::kProperty, VarType::kObject, "Picture", true},
    {"MousePointer", 0x68030001, MemberKind::kProperty, VarType::kLong, "MousePointerConstants",
     true},
    {"Refresh", 0x60030029, MemberKind::kMethod, VarType::kEmpty, "", false},
    {"DisplayAboutBox", -552, MemberKind::kMethod, VarType::kEmpty, "", true},
};

TEST_F(SliderTest, TheDefaultInterfaceListsEveryMemberInPublishedOrder) {
  CleraSlider& s = Load("Slider1");
  const host::MemberTable& table = s.Members();
  EXPECT_EQ(table.ClassName(), "CleraSlider");
  EXPECT_TRUE(Ext(s).Answers(core::kIidCleraSlider));
  EXPECT_FALSE(Ext(s).Answers(core::kIidCleraFrame));
  // Has to stop the test on a mismatch, since the loop below indexes the members by the row count
  // and would run past the end of a shorter table.
  ASSERT_EQ(table.members().size(), kRows.size());
  for (size_t i = 0; i < kRows.size(); ++i) {
    const host::Member& m = table.members()[i];
    SCOPED_TRACE(kRows[i].name);
    EXPECT_EQ(m.name, kRows[i].name);
    EXPECT_EQ(m.dispid, kRows[i].id);
    EXPECT_EQ(m.kind, kRows[i].kind);
    EXPECT_EQ(m.type.var, kRows[i].type);
    EXPECT_EQ(m.type.name, kRows[i].type_name);
    EXPECT_EQ(!m.help.empty(), kRows[i].has_help);
  }
  EXPECT_EQ(table.Find("Value")->help, "Returns/sets the value of an object.");
  EXPECT_EQ(table.Find("SliderColor")->help, "Returns/sets the color used for the slider bar.");
  // An empty help text does not imply a hidden member: hwnd has no help yet stays browsable, while
  // DisplayAboutBox has help and carries the hidden flag.
  EXPECT_FALSE(table.Find("hwnd")->flags & host::kFlagNonBrowsable);
  EXPECT_TRUE(table.Find("DisplayAboutBox")->flags & host::kFlagHidden);
}

TEST_F(SliderTest, ScrollingIsReadOnlyAndHiddenFromBrowsersYetReadable) {
  CleraSlider& s = Load("Slider1");
  const host::Member* scrolling = s.Members().Find("Scrolling");
  ASSERT_NE(scrolling, nullptr);
  EXPECT_TRUE(scrolling->flags & host::kFlagReadOnly);
  EXPECT_TRUE(scrolling->flags & host::kFlagNonBrowsable);
  // The lower-case name is deliberate: late binding by name finds the member whatever its case.
  EXPECT_FALSE(Ext(s).Get("scrolling").ToBool());
  EXPECT_FALSE(Ext(s).GetById(0x68030003).ToBool());
  try {
    // The write has to throw. If it returns, the next line records the failure, and a HostError
    // with another number fails in the handler.
    Ext(s).SetById(0x68030003, Variant::Boolean(true));
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrPropertyIsReadOnly);
  }
}

TEST_F(SliderTest, TheEventsComeInPublishedOrderWithTheirArguments) {
  CleraSlider& s = Load("Slider1");
  // One by_ref flag covers all parameters of an event. The three slider events pass their value by
  // value, the others pass by reference; the flag of DblClick is not compared because it has no
  // parameters.
  struct Event {
    std::string name;
    std::vector<std::string> params;
    bool by_ref;
  };
  const std::vector<Event> expected{
      {"Scroll", {"SliderValue"}, false},
      {"Changed", {"SliderValue"}, false},
      {"Click", {"SliderValue"}, false},
      {"DblClick", {}, true},
      {"KeyDown", {"KeyCode", "Shift"}, true},
      {"KeyPress", {"KeyAscii"}, true},
      {"KeyUp", {"KeyCode", "Shift"}, true},
      {"MouseDown", {"Button", "Shift", "X", "Y"}, true},
      {"MouseMove", {"Button", "Shift", "X", "Y"}, true},
      {"MouseUp", {"Button", "Shift", "X", "Y"}, true},
  };
  const auto& events = s.Members().events();
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(events[i].name, expected[i].name);
    // Event identifiers count from 1 in published order, so Scroll is 1 and MouseUp is 10.
    // Inserting an event in the middle would renumber those after it.
    EXPECT_EQ(events[i].dispid, static_cast<DispId>(i + 1));
    std::vector<std::string> params;
    for (const host::Param& p : events[i].params) {
      params.push_back(p.name);
      EXPECT_EQ(p.by_ref, expected[i].by_ref) << p.name;
      if (p.name == "SliderValue") {
        EXPECT_EQ(p.type.var, VarType::kLong);
      }
    }
    // Comparing the whole list catches a missing, extra or reordered parameter, which the checks
    // inside the loop would let through.
    EXPECT_EQ(params, expected[i].params);
  }
}

TEST_F(SliderTest, ByIdentifierAndByNameReachTheSameProperties) {
  CleraSlider& s = Load("Slider1");
  ShowForm();
  // The order matters for the range: 42 is written while the range is still the default 0 to 100,
  // then Max 90 and Min -10 both leave it inside. Enabled turns false midway, so the later writes
  // also show that a disabled slider still accepts them.
  const std::vector<std::pair<const char*, Variant>> writes{
      {"Value", Long(42)},
      {"Max", Long(90)},
      {"Min", Long(-10)},
      {"SmallChange", Long(3)},
      {"LargeChange", Long(12)},
      {"SliderShape", Long(1)},
      {"Enabled", Variant::Boolean(false)},
      {"BackStyle", Long(1)},
      {"BorderStyle", Long(1)},
      {"BackColor", Long(0x00102030)},
      {"SliderColor", Long(0x00302010)},
      {"MousePointer", Long(5)},
  };
  for (const auto& [name, value] : writes) {
    SCOPED_TRACE(name);
    const host::Member* row = s.Members().Find(name);
    ASSERT_NE(row, nullptr);
    // Writing by identifier and reading back both ways shows that the two routes share one stored
    // value. The identifier comes from the table itself; its number is pinned by kRows.
    Ext(s).SetById(row->dispid, value);
    EXPECT_TRUE(Ext(s).Get(name) == value) << Ext(s).Get(name).ToTrace();
    EXPECT_TRUE(Ext(s).GetById(row->dispid) == value);
  }
}

TEST_F(SliderTest, RefreshByIdentifierCapturesAgain) {
  CleraSlider& s = Load("Slider1");
  ShowForm();
  // Holds no reference, so it serves only for comparing addresses and must not be dereferenced
  // once Refresh has run.
  const host::StdPicture* before = s.Picture().get();
  // The identifier of Refresh in kRows. No time is advanced afterwards, so the new picture must be
  // in place when the call returns, with the slider visible.
  Ext(s).CallById(0x60030029);
  EXPECT_NE(s.Picture().get(), before);
  EXPECT_TRUE(s.Visible());
}

}  // namespace
}  // namespace vitrelle::slider::testing
