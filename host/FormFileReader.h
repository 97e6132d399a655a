// Reads form-file text into a FormDocument, checking everything that can be
// checked without making objects: JSON syntax (with line and column), the
// format and version, the type of every entry, unknown and duplicate keys,
// names and control arrays, and the saved values (fonts, pictures: base64 and
// PNG data). It throws FormFileError and never returns half a document.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/FormDocument.h"

namespace vitrelle::host {

class FormFileReader {
 public:
  // file_name is only for the messages.
  static FormDocument Parse(std::string_view text, const std::string& file_name);
  static FormDocument ReadFile(const std::string& path);
  // The whole text of a file; FormFileError when it cannot be read.
  static std::string ReadText(const std::string& path);

  // The form's ClientWidth and ClientHeight (twips) when the text is JSON
  // that has them, without checking anything else; for sizing a screen
  // before the real read.
  struct ClientSize {
    int width = 0;
    int height = 0;
  };
  static std::optional<ClientSize> PeekClientSize(std::string_view text);
};

}  // namespace vitrelle::host
