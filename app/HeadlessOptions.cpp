#include "app/HeadlessOptions.h"

#include <charconv>

namespace vitrelle::app {

std::optional<platform::Size> ParseScreenSize(const std::string& text) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  platform::Size size;
  auto parse = [](std::string_view s, int* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size() && *out > 0 && *out <= kMaxScreenSide;
  };
  std::string_view all(text);
  if (!parse(all.substr(0, x), &size.width) || !parse(all.substr(x + 1), &size.height)) {
    return std::nullopt;
  }
  return size;
}

}  // namespace vitrelle::app
