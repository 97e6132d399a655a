// Saving and loading: what a new frame and an empty bag give, the order
// the properties are written in and the (other) order they are read back
// in through their writes, the caption saved without the label's spaces, a
// form file that nests a frame's children under its entry and gives every
// property back on another desktop, and a load at design time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "check/SavedFiles.h"
#include "host/controls/Label.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/forms/Timer.h"
#include "host/runtime/StdFont.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::frame::testing {
namespace {

using check::testing::Background;

using check::testing::Keys;
using check::testing::ReadFile;

class PersistenceTest : public FrameTest, public check::testing::ScratchDir {
 protected:
  PersistenceTest() : ScratchDir("frame") {}

  host::ControlRegistry registry_ = typelib::MakeControlRegistry();
};

// What a frame shows right after it was placed new or loaded from nothing:
// its instance name, left-aligned, etched, transparent.
void ExpectNewLook(const CleraFrame& frame, const std::string& name) {
  EXPECT_EQ(frame.Caption(), name);
  EXPECT_EQ(frame.lblCaption()->Caption(), " " + name + " ");
  EXPECT_TRUE(frame.lblCaption()->Visible());
  EXPECT_EQ(frame.lblCaption()->Left(), 135);
  EXPECT_EQ(frame.CaptionAlignment(), 0);
  EXPECT_EQ(frame.Appearance(), 1);
  EXPECT_EQ(frame.BorderStyle(), 1);
  EXPECT_EQ(frame.BackStyleProperty(), core::kTransparent);
  for (int i = 0; i < kBorderLineCount; ++i) {
    const host::Line& line = *frame.BorderLineOf(static_cast<BorderLine>(i));
    EXPECT_TRUE(line.Visible()) << line.Name() << "(" << *line.Index() << ")";
  }
  EXPECT_EQ(frame.BorderLineOf(kTopL0)->BorderColor(), kShadow);
}

TEST_F(PersistenceTest, ANewFrameAndAnEmptyBagGiveTheSameFrame) {
  CleraFrame& placed = PlaceFrame("Frame1");
  CleraFrame& loaded = LoadFrame("Frame2", Bag(), {240, 2700, 3600, 900});
  {
    SCOPED_TRACE("placed new");
    ExpectNewLook(placed, "Frame1");
  }
  {
    SCOPED_TRACE("loaded from nothing");
    ExpectNewLook(loaded, "Frame2");
    // The font size 0 and the empty name were handed on; the load went on.
    EXPECT_TRUE(loaded.Cycle().MyParent());
  }
  // Both save their caption, border, look and background as defaults (left
  // out); only the font they were given differs from the ambient one.
  for (CleraFrame* frame : {&placed, &loaded}) {
    host::PropertyBag bag;
    frame->WriteProperties(bag);
    for (const std::string& key : Keys(bag)) {
      EXPECT_EQ(key.rfind("Font", 0), 0u) << frame->Name() << " saved " << key;
    }
  }
}

// Every property away from its default, with the value it reads back as.
struct SavedProperty {
  const char* name;
  std::function<Variant()> value;
  const char* reads;  // trace form
};

const std::vector<SavedProperty> kEveryProperty{
    {"BackColor", [] { return Variant::Long(0x00112233); }, "1122867"},
    {"ForeColor", [] { return Variant::Long(0x00445566); }, "4478310"},
    {"Enabled", [] { return Variant::Boolean(false); }, "False"},
    {"BorderStyle", [] { return Variant::Long(0); }, "0"},
    {"Caption", [] { return Variant::String("Kept"); }, "\"Kept\""},
    {"Appearance", [] { return Variant::Long(0); }, "0"},
    {"FontUnderline", [] { return Variant::Boolean(true); }, "True"},
    {"FontTransparent", [] { return Variant::Boolean(false); }, "False"},
    {"FontStrikethru", [] { return Variant::Boolean(true); }, "True"},
    {"FontSize", [] { return Variant::Single(12); }, "12"},
    {"FontName", [] { return Variant::String("Courier New"); }, "\"Courier New\""},
    {"FontItalic", [] { return Variant::Boolean(true); }, "True"},
    {"FontBold", [] { return Variant::Boolean(true); }, "True"},
    {"MouseIcon", [] { return Variant::Object(PictureOf(Background(8, 8))); }, "Picture"},
    {"MousePointer", [] { return Variant::Long(7); }, "7"},
    {"BackStyle", [] { return Variant::Long(1); }, "1"},
    {"CaptionAlignment", [] { return Variant::Long(2); }, "2"},
};

TEST_F(PersistenceTest, SavingWritesInItsOrderAndTheCaptionWithoutTheAddedSpaces) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  for (const SavedProperty& p : kEveryProperty) frame.Extender()->Set(p.name, p.value());
  host::PropertyBag bag;
  frame.WriteProperties(bag);
  EXPECT_EQ(Keys(bag), (std::vector<std::string>{
                           "BackColor", "ForeColor", "Enabled", "Font", "BorderStyle", "Caption",
                           "Appearance", "FontUnderline", "FontTransparent", "FontStrikethru",
                           "FontSize", "FontName", "FontItalic", "FontBold", "MouseIcon",
                           "MousePointer", "BackStyle", "CaptionAlignment"}));
  EXPECT_EQ(bag.ReadProperty("Caption").ToString(), "Kept");
}

TEST_F(PersistenceTest, LoadingWritesEveryPropertyInItsOwnOrder) {
  // The notifications of the writes tell the order; a bag with everything
  // in it and an empty one are read the same way.
  const std::vector<std::string> order{
      "Caption",      "CaptionAlignment", "BackColor",     "ForeColor",       "Enabled",
      "Font",         "Appearance",       "FontUnderline", "FontTransparent", "FontStrikethru",
      "FontSize",     "FontName",         "FontItalic",    "FontBold",        "MouseIcon",
      "MousePointer", "BackStyle",        "BorderStyle"};
  host::PropertyBag full;
  for (const SavedProperty& p : kEveryProperty) full.Put(p.name, p.value());
  host::PropertyBag empty;
  for (const host::PropertyBag* bag : {&full, &empty}) {
    CleraFrameRef frame = CleraFrame::Create();
    frame->SetName("Frame" + std::to_string(form().Controls().size() + 1));
    form().AddControl(frame);
    frame->ClearPropertyChanges();
    host::PropertyBag copy = *bag;
    frame->ReadProperties(copy);
    EXPECT_EQ(frame->PropertyChanges(), order);
  }
}

TEST_F(PersistenceTest, AFormFileNestsTheChildrenAndGivesBackEveryProperty) {
  CleraFrame& frame = LoadFrame("Frame1", SavedFrame("Options"));
  LoadCheck("Check1", check::testing::Saved("Inside"), {240, 480, 1680, 255}, &frame);
  LoadFrame("Frame2", SavedFrame("Nested"), {240, 960, 3000, 1200}, &frame);
  for (const SavedProperty& p : kEveryProperty) frame.Extender()->Set(p.name, p.value());
  const std::string first = Path("first.vform");
  host::FormFile::Save(form(), registry_, first);
  const auto json = nlohmann::ordered_json::parse(ReadFile(first));
  const auto& entry = json["form"]["Controls"][0];
  EXPECT_EQ(entry["Class"], "Vitrelle.CleraFrame");
  EXPECT_EQ(entry["Properties"]["Caption"], "Kept");
  ASSERT_EQ(entry["Controls"].size(), 2u);
  EXPECT_EQ(entry["Controls"][0]["Name"], "Check1");
  EXPECT_EQ(entry["Controls"][1]["Class"], "Vitrelle.CleraFrame");

  const std::string second = Path("second.vform");
  {
    host::testing::HostFixture elsewhere(Hidden());
    host::Form& loaded = host::FormFile::Load(elsewhere.app(), registry_, first);
    host::Object* object = loaded.FindControl("Frame1");
    ASSERT_NE(object, nullptr);
    for (const SavedProperty& p : kEveryProperty) {
      EXPECT_EQ(object->Get(p.name).ToTrace(), p.reads) << p.name;
    }
    auto* reloaded = dynamic_cast<CleraFrame*>(host::Form::ControlOf(object));
    EXPECT_EQ(reloaded->lblCaption()->Caption(), " Kept ");
    host::Object* inner = loaded.FindControl("Check1");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Get("Container").ToObject().get(), object);
    host::FormFile::Save(loaded, registry_, second);
    elsewhere.app().Forms().front()->Unload();
  }
  EXPECT_EQ(ReadFile(second), ReadFile(first));
}

class DesignPersistenceTest : public ::testing::Test, public FrameFixture {
 protected:
  DesignPersistenceTest() : FrameFixture(Hidden(host::Application::Mode::kDesign)) {}
};

TEST_F(DesignPersistenceTest, LoadedWithoutAParentACaptureOrATimer) {
  CleraFrame& outer = LoadFrame("Frame1", SavedFrame("Outer"));
  CleraFrame& inner = LoadFrame("Frame2", SavedFrame("Inner"), {240, 480, 1800, 900}, &outer);
  for (CleraFrame* frame : {&outer, &inner}) {
    SCOPED_TRACE(frame->Name());
    EXPECT_EQ(frame->Cycle().MyParent(), nullptr);
    EXPECT_FALSE(frame->Picture());
    EXPECT_FALSE(frame->Timer1()->Enabled());
  }
  host::PropertyBag bag;
  inner.WriteProperties(bag);
  EXPECT_EQ(Keys(bag), (std::vector<std::string>{"Caption", "FontSize", "FontName"}));
}

}  // namespace
}  // namespace vitrelle::frame::testing
