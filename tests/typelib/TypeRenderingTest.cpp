// The two renderings of the description: the interface-definition style
// text (its lines for each kind of member, names that need quoting) and the
// JSON document, read back and compared with the description it came from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "typelib/TypeDescription.h"
#include "typelib/TypeJson.h"
#include "typelib/TypeText.h"

namespace vitrelle::typelib {
namespace {

using Json = nlohmann::ordered_json;

// Finds only a whole line, indentation included, because a newline must stand on both sides. The
// very first line of the text would therefore not be found, nor a last line without a newline
// after it.
bool HasLine(const std::string& text, const std::string& line) {
  return text.find("\n" + line + "\n") != std::string::npos;
}

// Beyond a space and a leading digit, the table fixes three more rules: a leading underscore needs
// no quotes, a quote inside the name gets a backslash, and an empty name still becomes a pair of
// quotes.
TEST(TypeTextTest, NamesWithASpaceOrALeadingDigitAreQuoted) {
  struct Case {
    const char* name;
    const char* written;
  };
  const Case cases[] = {
      {"Opaque", "Opaque"},
      {"Fixed Single", "\"Fixed Single\""},
      {"3D", "\"3D\""},
      {"Left Justify", "\"Left Justify\""},
      {"_CleraCheck", "_CleraCheck"},
      {"A\"B", "\"A\\\"B\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteName(c.name), c.written) << c.name;
}

TEST(TypeTextTest, TheListingWritesEachKindOfMember) {
  const std::string text = RenderText(PublishedDescription());
  // Leading spaces count, since each entry is matched as a full line. Where no comma separates two
  // literals, the compiler joins them into one entry: the hidden, dual interface's attributes end
  // in "oleautomation]" on the same listed line.
  const char* lines[] = {
      "library Vitrelle",
      "  version(3.0),",
      "  lcid(0x409)",
      "    importlib(\"stdole\");  // OLE Automation 2.0, {00020430-0000-0000-C000-000000000046}",
      "        [helpstring(\"Fixed Single\")] \"Fixed Single\" = 1",
      "        [helpstring(\"3D\")] \"3D\" = 1",
      "    } AlignConstants;",
      "    [uuid(5C1E7A12-3B2D-4F10-9A6E-564954524512), hidden, dual, nonextensible, "
      "oleautomation]",
      "    interface _CleraCheck : IDispatch {",
      // A property's read and its write, a read-only non-browsable one, a
      // reference write, a method.
      "        [id(0x68030011), propget] HRESULT Value([out, retval] short* Value);",
      "        [id(0x68030011), propput] HRESULT Value([in] short Value);",
      "        [id(0x68030013), propget, nonbrowsable] HRESULT hwnd([out, retval] long* hwnd);",
      "        [id(0x6803000a), propputref, helpstring(\"Returns/sets a Font object.\")] HRESULT "
      "Font([in] Font* Font);",
      "        [id(0x60030036)] HRESULT Refresh();",
      "    dispinterface __CleraSlider {",
      // By value and by reference.
      "            [id(0x00000002)] void Changed(long SliderValue);",
      "            [id(0x00000006)] void KeyPress(short* KeyAscii);",
      "    // Vitrelle.CleraFrame, toolbox bitmap 30002, misc status 0x34191",
      "    [uuid(5C1E7A03-3B2D-4F10-9A6E-564954524503), control]",
      "        [default, source] dispinterface __CleraFrame;",
  };
  for (const char* line : lines) EXPECT_TRUE(HasLine(text, line)) << line;
  // Scrolling has no write; nothing is written twice.
  EXPECT_EQ(text.find("propput] HRESULT Scrolling"), std::string::npos);
  // The closing bracket right after propput matters: the expected "propputref, helpstring(...)]
  // HRESULT Font" line does not contain this string, so only a by-value write of Font would be
  // caught.
  EXPECT_EQ(text.find("propput] HRESULT Font"), std::string::npos);
  EXPECT_EQ(text.find(" \n"), std::string::npos) << "a line ends in a space";
}

TEST(TypeJsonTest, TheDocumentCarriesTheDescription) {
  const LibraryDesc& lib = PublishedDescription();
  // Text that is not valid JSON makes parse throw, which fails the test here.
  const Json doc = Json::parse(RenderJson(lib));
  EXPECT_EQ(doc["format"], "vitrelle-typelib");
  EXPECT_EQ(doc["library"]["name"], "Vitrelle");
  EXPECT_EQ(doc["library"]["version"], "3.0");
  // The JSON holds the locale as a number (0x409 is 1033), while the version is a string.
  EXPECT_EQ(doc["library"]["lcid"], 0x409);
  EXPECT_EQ(doc["library"]["id"], platform::GuidToString(lib.id));

  // An ASSERT, so that a wrong count ends the test before the loop indexes past the end. Entries
  // are paired by position, so the document must keep the description's order.
  ASSERT_EQ(doc["classes"].size(), lib.classes.size());
  for (std::size_t i = 0; i < lib.classes.size(); ++i) {
    const Json& c = doc["classes"][i];
    const ClassDesc& want = lib.classes[i];
    EXPECT_EQ(c["name"], want.name);
    EXPECT_EQ(c["progId"], want.prog_id);
    EXPECT_EQ(c["clsid"], platform::GuidToString(want.clsid));
    // value() supplies a default for a missing key, so a class without one of these three passes
    // whether the key is left out or written as empty or zero.
    EXPECT_EQ(c.value("eventInterface", ""), want.event_interface);
    EXPECT_EQ(c.value("toolboxBitmap", 0), want.toolbox_bitmap);
    EXPECT_EQ(c.value("miscStatus", 0u), want.misc_status);
  }

  ASSERT_EQ(doc["interfaces"].size(), lib.interfaces.size());
  for (std::size_t i = 0; i < lib.interfaces.size(); ++i) {
    const Json& j = doc["interfaces"][i];
    const InterfaceDesc& want = lib.interfaces[i];
    EXPECT_EQ(j["name"], want.name);
    ASSERT_EQ(j["members"].size(), want.members.size()) << want.name;
    for (std::size_t k = 0; k < want.members.size(); ++k) {
      const Json& m = j["members"][k];
      const MemberDesc& w = want.members[k];
      EXPECT_EQ(m["name"], w.name);
      EXPECT_EQ(m["dispid"], w.dispid);
      EXPECT_EQ(m["type"]["vt"], static_cast<int>(w.type.var));
      EXPECT_EQ(m["type"].value("name", ""), w.type.name);
      // No help string: no key at all.
      EXPECT_EQ(m.contains("help"), !w.help.empty()) << w.name;
      if (!w.help.empty()) {
        EXPECT_EQ(m["help"], w.help);
      }
      // A missing "params" counts as an empty array. Only the number of parameters is compared
      // here.
      EXPECT_EQ(m.value("params", Json::array()).size(), w.params.size());
    }
  }
  // From here on, fixed positions pick out known entries. Reordering the description's interfaces,
  // members or enumerations means updating these indices; the ASSERT on the name stops the test if
  // another interface stands here.
  const Json& slider = doc["interfaces"][5];
  ASSERT_EQ(slider["name"], "_CleraSlider");
  const Json& scrolling = slider["members"][12];
  EXPECT_EQ(scrolling["name"], "Scrolling");
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces. Arrays compare in order, so the flags must be written in this sequence.
  EXPECT_EQ(scrolling["flags"], (Json{"nonbrowsable", "readonly"}));
  // The braces make a one-element array, not a plain string.
  EXPECT_EQ(scrolling["accessors"], (Json{"get"}));
  EXPECT_EQ(slider["members"][13]["accessors"], (Json{"get", "putref"}));  // MouseIcon

  const Json& borders = doc["enums"][2];
  EXPECT_EQ(borders["name"], "BorderStyles");
  // A list of pairs that each start with a string becomes an object. ordered_json keeps its keys
  // in sequence and compares them so: name, value, help.
  EXPECT_EQ(borders["members"][1],
            (Json{{"name", "Fixed Single"}, {"value", 1}, {"help", "Fixed Single"}}));
  const Json& key_press = doc["interfaces"][2]["members"][2];
  EXPECT_EQ(key_press["name"], "KeyPress");
  EXPECT_EQ(key_press["params"][0]["byRef"], true);
}

}  // namespace
}  // namespace vitrelle::typelib
