// GUID text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
//
// The text is the three leading fields as big-endian hex numbers, then the
// eight bytes of data4 in order, the first two before the last hyphen.
#include <fmt/format.h>

#include <cstddef>
#include <string_view>

#include "platform/Ole.h"

namespace vitrelle::platform {
namespace {

constexpr std::size_t kBareLength = 36;
constexpr std::size_t kHyphens[] = {8, 13, 18, 23};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at `pos`; false on anything else.
bool ReadHex(std::string_view text, std::size_t pos, int digits, std::uint32_t* out) {
  std::uint32_t value = 0;
  for (int i = 0; i < digits; ++i) {
    const int v = HexValue(text[pos + i]);
    if (v < 0) return false;
    value = (value << 4) | static_cast<std::uint32_t>(v);
  }
  *out = value;
  return true;
}

}  // namespace

std::string GuidToString(const GUID& g) {
  return fmt::format("{{{:08X}-{:04X}-{:04X}-{:02X}{:02X}-{:02X}{:02X}{:02X}{:02X}{:02X}{:02X}}}",
                     g.data1, g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                     g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
}

bool GuidFromString(const std::string& text, GUID* out) {
  std::string_view s(text);
  if (s.size() == kBareLength + 2 && s.front() == '{' && s.back() == '}')
    s = s.substr(1, kBareLength);
  if (s.size() != kBareLength || out == nullptr) return false;
  for (std::size_t h : kHyphens) {
    if (s[h] != '-') return false;
  }
  GUID g{};
  std::uint32_t v = 0;
  if (!ReadHex(s, 0, 8, &v)) return false;
  g.data1 = v;
  if (!ReadHex(s, 9, 4, &v)) return false;
  g.data2 = static_cast<std::uint16_t>(v);
  if (!ReadHex(s, 14, 4, &v)) return false;
  g.data3 = static_cast<std::uint16_t>(v);
  constexpr std::size_t kBytePos[] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(s, kBytePos[i], 2, &v)) return false;
    g.data4[i] = static_cast<std::uint8_t>(v);
  }
  *out = g;
  return true;
}

}  // namespace vitrelle::platform
