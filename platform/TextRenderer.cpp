// The text renderer: face names to files (fontconfig), files to sized faces
// and rasterised glyphs (FreeType), glyphs to pixels (pixman).
//
// Core rule: a SizedFace is one FreeType face set to one pixel size with one
// synthesis (bold and/or italic added by hand); it owns the glyphs it has
// rasterised, keyed by code point, each an a8 image with a 4-byte-aligned
// stride ready for pixman. A line is drawn by adding its glyphs (and its
// underline and strike strokes) into one a8 mask, then compositing a solid
// colour through that mask OVER the destination, one rectangle of (visible
// ink ∩ clip) at a time (within a clip of one rectangle, the visible ink
// itself, with no region made), so the destination's own clip is never
// touched; on 32-bit images BlendSolidThroughMask writes the composite's
// bytes itself. The mask of a line of modest size covers its whole ink and
// the face keeps it with the box of that ink (bounded), so that drawing the
// line again costs its composite; a bigger line's mask is the size of its
// visible ink, its glyphs and strokes cut to the mask before they are drawn
// into it: a clipped line reaches beyond it. A TextRun holds its lines' kept
// masks (a reference of its own) and their ink boxes, so that drawing it is
// the composite alone; a run with a line too big to keep draws from its
// text. Faces are found again through the last few requests, by name as
// given; the solid source of the colour drawn last is kept for the next line.
//
// Sections:
//   1. Helpers: aliases, rounding, RAII for library handles
//   2. UTF-8 decoding
//   3. Sized faces: loading, metrics, glyph rasterisation
//   4. Impl: face resolution (pinning, fontconfig) and the caches
//   5. Layout of lines
//   6. Drawing a line
//   7. TextRenderer
#include "platform/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fmt/format.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/ImageWrites.h"
#include "platform/Saturating.h"

namespace vitrelle::platform {
namespace {

// --- 1. Helpers --------------------------------------------------------------

struct Alias {
  const char* name;
  const char* family;
};

// Face names programs ask for, and the installed family that stands in.
constexpr Alias kAliases[] = {
    {"ms sans serif", "DejaVu Sans"},
    {"microsoft sans serif", "DejaVu Sans"},
    {"arial", "DejaVu Sans"},
    {"tahoma", "DejaVu Sans"},
    {"courier new", "DejaVu Sans Mono"},
    {"times new roman", "DejaVu Serif"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(const std::string& s) {
  auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool WantsBold(const FontDesc& desc) { return desc.bold || desc.weight >= 600; }

// Nearest integer, halves to even (the default floating-point rounding mode).
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

// 26.6 fixed point to whole pixels, to the nearest.
int Round26_6(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

struct PixmanImageDeleter {
  void operator()(pixman_image_t* p) const { pixman_image_unref(p); }
};
using PixmanImagePtr = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

class ScopedRegion {
 public:
  ScopedRegion() { pixman_region32_init(&region_); }
  ~ScopedRegion() { pixman_region32_fini(&region_); }
  ScopedRegion(const ScopedRegion&) = delete;
  ScopedRegion& operator=(const ScopedRegion&) = delete;
  pixman_region32_t* get() { return &region_; }

 private:
  pixman_region32_t region_;
};

// fontconfig's configuration, loaded on first use and released at exit (so
// that leak checkers see a clean process).
class FontconfigSession {
 public:
  FontconfigSession() : ready_(FcInit() == FcTrue) {}
  ~FontconfigSession() {
    if (ready_) FcFini();
  }
  bool ready() const { return ready_; }

 private:
  bool ready_;
};

void EnsureFontconfig() {
  static const FontconfigSession session;
  if (!session.ready()) throw std::runtime_error("fontconfig could not be initialised");
}

// --- 2. UTF-8 decoding ---------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

struct LeadByte {
  int continuation_bytes;  // -1: the byte cannot start a sequence
  std::uint8_t second_lo;  // allowed range of the first continuation byte
  std::uint8_t second_hi;
};

// The well-formed UTF-8 table: which lead bytes exist and which second bytes
// they admit (this excludes overlong forms, surrogates and values past
// U+10FFFF).
LeadByte Classify(std::uint8_t b) {
  if (b < 0x80) return {0, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};
  return {-1, 0, 0};
}

constexpr std::uint8_t kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};

}  // namespace

namespace {

// DecodeUtf8 into a string of the caller's, whose storage is used again.
void DecodeUtf8Into(std::string_view utf8, std::u32string& out) {
  out.clear();
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    const LeadByte kind = Classify(lead);
    if (kind.continuation_bytes < 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t cp = lead & kLeadMask[kind.continuation_bytes];
    int k = 1;
    for (; k <= kind.continuation_bytes; ++k) {
      if (i + k >= n) break;
      const auto b = static_cast<std::uint8_t>(utf8[i + k]);
      const std::uint8_t lo = k == 1 ? kind.second_lo : 0x80;
      const std::uint8_t hi = k == 1 ? kind.second_hi : 0xBF;
      if (b < lo || b > hi) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k <= kind.continuation_bytes) {
      // The maximal subpart read so far becomes one replacement character.
      out.push_back(kReplacement);
      i += k;
      continue;
    }
    out.push_back(cp);
    i += kind.continuation_bytes + 1;
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  DecodeUtf8Into(utf8, out);
  return out;
}

namespace {

// --- 3. Sized faces ------------------------------------------------------------

struct Glyph {
  int left = 0;     // ink offset from the pen, pixels right
  int top = 0;      // ink top above the baseline
  int advance = 0;  // pen advance, whole pixels
  int width = 0;
  int rows = 0;
  std::vector<std::uint32_t> bits;  // a8 coverage, stride rounded up to 4 bytes
  PixmanImagePtr image;             // over bits; null when the glyph has no ink
};

struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
  int underline_top = 0;  // rows from the cell top
  int underline_thickness = 1;
  int strike_top = 0;
  int strike_thickness = 1;
  int bold_extra = 0;  // pixels a synthesised bold adds to each advance
};

struct Synthesis {
  bool bold = false;
  bool italic = false;
  auto operator<=>(const Synthesis&) const = default;
};

// The shear of a synthesised italic, as 16.16: x += 0.2126 * y.
constexpr FT_Fixed kObliqueShear = 0x0366A;

class SizedFace {
 public:
  SizedFace(FT_Library library, const std::string& file, int index, int pixel_size,
            Synthesis synthesis)
      : library_(library), pixel_size_(pixel_size), synthesis_(synthesis) {
    if (FT_New_Face(library, file.c_str(), index, &face_) != 0) {
      face_ = nullptr;
      throw std::runtime_error(fmt::format("cannot open font file {}", file));
    }
    try {
      SetSize();
      ComputeMetrics();
    } catch (const std::runtime_error&) {
      FT_Done_Face(face_);
      throw;
    }
  }
  ~SizedFace() { FT_Done_Face(face_); }
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  const FaceMetrics& metrics() const { return metrics_; }
  int LineHeight() const { return metrics_.ascent + metrics_.descent; }

  // A whole line kept (its text and decoration): its coverage mask, and the
  // box of its ink from the line's start and top. A line's ink is the same
  // wherever it is drawn. Beyond kMaxLines lines, or kMaxLineBytes bytes of
  // masks, the lines kept start over.
  struct KeptLine {
    PixmanImagePtr mask;
    std::int64_t x1, y1, x2, y2;
  };
  // The line kept for the text and decoration, or null.
  const KeptLine* FindLine(std::u32string_view text, bool underline, bool strikethrough) {
    std::u32string& key = line_key_;  // its storage serves every look-up
    key.assign(text);
    key.push_back(static_cast<char32_t>((underline ? 1 : 0) | (strikethrough ? 2 : 0)));
    auto it = lines_.find(key);
    return it == lines_.end() ? nullptr : &it->second;
  }
  // Keeps the line FindLine found nothing for last.
  const KeptLine& KeepLine(KeptLine line) {
    const std::size_t bytes = static_cast<std::size_t>(pixman_image_get_stride(line.mask.get())) *
                              static_cast<std::size_t>(pixman_image_get_height(line.mask.get()));
    if (lines_.size() >= kMaxLines || line_bytes_ + bytes > kMaxLineBytes) {
      lines_.clear();
      line_bytes_ = 0;
    }
    line_bytes_ += bytes;
    return lines_.insert_or_assign(line_key_, std::move(line)).first->second;
  }
  static constexpr std::size_t kMaxLines = 4096;
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

  const Glyph& GlyphFor(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return *it->second;
    auto glyph = Rasterise(cp);
    return *glyphs_.emplace(cp, std::move(glyph)).first->second;
  }

 private:
  void SetSize() {
    if (FT_IS_SCALABLE(face_)) {
      if (FT_Set_Pixel_Sizes(face_, 0, pixel_size_) != 0)
        throw std::runtime_error(
            fmt::format("cannot size font {} to {} px", face_->family_name, pixel_size_));
      return;
    }
    // A bitmap-only face: the strike nearest the requested size.
    if (face_->num_fixed_sizes < 1)
      throw std::runtime_error(fmt::format("font {} has no sizes", face_->family_name));
    int best = 0;
    for (int i = 1; i < face_->num_fixed_sizes; ++i) {
      if (std::abs(face_->available_sizes[i].height - pixel_size_) <
          std::abs(face_->available_sizes[best].height - pixel_size_))
        best = i;
    }
    if (FT_Select_Size(face_, best) != 0)
      throw std::runtime_error(fmt::format("cannot select a size of {}", face_->family_name));
  }

  void ComputeMetrics() {
    FaceMetrics& m = metrics_;
    const int px = pixel_size_;
    double scale = 0;
    if (FT_IS_SCALABLE(face_)) {
      scale = static_cast<double>(px) / face_->units_per_EM;
      m.ascent = RoundToInt(face_->ascender * scale);
      m.descent = RoundToInt(-face_->descender * scale);
    } else {
      m.ascent = Round26_6(face_->size->metrics.ascender);
      m.descent = Round26_6(-face_->size->metrics.descender);
    }
    m.ascent = std::max(m.ascent, 1);
    m.descent = std::max(m.descent, 0);

    // Underline: the face's stroke, at least one row, kept one row clear of
    // the baseline when the descent leaves room, and inside the cell.
    double centre_below = 0.1 * px;
    double thickness = 0.05 * px;
    if (scale > 0 && face_->underline_thickness > 0) {
      centre_below = -face_->underline_position * scale;
      thickness = face_->underline_thickness * scale;
    }
    m.underline_thickness = std::max(1, RoundToInt(thickness));
    int below = std::max(1, RoundToInt(centre_below - m.underline_thickness / 2.0));
    below = std::max(0, std::min(below, m.descent - m.underline_thickness));
    m.underline_top = m.ascent + below;

    // Strikethrough: the face's strikeout stroke, else 0.3 em.
    double strike_above = 0.3 * px;
    double strike_size = thickness;
    const auto* os2 =
        scale > 0 ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)) : nullptr;
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
      strike_above = os2->yStrikeoutPosition * scale;
      strike_size = os2->yStrikeoutSize * scale;
    }
    m.strike_thickness = std::max(1, RoundToInt(strike_size));
    m.strike_top = std::max(0, m.ascent - std::max(1, RoundToInt(strike_above)));

    if (synthesis_.bold) m.bold_extra = std::max(1, RoundToInt(px / 24.0));
  }

  std::unique_ptr<Glyph> Rasterise(char32_t cp) {
    auto glyph = std::make_unique<Glyph>();
    const FT_UInt index = FT_Get_Char_Index(face_, cp);
    const bool outline_face = FT_IS_SCALABLE(face_);
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (outline_face) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face_, index, flags) != 0 && FT_Load_Glyph(face_, 0, flags) != 0)
      return glyph;  // nothing to draw, no advance: the face is broken here
    FT_GlyphSlot slot = face_->glyph;
    glyph->advance = Round26_6(slot->advance.x) + metrics_.bold_extra;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) Synthesise(&slot->outline);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
      return glyph;
    CopyBitmap(slot, glyph.get());
    return glyph;
  }

  void Synthesise(FT_Outline* outline) const {
    if (synthesis_.bold) {
      // Grow horizontally by whole pixels and keep the left edge where the
      // hinter put it, so stems stay crisp.
      const FT_Pos strength = metrics_.bold_extra * 64;
      FT_Outline_EmboldenXY(outline, strength, 0);
      FT_Outline_Translate(outline, strength / 2, 0);
    }
    if (synthesis_.italic) {
      FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
      FT_Outline_Transform(outline, &shear);
    }
  }

  // Copies the rendered bitmap into 8-bit coverage with a pixman-friendly
  // stride; bitmaps of other depths are converted first.
  void CopyBitmap(FT_GlyphSlot slot, Glyph* glyph) const {
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* source = &slot->bitmap;
    int max_level = 255;
    if (source->pixel_mode != FT_PIXEL_MODE_GRAY) {
      if (FT_Bitmap_Convert(library_, source, &converted, 1) != 0) return;
      source = &converted;
      max_level = std::max(1, static_cast<int>(converted.num_grays) - 1);
    }
    const int width = static_cast<int>(source->width);
    const int rows = static_cast<int>(source->rows);
    // A synthesised bold on a bitmap face: overstrike one pixel to the right.
    const int extra = (slot->format == FT_GLYPH_FORMAT_BITMAP) ? metrics_.bold_extra : 0;
    if (width > 0 && rows > 0) {
      glyph->width = width + extra;
      glyph->rows = rows;
      const int stride = (glyph->width + 3) & ~3;
      glyph->bits.assign(static_cast<std::size_t>(stride / 4) * rows, 0);
      auto* dst = reinterpret_cast<std::uint8_t*>(glyph->bits.data());
      for (int y = 0; y < rows; ++y) {
        const unsigned char* row = source->buffer + static_cast<std::ptrdiff_t>(y) * source->pitch;
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
          const int level = std::min(255, row[x] * 255 / max_level);
          for (int k = 0; k <= extra; ++k)
            out[x + k] = static_cast<std::uint8_t>(std::max<int>(out[x + k], level));
        }
      }
      glyph->image.reset(
          pixman_image_create_bits(PIXMAN_a8, glyph->width, rows, glyph->bits.data(), stride));
    }
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    FT_Bitmap_Done(library_, &converted);
  }

  FT_Library library_;
  FT_Face face_ = nullptr;
  int pixel_size_;
  Synthesis synthesis_;
  FaceMetrics metrics_;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs_;
  std::unordered_map<std::u32string, KeptLine> lines_;  // see FindLine
  std::size_t line_bytes_ = 0;                          // their masks' bytes
  std::u32string line_key_;
};

// Whether an opened face already has the style, from its style flags.
Synthesis NeededSynthesis(FT_Library library, const std::string& file, int index, bool bold,
                          bool italic) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), index, &face) != 0)
    throw std::runtime_error(fmt::format("cannot open font file {}", file));
  const bool has_bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  const bool has_italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  FT_Done_Face(face);
  return {bold && !has_bold, italic && !has_italic};
}

// One line of text: its code points and where it starts in the cell grid.
struct Line {
  std::u32string_view text;
  int index = 0;
};

// Calls f with each line in turn, the last one even when empty.
template <typename F>
void ForEachLine(const std::u32string& text, const F& f) {
  std::size_t start = 0;
  int index = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    std::size_t end = i;
    if (end > start && i < text.size() && text[end - 1] == U'\r') --end;
    f(Line{std::u32string_view(text).substr(start, end - start), index++});
    start = i + 1;
  }
}

std::vector<Line> SplitLines(const std::u32string& text) {
  std::vector<Line> lines;
  ForEachLine(text, [&](const Line& line) { lines.push_back(line); });
  return lines;
}

}  // namespace

// --- 4. Impl -------------------------------------------------------------------

namespace {
struct Target;  // see section 6
}  // namespace

struct TextRenderer::Impl {
  struct Resolved {
    std::string file;
    int index = 0;
    Synthesis synthesis;
  };
  using FaceKey = std::tuple<std::string, int, int, Synthesis>;
  // Beyond this many sized faces the cache starts over.
  static constexpr std::size_t kMaxFaces = 64;

  explicit Impl(int dpi_in) : dpi(dpi_in) {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
  }
  ~Impl() {
    faces.clear();
    FT_Done_FreeType(library);
  }

  void Pin(std::string regular, std::string bold) {
    // Open both now so that a bad path fails here, not at the first draw.
    NeededSynthesis(library, regular, 0, false, false);
    NeededSynthesis(library, bold, 0, false, false);
    pinned = {std::move(regular), std::move(bold)};
    ForgetResolved();
  }

  const Resolved& Resolve(const FontDesc& desc) {
    const bool bold = WantsBold(desc);
    auto key = std::make_tuple(Lower(Trim(desc.name)), bold, desc.italic);
    auto it = resolved.find(key);
    if (it != resolved.end()) return it->second;
    Resolved r;
    if (pinned) {
      r.file = bold ? pinned->second : pinned->first;
    } else {
      std::tie(r.file, r.index) = Match(std::get<0>(key), bold, desc.italic);
    }
    r.synthesis = NeededSynthesis(library, r.file, r.index, bold, desc.italic);
    return resolved.emplace(std::move(key), std::move(r)).first->second;
  }

  static std::pair<std::string, int> Match(const std::string& lower_name, bool bold, bool italic) {
    EnsureFontconfig();
    FcPatternPtr pattern(FcPatternCreate());
    for (const Alias& alias : kAliases) {
      if (lower_name == alias.name)
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(alias.family));
    }
    if (!lower_name.empty())
      FcPatternAddString(pattern.get(), FC_FAMILY,
                         reinterpret_cast<const FcChar8*>(lower_name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
      throw std::runtime_error(fmt::format("no installed font matches \"{}\"", lower_name));
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index};
  }

  SizedFace& Face(const FontDesc& desc, int pixel_size) {
    const bool bold = WantsBold(desc);
    for (const Recent& m : recent) {
      if (m.pixel_size == pixel_size && m.bold == bold && m.italic == desc.italic &&
          m.name == desc.name)
        return *m.face;
    }
    SizedFace& face = LookUpFace(desc, pixel_size);
    if (recent.size() >= kMaxRecent) recent.erase(recent.begin());
    recent.push_back({desc.name, bold, desc.italic, pixel_size, &face});
    return face;
  }

  SizedFace& LookUpFace(const FontDesc& desc, int pixel_size) {
    const Resolved& r = Resolve(desc);
    FaceKey key{r.file, r.index, pixel_size, r.synthesis};
    auto it = faces.find(key);
    if (it != faces.end()) return *it->second;
    if (faces.size() >= kMaxFaces) {
      recent.clear();
      faces.clear();
    }
    auto face = std::make_unique<SizedFace>(library, r.file, r.index, pixel_size, r.synthesis);
    return *faces.emplace(std::move(key), std::move(face)).first->second;
  }

  bool Aim(pixman_image_t* dst, const pixman_region32* clip, std::uint32_t color, Target* target);

  // Forgets every resolution: the pinned faces changed.
  void ForgetResolved() {
    resolved.clear();
    recent.clear();
  }

  int dpi;
  FT_Library library = nullptr;
  std::optional<std::pair<std::string, std::string>> pinned;
  std::map<std::tuple<std::string, bool, bool>, Resolved> resolved;
  std::map<FaceKey, std::unique_ptr<SizedFace>> faces;
  // The faces the last few requests came to, asked first: a request as it
  // stands (name as given, style, pixel size) goes to the same face until the
  // faces are dropped or the pinning changes.
  struct Recent {
    std::string name;
    bool bold = false;
    bool italic = false;
    int pixel_size = 0;
    SizedFace* face = nullptr;
  };
  static constexpr std::size_t kMaxRecent = 8;
  std::vector<Recent> recent;
  // The solid source of the colour drawn last, and the text drawn last,
  // decoded (their storage is used again).
  std::uint32_t solid_color = 0;
  PixmanImagePtr solid;
  std::u32string decoded;
};

namespace {

// --- 5. Layout -----------------------------------------------------------------
// Positions are 64-bit from here on: a line starts wherever the caller says
// (anywhere in the int range) and may run for millions of pixels, and only
// what falls on the image comes back to int.

std::int64_t LineAdvance(SizedFace& face, std::u32string_view line) {
  std::int64_t width = 0;
  for (char32_t cp : line) width += face.GlyphFor(cp).advance;
  return width;
}

struct Box {
  std::int64_t x1, y1, x2, y2;
  bool Empty() const { return x2 <= x1 || y2 <= y1; }
  void Add(const Box& b) {
    if (b.Empty()) return;
    if (Empty()) {
      *this = b;
      return;
    }
    x1 = std::min(x1, b.x1);
    y1 = std::min(y1, b.y1);
    x2 = std::max(x2, b.x2);
    y2 = std::max(y2, b.y2);
  }
  Box Intersect(const Box& o) const {
    Box r{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    if (r.Empty()) return {0, 0, 0, 0};
    return r;
  }
  // The box moved so that `origin` becomes (0, 0), for a box that lies
  // inside an image placed at `origin`.
  pixman_box32_t Relative(const Box& origin) const {
    return {static_cast<int>(x1 - origin.x1), static_cast<int>(y1 - origin.y1),
            static_cast<int>(x2 - origin.x1), static_cast<int>(y2 - origin.y1)};
  }
};

// The strokes a line carries, in image coordinates.
std::vector<Box> Decorations(const FaceMetrics& m, const FontDesc& desc, std::int64_t x,
                             std::int64_t top, std::int64_t width) {
  std::vector<Box> strokes;
  if (width <= 0) return strokes;
  if (desc.underline)
    strokes.push_back(
        {x, top + m.underline_top, x + width, top + m.underline_top + m.underline_thickness});
  if (desc.strikethrough)
    strokes.push_back({x, top + m.strike_top, x + width, top + m.strike_top + m.strike_thickness});
  return strokes;
}

// --- 6. Drawing a line -----------------------------------------------------------

struct Target {
  pixman_image_t* image;
  const pixman_region32* clip;
  Box bounds;  // the image, narrowed to the clip's extents
  pixman_image_t* source;
  // Whether BlendSolidThroughMask writes on the image (one of 32-bit
  // pixels) what the composite would, and the colour premultiplied for it.
  bool blends = false;
  std::uint32_t premultiplied = 0;
};

Box GlyphBox(const Glyph& g, std::int64_t pen, std::int64_t baseline) {
  return {pen + g.left, baseline - g.top, pen + g.left + g.width, baseline - g.top + g.rows};
}

// The coverage of the line's glyphs and strokes within `box` (image
// coordinates), in a mask the size of the box. Every box drawn into it is
// first cut to the box: glyphs and strokes reach beyond it wherever the line
// is clipped.
PixmanImagePtr LineCoverage(SizedFace& face, std::int64_t x, std::int64_t baseline,
                            std::u32string_view line, const std::vector<Box>& strokes,
                            const Box& box) {
  PixmanImagePtr mask(pixman_image_create_bits(PIXMAN_a8, static_cast<int>(box.x2 - box.x1),
                                               static_cast<int>(box.y2 - box.y1), nullptr, 0));
  if (!mask) throw std::bad_alloc();
  std::int64_t pen = x;
  for (char32_t cp : line) {
    const Glyph& g = face.GlyphFor(cp);
    const Box glyph = GlyphBox(g, pen, baseline);
    const Box part = glyph.Intersect(box);
    if (g.image && !part.Empty()) {
      const Point from{static_cast<int>(part.x1 - glyph.x1), static_cast<int>(part.y1 - glyph.y1)};
      CompositeBox(PIXMAN_OP_ADD, g.image.get(), nullptr, mask.get(), from, {0, 0},
                   part.Relative(box));
    }
    pen += g.advance;
  }
  std::vector<pixman_box32_t> stroke_boxes;
  for (const Box& s : strokes) {
    const Box part = s.Intersect(box);
    if (!part.Empty()) stroke_boxes.push_back(part.Relative(box));
  }
  const pixman_color_t opaque{0, 0, 0, 0xFFFF};
  FillBoxes(mask.get(), PIXMAN_OP_SRC, opaque, stroke_boxes);
  return mask;
}

// Lines whose ink is at most this big keep their whole mask (see
// SizedFace::FindLine); bigger ones make a mask of what shows, each time.
constexpr std::int64_t kMaxKeptLineWidth = 2048;
constexpr std::int64_t kMaxKeptLineHeight = 256;

// Where a line's ink lies, in image coordinates, and its kept coverage when
// there is one (else the strokes it carries, for making its coverage).
struct LineInk {
  const SizedFace::KeptLine* kept = nullptr;
  Box ink{0, 0, 0, 0};
  std::vector<Box> strokes;
};

LineInk InkOf(SizedFace& face, const FontDesc& desc, std::int64_t x, std::int64_t top,
              std::u32string_view line) {
  LineInk out;
  out.kept = face.FindLine(line, desc.underline, desc.strikethrough);
  if (out.kept) {
    out.ink = {x + out.kept->x1, top + out.kept->y1, x + out.kept->x2, top + out.kept->y2};
    return out;
  }
  const std::int64_t baseline = top + face.metrics().ascent;
  std::int64_t pen = x;
  for (char32_t cp : line) {
    const Glyph& g = face.GlyphFor(cp);
    out.ink.Add(GlyphBox(g, pen, baseline));
    pen += g.advance;
  }
  out.strokes = Decorations(face.metrics(), desc, x, top, pen - x);
  for (const Box& s : out.strokes) out.ink.Add(s);
  return out;
}

// Keeps the coverage of a line InkOf found none kept for, when the line is
// small enough; gives the kept line, or null.
const SizedFace::KeptLine* KeepIfSmall(SizedFace& face, std::int64_t x, std::int64_t top,
                                       std::u32string_view line, const LineInk& found) {
  const Box& ink = found.ink;
  if (ink.x2 - ink.x1 > kMaxKeptLineWidth || ink.y2 - ink.y1 > kMaxKeptLineHeight) return nullptr;
  const std::int64_t baseline = top + face.metrics().ascent;
  return &face.KeepLine({LineCoverage(face, x, baseline, line, found.strokes, ink), ink.x1 - x,
                         ink.y1 - top, ink.x2 - x, ink.y2 - top});
}

// Composites the colour through the mask (lying at mask_box on the image)
// over `visible`, a box within target.bounds, one rectangle of (visible ∩
// clip) at a time. Within a clip of one rectangle that is `visible` itself,
// with no region made.
void CompositeThrough(const Target& target, pixman_image_t* mask, const Box& mask_box,
                      const Box& visible) {
  auto composite = [&](const pixman_box32_t& r) {
    const Point mask_at{static_cast<int>(r.x1 - mask_box.x1), static_cast<int>(r.y1 - mask_box.y1)};
    if (target.blends) {
      BlendSolidThroughMask(target.premultiplied, mask, mask_at, target.image, r);
    } else {
      CompositeBox(PIXMAN_OP_OVER, target.source, mask, target.image, {0, 0}, mask_at, r);
    }
  };
  const pixman_box32_t on_image = visible.Relative({0, 0, 0, 0});
  auto* clip = const_cast<pixman_region32_t*>(target.clip);
  if (!clip || pixman_region32_n_rects(clip) <= 1) {
    composite(on_image);
    return;
  }
  ScopedRegion area;
  pixman_region32_init_with_extents(area.get(), &on_image);
  pixman_region32_intersect(area.get(), area.get(), clip);
  int count = 0;
  const pixman_box32_t* rects = pixman_region32_rectangles(area.get(), &count);
  for (int i = 0; i < count; ++i) composite(rects[i]);
}

void DrawLine(const Target& target, SizedFace& face, const FontDesc& desc, std::int64_t x,
              std::int64_t top, std::u32string_view line) {
  LineInk found = InkOf(face, desc, x, top, line);
  const Box visible = found.ink.Intersect(target.bounds);
  if (visible.Empty()) return;
  // The mask covers the whole ink when the line is kept, else what shows.
  const SizedFace::KeptLine* kept =
      found.kept ? found.kept : KeepIfSmall(face, x, top, line, found);
  if (kept) {
    CompositeThrough(target, kept->mask.get(), found.ink, visible);
    return;
  }
  const std::int64_t baseline = top + face.metrics().ascent;
  const PixmanImagePtr made = LineCoverage(face, x, baseline, line, found.strokes, visible);
  CompositeThrough(target, made.get(), visible, visible);
}

// A 0xAARRGGBB colour with its channels premultiplied by its alpha.
std::uint32_t Premultiplied(std::uint32_t color) {
  const std::uint32_t a = color >> 24;
  auto channel = [&](int shift) { return ((((color >> shift) & 0xFF) * a + 127) / 255) << shift; };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

// A solid pixman source of a 0xAARRGGBB colour (pixman wants premultiplied
// 16-bit channels).
PixmanImagePtr SolidSource(std::uint32_t color) {
  const std::uint32_t p = Premultiplied(color);
  auto channel = [p](int shift) { return static_cast<std::uint16_t>(((p >> shift) & 0xFF) * 257); };
  const pixman_color_t c{channel(16), channel(8), channel(0), channel(24)};
  PixmanImagePtr source(pixman_image_create_solid_fill(&c));
  if (!source) throw std::bad_alloc();
  return source;
}

}  // namespace

// --- 7. TextRenderer -----------------------------------------------------------

namespace {

// Every renderer's measures ids come from this one count.
std::uint64_t NextMeasuresId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

TextRenderer::TextRenderer(int dpi) : measures_id_(NextMeasuresId()) {
  if (dpi <= 0) throw std::invalid_argument(fmt::format("bad resolution {} dpi", dpi));
  impl_ = std::make_unique<Impl>(dpi);
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::PinFace(const std::string& file_path) { PinFace(file_path, file_path); }

void TextRenderer::PinFace(const std::string& file_path, const std::string& bold_file_path) {
  impl_->Pin(file_path, bold_file_path);
  measures_id_ = NextMeasuresId();
}

void TextRenderer::UnpinFace() {
  impl_->pinned.reset();
  impl_->ForgetResolved();
  measures_id_ = NextMeasuresId();
}

std::string TextRenderer::ResolveFace(const FontDesc& desc) { return impl_->Resolve(desc).file; }

int TextRenderer::PixelSize(const FontDesc& desc) const {
  // A size of zero (or one that is no size at all) asks for the default
  // height, as the font mapper does for a zero height: the default font's
  // 8.25 points. A small positive size still gets at least one pixel.
  const double points = desc.size > 0 ? desc.size : kDefaultPoints;
  const double px = points * impl_->dpi / 72.0;
  if (!(px >= 1.0)) return 1;
  if (px >= kMaxPixelSize) return kMaxPixelSize;
  return std::max(1, RoundHalfEven(px));
}

TextMetrics TextRenderer::Measure(const FontDesc& desc, std::string_view utf8) {
  SizedFace& face = impl_->Face(desc, PixelSize(desc));
  const FaceMetrics& m = face.metrics();
  TextMetrics out;
  out.ascent = m.ascent;
  out.descent = m.descent;
  out.line_height = face.LineHeight();
  out.underline_top = m.underline_top;
  out.underline_thickness = m.underline_thickness;
  out.strike_top = m.strike_top;
  out.strike_thickness = m.strike_thickness;
  const std::u32string text = DecodeUtf8(utf8);
  const std::vector<Line> lines = SplitLines(text);
  std::int64_t width = 0;
  for (const Line& line : lines) width = std::max(width, LineAdvance(face, line.text));
  out.width = SaturatingCast<int>(width);
  out.height = SaturatingCast<int>(std::int64_t{out.line_height} * std::ssize(lines));
  return out;
}

// Where a drawing in the colour goes on the image through the clip, or
// false when nothing of it can show.
bool TextRenderer::Impl::Aim(pixman_image_t* dst, const pixman_region32* clip, std::uint32_t color,
                             Target* target) {
  if (!dst || (color >> 24) == 0) return false;
  Box bounds{0, 0, pixman_image_get_width(dst), pixman_image_get_height(dst)};
  if (clip) {
    const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(clip));
    bounds = bounds.Intersect({e->x1, e->y1, e->x2, e->y2});
  }
  if (bounds.Empty()) return false;
  if (!solid || solid_color != color) {
    solid = SolidSource(color);
    solid_color = color;
  }
  const pixman_format_code_t format = pixman_image_get_format(dst);
  const bool blends =
      kBlendsSolidThroughMask && (format == PIXMAN_x8r8g8b8 || format == PIXMAN_a8r8g8b8);
  *target = {dst, clip, bounds, solid.get(), blends, Premultiplied(color)};
  return true;
}

void TextRenderer::Draw(pixman_image_t* dst, const pixman_region32* clip, int x, int y,
                        std::string_view utf8, const FontDesc& desc, std::uint32_t color) {
  if (utf8.empty()) return;
  Target target{};
  if (!impl_->Aim(dst, clip, color, &target)) return;
  SizedFace& face = impl_->Face(desc, PixelSize(desc));
  std::u32string& text = impl_->decoded;
  DecodeUtf8Into(utf8, text);
  // Line by line, with nothing allocated for the list of lines.
  ForEachLine(text, [&](const Line& line) {
    DrawLine(target, face, desc, x, std::int64_t{y} + std::int64_t{line.index} * face.LineHeight(),
             line.text);
  });
}

TextRun::~TextRun() {
  for (const Ink& line : lines_) pixman_image_unref(line.mask);
}

std::optional<Rect> TextRun::InkAt(int x, int y) const {
  if (!kept_) return std::nullopt;
  Box ink{0, 0, 0, 0};
  for (const Ink& line : lines_) ink.Add({x + line.x1, y + line.y1, x + line.x2, y + line.y2});
  if (ink.Empty()) return Rect{};
  return Rect{SaturatingCast<int>(ink.x1), SaturatingCast<int>(ink.y1), SaturatingCast<int>(ink.x2),
              SaturatingCast<int>(ink.y2)};
}

std::shared_ptr<const TextRun> TextRenderer::Prepare(const FontDesc& desc, std::string_view utf8) {
  std::shared_ptr<TextRun> run(new TextRun());
  run->text_ = std::string(utf8);
  run->desc_ = desc;
  run->measures_id_ = measures_id_;
  run->metrics_ = Measure(desc, utf8);
  if (utf8.empty()) return run;
  SizedFace& face = impl_->Face(desc, PixelSize(desc));
  const std::u32string text = DecodeUtf8(utf8);
  ForEachLine(text, [&](const Line& line) {
    if (!run->kept_) return;
    const std::int64_t top = std::int64_t{line.index} * face.LineHeight();
    const LineInk found = InkOf(face, desc, 0, top, line.text);
    if (found.ink.Empty()) return;  // nothing to draw
    const SizedFace::KeptLine* kept =
        found.kept ? found.kept : KeepIfSmall(face, 0, top, line.text, found);
    if (!kept) {
      run->kept_ = false;
      return;
    }
    // The run holds its own reference: the face may start its lines over.
    run->lines_.push_back({pixman_image_ref(kept->mask.get()), found.ink.x1, found.ink.y1,
                           found.ink.x2, found.ink.y2});
  });
  return run;
}

void TextRenderer::DrawRun(pixman_image_t* dst, const pixman_region32* clip, int x, int y,
                           const TextRun& run, std::uint32_t color) {
  if (!run.kept_) {
    Draw(dst, clip, x, y, run.text_, run.desc_, color);
    return;
  }
  if (run.lines_.empty()) return;
  Target target{};
  if (!impl_->Aim(dst, clip, color, &target)) return;
  for (const TextRun::Ink& line : run.lines_) {
    const Box ink{x + line.x1, y + line.y1, x + line.x2, y + line.y2};
    const Box visible = ink.Intersect(target.bounds);
    if (!visible.Empty()) CompositeThrough(target, line.mask, ink, visible);
  }
}

}  // namespace vitrelle::platform
