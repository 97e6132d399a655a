// The form file writer's text against the JSON library's own dump of the same
// document (test_support::DumpedFormText): the same bytes for every kind of
// saved value, for containers empty and nested, for keys and texts that need
// escapes, and the same errors for what has no JSON form.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/files/DumpedFormText.h"
#include "host/files/FormFileError.h"
#include "host/files/FormFileWriter.h"
#include "host/runtime/StdFont.h"
#include "platform/Desktop.h"

namespace vitrelle::host {
namespace {

using test_support::DumpedFormText;

struct ValueCase {
  const char* name;
  Variant value;
};

// Fonts are made on a desktop, so the table is made in the test.
std::vector<ValueCase> Values() {
  platform::FontDesc odd;
  odd.name = "Caf\xC3\xA9 \"Sans\"\t\\";
  odd.size = 9.75;
  odd.bold = true;
  odd.charset = 2;
  return {
      {"empty text", Variant::String("")},
      {"quote and backslash", Variant::String("say \"hi\" \\ bye")},
      {"short escapes", Variant::String("\b\f\n\r\t")},
      {"other control characters", Variant::String(std::string("\x01\x1f\x7f", 3))},
      {"a NUL inside", Variant::String(std::string("a\0b", 3))},
      {"UTF-8 of two, three and four bytes",
       Variant::String("\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E")},
      {"slash and braces", Variant::String("/ { } [ ] : ,")},
      {"Integer lowest", Variant::Integer(std::numeric_limits<std::int16_t>::min())},
      {"Integer highest", Variant::Integer(std::numeric_limits<std::int16_t>::max())},
      {"Long lowest", Variant::Long(std::numeric_limits<std::int32_t>::min())},
      {"Long highest", Variant::Long(std::numeric_limits<std::int32_t>::max())},
      {"Long zero", Variant::Long(0)},
      {"Long minus one", Variant::Long(-1)},
      {"true", Variant::Boolean(true)},
      {"false", Variant::Boolean(false)},
      {"Double with a fraction", Variant::Double(0.1)},
      {"Double whole", Variant::Double(12.0)},
      {"Double negative zero", Variant::Double(-0.0)},
      {"Double huge", Variant::Double(1e300)},
      {"Double smallest", Variant::Double(5e-324)},
      {"Double long", Variant::Double(-123456789.125)},
      {"Single", Variant::Single(0.1f)},
      {"Single of a font size", Variant::Single(8.25f)},
      {"Empty", Variant()},
      {"Nothing", Variant::Nothing()},
      {"font", Variant::Object(StdFont::Create(odd))},
      {"default font", Variant::Object(StdFont::Create())},
  };
}

ControlEntry Entry(const std::string& path, const std::string& name) {
  ControlEntry c;
  c.path = path;
  c.class_name = "VB.Label";
  c.name = name;
  return c;
}

class FormFileTextTest : public ::testing::Test {
 protected:
  platform::Desktop desktop_;
  platform::DesktopScope scope_{desktop_};
};

TEST_F(FormFileTextTest, EachSavedValueIsWrittenAsTheLibraryDumpsIt) {
  std::vector<ValueCase> values = Values();
  FormDocument all;
  all.form.controls.push_back(Entry("form.Controls[0]", "All"));
  PropertyBag& every = all.form.controls[0].properties.emplace();
  for (const ValueCase& v : values) {
    SCOPED_TRACE(v.name);
    FormDocument doc;
    doc.form.controls.push_back(Entry("form.Controls[0]", "One"));
    doc.form.controls[0].properties.emplace().Append("Value", v.value);
    EXPECT_EQ(FormFileWriter::Format(doc, "one.vform"), DumpedFormText(doc));
    every.Append(v.name, v.value);
  }
  EXPECT_EQ(FormFileWriter::Format(all, "all.vform"), DumpedFormText(all));
}

struct DocumentCase {
  const char* name;
  FormDocument (*make)();
};

FormDocument NoControls() {
  FormDocument doc;
  return doc;
}

FormDocument EveryFormMember() {
  FormDocument doc;
  FormEntry& f = doc.form;
  f.name = "Main";
  f.caption = "Tab\there \"quoted\" \xE2\x82\xAC \x02";
  f.client_width = 0;
  f.client_height = -1;
  f.back_color = 0xFFFFFFFFu;
  platform::FontDesc desc;
  desc.name = "Arial";
  desc.size = 11.5;
  desc.italic = true;
  f.font = Variant::Object(StdFont::Create(desc));
  f.controls.push_back(Entry("form.Controls[0]", "Only"));
  return doc;
}

FormDocument EmptyCaptionAndZeroColour() {
  FormDocument doc;
  doc.form.caption = "";
  doc.form.back_color = 0;
  return doc;
}

// Every optional member of an entry, at the limits of its type, and an
// entry without a bag beside one with an empty bag.
FormDocument EveryEntryMember() {
  FormDocument doc;
  ControlEntry c = Entry("form.Controls[0]", "Full");
  c.index = 0;
  c.left = std::numeric_limits<int>::min();
  c.top = std::numeric_limits<int>::max();
  c.width = 0;
  c.height = -15;
  c.tab_index = 7;
  c.tab_stop = false;
  c.visible = false;
  c.properties.emplace();
  doc.form.controls.push_back(c);
  doc.form.controls.push_back(Entry("form.Controls[1]", "NoBag"));
  return doc;
}

// Three levels of containers, the innermost with an empty bag and no
// controls, beside a sibling with controls of its own.
FormDocument Nested() {
  FormDocument doc;
  ControlEntry outer = Entry("form.Controls[0]", "Outer");
  ControlEntry middle = Entry("form.Controls[0].Controls[0]", "Middle");
  ControlEntry inner = Entry("form.Controls[0].Controls[0].Controls[0]", "Inner");
  inner.properties.emplace();
  middle.properties.emplace().Append("Caption", Variant::String("in\nside"));
  middle.controls.push_back(inner);
  outer.controls.push_back(middle);
  outer.controls.push_back(Entry("form.Controls[0].Controls[1]", "Beside"));
  doc.form.controls.push_back(outer);
  doc.form.controls.push_back(Entry("form.Controls[1]", "After"));
  return doc;
}

// Keys that need escapes or are UTF-8, keys that differ only in case, and a
// key given twice (the dump keeps its first place and its last value).
FormDocument OddKeys() {
  FormDocument doc;
  doc.form.controls.push_back(Entry("form.Controls[0]", "Keys \xC3\xA9"));
  PropertyBag& bag = doc.form.controls[0].properties.emplace();
  bag.Append("quote\"key", Variant::Long(1));
  bag.Append("back\\slash\nkey", Variant::Long(2));
  bag.Append("\xC3\xA9t\xC3\xA9", Variant::Long(3));
  bag.Append("Twice", Variant::String("first"));
  bag.Append("twice", Variant::Long(4));
  bag.Append("Middle", Variant::Boolean(true));
  bag.Append("Twice", Variant::Double(2.5));
  bag.Append("", Variant::Long(5));
  return doc;
}

const DocumentCase kDocuments[] = {
    {"no controls", NoControls},
    {"every form member", EveryFormMember},
    {"empty caption, colour 0", EmptyCaptionAndZeroColour},
    {"every entry member", EveryEntryMember},
    {"nested", Nested},
    {"odd keys", OddKeys},
};

TEST_F(FormFileTextTest, EveryShapeOfDocumentIsWrittenAsTheLibraryDumpsIt) {
  for (const DocumentCase& c : kDocuments) {
    SCOPED_TRACE(c.name);
    const FormDocument doc = c.make();
    EXPECT_EQ(FormFileWriter::Format(doc, "shape.vform"), DumpedFormText(doc));
  }
}

// A key that is not UTF-8 has no JSON form: the writer refuses it as the
// library's dump does, but a value without one, met later, is named first.
TEST_F(FormFileTextTest, AKeyThatIsNotUtf8IsRefusedAfterTheValues) {
  FormDocument doc;
  doc.form.controls.push_back(Entry("form.Controls[0]", "Bad"));
  PropertyBag& bag = doc.form.controls[0].properties.emplace();
  bag.Append("bad\xFF", Variant::Long(1));
  EXPECT_THROW(DumpedFormText(doc), nlohmann::ordered_json::exception);
  try {
    FormFileWriter::Format(doc, "bad.vform");
    ADD_FAILURE() << "a key that is not UTF-8 was written";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.path(), "");
    EXPECT_NE(std::string(e.what()).find("a value has no JSON form"), std::string::npos)
        << e.what();
  }
  doc.form.controls.push_back(Entry("form.Controls[1]", "Later"));
  doc.form.controls[1].properties.emplace().Append("Caption", Variant::String("\xC3("));
  try {
    FormFileWriter::Format(doc, "bad.vform");
    ADD_FAILURE() << "text that is not UTF-8 was written";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.path(), "form.Controls[1].Properties.Caption");
  }
}

}  // namespace
}  // namespace vitrelle::host
