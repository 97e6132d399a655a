#include "app/Trace.h"

#include <fmt/format.h>

#include "host/runtime/MessageText.h"

namespace vitrelle::app {

std::string Trace::Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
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

std::string Trace::ValueLine(std::string_view target, const host::Variant& value) {
  return fmt::format("{} = {}", target, value.ToTrace());
}

std::string Trace::ErrorLine(int number, std::string_view description, std::string_view command,
                             std::string_view place) {
  return fmt::format("error {} {}: {} ({})", number, description, host::Abbreviate(command), place);
}

void Trace::Write(const std::string& line) { out_ << line << '\n' << std::flush; }

}  // namespace vitrelle::app
