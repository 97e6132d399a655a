/*
 * Checks the PNG encoder, decoder and file functions against known pixels, damaged input and
 * limits on memory. Round trips use EncodePng for both directions' input, while Encode and
 * TruncatedPng drive libpng directly to produce colour types, interlacing and cut streams for the
 * decoder. Both collect their bytes through AppendBytes and keep the libpng calls that may jump on
 * error in a helper of their own. The memory tests prepare their input first and then start an
 * AllocationProbe around the decoding. The file tests each work in a directory named after the
 * test.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "platform/Png.h"

namespace vitrelle::platform {
namespace {

namespace fs = std::filesystem;

// The mask acts as a switch: zero makes the image opaque, anything else gives an alpha that varies
// by pixel. Pixel (0,0) then has alpha 0, so even a 1x1 image is not opaque. Pixel (1,0) has v =
// 37 and becomes 0xE16FB925.
Image MakeImage(int width, int height, std::uint32_t alpha_mask) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = static_cast<std::uint32_t>(x * 37 + y * 101 + x * y * 7);
      const std::uint32_t alpha = alpha_mask ? (v * 13) & 0xFF : 0xFF;
      image.pixels.push_back((alpha << 24) | ((v * 3) & 0xFF) << 16 | ((v * 5) & 0xFF) << 8 |
                             (v & 0xFF));
    }
  }
  return image;
}

// The colour type byte of the IHDR chunk.
int ColorTypeOf(const std::vector<std::uint8_t>& png) { return png.at(25); }

struct RoundTripCase {
  const char* name;
  int width;
  int height;
  // Decides both the pixels generated and the colour type expected in the encoded header.
  bool alpha;
};

constexpr RoundTripCase kRoundTrips[] = {
    {"opaque", 16, 9, false},  {"with alpha", 12, 10, true}, {"1x1", 1, 1, false},
    {"1x1 alpha", 1, 1, true}, {"odd width", 7, 5, true},    {"odd opaque", 13, 3, false},
    {"tall", 1, 300, true},
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in place of the raw
// bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class PngRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTripTest, DecodingTheEncodingGivesTheSamePixels) {
  const RoundTripCase& c = GetParam();
  const Image image = MakeImage(c.width, c.height, c.alpha);
  const std::vector<std::uint8_t> png = EncodePng(image);
  // The encoder has to choose by content: RGB when all pixels are opaque, RGBA otherwise.
  EXPECT_EQ(ColorTypeOf(png), c.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
  const Image back = DecodePng(png);
  EXPECT_EQ(back.width, c.width);
  EXPECT_EQ(back.height, c.height);
  EXPECT_EQ(back.pixels, image.pixels);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PngRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "1x1 alpha" becomes "1x1_alpha". Names must still differ after the
                           // replacement.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// --- other colour types, written with libpng directly ---------------------------

struct RawPng {
  int width;
  int height;
  int color_type;
  int bit_depth;
  int interlace;
  std::vector<std::uint8_t> rows;  // packed as the format says
  // Left empty, no PLTE chunk is written.
  std::vector<png_color> palette;
  // May be shorter than the palette: entries past its end are opaque. With alphas {0x10, 0xFF} for
  // three colours, the third decodes with alpha 0xFF.
  std::vector<png_byte> palette_alpha;
  std::optional<png_color_16> transparent = std::nullopt;  // tRNS colour, grey and RGB
};

// Write callback for libpng. The I/O pointer must be the vector registered with png_set_write_fn,
// and that vector has to outlive the writing.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

bool WriteRaw(png_structp png, png_infop info, const RawPng& raw, png_bytepp rows) {
  // A libpng error jumps back to this point and returns false. The vectors and the cleanup stay in
  // the caller, so the jump skips no destructors and the caller can still destroy the write
  // struct.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, raw.width, raw.height, raw.bit_depth, raw.color_type, raw.interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The optional chunks must be set before png_write_info, which writes them out. The palette
  // comes before its alphas.
  if (!raw.palette.empty())
    png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
  if (!raw.palette_alpha.empty())
    png_set_tRNS(png, info, raw.palette_alpha.data(), static_cast<int>(raw.palette_alpha.size()),
                 nullptr);
  if (raw.transparent) png_set_tRNS(png, info, nullptr, 0, &*raw.transparent);
  png_write_info(png, info);
  // Takes the full rows in image order and makes the Adam7 passes itself, so interlaced cases need
  // no rearranged data.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

std::vector<std::uint8_t> Encode(const RawPng& raw) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  // Derived from the data, so it works for packed formats too: eight 1-bit grey pixels take 1
  // byte, two 16-bit RGB pixels take 12. The rows must be equally long and the height must not be
  // zero.
  const std::size_t row_bytes = raw.rows.size() / raw.height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < raw.height; ++y)
    rows.push_back(const_cast<png_bytep>(raw.rows.data()) + row_bytes * y);
  const bool ok = WriteRaw(png, info, raw, rows.data());
  // Destroyed before the result is checked, so the throw below leaks nothing.
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::logic_error("the test's own PNG did not encode");
  return out;
}

struct FormatCase {
  const char* name;
  RawPng raw;
  // The decoded pixels as 0xAARRGGBB, row by row from the top.
  std::vector<std::uint32_t> expected;
};

// Each expectation is worked out by hand from the packed bytes. The 2-bit row 0b00011011 reads
// from the high bits as indices 0, 1, 2, 3. A tRNS colour turns just the matching pixel
// transparent and keeps its colour: RGB 4, 5, 6 becomes 0x00040506. Where a format has no alpha,
// the pixel gets 0xFF.
std::vector<FormatCase> FormatCases() {
  return {
      {"grey 8",
       {2, 1, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, {0x00, 0x80}, {}, {}},
       {0xFF000000u, 0xFF808080u}},
      {"grey 1",
       {8, 1, PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, {0b10100000}, {}, {}},
       {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
        0xFF000000u}},
      {"grey alpha",
       {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, {0x40, 0x80, 0xFF, 0x00}, {}, {}},
       {0x80404040u, 0x00FFFFFFu}},
      {"palette with alpha",
       {3,
        1,
        PNG_COLOR_TYPE_PALETTE,
        8,
        PNG_INTERLACE_NONE,
        {0, 1, 2},
        {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
        {0x10, 0xFF}},
       {0x10FF0000u, 0xFF00FF00u, 0xFF0000FFu}},
      {"palette 2-bit",
       {4,
        1,
        PNG_COLOR_TYPE_PALETTE,
        2,
        PNG_INTERLACE_NONE,
        {0b00011011},
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}},
        {}},
       {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu}},
      {"rgb 16",  // scaled to 8 bits with rounding: 0x12FF is nearer 0x13 than 0x12
       {2,
        1,
        PNG_COLOR_TYPE_RGB,
        16,
        PNG_INTERLACE_NONE,
        {0x12, 0x12, 0xAB, 0xAB, 0xFF, 0xFF, 0x12, 0xFF, 0x00, 0x7F, 0x00, 0x00},
        {},
        {}},
       {0xFF12ABFFu, 0xFF130000u}},
      {"rgb with a transparent colour",
       {2,
        1,
        PNG_COLOR_TYPE_RGB,
        8,
        PNG_INTERLACE_NONE,
        {1, 2, 3, 4, 5, 6},
        {},
        {},
        png_color_16{0, 4, 5, 6, 0}},
       {0xFF010203u, 0x00040506u}},
      {"grey with a transparent value",
       {2,
        1,
        PNG_COLOR_TYPE_GRAY,
        8,
        PNG_INTERLACE_NONE,
        {9, 10},
        {},
        {},
        png_color_16{0, 0, 0, 0, 9}},
       {0x00090909u, 0xFF0A0A0Au}},
      {"rgba 16",
       {1,
        1,
        PNG_COLOR_TYPE_RGB_ALPHA,
        16,
        PNG_INTERLACE_NONE,
        {0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF, 0x7F, 0x7F},
        {},
        {}},
       {0x7F0080FFu}},
      {"interlaced rgb",
       {3,
        3,
        PNG_COLOR_TYPE_RGB,
        8,
        PNG_INTERLACE_ADAM7,
        {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
        {},
        {}},
       {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu, 0xFF0D0E0Fu, 0xFF101112u, 0xFF131415u,
        0xFF161718u, 0xFF191A1Bu}},
  };
}

TEST(PngDecodeTest, EveryColourTypeBecomesArgb) {
  for (const FormatCase& c : FormatCases()) {
    const Image image = DecodePng(Encode(c.raw));
    EXPECT_EQ(image.width, c.raw.width) << c.name;
    EXPECT_EQ(image.height, c.raw.height) << c.name;
    EXPECT_EQ(image.pixels, c.expected) << c.name;
  }
}

// --- errors ---------------------------------------------------------------------

struct CorruptCase {
  const char* name;
  // Edits the bytes in place; the loop hands it a fresh copy of the good encoding for each case.
  std::function<void(std::vector<std::uint8_t>&)> damage;
};

TEST(PngDecodeTest, DamagedDataRaisesAClearError) {
  const std::vector<std::uint8_t> good = EncodePng(MakeImage(20, 20, true));
  // Offsets follow the PNG layout: 8 signature bytes, then the IHDR chunk with its width at 16 to
  // 19, height at 20 to 23 and CRC at 29 to 32. Cutting to 20 bytes therefore ends the file
  // between width and height.
  const CorruptCase cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"not a PNG", [](auto& b) { b[1] = 'X'; }},
      {"cut in the header", [](auto& b) { b.resize(20); }},
      {"cut in the data", [](auto& b) { b.resize(b.size() / 2); }},
      {"header CRC", [](auto& b) { b[29] ^= 0xFF; }},
      {"zero width", [](auto& b) { b[16] = b[17] = b[18] = b[19] = 0; }},
      {"scrambled data",
       [](auto& b) {
         // With IDAT directly after IHDR, its data starts at byte 41. The last 12 bytes are the
         // IEND chunk and stay intact, so the file still looks properly ended.
         for (std::size_t i = 41; i < b.size() - 12; ++i) b[i] ^= 0x5A;
       }},
  };
  for (const CorruptCase& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    c.damage(bytes);
    try {
      // Returning normally is the failure here. An exception of a type other than
      // std::runtime_error is not caught and fails the test too.
      DecodePng(bytes);
      ADD_FAILURE() << c.name << " decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_GT(std::string(e.what()).size(), 10u) << c.name;
    }
  }
}

// --- bounds and memory --------------------------------------------------------------

bool WriteFirstRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                    int interlace, int rows, const std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_compression_buffer_size(png, 64);  // small IDAT chunks: the rows come out as written
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, interlace,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Lets png_write_row accept full-width rows for an interlaced image and pick out the pixels that
  // belong to the current pass.
  png_set_interlace_handling(png);
  for (int i = 0; i < rows; ++i) png_write_row(png, row.data());
  // Pushes out what the compressor still holds; these repetitive rows could otherwise remain in
  // its buffer. No png_write_end follows, so the stream stops without an IEND chunk.
  png_write_flush(png);
  return true;
}

// A PNG whose header claims width x height pixels of RGBA but whose data
// stops after `rows` rows (of the first pass, when interlaced).
std::vector<std::uint8_t> TruncatedPng(png_uint_32 width, png_uint_32 height, int interlace,
                                       int rows) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // png_write_flush calls the flush callback. The output is a vector with nothing to flush, so an
  // empty function is supplied.
  png_set_write_fn(png, &out, AppendBytes, [](png_structp) {});
  // One row buffer serves for all rows written, so a huge claimed height costs no memory here: a
  // width of 16384 needs 65536 bytes.
  const std::vector<png_byte> row(std::size_t{width} * 4, 0x55);
  const bool ok = WriteFirstRows(png, info, width, height, interlace, rows, row);
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::logic_error("the test's own PNG did not encode");
  return out;
}

// Opaque RGB noise, which compresses about as well at every row.
RawPng Noise(int width, int height, int interlace) {
  RawPng raw{width, height, PNG_COLOR_TYPE_RGB, 8, interlace, {}, {}, {}};
  // A fixed seed gives the same bytes on each run, which keeps the encoded size and the cut
  // positions below repeatable.
  std::uint32_t seed = 12345;
  raw.rows.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::uint8_t& b : raw.rows) {
    seed = seed * 1103515245u + 12345u;
    // Takes bits 23 to 30, because the low bits of this kind of generator repeat after short
    // periods and would compress too well.
    b = static_cast<std::uint8_t>(seed >> 23);
  }
  return raw;
}

TEST(PngBoundsTest, AHeaderOverTheBoundIsRefusedBeforeAnyWork) {
  // The header claims 2^28 pixels, eight times the bound of 2^25 used below.
  const std::vector<std::uint8_t> bomb = TruncatedPng(16384, 16384, PNG_INTERLACE_NONE, 4);
  const std::vector<std::uint8_t> small = EncodePng(MakeImage(100, 30, true));
  struct Case {
    const char* name;
    // A reference, so the encoded data has to outlive the table of cases.
    const std::vector<std::uint8_t>& bytes;
    std::uint64_t max_pixels;
    bool refused;
  };
  // The bound is inclusive: 100 x 30 = 3000 pixels pass at 3000 and are refused at 2999.
  const Case cases[] = {
      {"a 16384 x 16384 header over 2^25", bomb, std::uint64_t{1} << 25, true},
      {"3000 pixels over 2999", small, 2999, true},
      {"3000 pixels at 3000", small, 3000, false},
      {"3000 pixels under the default bound", small, kDefaultMaxPngPixels, false},
  };
  for (const Case& c : cases) {
    test_support::AllocationProbe probe;
    try {
      const Image image = DecodePng(c.bytes, c.max_pixels);
      EXPECT_FALSE(c.refused) << c.name;
      EXPECT_EQ(image.PixelCount(), 3000u) << c.name;
    } catch (const PngTooLarge& e) {
      EXPECT_TRUE(c.refused) << c.name << ": " << e.what();
      const std::string what = e.what();
      // The message must give both the claimed size and the bound that was exceeded.
      EXPECT_NE(what.find(fmt::format("{} x {}", e.width(), e.height())), std::string::npos)
          << what;
      EXPECT_NE(what.find(std::to_string(c.max_pixels)), std::string::npos) << what;
      // Even the small image would need 3000 * 4 = 12000 bytes for its pixels, so staying under
      // 4096 shows that the refusal came before their storage.
      EXPECT_LT(probe.PeakBytes(), 4096u) << c.name << ": nothing allocated for the pixels";
    }
  }
}

TEST(PngBoundsTest, AnImageThatEndsEarlyGetsNoStorageForTheRowsItLacks) {
  const std::vector<std::uint8_t> whole = Encode(Noise(1024, 512, PNG_INTERLACE_NONE));
  const std::vector<std::uint8_t> whole_interlaced = Encode(Noise(1024, 512, PNG_INTERLACE_ADAM7));
  // 2097152 bytes, at 4 bytes per decoded pixel.
  const std::size_t image_bytes = 1024 * 512 * 4;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t most_bytes;  // the most the decoder may hold at once
  };
  // Noise compresses evenly, so a fifth of the bytes holds about 102 of the 512 rows, or some
  // 420000 decoded bytes. Twice that is about 840000, below the limit of 1048576. The interlaced
  // picture gets just 65536 although four fifths of its data is present.
  const Case cases[] = {
      // A 1 GB image claimed in 258 bytes or so: a few rows' worth of storage.
      {"16384 x 16384 with 4 rows of data", TruncatedPng(16384, 16384, PNG_INTERLACE_NONE, 4),
       1 << 20},
      {"16384 x 16384 interlaced with 4 rows of data",
       TruncatedPng(16384, 16384, PNG_INTERLACE_ADAM7, 4), 1 << 20},
      // Storage grows with the rows: at most twice what was decoded.
      {"a picture cut at a fifth of its data",
       std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 5), image_bytes / 2},
      // An interlaced picture is allocated only once all its data was there.
      {"an interlaced picture cut at four fifths",
       std::vector<std::uint8_t>(whole_interlaced.begin(),
                                 whole_interlaced.begin() + whole_interlaced.size() * 4 / 5),
       1 << 16},
  };
  for (const Case& c : cases) {
    // Started after the table is built, so encoding the inputs does not count towards the peak.
    test_support::AllocationProbe probe;
    try {
      DecodePng(c.bytes);
      ADD_FAILURE() << c.name << " decoded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("bad PNG image"), std::string::npos)
          << c.name << ": " << e.what();
    }
    // Checked after the try block, so the cost of raising and reporting the error is included.
    EXPECT_LT(probe.PeakBytes(), c.most_bytes) << c.name;
  }
}

TEST(PngBoundsTest, AWholePictureTakesAtMostOneAndAHalfTimesItsPixels) {
  for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
    const std::vector<std::uint8_t> bytes = Encode(Noise(1024, 512, interlace));
    const std::size_t image_bytes = 1024 * 512 * 4;
    test_support::AllocationProbe probe;
    const Image image = DecodePng(bytes);
    EXPECT_EQ(image.PixelCount(), 1024u * 512u);
    // The limit is 3145728 + 65536 bytes. Holding two full copies of the pixels at once, for
    // example while storage grows or rows are converted, would take 4194304 and fail.
    EXPECT_LE(probe.PeakBytes(), image_bytes * 3 / 2 + (1 << 16)) << "interlace " << interlace;
  }
}

class PngFileTest : public ::testing::Test {
 protected:
  PngFileTest() {
    // The test's name keeps tests of this fixture out of each other's directories. Anything left
    // there by an interrupted run is removed before the directory is created.
    dir_ = fs::path(::testing::TempDir()) /
           ("png-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~PngFileTest() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Directory order is unspecified, so comparing the result directly is reliable just for a single
  // expected name.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }
  fs::path dir_;
};

TEST_F(PngFileTest, WriteThenReadGivesTheImageAndLeavesNoTemporaryFile) {
  const Image first = MakeImage(9, 4, true);
  const Image second = MakeImage(5, 6, false);
  WritePng(Path("shot.png"), first);
  EXPECT_EQ(ReadPng(Path("shot.png")).pixels, first.pixels);
  // The second image differs in size and in having no alpha, so remains of the first file would
  // show.
  WritePng(Path("shot.png"), second);  // over an existing file
  const Image back = ReadPng(Path("shot.png"));
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.pixels, second.pixels);
  // A temporary file left by either write would appear as a second entry.
  EXPECT_EQ(Entries(), std::vector<std::string>{"shot.png"});
}

TEST_F(PngFileTest, AFailedWriteKeepsTheOldFile) {
  const Image good = MakeImage(3, 3, false);
  WritePng(Path("keep.png"), good);
  // Two kinds of invalid image: one with no size at all, and one that claims 3 x 3 but holds 8
  // pixels. Both must be refused without touching the existing file.
  EXPECT_THROW(WritePng(Path("keep.png"), Image{}), std::runtime_error);
  Image lying = good;
  lying.pixels.pop_back();
  EXPECT_THROW(WritePng(Path("keep.png"), lying), std::runtime_error);
  EXPECT_EQ(ReadPng(Path("keep.png")).pixels, good.pixels);
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.png"});
}

TEST_F(PngFileTest, ErrorsNameTheFile) {
  const std::string missing = Path("missing.png");
  const std::string garbage = Path("garbage.png");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // ReadPng opens the file.
  std::ofstream(garbage) << "this is not an image at all";
  const std::string nowhere = Path("no/such/dir/out.png");
  struct Case {
    std::string path;
    std::function<void()> act;
    // Text the message must contain besides the path, so that a missing file and a bad signature
    // can be told apart.
    const char* cause;
  };
  const Case cases[] = {
      {missing, [&] { ReadPng(missing); }, "No such file"},
      {garbage, [&] { ReadPng(garbage); }, "signature"},
      {nowhere, [&] { WritePng(nowhere, MakeImage(2, 2, false)); }, "No such file"},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.path << " did not fail";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.cause), std::string::npos) << e.what();
    }
  }
}

TEST_F(PngFileTest, ReadPngReportsTruncationWithTheFileName) {
  std::vector<std::uint8_t> bytes = EncodePng(MakeImage(30, 30, true));
  // Removes the 12-byte IEND chunk and the end of the chunk before it.
  bytes.resize(bytes.size() - 40);
  const std::string path = Path("short.png");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  try {
    ReadPng(path);
    ADD_FAILURE() << "a truncated file decoded";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    // Searching backwards from position 0 can match just at the start, so the message has to begin
    // with the path and a colon.
    EXPECT_EQ(what.rfind(path + ": ", 0), 0u) << what;
  }
}

}  // namespace
}  // namespace vitrelle::platform
