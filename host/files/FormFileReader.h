// Reads form-file text into a FormDocument, checking everything that can be
// checked without making objects: the file (a regular file within the size
// bound), UTF-8, JSON syntax (with line and column) and depth, the format
// and version, the type of every entry, unknown and duplicate keys, the
// nesting and the number of controls, names and control arrays, and the
// saved values (fonts, pictures: base64, PNG data, pixels).
//
// Every bound comes from the InputLimits passed (the defaults when none is)
// and is checked before the work it bounds: the size before the file is
// read, the depth as the parser opens each array or object, the nesting
// before a control entry is walked, a picture's pixels from its header
// before it is decoded, the pixels of all pictures as each is decoded.
//
// Every failure is a FormFileError; no half document is ever returned.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/files/FormDocument.h"
#include "host/runtime/InputLimits.h"

namespace vitrelle::host {

class FormFileReader {
 public:
  // file_name is only for the messages.
  static FormDocument Parse(std::string_view text, const std::string& file_name,
                            const InputLimits& limits = {});
  static FormDocument ReadFile(const std::string& path, const InputLimits& limits = {});
  // The whole text of a regular file of at most limits.form_file_bytes.
  static std::string ReadText(const std::string& path, const InputLimits& limits = {});

  // The form's ClientWidth and ClientHeight (twips) when the text is JSON
  // within the depth bound that has them, without checking anything else;
  // for sizing a screen before the real read.
  struct ClientSize {
    int width = 0;
    int height = 0;
  };
  static std::optional<ClientSize> PeekClientSize(std::string_view text,
                                                  const InputLimits& limits = {});
};

}  // namespace vitrelle::host
