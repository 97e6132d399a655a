// The published members of CleraCheck, and late binding through the
// extender by name and by dispatch identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckFixture.h"
#include "core/ClassIds.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/StdFont.h"

namespace vitrelle::check::testing {
namespace {

using host::DispId;
using host::MemberKind;
using host::Variant;
using host::VarType;

// Pins the published members and events of the check control and shows that late binding reaches
// them. The rows hold the expected name, identifier, kind and type of the members, and the first
// test compares them by position with the live table; a similar list serves the events. The
// binding tests take their identifiers from the live table, write through the extender by
// identifier and read back both ways. The remaining tests cover a read-only property, a method
// called by identifier, and names that the extender answers itself or refuses.
struct Row {
  const char* name;
  DispId id;
  MemberKind kind;
  // The value type of a property; the two methods carry kEmpty here.
  VarType type;
  // Filled only where the bare type says too little: an enumeration or OLE_COLOR behind a kLong,
  // or the class behind a kObject. Otherwise it is empty.
  const char* type_name;
};

// The default interface, in published order.
const std::vector<Row> kRows{
    {"Value", 0x68030011, MemberKind::kProperty, VarType::kInteger, ""},
    {"hwnd", 0x68030013, MemberKind::kProperty, VarType::kLong, ""},
    {"Enabled", 0x68030012, MemberKind::kProperty, VarType::kBoolean, ""},
    {"Caption", 0x68030010, MemberKind::kProperty, VarType::kString, ""},
    {"BackStyle", 0x6803000F, MemberKind::kProperty, VarType::kLong, "BackStyleConstants"},
    {"Appearance", 0x6803000E, MemberKind::kProperty, VarType::kLong, "AppearanceConstants"},
    {"Alignment", 0x6803000D, MemberKind::kProperty, VarType::kLong, "AlignConstants"},
    {"BackColor", 0x6803000C, MemberKind::kProperty, VarType::kLong, "OLE_COLOR"},
    {"ForeColor", 0x6803000B, MemberKind::kProperty, VarType::kLong, "OLE_COLOR"},
    {"Font", 0x6803000A, MemberKind::kProperty, VarType::kObject, "Font"},
    {"FontUnderline", 0x68030009, MemberKind::kProperty, VarType::kBoolean, ""},
    {"FontTransparent", 0x68030008, MemberKind::kProperty, VarType::kBoolean, ""},
    {"FontStrikethru", 0x68030007, MemberKind::kProperty, VarType::kBoolean, ""},
    {"FontSize", 0x68030006, MemberKind::kProperty, VarType::kSingle, ""},
    {"FontName", 0x68030005, MemberKind::kProperty, VarType::kString, ""},
    {"FontItalic", 0x68030004, MemberKind::kProperty, VarType::kBoolean, ""},
    {"FontBold", 0x68030003, MemberKind::kProperty, VarType::kBoolean, ""},
    {"MouseIcon", 0x68030002, MemberKind::kProperty, VarType::kObject, "Picture"},
    {"MousePointer", 0x68030001, MemberKind::kProperty, VarType::kLong, "MousePointerConstants"},
    {"Refresh", 0x60030036, MemberKind::kMethod, VarType::kEmpty, ""},
    {"DisplayAboutBox", -552, MemberKind::kMethod, VarType::kEmpty, ""},
};

TEST_F(CheckTest, TheDefaultInterfaceListsEveryMemberInPublishedOrder) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  const host::MemberTable& table = check.Members();
  EXPECT_EQ(table.ClassName(), "CleraCheck");
  EXPECT_TRUE(Ext(check).Answers(core::kIidCleraCheck));
  EXPECT_FALSE(Ext(check).Answers(core::kIidCleraFrame));
  // Fatal on a mismatch, because the loop indexes the live table with the positions of kRows.
  ASSERT_EQ(table.members().size(), kRows.size());
  for (size_t i = 0; i < kRows.size(); ++i) {
    const host::Member& m = table.members()[i];
    SCOPED_TRACE(kRows[i].name);
    EXPECT_EQ(m.name, kRows[i].name);
    EXPECT_EQ(m.dispid, kRows[i].id);
    EXPECT_EQ(m.kind, kRows[i].kind);
    EXPECT_EQ(m.type.var, kRows[i].type);
    EXPECT_EQ(m.type.name, kRows[i].type_name);
  }
  // The row is published as "hwnd", so finding it as "HWND" also shows that the lookup ignores
  // case.
  const host::Member* hwnd = table.Find("HWND");
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(hwnd->flags & host::kFlagReadOnly);
  EXPECT_TRUE(hwnd->flags & host::kFlagNonBrowsable);
  EXPECT_TRUE(table.Find("DisplayAboutBox")->flags & host::kFlagHidden);
}

TEST_F(CheckTest, EventsPassEveryArgumentByReference) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
      {"Click", {}},
      {"KeyDown", {"KeyCode", "Shift"}},
      {"KeyPress", {"KeyAscii"}},
      {"KeyUp", {"KeyCode", "Shift"}},
      {"MouseDown", {"Button", "Shift", "X", "Y"}},
      {"MouseMove", {"Button", "Shift", "X", "Y"}},
      {"MouseUp", {"Button", "Shift", "X", "Y"}},
  };
  const auto& events = check.Members().events();
  // A missing or extra event has to stop the test here, since the loop reads both lists at the
  // same index.
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(events[i].name, expected[i].first);
    // The names are gathered first and compared as a whole list, so a wrong order or a missing
    // parameter fails as well as a wrong name.
    std::vector<std::string> params;
    for (const host::Param& p : events[i].params) {
      params.push_back(p.name);
      EXPECT_TRUE(p.by_ref) << p.name;
      // Only the coordinates are kSingle. For MouseDown that means Button and Shift must be
      // kInteger, and X and Y kSingle.
      EXPECT_EQ(p.type.var, p.name == "X" || p.name == "Y" ? VarType::kSingle : VarType::kInteger);
    }
    EXPECT_EQ(params, expected[i].second);
  }
}

struct BindCase {
  const char* name;
  // A factory rather than a ready value: the parameter list is built before any test runs, while
  // fonts and pictures are to be created inside the running test.
  std::function<Variant()> value;
};

void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

class BindTest : public CheckTest, public ::testing::WithParamInterface<BindCase> {};

// Written by identifier, read by name (any case) and by identifier: one
// property behind both.
TEST_P(BindTest, ByIdAndByNameReachTheSameProperty) {
  const BindCase& c = GetParam();
  CleraCheck& check = Load("Check1", Saved("Label1"));
  ShowForm();
  // The identifier comes from the member table by name, so the case list needs no numbers of its
  // own; the first test already holds them against kRows.
  const host::Member* row = check.Members().Find(c.name);
  ASSERT_NE(row, nullptr);
  // Called once and kept. A second call would create another Font or Picture object, not the one
  // that was written.
  const Variant written = c.value();
  Ext(check).SetById(row->dispid, written);
  std::string lower = c.name;
  // "FontBold" becomes "fontbold", so the read by name does not depend on the published spelling.
  // The cast to unsigned char is needed because std::tolower is undefined for negative character
  // values.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const Variant by_name = Ext(check).Get(lower);
  const Variant by_id = Ext(check).GetById(row->dispid);
  EXPECT_TRUE(by_name == written) << by_name.ToTrace() << " for " << written.ToTrace();
  EXPECT_TRUE(by_id == written) << by_id.ToTrace();
}

// Covers the properties of kRows except hwnd, which refuses writes and has its own test. The case
// name doubles as the property to look up and as the test's suffix, so it has to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Properties, BindTest,
    ::testing::Values(BindCase{"Value", [] { return Variant::Integer(1); }},
                      BindCase{"Enabled", [] { return Variant::Boolean(false); }},
                      BindCase{"Caption", [] { return Variant::String("Bound"); }},
                      BindCase{"BackStyle", [] { return Variant::Long(1); }},
                      BindCase{"Appearance", [] { return Variant::Long(0); }},
                      BindCase{"Alignment", [] { return Variant::Long(1); }},
                      BindCase{"BackColor", [] { return Variant::Long(0x00102030); }},
                      BindCase{"ForeColor", [] { return Variant::Long(0x00302010); }},
                      BindCase{"Font", [] { return Variant::Object(host::StdFont::Create()); }},
                      BindCase{"FontUnderline", [] { return Variant::Boolean(true); }},
                      BindCase{"FontTransparent", [] { return Variant::Boolean(false); }},
                      BindCase{"FontStrikethru", [] { return Variant::Boolean(true); }},
                      BindCase{"FontSize", [] { return Variant::Single(10.5f); }},
                      BindCase{"FontName", [] { return Variant::String("Courier New"); }},
                      BindCase{"FontItalic", [] { return Variant::Boolean(true); }},
                      BindCase{"FontBold", [] { return Variant::Boolean(true); }},
                      BindCase{"MouseIcon",
                               [] { return Variant::Object(PictureOf(Background(4, 4))); }},
                      BindCase{"MousePointer", [] { return Variant::Long(5); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, HwndIsTheSurfacesWindowAndCannotBeWritten) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  // The property is a Long, so the handle is narrowed to 32 bits before comparing; the same holds
  // for the read by identifier.
  EXPECT_EQ(Ext(check).Get("hWnd").ToLong(), static_cast<std::int32_t>(check.hWnd()));
  EXPECT_EQ(Ext(check).GetById(0x68030013).ToLong(), static_cast<std::int32_t>(check.hWnd()));
  try {
    Ext(check).Set("hwnd", Variant::Long(1));
    // Reached only when the write raised nothing; without it a property that silently accepted the
    // value would pass.
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrPropertyIsReadOnly);
  }
}

TEST_F(CheckTest, RefreshByIdentifierCapturesAgain) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  ShowForm();
  // The picture object is compared by identity, not by its pixels: a fresh capture of an unchanged
  // form could look just like the old one.
  const host::StdPicture* before = check.Picture().get();
  // The identifier is the one kRows lists for Refresh.
  Ext(check).CallById(0x60030036);
  EXPECT_NE(check.Picture().get(), before);
  EXPECT_TRUE(check.Visible());
}

TEST_F(CheckTest, TheExtendersOwnMembersComeFirstAndUnknownNamesRaise438) {
  CleraCheck& check = Load("Check1", Saved("Label1"));
  // Name and Left are not in the control's own member table, so these answers come from the
  // extender. 240 is the left edge a control gets when Load is given no placement.
  EXPECT_EQ(Ext(check).Get("Name").ToString(), "Check1");
  EXPECT_EQ(Ext(check).Get("Left").ToLong(), 240);
  try {
    // A name found neither on the extender nor on the control must raise an error, not return an
    // empty value.
    Ext(check).Get("Nope");
    ADD_FAILURE() << "no error";
  } catch (const host::HostError& e) {
    EXPECT_EQ(e.Number(), host::kErrObjectDoesntSupport);
  }
}

}  // namespace
}  // namespace vitrelle::check::testing
