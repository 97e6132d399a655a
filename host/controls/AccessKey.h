// A caption's access key. In a caption, '&' marks the character after it as
// the access key: the marker is not shown and the character is drawn
// underlined; "&&" shows one '&'. Only the first marked character is the
// access key; later single markers are dropped without underlining. A '&'
// at the very end has nothing to mark and is shown as it is.
//
// With mnemonics off (a label's UseMnemonic False) the caption is shown
// exactly as written and has no access key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vitrelle::host {

enum class Mnemonics { kOn, kOff };

class AccessKey {
 public:
  static AccessKey Parse(std::string_view caption, Mnemonics mnemonics = Mnemonics::kOn);

  // The text as shown: markers removed, "&&" collapsed.
  const std::string& Display() const { return display_; }
  // Whether a character is marked, and where it lies in Display() (bytes:
  // the offset of its first byte and its UTF-8 length).
  bool HasKey() const { return key_length_ > 0; }
  std::size_t KeyOffset() const { return key_offset_; }
  std::size_t KeyLength() const { return key_length_; }
  // The access key as an upper-case ASCII character, or 0 when the marked
  // character is not ASCII or nothing is marked.
  char Key() const { return key_; }
  // Whether a typed character (any case) is this caption's access key.
  bool Matches(char ch) const;

 private:
  std::string display_;
  std::size_t key_offset_ = 0;
  std::size_t key_length_ = 0;
  char key_ = 0;
};

}  // namespace vitrelle::host
