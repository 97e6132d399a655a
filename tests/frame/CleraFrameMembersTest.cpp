// The published members of CleraFrame (_CleraFrame and __CleraFrame), and
// late binding through the extender by name and by dispatch identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "core/ClassIds.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"

namespace vitrelle::frame::testing {
namespace {

using host::DispId;
using host::MemberKind;
using host::VarType;

// One expected property, compared field by field with the host::Member at the same index. A row
// that leaves out read_only gets false, so the test then requires the property to be published
// without the read-only flag.
struct Row {
  const char* name;
  DispId id;
  VarType type;
  const char* type_name;
  bool read_only = false;
};

// The default interface, in published order.
const std::vector<Row> kRows{
    {"hwnd", 0x68030014, VarType::kLong, "", true},
    {"Enabled", 0x68030013, VarType::kBoolean, ""},
    {"Controls", 0x68030012, VarType::kObject, "Object", true},
    {"BackColor", 0x68030011, VarType::kLong, "OLE_COLOR"},
    {"ForeColor", 0x68030010, VarType::kLong, "OLE_COLOR"},
    {"BackStyle", 0x6803000F, VarType::kLong, "BackStyleConstants"},
    {"CaptionAlignment", 0x6803000E, VarType::kLong, "AlignmentConstants"},
    {"BorderStyle", 0x6803000D, VarType::kLong, "BorderStyles"},
    {"Caption", 0x6803000C, VarType::kString, ""},
    {"Appearance", 0x6803000B, VarType::kLong, "AppearanceConstants"},
    {"Font", 0x6803000A, VarType::kObject, "Font"},
    {"FontUnderline", 0x68030009, VarType::kBoolean, ""},
    {"FontTransparent", 0x68030008, VarType::kBoolean, ""},
    {"FontStrikethru", 0x68030007, VarType::kBoolean, ""},
    {"FontSize", 0x68030006, VarType::kSingle, ""},
    {"FontName", 0x68030005, VarType::kString, ""},
    {"FontItalic", 0x68030004, VarType::kBoolean, ""},
    {"FontBold", 0x68030003, VarType::kBoolean, ""},
    {"MouseIcon", 0x68030002, VarType::kObject, "Picture"},
    {"MousePointer", 0x68030001, VarType::kLong, "MousePointerConstants"},
};

// Walks the table by index instead of looking names up, so a member that is inserted, dropped or
// moved fails here even if its own description is right. The two members after the properties are
// methods, checked separately below.
TEST_F(FrameTest, TheDefaultInterfaceListsEveryMemberInPublishedOrder) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  const host::MemberTable& table = frame.Members();
  EXPECT_EQ(table.ClassName(), "CleraFrame");
  // The 20 rows plus two methods make 22. This has to be an ASSERT, because the loop and the
  // lookups after it index the table without checking bounds.
  ASSERT_EQ(table.members().size(), kRows.size() + 2);
  for (size_t i = 0; i < kRows.size(); ++i) {
    const host::Member& m = table.members()[i];
    SCOPED_TRACE(kRows[i].name);
    EXPECT_EQ(m.name, kRows[i].name);
    EXPECT_EQ(m.dispid, kRows[i].id);
    EXPECT_EQ(m.kind, MemberKind::kProperty);
    EXPECT_EQ(m.type.var, kRows[i].type);
    EXPECT_EQ(m.type.name, kRows[i].type_name);
    // The mask leaves an integer, so it is turned into a bool before being compared with
    // read_only.
    EXPECT_EQ((m.flags & host::kFlagReadOnly) != 0, kRows[i].read_only);
  }
  // The methods follow the last property, so with 20 rows this is index 20 and back() is index 21.
  const host::Member& refresh = table.members()[kRows.size()];
  EXPECT_EQ(refresh.name, "Refresh");
  EXPECT_EQ(refresh.kind, MemberKind::kMethod);
  EXPECT_EQ(refresh.dispid, 0x60030023);
  const host::Member& about = table.members().back();
  EXPECT_EQ(about.name, "DisplayAboutBox");
  EXPECT_EQ(about.kind, MemberKind::kMethod);
  EXPECT_EQ(about.dispid, -552);
  EXPECT_TRUE(about.flags & host::kFlagHidden);
  // Published with help strings of their own.
  EXPECT_EQ(table.Find("CaptionAlignment")->help, "Returns/sets the alignment of text at the top.");
  EXPECT_EQ(table.Find("BorderStyle")->help, "Returns/sets the border style for an object.");
  EXPECT_EQ(table.Find("Controls")->help, "");
}

// Identifiers are derived from position: Click at index 0 must be 1 and MouseUp at index 4 must be
// 5. Reordering the expected list therefore changes the identifiers it demands.
TEST_F(FrameTest, TheEventInterfaceNumbersItsFiveEventsInOrder) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
      {"Click", {}},
      {"DblClick", {}},
      {"MouseDown", {"Button", "Shift", "X", "Y"}},
      {"MouseMove", {"Button", "Shift", "X", "Y"}},
      {"MouseUp", {"Button", "Shift", "X", "Y"}},
  };
  const auto& events = frame.Members().events();
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(events[i].name, expected[i].first);
    EXPECT_EQ(events[i].dispid, static_cast<DispId>(i + 1));
    // Guards the inner loop, which uses the published count to index the expected names. A
    // mismatch ends the whole test, not just this event.
    ASSERT_EQ(events[i].params.size(), expected[i].second.size());
    for (size_t p = 0; p < events[i].params.size(); ++p) {
      EXPECT_EQ(events[i].params[p].name, expected[i].second[p]);
      EXPECT_TRUE(events[i].params[p].by_ref);
    }
  }
}

TEST_F(FrameTest, TheFrameAnswersItsOwnInterfaceAndACheckBoxDoesNot) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  check::CleraCheck& check =
      LoadCheck("Check1", check::testing::Saved("In"), {240, 480, 1680, 255}, &frame);
  EXPECT_TRUE(frame.Extender()->Answers(core::kIidCleraFrame));
  EXPECT_FALSE(frame.Extender()->Answers(core::kIidCleraCheck));
  EXPECT_FALSE(check.Extender()->Answers(core::kIidCleraFrame));
  // The object the check box sees as its container is the frame's.
  const host::Variant container = check.Extender()->Get("Container");
  // Compares object identity: Container hands out the frame's extender, not the CleraFrame itself.
  EXPECT_EQ(container.ToObject().get(), frame.Extender().get());
  EXPECT_TRUE(check.Cycle().ContainerIsFrame());
  // The answer is about what a control sits in, not what it is. The frame was loaded without a
  // container argument, so it gives false, while the check box inside it gives true.
  EXPECT_FALSE(frame.Cycle().ContainerIsFrame());
}

// Each property is written by one route and read back by the other, so the test passes only if
// both lead to the same stored value.
TEST_F(FrameTest, ByIdentifierAndByNameReachTheSameProperty) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  host::Object& ext = *frame.Extender();
  // 12 is the low byte, 0x0C, of Caption's identifier 0x6803000C in kRows; likewise 14 is
  // CaptionAlignment (0x0E) and 20 is hwnd (0x14).
  ext.SetById(host::PropertyDispId(12), Variant::String("By id"));
  // The lower-case name is deliberate input: lookup by name has to ignore case.
  EXPECT_EQ(ext.Get("caption").ToString(), "By id");
  ext.Set("CaptionAlignment", Variant::Long(2));
  EXPECT_EQ(ext.GetById(host::PropertyDispId(14)).ToLong(), 2);
  EXPECT_EQ(ext.GetById(host::PropertyDispId(20)).ToLong(),
            static_cast<std::int32_t>(frame.hWnd()));
  // Caught by hand because the error number matters as well as the type. If the write succeeds,
  // FAIL returns from the test at once.
  try {
    ext.Set("Controls", Variant::Nothing());
    FAIL() << "Controls was written";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrPropertyIsReadOnly);
  }
  // No key events and no Value: names the frame does not publish raise 438.
  EXPECT_EQ(frame.Members().FindEvent("KeyDown"), nullptr);
  // An unknown event is reported as a null pointer, whereas reading an unknown property throws.
  EXPECT_THROW(ext.Get("Value"), host::HostError);
}

}  // namespace
}  // namespace vitrelle::frame::testing
