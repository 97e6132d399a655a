// The bounds on outside input, named in one place.
//
// Every reader checks its bound before the work the bound limits: a file's
// size before it is read, the depth of a JSON document while it is parsed
// (never by recursion that the input can drive), the nesting of controls
// before a control is made, a picture's pixels from its header before any
// row is allocated, and the pixels of all pictures of a form as they are
// decoded. A value over its bound is refused with the reader's own error,
// which names the place and the bound.
//
// The defaults are far above what a real form or script needs; a program (or
// the command line, through --limit NAME=VALUE) can raise or lower them.
#pragma once

#include <cstdint>

namespace vitrelle::host {

struct InputLimits {
  // Bytes of one form file, and of one play script. Only regular files are read.
  std::uint64_t form_file_bytes = std::uint64_t{64} << 20;
  std::uint64_t script_bytes = std::uint64_t{16} << 20;
  // Nesting of JSON arrays and objects in a form file.
  int json_depth = 256;
  // Nesting of controls in containers (a control on the form is at level 1),
  // at most kMaxControlNesting: loading, showing and saving a form walk its
  // containers recursively, one level of the stack for each.
  int control_nesting = 64;
  static constexpr int kMaxControlNesting = 1000;
  // Pixels of one decoded picture, and of all pictures of one form.
  std::uint64_t picture_pixels = std::uint64_t{1} << 25;
  std::uint64_t form_picture_pixels = std::uint64_t{1} << 26;
};

}  // namespace vitrelle::host
