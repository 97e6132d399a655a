// PNG decoding and encoding through libpng, and atomic PNG files.
//
// libpng reports errors by longjmp. Every libpng call therefore runs inside a
// function of its own (the steps of PngRead, WriteRows) that holds the setjmp
// and owns nothing that needs a destructor; buffers are allocated by the
// caller before it and the libpng structures are freed by a guard after it,
// so the jump skips only C frames and our plain callbacks.
//
// Images are 0xAARRGGBB with straight (not premultiplied) alpha, as PNG
// stores it: decoding then encoding gives back the same pixels.
#include "platform/Png.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vitrelle::platform {
namespace {

struct ErrorSink {
  char message[256] = "unknown libpng error";
};

void OnError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "libpng error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// --- decoding -------------------------------------------------------------------

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->pos) png_error(png, "the data ends before the image does");
  std::memcpy(out, reader->data + reader->pos, count);
  reader->pos += count;
}

struct ReadGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::size_t row_bytes = 0;
  int passes = 1;  // 7 for an interlaced image
};

// One read of PNG bytes through libpng. Each step holds its own setjmp and
// returns false when libpng reports an error, which error() then names.
class PngRead {
 public:
  explicit PngRead(const std::vector<std::uint8_t>& bytes)
      : reader_{bytes.data(), bytes.size(), 0} {
    guard_.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink_, OnError, OnWarning);
    if (!guard_.png) throw std::runtime_error("libpng could not start");
    guard_.info = png_create_info_struct(guard_.png);
    if (!guard_.info) throw std::runtime_error("libpng could not start");
    png_set_read_fn(guard_.png, &reader_, ReadBytes);
  }
  PngRead(const PngRead&) = delete;
  PngRead& operator=(const PngRead&) = delete;

  const char* error() const { return sink_.message; }

  // Reads the header and asks for rows of 32-bit pixels whatever the file
  // holds, laid out so that each pixel reads as a native 0xAARRGGBB word.
  bool ReadHeader(Header* header) {
    png_structp png = guard_.png;
    png_infop info = guard_.info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const int color_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
      png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
      png_set_bgr(png);  // bytes B, G, R, A
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
      png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);  // bytes A, R, G, B
      png_set_swap_alpha(png);
    }
    header->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->row_bytes = png_get_rowbytes(png, info);
    return true;
  }

  // The next row (of the current pass, for an interlaced image).
  bool ReadRow(png_bytep row) {
    if (setjmp(png_jmpbuf(guard_.png))) return false;
    png_read_row(guard_.png, row, nullptr);
    return true;
  }

  bool ReadImage(png_bytepp rows) {
    if (setjmp(png_jmpbuf(guard_.png))) return false;
    png_read_image(guard_.png, rows);
    return true;
  }

  bool ReadEnd() {
    if (setjmp(png_jmpbuf(guard_.png))) return false;
    png_read_end(guard_.png, nullptr);
    return true;
  }

 private:
  ErrorSink sink_;
  MemoryReader reader_;
  ReadGuard guard_;  // last: destroyed first, while the sink it reports to lives
};

std::runtime_error BadPng(const PngRead& read) {
  return std::runtime_error(fmt::format("bad PNG image: {}", read.error()));
}

// Reads the header and checks the size it claims against the bound.
Header CheckedHeader(PngRead& read, std::uint64_t max_pixels) {
  Header h;
  if (!read.ReadHeader(&h)) throw BadPng(read);
  if (std::uint64_t{h.width} * h.height > max_pixels)
    throw PngTooLarge(h.width, h.height, max_pixels);
  if (h.row_bytes != std::size_t{h.width} * 4)
    throw std::runtime_error("PNG image did not convert to 32-bit pixels");
  return h;
}

// A non-interlaced image, row by row into storage that grows with the rows:
// the capacity goes through the full size halved k times, so that it never
// holds more than twice the rows decoded and its last growth (from half the
// image to all of it) peaks at one and a half images.
std::vector<std::uint32_t> ReadRowByRow(PngRead& read, const Header& h) {
  const std::size_t width = h.width;
  const std::size_t total = width * h.height;
  constexpr std::size_t kFirstPixels = 1 << 14;  // 64 KB
  std::vector<std::uint32_t> pixels;
  for (png_uint_32 y = 0; y < h.height; ++y) {
    const std::size_t needed = pixels.size() + width;
    if (needed > pixels.capacity()) {
      std::size_t capacity = total;
      while (capacity / 2 >= needed && capacity / 2 >= kFirstPixels) capacity /= 2;
      pixels.reserve(capacity);
    }
    pixels.resize(needed);
    if (!read.ReadRow(reinterpret_cast<png_bytep>(pixels.data() + y * width))) throw BadPng(read);
  }
  if (!read.ReadEnd()) throw BadPng(read);
  return pixels;
}

// An interlaced image: every pass touches rows all over the image, so the
// data is first read through with one row of storage; only once it has all
// been there are the pixels allocated and the image read again, for real.
std::vector<std::uint32_t> ReadInterlaced(const std::vector<std::uint8_t>& bytes, PngRead& skim,
                                          const Header& h, std::uint64_t max_pixels) {
  {
    std::vector<std::uint8_t> row(h.row_bytes);
    for (int pass = 0; pass < h.passes; ++pass) {
      for (png_uint_32 y = 0; y < h.height; ++y)
        if (!skim.ReadRow(row.data())) throw BadPng(skim);
    }
    if (!skim.ReadEnd()) throw BadPng(skim);
  }
  PngRead read(bytes);
  const Header again = CheckedHeader(read, max_pixels);
  std::vector<std::uint32_t> pixels(std::size_t{again.width} * again.height);
  std::vector<png_bytep> rows(again.height);
  for (png_uint_32 y = 0; y < again.height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(pixels.data() + std::size_t{again.width} * y);
  if (!read.ReadImage(rows.data()) || !read.ReadEnd()) throw BadPng(read);
  return pixels;
}

// --- encoding -------------------------------------------------------------------

void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    out->insert(out->end(), data, data + count);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory");  // outside the handler: nothing left alive
}

void FlushBytes(png_structp) {}

struct WriteGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteGuard() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool WriteRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               int color_type, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// --- files ----------------------------------------------------------------------

std::runtime_error FileError(const std::string& what, const std::string& path, int error) {
  return std::runtime_error(fmt::format("cannot {} {}: {}", what, path, std::strerror(error)));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError("read", path, errno);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw FileError("read", path, error);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

// A temporary file beside the target that is removed unless committed.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : target_(target) {
    const std::filesystem::path t(target);
    const std::filesystem::path dir = t.parent_path().empty() ? "." : t.parent_path();
    path_ = (dir / ("." + t.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) throw FileError("write", target, errno);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void Write(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw FileError("write", target_, errno);
      done += static_cast<std::size_t>(n);
    }
  }

  // Gives the file the mode a plain new file would get (or the target's), makes
  // it durable, and moves it over the target.
  void Commit() {
    struct stat st;
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) throw FileError("write", target_, errno);
    if (::fsync(fd_) != 0) throw FileError("write", target_, errno);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw FileError("write", target_, errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) throw FileError("write", target_, errno);
    committed_ = true;
    SyncDirectory();
  }

 private:
  void SyncDirectory() const {
    const std::filesystem::path dir = std::filesystem::path(target_).parent_path();
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the file is in place; only the directory's durability is unknown
    ::fsync(fd);
    ::close(fd);
  }

  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

PngTooLarge::PngTooLarge(std::uint32_t width, std::uint32_t height, std::uint64_t max_pixels)
    : std::runtime_error(
          fmt::format("PNG image too large: {} x {} is more than the {} pixels allowed", width,
                      height, max_pixels)),
      width_(width),
      height_(height) {}

Image DecodePng(const std::vector<std::uint8_t>& bytes, std::uint64_t max_pixels) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    throw std::runtime_error("not a PNG image (bad signature)");
  PngRead read(bytes);
  const Header h = CheckedHeader(read, max_pixels);
  Image image;
  image.pixels = h.passes > 1 ? ReadInterlaced(bytes, read, h, max_pixels) : ReadRowByRow(read, h);
  image.width = static_cast<int>(h.width);
  image.height = static_cast<int>(h.height);
  return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  if (image.width <= 0 || image.height <= 0)
    throw std::runtime_error(
        fmt::format("cannot encode a {} x {} image as PNG", image.width, image.height));
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  if (image.pixels.size() != count)
    throw std::runtime_error(fmt::format("image of {} x {} has {} pixels", image.width,
                                         image.height, image.pixels.size()));

  bool opaque = true;
  for (std::uint32_t px : image.pixels) opaque = opaque && (px >> 24) == 0xFF;
  const int channels = opaque ? 3 : 4;
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * channels;
  std::vector<std::uint8_t> packed(row_bytes * image.height);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t px = image.pixels[i];
    std::uint8_t* p = &packed[i * channels];
    p[0] = static_cast<std::uint8_t>(px >> 16);
    p[1] = static_cast<std::uint8_t>(px >> 8);
    p[2] = static_cast<std::uint8_t>(px);
    if (!opaque) p[3] = static_cast<std::uint8_t>(px >> 24);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = packed.data() + row_bytes * y;

  std::vector<std::uint8_t> out;
  ErrorSink sink;
  WriteGuard guard;
  guard.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
  if (!guard.png) throw std::runtime_error("libpng could not start");
  guard.info = png_create_info_struct(guard.png);
  if (!guard.info) throw std::runtime_error("libpng could not start");
  png_set_write_fn(guard.png, &out, WriteBytes, FlushBytes);
  const int color_type = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  if (!WriteRows(guard.png, guard.info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), color_type, rows.data()))
    throw std::runtime_error(fmt::format("cannot encode PNG: {}", sink.message));
  return out;
}

Image ReadPng(const std::string& path, std::uint64_t max_pixels) {
  const std::vector<std::uint8_t> bytes = ReadFile(path);
  try {
    return DecodePng(bytes, max_pixels);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fmt::format("{}: {}", path, e.what()));
  }
}

void WritePng(const std::string& path, const Image& image) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = EncodePng(image);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fmt::format("{}: {}", path, e.what()));
  }
  TempFile temp(path);
  temp.Write(bytes);
  temp.Commit();
}

}  // namespace vitrelle::platform
