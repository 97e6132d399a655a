// The published members of CleraRadio (the default interface's order and
// dispatch identifiers, the events'), the library's list of classes holding
// it and not its private glyph (which a form file cannot name), and what a
// click does by itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RadioFixture.h"
#include "core/ClassIds.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/files/FormFileError.h"
#include "host/files/FormFileReader.h"
#include "host/forms/Application.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::radio::testing {
namespace {

using host::DispId;
using host::MemberKind;
using host::VarType;

// One expected member. Rows are matched to the table by position, so moving one fails the test
// just as a wrong name, identifier or type would.
struct Row {
  const char* name;
  DispId id;
  // kEmpty marks the entries that carry no value, Refresh and DisplayAboutBox.
  VarType type;
};

TEST_F(RadioTest, TheDefaultInterfaceListsEveryMemberInPublishedOrder) {
  // Published order is not identifier order: the first four end in 11, 13, 12 and 10, and only
  // from there do the values run down by one to 01. Sorting these rows by identifier would break
  // the comparison.
  const std::vector<Row> rows{
      {"Value", 0x68030011, VarType::kBoolean},
      {"hwnd", 0x68030013, VarType::kLong},
      {"Enabled", 0x68030012, VarType::kBoolean},
      {"Caption", 0x68030010, VarType::kString},
      {"BackStyle", 0x6803000F, VarType::kLong},
      {"Appearance", 0x6803000E, VarType::kLong},
      {"Alignment", 0x6803000D, VarType::kLong},
      {"BackColor", 0x6803000C, VarType::kLong},
      {"ForeColor", 0x6803000B, VarType::kLong},
      {"Font", 0x6803000A, VarType::kObject},
      {"FontUnderline", 0x68030009, VarType::kBoolean},
      {"FontTransparent", 0x68030008, VarType::kBoolean},
      {"FontStrikethru", 0x68030007, VarType::kBoolean},
      {"FontSize", 0x68030006, VarType::kSingle},
      {"FontName", 0x68030005, VarType::kString},
      {"FontItalic", 0x68030004, VarType::kBoolean},
      {"FontBold", 0x68030003, VarType::kBoolean},
      {"MouseIcon", 0x68030002, VarType::kObject},
      {"MousePointer", 0x68030001, VarType::kLong},
      {"Refresh", 0x6003003C, VarType::kEmpty},
      {"DisplayAboutBox", -552, VarType::kEmpty},
  };
  CleraRadio& radio = Load("Radio1", Saved("Label1"));
  const host::MemberTable& table = radio.Members();
  EXPECT_EQ(table.ClassName(), "CleraRadio");
  EXPECT_TRUE(Ext(radio).Answers(core::kIidCleraRadio));
  EXPECT_FALSE(Ext(radio).Answers(core::kIidCleraCheck));
  // Fatal on purpose: the loop below indexes both lists with one counter, so unequal lengths must
  // stop the test here.
  ASSERT_EQ(table.members().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const host::Member& m = table.members()[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(m.name, rows[i].name);
    EXPECT_EQ(m.dispid, rows[i].id);
    EXPECT_EQ(m.type.var, rows[i].type);
  }
  // The flags are bit masks, so each check passes whatever other bits the member has set.
  EXPECT_TRUE(table.Find("hwnd")->flags & host::kFlagNonBrowsable);
  EXPECT_TRUE(table.Find("DisplayAboutBox")->flags & host::kFlagHidden);

  std::vector<std::string> events;
  for (const host::EventMember& e : table.events()) events.push_back(e.name);
  EXPECT_EQ(events, (std::vector<std::string>{"Click", "DblClick", "KeyDown", "KeyPress", "KeyUp",
                                              "MouseDown", "MouseMove", "MouseUp"}));
  // Reached by identifier through the extender.
  Ext(radio).SetById(0x68030011, Variant::Boolean(true));
  // The write went in by Value's identifier, and the read uses a lower-case name although the
  // table says "Value", so this also needs name lookup to ignore case.
  EXPECT_TRUE(Ext(radio).Get("value").ToBool());
}

TEST(RadioClassesTest, TheListHoldsCleraRadioAndNotItsGlyph) {
  const host::ControlRegistry registry = typelib::MakeControlRegistry();
  bool listed = false;
  for (const typelib::LibraryClass& c : typelib::LibraryClasses()) {
    // The flag accumulates because the class may stand anywhere in the list, while the glyph's
    // name has to be absent from each entry.
    listed = listed || c.prog_id == "Vitrelle.CleraRadio";
    EXPECT_NE(c.prog_id, "Vitrelle.RadioButton");
  }
  EXPECT_TRUE(listed);
  EXPECT_TRUE(registry.Create("Vitrelle.CleraRadio"));
  EXPECT_FALSE(registry.Create("Vitrelle.RadioButton"));

  // A form file that names the glyph is refused as naming an unknown class.
  platform::Desktop desktop({320, 240});
  host::Application app(desktop, host::Application::Mode::kRun);
  // The valid option button comes first, so the refusal falls on Controls[1], after an entry that
  // could already have been created. That gives the final check for a half-loaded form something
  // to catch.
  const std::string text = R"({"format": "vitrelle-form", "version": 1, "form": {
      "Name": "Form1", "ClientWidth": 2400, "ClientHeight": 1800, "Controls": [
        {"Class": "Vitrelle.CleraRadio", "Name": "Radio1", "Properties": {}},
        {"Class": "Vitrelle.RadioButton", "Name": "RadioButton1", "Properties": {}}]}})";
  // Caught by hand because the message matters too: it must give the path of the offending entry
  // and its class name.
  try {
    host::FormFile::LoadDocument(app, registry, host::FormFileReader::Parse(text, "glyph.vform"),
                                 "glyph.vform");
    ADD_FAILURE() << "a form naming RadioButton loaded";
  } catch (const host::FormFileError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "form.Controls[1].Class: unknown class \"Vitrelle.RadioButton\""),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(app.Forms().empty()) << "half loaded";
}

TEST_F(RadioTest, BackStyleRefusesWhatItCannotNarrowAndOpaqueSkipsTheCapture) {
  CleraRadio& radio = Load("Radio1", Saved("Label1"));
  ShowForm();
  // 70000 is above 32767, the largest 16-bit signed value. The two checks after it show that
  // neither the property nor the caption label moved before the refusal.
  EXPECT_THROW(Ext(radio).Set("BackStyle", Variant::Long(70000)), host::HostError);
  EXPECT_EQ(radio.BackStyleProperty(), core::kTransparent);
  EXPECT_EQ(radio.lblCaption()->BackStyle(), 0);
  // The picture's address stands for the capture: the same pointer means none was made, a
  // different one means a new picture replaced it.
  const host::StdPicture* captured = radio.Picture().get();
  Ext(radio).Set("BackStyle", Variant::Long(1));
  EXPECT_EQ(radio.Picture().get(), captured) << "Opaque captured again";
  Ext(radio).Set("BackStyle", Variant::Long(0));
  EXPECT_NE(radio.Picture().get(), captured) << "Transparent did not capture";
}

// A click selects by moving the focus; on a control that has it already, a
// click on the caption raises only the mouse events, and a double click
// DblClick besides, never Click.
TEST_F(RadioTest, ClicksOnTheFocusedControlRaiseNoClick) {
  // BackStyle 1 is opaque, which keeps the start-up focus rule out of the test while the clock is
  // advanced.
  CleraRadio& radio = Load("Radio1", Saved("Caption", {{"BackStyle", Variant::Integer(1)}}));
  ShowForm();
  ClickOn(*radio.lblCaption());
  ASSERT_TRUE(radio.Value());
  // Clears the selection but leaves the focus where the first click put it, so a later click that
  // selected would show up as Value turning true.
  Ext(radio).Set("Value", Variant::Boolean(false));
  // Lets the double-click interval run out, so the next click is not paired with the first. The
  // log is cleared afterwards so that the counts below start from here.
  Advance(1000);
  log().Clear();
  ClickOn(*radio.lblCaption());
  EXPECT_FALSE(radio.Value());
  Advance(1000);  // past the double-click interval
  const platform::Point p = Middle(*radio.lblCaption());
  DblClick(p.x, p.y);
  Advance(1000);
  // The glyph itself is clicked this time, to show that it behaves like the caption once the
  // control has the focus.
  ClickOn(*radio.RadioButton1());
  EXPECT_FALSE(radio.Value());
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(Events("Radio1.DblClick").size(), 1u);
  // One press from the caption click, two from the double click and one from the glyph click make
  // 4, and the releases match.
  EXPECT_EQ(Events("Radio1.MouseDown").size(), 4u);
  EXPECT_EQ(Events("Radio1.MouseUp").size(), 4u);
}

}  // namespace
}  // namespace vitrelle::radio::testing
