// A control's saved properties: an ordered list of (key, value) entries, keys
// kept as written and looked up without regard to case.
//
// ReadProperty returns the saved value or the default passed; WriteProperty
// saves the value under the key and leaves out a value equal to its default
// (fonts compare by their description, pictures by their pixels, other
// values by the host's equality).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/runtime/Variant.h"

namespace vitrelle::host {

class PropertyBag {
 public:
  // The saved value as stored (the caller converts it), or default_value.
  Variant ReadProperty(std::string_view key, const Variant& default_value = {}) const;
  // Saves value under key, or, when it equals the default, leaves it out
  // (dropping an entry written earlier under the same key).
  void WriteProperty(std::string_view key, const Variant& value, const Variant& default_value = {});

  // Direct access for form files.
  bool Has(std::string_view key) const;
  // Replaces an entry with the same key (in place, taking the new key's
  // spelling), else appends.
  void Put(std::string key, Variant value);
  // Appends without looking for the key: for a reader that has already
  // checked that the key is new (a bag of many keys stays linear to read).
  void Append(std::string key, Variant value) {
    entries_.emplace_back(std::move(key), std::move(value));
  }
  // Room for n entries in all, for a writer that knows how many it appends.
  void Reserve(std::size_t n) { entries_.reserve(n); }
  // No entries, the room for them kept.
  void Clear() { entries_.clear(); }
  void Remove(std::string_view key);
  const std::vector<std::pair<std::string, Variant>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, Variant>> entries_;
};

// Whether a written value equals its default, as WriteProperty decides it:
//   - an Empty default means "no default": only Empty or Nothing equal it, so
//     every real value is written;
//   - Nothing equals Nothing and Empty (and an empty StdPicture);
//   - fonts equal when their descriptions are equal, pictures when their
//     pixels are; other objects by identity;
//   - numbers and Booleans by value across types (False equals 0, True -1);
//     strings exactly; a string never equals a number.
bool EqualsDefault(const Variant& value, const Variant& default_value);

}  // namespace vitrelle::host
