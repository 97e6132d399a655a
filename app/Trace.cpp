/*
 * Formats each kind of fact as one line of text and writes it to the stream. The static functions
 * only build strings, so a line can be had without a Trace object; the members in the header pass
 * their results to Write. Titles, captions, message texts and given answers go through Quote,
 * while event arguments and values use the Variant's own trace form.
 */
#include "app/Trace.h"

#include <fmt/format.h>

#include "host/runtime/MessageText.h"

namespace vitrelle::app {

std::string Trace::Quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, so the pair gives one \n; LF CR would give two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
      continue;
    }
    // Doubles the quote: say "hi" becomes "say ""hi""".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Trace::EventLine(std::string_view source, std::string_view event,
                             const host::EventArgs& args) {
  std::string line = fmt::format("event {}.{}", source, event);
  for (const host::Variant& a : args) line += " " + a.ToTrace();
  return line;
}

std::string Trace::FocusLine(std::string_view name) { return fmt::format("focus {}", name); }

std::string Trace::MsgBoxLine(int style, std::string_view title, std::string_view text) {
  return fmt::format("msgbox {} {} {}", style, Quote(title), Quote(text));
}

std::string Trace::ModalLine(std::string_view form, std::string_view caption) {
  return fmt::format("modal {} {}", form, Quote(caption));
}

std::string Trace::ModalPartLine(std::string_view form, std::string_view part,
                                 std::string_view text) {
  return fmt::format("modal {}.{} {}", form, part, Quote(text));
}

std::string Trace::AnsweredLine(std::string_view form, std::string_view answer) {
  // The bare word default stands for an empty answer, while a button captioned default appears in
  // quotes.
  return fmt::format("answered {} {}", form, answer.empty() ? "default" : Quote(answer));
}

std::string Trace::ValueLine(std::string_view target, const host::Variant& value) {
  return fmt::format("{} = {}", target, value.ToTrace());
}

std::string Trace::ErrorLine(int number, std::string_view description, std::string_view command,
                             std::string_view place) {
  return fmt::format("error {} {}: {} ({})", number, description, host::Abbreviate(command), place);
}

// Flushes after each line, so the lines so far have left the stream's buffer if the run stops
// abruptly.
void Trace::Write(const std::string& line) { out_ << line << '\n' << std::flush; }

}  // namespace vitrelle::app
