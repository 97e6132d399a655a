#include "host/files/FormFileWriter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "host/files/AtomicFile.h"
#include "host/files/FormFileError.h"
#include "host/files/ValueCodec.h"
#include "host/runtime/MessageText.h"

namespace vitrelle::host {
namespace {

using Json = nlohmann::ordered_json;

// Raised once the whole document is written when a key had no JSON form
// (text that is not UTF-8): a value's own error, met on the way, comes first.
struct KeyWithoutJsonForm {};

// Appends the text of a document to one string as it walks it, in the form
// that `ordered_json::dump(2)` gives the same document: members in the order
// written, two spaces a level, "{}" and "[]" for empty containers, strings
// escaped as that dump escapes them (UTF-8 passed through as it is). Numbers
// with a fraction and saved objects (fonts, pictures) go through the JSON
// library's own serializer.
class TextWriter {
 public:
  explicit TextWriter(std::size_t reserve) { out_.reserve(reserve); }

  std::string Take() { return std::move(out_); }

  // Containers: Open, then Key/Item before each member, then Close.
  void OpenObject() { Open('{'); }
  void CloseObject() { Close('}'); }
  void OpenArray() { Open('['); }
  void CloseArray() { Close(']'); }
  void Key(std::string_view key) {
    Item();
    if (!IsValidUtf8(key)) key_without_json_form_ = true;
    String(key);
    out_ += ": ";
  }
  void Item() {
    out_ += first_ ? "\n" : ",\n";
    first_ = false;
    out_.append(indent_, ' ');
  }

  void String(std::string_view text);
  void Integer(long long value) { Digits(value < 0, value < 0 ? 0ull - value : value); }
  void Unsigned(unsigned long long value) { Digits(false, value); }
  void Bool(bool value) { out_ += value ? "true" : "false"; }
  void Null() { out_ += "null"; }
  // Any other value, through the library's serializer at the current depth.
  void Value(const Json& value) {
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out_),
                                                  ' ');
    serializer.dump(value, true, false, 2, indent_);
  }

  bool KeyWithoutJsonFormSeen() const { return key_without_json_form_; }

 private:
  void Open(char bracket) {
    out_ += bracket;
    indent_ += 2;
    first_ = true;
  }
  // An empty container stays on one line: "{}", "[]".
  void Close(char bracket) {
    indent_ -= 2;
    if (!first_) {
      out_ += '\n';
      out_.append(indent_, ' ');
    }
    out_ += bracket;
    first_ = false;  // the container was the value of a member of the one around it
  }
  void Digits(bool negative, unsigned long long magnitude) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--p = '-';
    out_.append(p, end);
  }

  std::string out_;
  unsigned indent_ = 0;
  bool first_ = true;  // no member yet in the innermost open container
  bool key_without_json_form_ = false;
};

void TextWriter::String(std::string_view text) {
  out_ += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out_.append(text.data() + run, i - run);
    run = i + 1;
    switch (byte) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
        out_.append(escape, sizeof escape);
      }
    }
  }
  out_.append(text.data() + run, text.size() - run);
  out_ += '"';
}

// The paths below are made only where writing can fail: text that is not
// UTF-8, a number that is not finite, an object. Whole numbers, Booleans and
// UTF-8 text are written as they are.
const std::string& Text(const std::string& text, const std::string& path, const char* key) {
  if (IsValidUtf8(text)) return text;
  return ValueCodec::SavedText(text, path + key);
}

void WriteValue(TextWriter& w, const Variant& value, const std::string& path,
                const std::string& key) {
  switch (value.Type()) {
    case VarType::kEmpty:
      w.Null();
      return;
    case VarType::kBoolean:
      w.Bool(value.ToBool());
      return;
    case VarType::kInteger:
    case VarType::kLong:
      w.Integer(value.ToLong());
      return;
    case VarType::kString: {
      const std::string text = value.ToString();
      w.String(IsValidUtf8(text) ? text : ValueCodec::SavedText(text, path + ".Properties." + key));
      return;
    }
    default:
      w.Value(ValueCodec::ToJson(value, path + ".Properties." + key));
  }
}

bool HasRepeatedKey(const PropertyBag& bag) {
  const auto& entries = bag.entries();
  for (std::size_t i = 1; i < entries.size(); ++i)
    for (std::size_t k = 0; k < i; ++k)
      if (entries[k].first == entries[i].first) return true;
  return false;
}

// Where a bag names one key more than once, the text holds it once, at its
// first place, with its last value (as a JSON object assigned in turn does);
// null at the later places.
const Variant* LastValueOf(const PropertyBag& bag, std::size_t at) {
  const auto& entries = bag.entries();
  for (std::size_t i = 0; i < at; ++i)
    if (entries[i].first == entries[at].first) return nullptr;
  const Variant* value = &entries[at].second;
  for (std::size_t i = at + 1; i < entries.size(); ++i)
    if (entries[i].first == entries[at].first) value = &entries[i].second;
  return value;
}

void WriteControls(TextWriter& w, const std::vector<ControlEntry>& controls);

// The entry's keys are each written once, in this order.
void WriteControl(TextWriter& w, const ControlEntry& c) {
  w.OpenObject();
  w.Key("Class");
  w.String(Text(c.class_name, c.path, ".Class"));
  w.Key("Name");
  w.String(Text(c.name, c.path, ".Name"));
  const auto put = [&w](const char* key, const std::optional<int>& value) {
    if (!value) return;
    w.Key(key);
    w.Integer(*value);
  };
  put("Index", c.index);
  put("Left", c.left);
  put("Top", c.top);
  put("Width", c.width);
  put("Height", c.height);
  put("TabIndex", c.tab_index);
  w.Key("TabStop");
  w.Bool(c.tab_stop);
  w.Key("Visible");
  w.Bool(c.visible);
  w.Key("Properties");
  w.OpenObject();
  if (c.properties) {
    const auto& entries = c.properties->entries();
    if (!HasRepeatedKey(*c.properties)) {
      for (const auto& [key, value] : entries) {
        w.Key(key);
        WriteValue(w, value, c.path, key);
      }
    } else {
      // Every value is checked in the bag's order first, so that the first
      // one without a JSON form is the one reported, as without repeats.
      for (const auto& [key, value] : entries)
        ValueCodec::ToJson(value, c.path + ".Properties." + key);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const Variant* value = LastValueOf(*c.properties, i)) {
          w.Key(entries[i].first);
          WriteValue(w, *value, c.path, entries[i].first);
        }
      }
    }
  }
  w.CloseObject();
  if (!c.controls.empty()) {
    w.Key("Controls");
    WriteControls(w, c.controls);
  }
  w.CloseObject();
}

void WriteControls(TextWriter& w, const std::vector<ControlEntry>& controls) {
  w.OpenArray();
  for (const ControlEntry& c : controls) {
    w.Item();
    WriteControl(w, c);
  }
  w.CloseArray();
}

void WriteForm(TextWriter& w, const FormEntry& f) {
  w.OpenObject();
  w.Key("Name");
  w.String(ValueCodec::SavedText(f.name, "form.Name"));
  if (f.caption) {
    w.Key("Caption");
    w.String(ValueCodec::SavedText(*f.caption, "form.Caption"));
  }
  if (f.client_width) {
    w.Key("ClientWidth");
    w.Integer(*f.client_width);
  }
  if (f.client_height) {
    w.Key("ClientHeight");
    w.Integer(*f.client_height);
  }
  if (f.back_color) {
    w.Key("BackColor");
    w.Unsigned(*f.back_color);
  }
  if (!f.picture.IsNothing() && !f.picture.IsEmpty()) {
    w.Key("Picture");
    w.Value(ValueCodec::ToJson(f.picture, "form.Picture"));
  }
  if (!f.font.IsNothing() && !f.font.IsEmpty()) {
    w.Key("Font");
    w.Value(ValueCodec::ToJson(f.font, "form.Font"));
  }
  w.Key("Controls");
  WriteControls(w, f.controls);
  w.CloseObject();
}

// A first guess at the text's size, so that it grows seldom: an entry with
// a few properties takes a few hundred bytes.
std::size_t ControlCount(const std::vector<ControlEntry>& controls) {
  std::size_t n = controls.size();
  for (const ControlEntry& c : controls) n += ControlCount(c.controls);
  return n;
}

}  // namespace

std::string FormFileWriter::Format(const FormDocument& doc, const std::string& file_name) {
  try {
    TextWriter w(4096 + 512 * ControlCount(doc.form.controls));
    w.OpenObject();
    w.Key("format");
    w.String(FormDocument::kFormat);
    w.Key("version");
    w.Integer(FormDocument::kVersion);
    w.Key("form");
    WriteForm(w, doc.form);
    w.CloseObject();
    if (w.KeyWithoutJsonFormSeen()) throw KeyWithoutJsonForm{};
    std::string text = w.Take();
    text += '\n';
    return text;
  } catch (const JsonPathError& e) {
    throw FormFileError(file_name, e.path, e.what);
  } catch (const KeyWithoutJsonForm&) {
    throw FormFileError(file_name, "", "cannot write the form: a value has no JSON form");
  } catch (const Json::exception&) {
    // Every text was checked; anything the library still refuses is
    // reported in the format's terms.
    throw FormFileError(file_name, "", "cannot write the form: a value has no JSON form");
  }
}

void FormFileWriter::WriteFile(const FormDocument& doc, const std::string& path) {
  std::string text = Format(doc, path);
  try {
    WriteFileAtomically(path, text);
  } catch (const std::runtime_error& e) {
    // The message names the file already; the error names it once.
    std::string what = e.what();
    if (what.rfind(path + ": ", 0) == 0) what.erase(0, path.size() + 2);
    throw FormFileError(path, "", what);
  }
}

}  // namespace vitrelle::host
