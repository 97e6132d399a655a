#include "host/files/JsonReader.h"

#include <fmt/format.h>

#include <set>
#include <utility>
#include <vector>

#include "host/files/FormFileError.h"
#include "host/files/JsonPath.h"
#include "host/runtime/MessageText.h"

namespace vitrelle::host {
namespace {

using Json = JsonReader::Json;

// Line and column of the byte before `end`, as the parser counts them: the
// column is the number of bytes read on the line, that byte included.
std::pair<int, int> LineColumn(std::string_view text, std::size_t end) {
  const std::size_t read = std::min(end, text.size());
  int line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < read; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return {line, static_cast<int>(end - line_start)};
}

// The parser's description without its prefix ("[json.exception...] parse
// error at line 1, column 2: "), with the text it last read cut to a length
// fit for a message.
std::string SyntaxDescription(const std::string& what, const std::string& last_token) {
  const std::size_t col = what.find("column ");
  const std::size_t colon = col == std::string::npos ? std::string::npos : what.find(": ", col);
  std::string description = colon == std::string::npos ? what : what.substr(colon + 2);
  const std::string quoted = "last read: '" + last_token + "'";
  if (const std::size_t at = description.find(quoted); at != std::string::npos) {
    // The token may end inside a UTF-8 sequence: keep its whole characters.
    std::string_view token(last_token);
    const std::string shown = Abbreviate(token.substr(0, ValidUtf8Prefix(token)));
    description.replace(at, quoted.size(), "last read: '" + shown + "'");
  }
  return description;
}

// Builds the document from the parser's events. Each open array or object
// is one frame: the value being filled, and for an object the current key
// and the keys seen. Paths are made only for a message.
class Builder : public nlohmann::json_sax<Json> {
 public:
  Builder(std::string_view text, const std::string& file_name, int max_depth)
      : text_(text), file_name_(file_name), max_depth_(max_depth) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t& text) override {
    // The parser reads an integer too large for 64 bits as a number with a
    // fraction; it is neither.
    if (text.find_first_of(".eE") == string_t::npos) {
      FailAt(ChildPath(),
             fmt::format("integer out of range: {} (beyond 64 bits)", Abbreviate(text)));
    }
    return Put(value);
  }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& /*value*/) override {
    FailAt(ChildPath(), "binary data has no place in a form file");
  }
  bool start_object(std::size_t /*elements*/) override { return Open(Json::object()); }
  bool key(string_t& key) override {
    Frame& f = frames_.back();
    f.key = key;
    if (!f.keys.insert(std::move(key)).second) FailAt(ChildPath(), "duplicate key");
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*elements*/) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& e) override {
    auto [line, column] = LineColumn(text_, position);
    if (e.id == 406) {
      // A number beyond a Double: point at its first character.
      column = std::max(1, column - static_cast<int>(last_token.size()) + 1);
      throw FormFileError(
          file_name_, line, column,
          fmt::format("number out of range: {} (beyond a Double)", Abbreviate(last_token)));
    }
    throw FormFileError(file_name_, line, column, SyntaxDescription(e.what(), last_token));
  }

  Json Take() { return std::move(root_); }

 private:
  struct Frame {
    Json* value;
    std::string key;
    std::set<std::string> keys;
  };

  // Where the value being read goes: the top, the end of the innermost
  // array, or the innermost object under its current key (checked new, so
  // appended without a search).
  Json* Place(Json value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.value->is_array()) {
      auto& elements = f.value->get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    auto& members = f.value->get_ref<Json::object_t&>();
    members.emplace_back(f.key, std::move(value));
    return &members.back().second;
  }
  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }
  // A frame holds a pointer into its parent's elements, which do not move
  // while it is open: the parent gets its next element only after it closes.
  bool Open(Json value) {
    if (static_cast<int>(frames_.size()) >= max_depth_) {
      FailAt(ChildPath(), fmt::format("arrays and objects nested deeper than {} levels (the limit "
                                      "json_depth)",
                                      max_depth_));
    }
    Json* placed = Place(std::move(value));
    frames_.push_back(Frame{placed, {}, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  // The path of the value being read: in each open array, the element being
  // read (the last one placed where it is itself open, the next one in the
  // innermost); in each open object, its current key.
  std::string ChildPath() const {
    std::string path;
    for (std::size_t k = 0; k < frames_.size(); ++k) {
      const Frame& f = frames_[k];
      if (f.value->is_object()) {
        path = JoinPath(path, f.key);
      } else {
        const std::size_t placed = f.value->size();
        path = ElementPath(path, k + 1 < frames_.size() ? placed - 1 : placed);
      }
    }
    return path;
  }

  std::string_view text_;
  const std::string& file_name_;
  int max_depth_;
  Json root_;
  std::vector<Frame> frames_;
};

}  // namespace

Json JsonReader::Parse(std::string_view text, const std::string& file_name, int max_depth) {
  if (const std::size_t valid = ValidUtf8Prefix(text); valid < text.size()) {
    auto [line, column] = LineColumn(text, valid + 1);
    throw FormFileError(file_name, line, column,
                        fmt::format("invalid UTF-8 (byte 0x{:02X}): a form file is UTF-8 text",
                                    static_cast<unsigned char>(text[valid])));
  }
  Builder builder(text, file_name, max_depth);
  try {
    Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const JsonPathError& e) {
    throw FormFileError(file_name, e.path, e.what);
  }
  return builder.Take();
}

}  // namespace vitrelle::host
