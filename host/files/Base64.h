// Base64 (the standard alphabet, '=' padding, no line breaks), as form files
// embed picture data.
//
// Decoding is strict: only the alphabet, padding only at the end and only as
// much as the length needs, and a length that is a multiple of four. Anything
// else throws std::invalid_argument whose message names the offset of the
// first bad character.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vitrelle::host {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace vitrelle::host
