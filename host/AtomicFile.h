// Writing a file so that an interrupted write leaves the old file whole: the
// bytes go to a temporary file beside the target, which is synced to disk and
// renamed over the target; then the directory is synced so the rename lasts.
#pragma once

#include <string>
#include <string_view>

namespace vitrelle::host {

// Throws std::runtime_error naming the file and the cause; on failure the
// temporary file is removed and the target is left as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vitrelle::host
