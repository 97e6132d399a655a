/*
 * Converts between bytes and base64 text through one alphabet: encoding indexes it with 6-bit
 * values, and decoding uses the inverse table computed from it at compile time, so the two
 * directions cannot drift apart. Both functions work on groups of three bytes and four characters
 * and keep no state between calls. Decoding throws at the first fault it meets, so a caller gets
 * the complete result or none.
 */
#include "host/files/Base64.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace vitrelle::host {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kBad = -1;
constexpr std::int8_t kPad = -2;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& v : table) v = kBad;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  table['='] = kPad;
  return table;
}
constexpr std::array<std::int8_t, 256> kDecode = MakeDecodeTable();

[[noreturn]] void Bad(std::size_t offset, std::string_view what) {
  throw std::invalid_argument(fmt::format("bad base64 at offset {}: {}", offset, what));
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The left-over bytes fill the group from the top and the rest stays zero, which is what the
    // decoder demands: the single byte 0x4D gives 19, 16 and two pads, "TQ==".
    std::uint32_t n = bytes[i] << 16;
    if (rest == 2) n |= bytes[i + 1] << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::array<std::int8_t, 4> q{};
    int pads = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::size_t at = i + k;
      if (at >= text.size()) Bad(at, "length is not a multiple of 4");
      std::int8_t v = kDecode[static_cast<unsigned char>(text[at])];
      if (v == kBad)
        Bad(at, fmt::format("unexpected character 0x{:02X}", static_cast<unsigned char>(text[at])));
      if (v == kPad) {
        // One character carries only 6 bits, less than a byte, so a pad can stand no earlier than
        // third, and only in the last group.
        if (k < 2 || i + 4 != text.size()) Bad(at, "padding before the end");
        ++pads;
      } else if (pads > 0) {
        Bad(at, "data after padding");
      }
      q[k] = v == kPad ? 0 : v;
    }
    std::uint32_t n = (q[0] << 18) | (q[1] << 12) | (q[2] << 6) | q[3];
    // Bits that padding drops must be zero, so that every byte string has one
    // encoding and a decoded picture re-encodes to the same text.
    if ((pads == 1 && (n & 0xFF) != 0) || (pads == 2 && (n & 0xFFFF) != 0)) {
      // Names the last data character, the one holding the bits: i + 2 with one pad, i + 1 with
      // two.
      Bad(i + 3 - pads, "stray bits before padding");
    }
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pads < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pads < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

}  // namespace vitrelle::host
