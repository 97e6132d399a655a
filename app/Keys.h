// Key names of play scripts and the keystrokes they stand for.
//
// Virtual key codes are the host's (host/forms/Input.h): letters and digits are
// their upper-case ASCII codes; the keys the host does not name are here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/PlayScript.h"
#include "host/forms/Input.h"

namespace vitrelle::app {

inline constexpr std::int16_t kVkInsert = 0x2D;
// The key of a character other than a letter, a digit or a space.
inline constexpr std::int16_t kVkOemPunctuation = 0xBA;

}  // namespace vitrelle::app
