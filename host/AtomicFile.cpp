/*
 * Replaces a file through a TempFile object that owns both the descriptor and the name, and whose
 * destructor cleans up whatever is left of them. WriteFileAtomically sets the order: write all
 * bytes, fsync, close, rename, Renamed, then SyncDirectory. Each failing step goes through Fail,
 * and the exception unwinds past the TempFile, which unlinks the name unless Renamed was reached.
 */
#include "host/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace vitrelle::host {
namespace {

// The error number is a parameter so that a caller can save errno before close or unlink
// overwrites it.
[[noreturn]] void Fail(const std::string& path, std::string_view what, int err) {
  throw std::runtime_error(fmt::format("{}: cannot {}: {}", path, what, std::strerror(err)));
}

// Owns the temporary file until it has been renamed over the target.
class TempFile {
 public:
  explicit TempFile(const std::string& target) {
    std::filesystem::path p(target);
    std::string pattern =
        (p.parent_path() / ("." + p.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp fills in the X characters in place, so it needs a writable buffer ending in a zero
    // byte.
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    fd_ = mkstemp(name_.data());
    if (fd_ < 0) Fail(target, "create a temporary file beside it", errno);
    // mkstemp makes the file private; give it the target's mode, or the mode
    // a new file would get.
    struct stat st {};
    mode_t mode;
    if (stat(target.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      // The mask can only be read by setting it, so the second call puts it back. A mask of 022
      // gives 0666 & ~022 = 0644.
      mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    // The destructor does not run when a constructor throws, so the descriptor and the file are
    // released by hand here.
    if (fchmod(fd_, mode) != 0) {
      int err = errno;
      close(fd_);
      unlink(name_.data());
      Fail(target, "set the mode of the temporary file", err);
    }
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!renamed_) unlink(name_.data());
  }
  int fd() const { return fd_; }
  const char* name() const { return name_.data(); }
  void Close(const std::string& target) {
    int fd = fd_;
    // Cleared before close, so that the destructor does not close the descriptor again when Fail
    // throws.
    fd_ = -1;
    if (close(fd) != 0) Fail(target, "close the temporary file", errno);
  }
  void Renamed() { renamed_ = true; }

 private:
  std::vector<char> name_;
  int fd_ = -1;
  bool renamed_ = false;
};

void SyncDirectory(const std::string& target) {
  std::filesystem::path dir = std::filesystem::path(target).parent_path();
  // A bare file name has an empty parent path; its directory is the current one.
  if (dir.empty()) dir = ".";
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) Fail(target, "open its directory", errno);
  int rc = fsync(fd);
  int err = errno;
  close(fd);
  // EINVAL means the file system cannot sync a directory, which is tolerated.
  if (rc != 0 && err != EINVAL) Fail(target, "sync its directory", err);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  TempFile tmp(path);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty input
  // skips it and yields an empty file.
  while (left > 0) {
    ssize_t n = write(tmp.fd(), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, "write", errno);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (fsync(tmp.fd()) != 0) Fail(path, "sync", errno);
  tmp.Close(path);
  if (rename(tmp.name(), path.c_str()) != 0) Fail(path, "replace the file", errno);
  tmp.Renamed();
  SyncDirectory(path);
}

}  // namespace vitrelle::host
