// Writes a FormDocument as form-file text: UTF-8 JSON, keys in the order
// written, two spaces of indentation, a final newline. Every control entry is
// written with its Properties object (even an empty one), so that loading the
// file reads each control's bag rather than initialising it anew; TabIndex,
// TabStop and Visible are written for every control.
//
// The text is streamed, without a JSON tree, and is byte for byte what
// `nlohmann::ordered_json::dump(2)` of the same document gives (plus the
// newline). Writing the same document twice gives the same bytes. Throws
// FormFileError for a value that has no JSON form (an object of another class, a number
// that is not finite, text that is not UTF-8), naming its path; for a bag's
// key that is not UTF-8, once every value is written, naming none.
#pragma once

#include <functional>
#include <string>

#include "host/files/FormDocument.h"

namespace vitrelle::host {

class FormFileWriter {
 public:
  // file_name is only for the messages.
  static std::string Format(const FormDocument& doc, const std::string& file_name);
  // Writes atomically: a temporary file beside the target, synced, renamed over it.
  static void WriteFile(const FormDocument& doc, const std::string& path);

  // The same for a document that a capture hands to the sink given it,
  // entry by entry, and that is never kept whole: the same bytes and the
  // same errors (the capture's own errors pass through, and come before
  // those of writing, as when the document is captured first).
  using Capture = std::function<void(FormEntrySink&)>;
  static std::string Format(const Capture& capture, const std::string& file_name);
  static void WriteFile(const Capture& capture, const std::string& path);
};

}  // namespace vitrelle::host
