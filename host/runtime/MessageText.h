// Text that comes from outside and goes into messages or into the runtime.
//
// IsValidUtf8 is the one check of UTF-8 that every reader applies where text
// enters (form files, play scripts): well-formed sequences only, no overlong
// forms, no surrogates, nothing above U+10FFFF.
//
// Abbreviate cuts a value quoted in a message: at most max_bytes of it are
// kept (never splitting a UTF-8 sequence), followed by "... (N bytes)" so the
// reader knows how long the value was. A value that fits is returned as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vitrelle::host {

// The length in bytes of the longest valid UTF-8 prefix of text.
std::size_t ValidUtf8Prefix(std::string_view text);
inline bool IsValidUtf8(std::string_view text) { return ValidUtf8Prefix(text) == text.size(); }

inline constexpr std::size_t kMessageValueBytes = 80;
std::string Abbreviate(std::string_view text, std::size_t max_bytes = kMessageValueBytes);

}  // namespace vitrelle::host
