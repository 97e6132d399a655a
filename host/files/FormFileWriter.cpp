#include "host/files/FormFileWriter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

  std::string Take() {
    out_.resize(size_);
    return std::move(out_);
  }

  // Containers: Open, then Key/Item before each member, then Close.
  void OpenObject() { Open('{'); }
  void CloseObject() { Close('}'); }
  void OpenArray() { Open('['); }
  void CloseArray() { Close(']'); }
  void Key(std::string_view key) {
    Item();
    if (!IsValidUtf8(key)) key_without_json_form_ = true;
    String(key);
    Put(": ");
  }
  // A key of the format's own, given with its quotes and colon: `"Name": `.
  void KnownKey(std::string_view quoted) {
    Item();
    Put(quoted);
  }
  void Newline() { Put('\n'); }
  void Item() {
    char* p = Room(2 + indent_);
    if (!first_) *p++ = ',';
    *p++ = '\n';
    std::memset(p, ' ', indent_);
    size_ = p + indent_ - out_.data();
    first_ = false;
  }

  void String(std::string_view text);
  void Integer(long long value) { Digits(value < 0, value < 0 ? 0ull - value : value); }
  void Unsigned(unsigned long long value) { Digits(false, value); }
  void Bool(bool value) { Put(value ? std::string_view("true") : std::string_view("false")); }
  void Null() { Put("null"); }
  // Any other value, through the library's serializer at the current depth.
  void Value(const Json& value) {
    out_.resize(size_);
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out_),
                                                  ' ');
    serializer.dump(value, true, false, 2, indent_);
    size_ = out_.size();
  }

  bool KeyWithoutJsonFormSeen() const { return key_without_json_form_; }

 private:
  // The text is written into out_ at size_; out_ is kept longer than the
  // text, in steps, so that each piece is copied without a check of its own.
  char* Room(std::size_t n) {
    if (size_ + n > out_.size()) {
      constexpr std::size_t kStep = 64 * 1024;
      out_.resize(std::max(size_ + n, std::min(out_.size() + kStep, out_.capacity())));
    }
    return out_.data() + size_;
  }
  void Put(std::string_view bytes) {
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void Put(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Open(char bracket) {
    Put(bracket);
    indent_ += 2;
    first_ = true;
  }
  // An empty container stays on one line: "{}", "[]".
  void Close(char bracket) {
    indent_ -= 2;
    char* p = Room(2 + indent_);
    if (!first_) {
      *p++ = '\n';
      std::memset(p, ' ', indent_);
      p += indent_;
    }
    *p++ = bracket;
    size_ = p - out_.data();
    first_ = false;  // the container was the value of a member of the one around it
  }
  void Digits(bool negative, unsigned long long magnitude) {
    char* p = Room(21) + 21;  // a sign and 20 digits at most
    char* end = p;
    do {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--p = '-';
    const std::size_t n = end - p;
    std::memmove(out_.data() + size_, p, n);
    size_ += n;
  }

  std::string out_;
  std::size_t size_ = 0;  // the text's length: out_ beyond it is room
  unsigned indent_ = 0;
  bool first_ = true;  // no member yet in the innermost open container
  bool key_without_json_form_ = false;
};

void TextWriter::String(std::string_view text) {
  // Room for the quotes and the longest escape of every byte.
  char* const start = Room(2 + 6 * text.size());
  char* p = start;
  *p++ = '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != '"' && byte != '\\') {
      *p++ = c;
      continue;
    }
    *p++ = '\\';
    switch (byte) {
      case '"':
        *p++ = '"';
        break;
      case '\\':
        *p++ = '\\';
        break;
      case '\b':
        *p++ = 'b';
        break;
      case '\f':
        *p++ = 'f';
        break;
      case '\n':
        *p++ = 'n';
        break;
      case '\r':
        *p++ = 'r';
        break;
      case '\t':
        *p++ = 't';
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        *p++ = 'u';
        *p++ = '0';
        *p++ = '0';
        *p++ = kHex[byte >> 4];
        *p++ = kHex[byte & 0xF];
      }
    }
  }
  *p++ = '"';
  size_ += p - start;
}

// The paths below are made only where writing can fail: text that is not
// UTF-8, a number that is not finite, an object. Whole numbers, Booleans and
// UTF-8 text are written as they are.
template <typename MakePath>
const std::string& Text(const std::string& text, const MakePath& path) {
  if (IsValidUtf8(text)) return text;
  return ValueCodec::SavedText(text, path());
}

void WriteValue(TextWriter& w, const Variant& value, const std::string& path,
                const std::string& key) {
  const auto value_path = [&] { return path + ".Properties." + key; };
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
    case VarType::kString:
      w.String(Text(value.ToString(), value_path));
      return;
    default:
      w.Value(ValueCodec::ToJson(value, value_path()));
  }
}

// A few keys are compared pair by pair; more through a set.
bool HasRepeatedKey(const PropertyBag& bag) {
  const auto& entries = bag.entries();
  constexpr std::size_t kFew = 16;
  if (entries.size() <= kFew) {
    for (std::size_t i = 1; i < entries.size(); ++i)
      for (std::size_t k = 0; k < i; ++k)
        if (entries[k].first == entries[i].first) return true;
    return false;
  }
  std::unordered_set<std::string_view> seen;
  seen.reserve(entries.size());
  for (const auto& entry : entries)
    if (!seen.insert(entry.first).second) return true;
  return false;
}

// Where a bag names one key more than once, the text holds it once, at its
// first place, with its last value (as a JSON object assigned in turn does):
// the value to write at each place, null at the later places of a key.
std::vector<const Variant*> LastValues(const PropertyBag& bag) {
  const auto& entries = bag.entries();
  std::vector<const Variant*> values(entries.size(), nullptr);
  std::unordered_map<std::string_view, std::size_t> first;  // a key's first place
  first.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    values[first.try_emplace(entries[i].first, i).first->second] = &entries[i].second;
  return values;
}

// The entry up to its controls: its keys, each written once, in this order,
// and its bag.
void WriteEntry(TextWriter& w, const ControlEntry& c) {
  w.OpenObject();
  w.KnownKey(R"("Class": )");
  w.String(Text(c.class_name, [&] { return c.path + ".Class"; }));
  w.KnownKey(R"("Name": )");
  w.String(Text(c.name, [&] { return c.path + ".Name"; }));
  const auto put = [&w](std::string_view key, const std::optional<int>& value) {
    if (!value) return;
    w.KnownKey(key);
    w.Integer(*value);
  };
  put(R"("Index": )", c.index);
  put(R"("Left": )", c.left);
  put(R"("Top": )", c.top);
  put(R"("Width": )", c.width);
  put(R"("Height": )", c.height);
  put(R"("TabIndex": )", c.tab_index);
  w.KnownKey(R"("TabStop": )");
  w.Bool(c.tab_stop);
  w.KnownKey(R"("Visible": )");
  w.Bool(c.visible);
  w.KnownKey(R"("Properties": )");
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
      const std::vector<const Variant*> values = LastValues(*c.properties);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (values[i]) {
          w.Key(entries[i].first);
          WriteValue(w, *values[i], c.path, entries[i].first);
        }
      }
    }
  }
  w.CloseObject();
}

// After an entry, before what it contains.
void OpenContained(TextWriter& w) {
  w.KnownKey(R"("Controls": )");
  w.OpenArray();
}

// After what an entry contains: the entry done.
void CloseContained(TextWriter& w) {
  w.CloseArray();
  w.CloseObject();
}

void WriteControls(TextWriter& w, const std::vector<ControlEntry>& controls) {
  for (const ControlEntry& c : controls) {
    w.Item();
    WriteEntry(w, c);
    if (c.controls.empty()) {
      w.CloseObject();
      continue;
    }
    OpenContained(w);
    WriteControls(w, c.controls);
    CloseContained(w);
  }
}

// The document up to the form's controls, and from them on.
void WriteStart(TextWriter& w, const FormEntry& f) {
  w.OpenObject();
  w.Key("format");
  w.String(FormDocument::kFormat);
  w.Key("version");
  w.Integer(FormDocument::kVersion);
  w.Key("form");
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
  w.OpenArray();
}

std::string Finish(TextWriter& w) {
  w.CloseArray();
  w.CloseObject();
  w.CloseObject();
  if (w.KeyWithoutJsonFormSeen()) throw KeyWithoutJsonForm{};
  w.Newline();
  return w.Take();
}

// A first guess at the text's size, so that it grows seldom: an entry with
// a few properties takes a few hundred bytes.
std::size_t TextSizeFor(std::size_t controls) { return 4096 + 512 * controls; }

std::size_t ControlCount(const std::vector<ControlEntry>& controls) {
  std::size_t n = controls.size();
  for (const ControlEntry& c : controls) n += ControlCount(c.controls);
  return n;
}

// Writes the text as a capture hands the document on. The first value
// without a JSON form is kept and raised once the capture is done, so that
// a capture's own error, met later, comes first, as when the document is
// captured whole before it is written.
class TextSink : public FormEntrySink {
 public:
  void Begin(FormEntry& form, std::size_t, std::size_t all) override {
    w_.emplace(TextSizeFor(all));
    Guarded([&] { WriteStart(*w_, form); });
  }
  void Enter(ControlEntry& entry, std::size_t contained) override {
    Guarded([&] {
      w_->Item();
      WriteEntry(*w_, entry);
      if (contained == 0) {
        w_->CloseObject();
      } else {
        OpenContained(*w_);
      }
    });
  }
  void Leave(std::size_t contained) override {
    if (contained != 0) Guarded([&] { CloseContained(*w_); });
  }
  void End() override {}

  std::string Take() {
    if (failed_) std::rethrow_exception(failed_);
    return Finish(*w_);
  }

 private:
  template <typename Write>
  void Guarded(const Write& write) {
    if (failed_) return;
    try {
      write();
    } catch (const JsonPathError&) {
      failed_ = std::current_exception();
    } catch (const Json::exception&) {
      failed_ = std::current_exception();
    }
  }

  std::optional<TextWriter> w_;
  std::exception_ptr failed_;
};

// Runs a writing step, giving its errors in the format's terms.
template <typename Step>
std::string Formatted(const std::string& file_name, const Step& step) {
  try {
    return step();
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

void WriteText(const std::string& text, const std::string& path) {
  try {
    WriteFileAtomically(path, text);
  } catch (const std::runtime_error& e) {
    // The message names the file already; the error names it once.
    std::string what = e.what();
    if (what.rfind(path + ": ", 0) == 0) what.erase(0, path.size() + 2);
    throw FormFileError(path, "", what);
  }
}

}  // namespace

std::string FormFileWriter::Format(const FormDocument& doc, const std::string& file_name) {
  return Formatted(file_name, [&] {
    TextWriter w(TextSizeFor(ControlCount(doc.form.controls)));
    WriteStart(w, doc.form);
    WriteControls(w, doc.form.controls);
    return Finish(w);
  });
}

std::string FormFileWriter::Format(const Capture& capture, const std::string& file_name) {
  return Formatted(file_name, [&] {
    TextSink sink;
    capture(sink);
    return sink.Take();
  });
}

void FormFileWriter::WriteFile(const FormDocument& doc, const std::string& path) {
  WriteText(Format(doc, path), path);
}

void FormFileWriter::WriteFile(const Capture& capture, const std::string& path) {
  WriteText(Format(capture, path), path);
}

}  // namespace vitrelle::host
