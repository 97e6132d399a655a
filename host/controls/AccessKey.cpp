/*
 * Scans a caption once, copying it to the display text without its markers and noting where the
 * first marked character lands. For "Save &As" the display is "Save As", the offset 5, the length
 * 1 and the key 'A'.
 */
#include "host/controls/AccessKey.h"

#include <cctype>

namespace vitrelle::host {

namespace {

// Length of the UTF-8 sequence starting with this byte (1 for stray bytes).
std::size_t Utf8Length(unsigned char lead) {
  // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up count as one, so the scan still moves
  // on.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

AccessKey AccessKey::Parse(std::string_view caption, Mnemonics mnemonics) {
  AccessKey result;
  if (mnemonics == Mnemonics::kOff) {
    result.display_ = std::string(caption);
    return result;
  }
  std::string& out = result.display_;
  out.reserve(caption.size());
  std::size_t i = 0;
  while (i < caption.size()) {
    char c = caption[i];
    if (c != '&' || i + 1 == caption.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    // A marker: "&&" is a literal '&'; "&x" marks x.
    char next = caption[i + 1];
    if (next == '&') {
      out.push_back('&');
      i += 2;
      continue;
    }
    std::size_t length = Utf8Length(static_cast<unsigned char>(next));
    // A sequence cut off by the end of the caption is shortened to the bytes that are there.
    if (i + 1 + length > caption.size()) length = caption.size() - i - 1;
    if (!result.HasKey()) {
      result.key_offset_ = out.size();
      result.key_length_ = length;
      if (static_cast<unsigned char>(next) < 0x80) {
        result.key_ = static_cast<char>(std::toupper(static_cast<unsigned char>(next)));
      }
    }
    out.append(caption.substr(i + 1, length));
    i += 1 + length;
  }
  return result;
}

bool AccessKey::Matches(char ch) const {
  // Without the zero test a NUL character would match a caption that has no key.
  return key_ != 0 && std::toupper(static_cast<unsigned char>(ch)) == key_;
}

}  // namespace vitrelle::host
