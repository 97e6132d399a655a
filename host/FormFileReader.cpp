// Reading a form file, in three phases: the JSON syntax (with a check for
// duplicate keys, which the JSON library would silently merge), the walk over
// the document that types every entry, and the check of names and control
// arrays across the whole form.
#include "host/FormFileReader.h"

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "host/FormFileError.h"
#include "host/JsonPath.h"
#include "host/MemberTable.h"
#include "host/ValueCodec.h"

namespace vitrelle::host {
namespace {

using Json = nlohmann::ordered_json;

// --- phase 1: syntax and duplicate keys ------------------------------------

// Follows the parser's events to know the path of each key, and rejects a
// key given twice in one object.
class DuplicateKeyCheck {
 public:
  // The parser calls this for each event while it reads. Returning true keeps the parsed value; a
  // duplicate key leaves by exception, which ends the parse and is turned into a FormFileError by
  // ParseJson.
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // ChildPath is evaluated before the push, so it still looks at the parent frame and gives
        // the place of the new object or array. For the outermost one the stack is empty and the
        // path is "".
        stack_.push_back({event == E::object_start, ChildPath(), {}, {}, 0});
        break;
      case E::key: {
        Frame& f = stack_.back();
        // The key is stored before the test so that ChildPath names the repeated key. In
        // {"a":1,"a":2} the second insert finds "a" already there and fails.
        f.key = parsed.get<std::string>();
        if (!f.keys.insert(f.key).second) FailAt(ChildPath(), "duplicate key");
        break;
      }
      case E::value:
        ElementDone();
        break;
      case E::object_end:
      case E::array_end:
        stack_.pop_back();
        // Must follow the pop, so that the finished object or array counts as one element of its
        // parent. In [[1],5] the end of the inner array moves the outer index from 0 to 1 before
        // the 5 is read.
        ElementDone();
        break;
    }
    return true;
  }

 private:
  // One object or array that is still open. Objects use keys (those seen so far) and key (the
  // current one); arrays use only index, the position of the element being read.
  struct Frame {
    bool object;
    std::string path;
    std::set<std::string> keys;
    std::string key;
    std::size_t index;
  };
  std::string ChildPath() const {
    if (stack_.empty()) return "";
    const Frame& f = stack_.back();
    return f.object ? JoinPath(f.path, f.key) : ElementPath(f.path, f.index);
  }
  // Only arrays count their elements; inside an object the place is given by the key.
  void ElementDone() {
    if (!stack_.empty() && !stack_.back().object) ++stack_.back().index;
  }
  std::vector<Frame> stack_;
};

// Line and column of the parser's position, as the parser counts them: the
// column is the number of characters read on the line, the bad one included.
std::pair<int, int> LineColumn(std::string_view text, std::size_t byte) {
  std::size_t read = std::min(byte, text.size());
  int line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < read; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return {line, static_cast<int>(byte - line_start)};
}

// The parser's description without its prefix ("[json.exception...] parse
// error at line 1, column 2: ").
std::string ParserDescription(const std::string& what) {
  // The search for ": " starts at "column ", so that a colon earlier in the prefix is not taken
  // for its end. If either part is absent, the text is returned whole.
  std::size_t col = what.find("column ");
  std::size_t colon = col == std::string::npos ? std::string::npos : what.find(": ", col);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Both kinds of failure become a FormFileError: a syntax error is located by line and column, a
// duplicate key by its path.
Json ParseJson(std::string_view text, const std::string& file_name) {
  try {
    return Json::parse(text.begin(), text.end(), DuplicateKeyCheck());
  } catch (const Json::parse_error& e) {
    auto [line, column] = LineColumn(text, e.byte);
    throw FormFileError(file_name, line, column, ParserDescription(e.what()));
  } catch (const JsonPathError& e) {
    throw FormFileError(file_name, e.path, e.what);
  }
}

// --- phase 2: typed entries --------------------------------------------------

const Json& Object(const Json& j, const std::string& path) {
  if (!j.is_object()) FailAt(path, fmt::format("expected an object, got {}", KindOf(j)));
  return j;
}

// Checks the range before any narrowing. Non-negative literals are stored unsigned and compared as
// such, so 18446744073709551615 is refused instead of wrapping to -1. That branch does not look at
// min, so callers must pass a min of 0 or below and a max that is not negative. A literal such as
// 1.0 is a floating-point number to the library and is refused too.
std::int64_t Integer(const Json& j, const std::string& path, std::int64_t min, std::int64_t max) {
  if (!j.is_number_integer()) FailAt(path, fmt::format("expected an integer, got {}", KindOf(j)));
  bool in_range = j.is_number_unsigned()
                      ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                      : j.get<std::int64_t>() >= min && j.get<std::int64_t>() <= max;
  if (!in_range)
    FailAt(path, fmt::format("expected an integer from {} to {}, got {}", min, max, j.dump()));
  return j.get<std::int64_t>();
}

bool Boolean(const Json& j, const std::string& path) {
  if (!j.is_boolean()) FailAt(path, fmt::format("expected true or false, got {}", KindOf(j)));
  return j.get<bool>();
}

std::string String(const Json& j, const std::string& path) {
  if (!j.is_string()) FailAt(path, fmt::format("expected a string, got {}", KindOf(j)));
  return j.get<std::string>();
}

// The casts matter: a byte above 127 may be a negative char, which the character functions must
// not be given. "x_1" passes, while "_x", "1x" and "" do not.
bool IsName(std::string_view s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string Name(const Json& j, const std::string& path) {
  std::string name = String(j, path);
  if (!IsName(name)) {
    FailAt(path,
           fmt::format("expected a name (a letter, then letters, digits or _), got \"{}\"", name));
  }
  return name;
}

// The limits are held in 64 bits so that Integer compares before its result is cast down to int.
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIndexMax = 32767;

// Keys that differ only in case, such as "Font" and "font", pass DuplicateKeyCheck as two keys, so
// the clash is caught here, before Put. Each value is decoded with its own path, so that a bad one
// is reported where it stands.
PropertyBag Bag(const Json& j, const std::string& path) {
  Object(j, path);
  PropertyBag bag;
  for (const auto& [key, value] : j.items()) {
    std::string key_path = JoinPath(path, key);
    if (key.empty()) FailAt(key_path, "expected a property name, got an empty key");
    if (bag.Has(key)) FailAt(key_path, "duplicate key (keys are compared without regard to case)");
    bag.Put(key, ValueCodec::FromJson(value, key_path));
  }
  return bag;
}

// Declared ahead because Control and Controls call each other for nested containers.
std::vector<ControlEntry> Controls(const Json& j, const std::string& path);

// Checks one entry and then, through Controls, everything nested in it. Only Class and Name are
// required; an entry that is absent leaves its field as ControlEntry constructs it. The first
// problem found throws, so no partly filled entry gets back to the caller.
ControlEntry Control(const Json& j, const std::string& path) {
  Object(j, path);
  CheckKeys(j, path,
            {"Class", "Name", "Index", "Left", "Top", "Width", "Height", "TabIndex", "TabStop",
             "Visible", "Properties", "Controls"});
  ControlEntry c;
  // Kept for NameCheck, which runs after the JSON walk and still has to say where a clash lies.
  c.path = path;
  if (!j.contains("Class")) FailAt(JoinPath(path, "Class"), "missing (expected a class name)");
  c.class_name = String(j["Class"], JoinPath(path, "Class"));
  if (c.class_name.empty()) FailAt(JoinPath(path, "Class"), "expected a class name, got \"\"");
  if (!j.contains("Name")) FailAt(JoinPath(path, "Name"), "missing (expected the control's name)");
  c.name = Name(j["Name"], JoinPath(path, "Name"));
  // Every range passed below fits in an int, so the cast loses nothing. A missing key gives
  // nullopt, which stays distinct from an explicit 0.
  auto optional_int = [&](const char* key, std::int64_t min,
                          std::int64_t max) -> std::optional<int> {
    if (!j.contains(key)) return std::nullopt;
    return static_cast<int>(Integer(j[key], JoinPath(path, key), min, max));
  };
  c.index = optional_int("Index", 0, kIndexMax);
  c.left = optional_int("Left", kIntMin, kIntMax);
  c.top = optional_int("Top", kIntMin, kIntMax);
  c.width = optional_int("Width", 0, kIntMax);
  c.height = optional_int("Height", 0, kIntMax);
  c.tab_index = optional_int("TabIndex", 0, kIndexMax);
  if (j.contains("TabStop")) c.tab_stop = Boolean(j["TabStop"], JoinPath(path, "TabStop"));
  if (j.contains("Visible")) c.visible = Boolean(j["Visible"], JoinPath(path, "Visible"));
  if (j.contains("Properties")) c.properties = Bag(j["Properties"], JoinPath(path, "Properties"));
  if (j.contains("Controls")) c.controls = Controls(j["Controls"], JoinPath(path, "Controls"));
  return c;
}

std::vector<ControlEntry> Controls(const Json& j, const std::string& path) {
  if (!j.is_array()) FailAt(path, fmt::format("expected an array of controls, got {}", KindOf(j)));
  std::vector<ControlEntry> out;
  for (std::size_t i = 0; i < j.size(); ++i) out.push_back(Control(j[i], ElementPath(path, i)));
  return out;
}

// A form-level object property: null, or the one wrapped kind it must be.
Variant WrappedObject(const Json& j, const std::string& path, const char* kind) {
  if (j.is_null()) return Variant::Nothing();
  // The size test refuses extra keys beside the wrapper, and the key test refuses a wrapper of
  // another kind, such as a font given for Picture.
  if (!j.is_object() || j.size() != 1 || !j.contains(kind)) {
    FailAt(path, fmt::format("expected {{\"{}\": {{...}}}} or null, got {}", kind, KindOf(j)));
  }
  return ValueCodec::FromJson(j, path);
}

FormEntry Form(const Json& j, const std::string& path) {
  Object(j, path);
  CheckKeys(j, path,
            {"Name", "Caption", "ClientWidth", "ClientHeight", "BackColor", "Picture", "Font",
             "Controls"});
  FormEntry f;
  if (!j.contains("Name")) FailAt(JoinPath(path, "Name"), "missing (expected the form's name)");
  f.name = Name(j["Name"], JoinPath(path, "Name"));
  if (j.contains("Caption")) f.caption = String(j["Caption"], JoinPath(path, "Caption"));
  if (j.contains("ClientWidth")) {
    f.client_width =
        static_cast<int>(Integer(j["ClientWidth"], JoinPath(path, "ClientWidth"), 0, kIntMax));
  }
  if (j.contains("ClientHeight")) {
    f.client_height =
        static_cast<int>(Integer(j["ClientHeight"], JoinPath(path, "ClientHeight"), 0, kIntMax));
  }
  if (j.contains("BackColor")) {
    // An OLE_COLOR: written unsigned, also read as the signed Long of its bits.
    std::int64_t c = Integer(j["BackColor"], JoinPath(path, "BackColor"), kIntMin, 0xFFFFFFFFll);
    // Both spellings end in the same 32 bits: -2147483633 and 2147483663 each become 0x8000000F.
    f.back_color = static_cast<std::uint32_t>(c);
  }
  if (j.contains("Picture"))
    f.picture = WrappedObject(j["Picture"], JoinPath(path, "Picture"), "Picture");
  if (j.contains("Font")) f.font = WrappedObject(j["Font"], JoinPath(path, "Font"), "Font");
  if (j.contains("Controls")) f.controls = Controls(j["Controls"], JoinPath(path, "Controls"));
  return f;
}

// The format and version are checked before the form is entered, so a document of another kind or
// version is reported as that and not as some bad entry deep inside it.
FormDocument Document(const Json& j) {
  if (!j.is_object())
    FailAt("", fmt::format("expected a JSON object at the top, got {}", KindOf(j)));
  CheckKeys(j, "", {"format", "version", "form"});
  if (!j.contains("format"))
    FailAt("format", fmt::format("missing (expected \"{}\")", FormDocument::kFormat));
  const Json& format = j["format"];
  // The type is tested first because get<std::string> on another type throws the library's own
  // exception, which Parse does not catch.
  if (!format.is_string() || format.get<std::string>() != FormDocument::kFormat) {
    FailAt("format", fmt::format("expected \"{}\", got {}", FormDocument::kFormat, format.dump()));
  }
  if (!j.contains("version"))
    FailAt("version", fmt::format("missing (expected {})", FormDocument::kVersion));
  const Json& version = j["version"];
  if (!version.is_number_integer() || version.get<std::int64_t>() != FormDocument::kVersion) {
    FailAt("version", fmt::format("unsupported version {} (expected {})", version.dump(),
                                  FormDocument::kVersion));
  }
  if (!j.contains("form")) FailAt("form", "missing (expected the form object)");
  FormDocument doc;
  doc.form = Form(j["form"], "form");
  return doc;
}

// --- phase 3: names and control arrays ----------------------------------------

// Names are unique on a form, compared without regard to case, except that the
// elements of a control array share one and each has its own Index.
class NameCheck {
 public:
  // Goes depth first, each control before its children. All levels share seen_, so a control
  // inside a container clashes with one of the same name directly on the form.
  void Walk(const std::vector<ControlEntry>& entries) {
    for (const ControlEntry& c : entries) {
      Check(c);
      Walk(c.controls);
    }
  }

 private:
  // What is known of one name: its first spelling, whether that first control had an Index, and
  // the indices taken so far.
  struct Seen {
    std::string name;
    bool array;
    std::set<int> indices;
  };
  // The lower-cased name is the key. "Option1" with Index 0 and then "OPTION1" with Index 1 pass
  // as one array; a further Index 1 fails as a duplicate index. If either the first control or a
  // later one has no Index, the name itself is the duplicate.
  void Check(const ControlEntry& c) {
    std::string key;
    for (char ch : c.name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // try_emplace leaves an existing record alone, so the first control with a name decides
    // whether it is an array.
    auto [it, fresh] = seen_.try_emplace(key, Seen{c.name, c.index.has_value(), {}});
    Seen& s = it->second;
    if (!fresh && (!s.array || !c.index)) {
      FailAt(JoinPath(c.path, "Name"),
             fmt::format("duplicate name \"{}\" (elements of a control array each need an Index)",
                         c.name));
    }
    if (c.index && !s.indices.insert(*c.index).second) {
      FailAt(JoinPath(c.path, "Index"),
             fmt::format("duplicate index {} in control array \"{}\"", *c.index, c.name));
    }
  }
  std::map<std::string, Seen> seen_;
};

}  // namespace

// ParseJson stays outside the try because it has already turned its errors into FormFileError. The
// name check comes last, as it needs the whole tree of controls.
FormDocument FormFileReader::Parse(std::string_view text, const std::string& file_name) {
  Json json = ParseJson(text, file_name);
  try {
    FormDocument doc = Document(json);
    NameCheck().Walk(doc.form.controls);
    return doc;
  } catch (const JsonPathError& e) {
    throw FormFileError(file_name, e.path, e.what);
  }
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, which
// Parse then refuses as a syntax error.
std::string FormFileReader::ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormFileError(path, "", "cannot open the form file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw FormFileError(path, "", "cannot read the form file");
  return text.str();
}

FormDocument FormFileReader::ReadFile(const std::string& path) {
  return Parse(ReadText(path), path);
}

// Without exceptions a syntax error comes back as a discarded value, so malformed text gives
// nullopt. So does a document in which either side is missing or unusable; one side alone is never
// returned.
std::optional<FormFileReader::ClientSize> FormFileReader::PeekClientSize(std::string_view text) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object() || !j.contains("form") || !j["form"].is_object()) {
    return std::nullopt;
  }
  const Json& form = j["form"];
  auto side = [&form](const char* key) -> std::optional<int> {
    if (!form.contains(key) || !form[key].is_number_integer()) return std::nullopt;
    std::int64_t v = form[key].get<std::int64_t>();
    // An unsigned number too large for 64 signed bits comes out negative and is refused by the
    // same test.
    if (v < 0 || v > kIntMax) return std::nullopt;
    return static_cast<int>(v);
  };
  std::optional<int> w = side("ClientWidth");
  std::optional<int> h = side("ClientHeight");
  if (!w || !h) return std::nullopt;
  return ClientSize{*w, *h};
}

}  // namespace vitrelle::host
