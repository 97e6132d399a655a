/*
 * Turns one printable character, or a written key name such as Shift+F5, into a KeyStroke: a key
 * code, a shift mask and the character typed, 0 for none. KeyForCharacter works from the ASCII
 * code alone. KeyFromName strips the modifier prefixes into a mask, has BaseKey look up the bare
 * name, and settles the typed character last, because it depends on the modifiers. Input that
 * matches no key gives nullopt, not an exception.
 */
#include "app/Keys.h"

#include <cctype>
#include <string>

#include "host/forms/Control.h"
#include "host/runtime/MemberTable.h"

namespace vitrelle::app {
namespace {

struct NamedKey {
  std::string_view name;
  std::int16_t key_code;
  std::int16_t key_ascii;  // typed character, 0 for none
};

constexpr NamedKey kNamedKeys[] = {
    {"Tab", host::vk::kTab, 0},         {"Left", host::vk::kLeft, 0},
    {"Right", host::vk::kRight, 0},     {"Up", host::vk::kUp, 0},
    {"Down", host::vk::kDown, 0},       {"PageUp", host::vk::kPrior, 0},
    {"PageDown", host::vk::kNext, 0},   {"Home", host::vk::kHome, 0},
    {"End", host::vk::kEnd, 0},         {"Space", host::vk::kSpace, ' '},
    {"Enter", host::vk::kReturn, '\r'}, {"Escape", host::vk::kEscape, 27},
    {"Backspace", host::vk::kBack, 8},  {"Delete", host::vk::kDelete, 0},
    {"Insert", kVkInsert, 0},
};

struct Modifier {
  std::string_view prefix;
  std::int16_t mask;
};
constexpr Modifier kModifiers[] = {
    {"Shift+", host::kShiftMask}, {"Ctrl+", host::kCtrlMask}, {"Alt+", host::kAltMask}};

// Tries the table, then F1 to F24, then a single letter or digit. A letter comes back with
// character 0, since KeyFromName picks it once the modifiers are known.
std::optional<KeyStroke> BaseKey(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (host::NameEquals(k.name, name)) return KeyStroke{k.key_code, 0, k.key_ascii};
  }
  // A lone F is too short for this test and falls through to the letter case.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    std::string digits(name.substr(1));
    // One or two digits, so stoi can neither fail nor overflow. F5 gives kF1 + 4; F0 and F25 give
    // nullopt.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
      int n = std::stoi(digits);
      if (n >= 1 && n <= 24)
        return KeyStroke{static_cast<std::int16_t>(host::vk::kF1 + n - 1), 0, 0};
    }
    return std::nullopt;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    auto u = static_cast<unsigned char>(name[0]);
    auto ascii = std::isdigit(u) ? static_cast<std::int16_t>(u) : std::int16_t{0};
    return KeyStroke{static_cast<std::int16_t>(std::toupper(u)), 0, ascii};
  }
  return std::nullopt;
}

}  // namespace

// 'a' gives code 65, no shift and character 97; 'A' gives code 65 with Shift and character 65.
std::optional<KeyStroke> KeyForCharacter(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u < 32 || u > 126) return std::nullopt;
  KeyStroke k;
  k.key_ascii = static_cast<std::int16_t>(u);
  if (std::isupper(u)) {
    k.key_code = static_cast<std::int16_t>(u);
    k.shift = host::kShiftMask;
  } else if (std::islower(u)) {
    k.key_code = static_cast<std::int16_t>(std::toupper(u));
  } else if (std::isdigit(u) || u == ' ') {
    k.key_code = static_cast<std::int16_t>(u);
  } else {
    k.key_code = kVkOemPunctuation;
  }
  return k;
}

std::optional<KeyStroke> KeyFromName(std::string_view name) {
  std::int16_t shift = 0;
  for (bool more = true; more;) {
    more = false;
    for (const Modifier& m : kModifiers) {
      // Passes repeat until none strips a prefix, so the order of modifiers is free. A prefix that
      // is the whole name stays, and BaseKey then refuses it.
      if (name.size() > m.prefix.size() &&
          host::NameEquals(name.substr(0, m.prefix.size()), m.prefix)) {
        shift |= m.mask;
        name.remove_prefix(m.prefix.size());
        more = true;
      }
    }
  }
  std::optional<KeyStroke> key = BaseKey(name);
  if (!key) return std::nullopt;
  key->shift |= shift;
  // A letter named on its own types its lower-case character; with Shift,
  // the upper-case one; with Ctrl, its control character; with Alt, none.
  bool letter = name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]));
  if (letter) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    key->key_ascii = (key->shift & host::kShiftMask)
                         ? static_cast<std::int16_t>(std::toupper(lower))
                         : static_cast<std::int16_t>(lower);
    // Ctrl wins over Shift: Ctrl+Shift+C gives 'c' - 'a' + 1 = 3.
    if (key->shift & host::kCtrlMask) key->key_ascii = static_cast<std::int16_t>(lower - 'a' + 1);
  } else if (key->shift & host::kCtrlMask) {
    key->key_ascii = 0;
  }
  if (key->shift & host::kAltMask) key->key_ascii = 0;
  return key;
}

}  // namespace vitrelle::app
