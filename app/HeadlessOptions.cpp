/*
 * Converts the text of the shared options into checked values and opens the registry store. The
 * parsers report bad text through their return value instead of throwing, so the same functions
 * serve as checks during command-line parsing and as converters afterwards. Limits are driven by
 * one table: a row supplies the name to match, the ceiling to test against and the setter to call,
 * and the error message for an unknown name is built from the same rows.
 */
#include "app/HeadlessOptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

#include "host/runtime/MessageText.h"
#include "platform/RegistryStore.h"

namespace vitrelle::app {
namespace {

// Each limit by the name --limit gives it, with its ceiling.
struct LimitField {
  const char* name;
  std::uint64_t max;
  // A function pointer rather than a member pointer, because the fields differ in type. A setter
  // that narrows to int relies on max to keep the value in range.
  void (*set)(host::InputLimits&, std::uint64_t);
};

constexpr std::uint64_t kAnySize = std::numeric_limits<std::int64_t>::max();
// Ceiling for a field stored as int, so the cast in its setter cannot change the value.
constexpr std::uint64_t kAnyDepth = std::numeric_limits<int>::max();

constexpr LimitField kLimitFields[] = {
    {"form_file_bytes", kAnySize,
     [](host::InputLimits& l, std::uint64_t v) { l.form_file_bytes = v; }},
    {"script_bytes", kAnySize, [](host::InputLimits& l, std::uint64_t v) { l.script_bytes = v; }},
    {"json_depth", kAnyDepth,
     [](host::InputLimits& l, std::uint64_t v) { l.json_depth = static_cast<int>(v); }},
    {"control_nesting", host::InputLimits::kMaxControlNesting,
     [](host::InputLimits& l, std::uint64_t v) { l.control_nesting = static_cast<int>(v); }},
    {"picture_pixels", kAnySize,
     [](host::InputLimits& l, std::uint64_t v) { l.picture_pixels = v; }},
    {"form_picture_pixels", kAnySize,
     [](host::InputLimits& l, std::uint64_t v) { l.form_picture_pixels = v; }},
};

}  // namespace

std::optional<platform::Size> ParseScreenSize(const std::string& text) {
  // Splits at the first x of either case. "800x600x2" leaves "600x2" for the height, where parsing
  // stops at the second x and the text is refused.
  std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  platform::Size size;
  auto parse = [](std::string_view s, int* out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    // from_chars takes a minus sign but no plus or leading space, so the test above zero is what
    // refuses "-5". Comparing end with the end of the text refuses trailing characters.
    return ec == std::errc() && end == s.data() + s.size() && *out > 0 && *out <= kMaxScreenSide;
  };
  std::string_view all(text);
  // For "800x" the second substr starts exactly at the end, which is allowed and gives an empty
  // view that fails to parse.
  if (!parse(all.substr(0, x), &size.width) || !parse(all.substr(x + 1), &size.height)) {
    return std::nullopt;
  }
  return size;
}

std::string SetLimit(host::InputLimits& limits, std::string_view setting) {
  // Only the first equals sign splits, so "json_depth=5=6" has the value "5=6" and is refused as
  // no whole number.
  const std::size_t equals = setting.find('=');
  if (equals == std::string_view::npos) {
    return fmt::format("expected NAME=VALUE, got '{}'", host::Abbreviate(setting));
  }
  const std::string_view name = setting.substr(0, equals);
  const std::string_view value = setting.substr(equals + 1);
  for (const LimitField& field : kLimitFields) {
    if (name != field.name) continue;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // A minus sign is not accepted for an unsigned type, so "-1" fails instead of wrapping to a
    // huge number; a value beyond 64 bits fails through ec.
    if (ec != std::errc() || end != value.data() + value.size() || value.empty() || v < 1 ||
        v > field.max) {
      return fmt::format("{}: expected a whole number from 1 to {}, got '{}'", field.name,
                         field.max, host::Abbreviate(value));
    }
    field.set(limits, v);
    return "";
  }
  // The names come from the table, so a new row appears in this message without further work.
  std::string known;
  for (const LimitField& field : kLimitFields)
    known += (known.empty() ? "" : ", ") + std::string(field.name);
  return fmt::format("unknown limit '{}' (expected one of {})", host::Abbreviate(name), known);
}

bool HasPngExtension(std::string_view path) {
  constexpr std::string_view kExtension = ".png";
  // A name must have something before the extension: "a.png" passes, ".png" alone does not.
  if (path.size() <= kExtension.size()) return false;
  std::string_view tail = path.substr(path.size() - kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    // Only the path's character is folded, as kExtension is already lower case.
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::unique_ptr<platform::RegistryStore> OpenRegistry(const std::optional<std::string>& option) {
  // The configured path is looked up only when the option is absent.
  const std::string path = option ? *option : platform::RegistryFilePath();
  if (path.empty()) return std::make_unique<platform::RegistryStore>();
  return platform::RegistryStore::Open(path);
}

}  // namespace vitrelle::app
