#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vitrelle::platform {
namespace {

[[noreturn]] void Fail(const std::string& path, std::string_view what, int err) {
  throw std::runtime_error(fmt::format("{}: cannot {}: {}", path, what, std::strerror(err)));
}

// The file a path names once every symbolic link on its last part is
// followed (a relative link is relative to the link's own directory).
std::string FollowLinks(const std::string& path) {
  constexpr int kMaxLinks = 40;  // as the kernel follows them
  std::filesystem::path p(path);
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
    std::vector<char> target(PATH_MAX);
    const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n < 0) Fail(path, "follow the symbolic link", errno);
    std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(n)));
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  Fail(path, "follow the symbolic link", ELOOP);
}

// What the file being replaced is, or nullopt when there is none yet.
// Refuses a file that must not be saved over.
std::optional<struct stat> CheckReplaceable(const std::string& path, const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail(path, "look at the file", errno);
  }
  if (!S_ISREG(st.st_mode)) {
    throw std::runtime_error(fmt::format("{}: cannot replace it: it is not a regular file", path));
  }
  if ((st.st_mode & 0222) == 0) {
    throw std::runtime_error(fmt::format("{}: cannot replace it: the file is read-only", path));
  }
  if (::access(target.c_str(), W_OK) != 0) Fail(path, "replace it", errno);
  return st;
}

// Owns the temporary file until it has been renamed over the target.
class TempFile {
 public:
  TempFile(const std::string& path, const std::string& target,
           const std::optional<struct stat>& old) {
    std::filesystem::path p(target);
    std::string pattern =
        (p.parent_path() / ("." + p.filename().string() + ".tmp-XXXXXX")).string();
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    fd_ = mkstemp(name_.data());
    if (fd_ < 0) Fail(path, "create a temporary file beside it", errno);
    // mkstemp makes the file private; give it the old file's owner, group
    // and mode (the owner first: changing it may clear set-id bits), or the
    // mode a new file would get.
    mode_t mode;
    if (old) {
      KeepOwner(path, *old);
      mode = old->st_mode & 07777;
    } else {
      mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0) FailAndRemove(path, "set the mode of the temporary file", errno);
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!settled_) unlink(name_.data());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const char* name() const { return name_.data(); }
  void Close(const std::string& path) {
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fail(path, "close the temporary file", errno);
  }
  void Renamed() { settled_ = true; }

 private:
  // Owner and group as far as the process may set them: a process that may
  // not give the file away (EPERM) keeps what it may, the group if it is
  // one of the process's groups, else its own.
  void KeepOwner(const std::string& path, const struct stat& old) {
    if (fchown(fd_, old.st_uid, old.st_gid) == 0) return;
    if (errno == EPERM && fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0) return;
    if (errno != EPERM) FailAndRemove(path, "set the owner of the temporary file", errno);
  }
  // For the constructor, whose failure the destructor does not follow.
  [[noreturn]] void FailAndRemove(const std::string& path, std::string_view what, int err) {
    close(fd_);
    fd_ = -1;
    unlink(name_.data());
    settled_ = true;
    Fail(path, what, err);
  }

  std::vector<char> name_;
  int fd_ = -1;
  bool settled_ = false;  // the file is gone: renamed over the target, or removed
};

void SyncDirectory(const std::string& path, const std::string& target) {
  std::filesystem::path dir = std::filesystem::path(target).parent_path();
  if (dir.empty()) dir = ".";
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) Fail(path, "open its directory", errno);
  int rc = fsync(fd);
  int err = errno;
  close(fd);
  if (rc != 0 && err != EINVAL) Fail(path, "sync its directory", err);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string target = FollowLinks(path);
  const std::optional<struct stat> old = CheckReplaceable(path, target);
  TempFile tmp(path, target, old);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(tmp.fd(), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, "write", errno);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (fsync(tmp.fd()) != 0) Fail(path, "sync", errno);
  tmp.Close(path);
  if (rename(tmp.name(), target.c_str()) != 0) Fail(path, "replace the file", errno);
  tmp.Renamed();
  SyncDirectory(path, target);
}

}  // namespace vitrelle::platform
