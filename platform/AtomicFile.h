// Writing a file as an editor saves it, so that an interrupted or refused
// write leaves the old file whole:
//
//   - a symbolic link is followed (through a chain of them) and the file it
//     names is replaced; the link itself stays as it is;
//   - a file that exists must be writable: one with no write permission at
//     all (0444), even for a process that could write it anyway, or one
//     this process may not write, is refused and left as it is;
//   - the new file keeps the old one's permissions and, where the process
//     may set them, its owner and group; a new file gets the mode a plain
//     new file would (0666 less the umask);
//   - the bytes go to a temporary file beside the file replaced, which is
//     synced to disk and renamed over it; then the directory is synced so
//     the rename lasts.
#pragma once

#include <string>
#include <string_view>

namespace vitrelle::platform {

// Throws std::runtime_error naming the file (as given) and the cause; on
// failure the temporary file is removed and the target is left as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vitrelle::platform
