// The JSON syntax of a form file, read into an ordered_json document in one
// pass with bounded work:
//
//   - the text is UTF-8 (checked first, so every key and string value is);
//   - arrays and objects nest at most max_depth levels (the top object is
//     level 1), checked as each one opens; the parser keeps no recursion and
//     nothing per level but the key it is in, so time and memory follow the
//     size of the text, never the square of its depth;
//   - a key given twice in one object is refused (the JSON library would
//     keep one silently);
//   - an integer beyond 64 bits is refused as such (the library would read
//     it as a number with a fraction), and so is a number beyond a Double.
//
// Every failure is a FormFileError: FILE:LINE:COLUMN for the syntax (the
// column counts the bytes read on the line, the bad one included), FILE:
// PATH for what is found at a place of the document. Values quoted from the
// text are cut (Abbreviate).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vitrelle::host {

class JsonReader {
 public:
  using Json = nlohmann::ordered_json;

  // file_name is only for the messages.
  static Json Parse(std::string_view text, const std::string& file_name, int max_depth);
};

}  // namespace vitrelle::host
