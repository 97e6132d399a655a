// Text: fontconfig matches a requested face name to an installed face and
// FreeType rasterises its glyphs, anti-aliased onto the destination.
//
// Sizes are in points and become pixels at the screen's dpi: 8.25 pt at 96
// dpi is an 11-pixel em. Faces are cached per (file, pixel size, style).
//
// Names: a few common face names are aliased before fontconfig is asked
// ("MS Sans Serif", "Microsoft Sans Serif", "Arial", "Tahoma" -> "DejaVu
// Sans"; "Courier New" -> "DejaVu Sans Mono"; "Times New Roman" -> "DejaVu
// Serif"); any other name goes to fontconfig as it is, whose best match is
// taken. A bold or italic request that the matched file does not provide is
// synthesised (outline emboldening, shear).
//
// Metrics: ascent and descent are the face's ascender and descender scaled to
// the pixel size and each rounded to the nearest pixel; line_height is their
// sum, with no external leading. (FreeType's own size metrics round the
// ascender up and the descender down, which overshoots the design height by
// up to two pixels: DejaVu Sans at 11 px would get 14 instead of 13.)
// Advances are whole pixels per glyph, hinted, with no kerning.
//
// Drawing honours the alpha of the colour; callers converting a COLORREF use
// ColorrefToPixel, which makes it opaque. '\n' breaks a line ("\r\n" counts
// as one break); '&' and every other character are drawn as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"
#include "platform/Types.h"

typedef union pixman_image pixman_image_t;
struct pixman_region32;

namespace vitrelle::platform {

struct TextMetrics {
  int ascent = 0;       // pixels above the baseline
  int descent = 0;      // pixels below the baseline
  int line_height = 0;  // distance between baselines of two lines
  int width = 0;        // advance of the measured text (widest line)
  int height = 0;       // line_height * number of lines
  // Decoration strokes, in rows from the top of a line's cell.
  int underline_top = 0;
  int underline_thickness = 0;
  int strike_top = 0;
  int strike_thickness = 0;
};

// Text laid out and rasterised once in one font (TextRenderer::Prepare), to
// be drawn again and again at any place and in any colour: drawing it blends
// the coverage it keeps of each line and works nothing out again. It draws
// exactly what TextRenderer::Draw draws for its text and font, as long as
// the renderer that made it gives the measures it was made at (MeasuresId).
// A line too big to keep leaves the run drawing the ordinary way, from its
// text.
class TextRun {
 public:
  TextRun(const TextRun&) = delete;
  TextRun& operator=(const TextRun&) = delete;
  ~TextRun();

  const std::string& text() const { return text_; }
  const FontDesc& desc() const { return desc_; }
  // The MeasuresId of the renderer that made the run, then.
  std::uint64_t measures_id() const { return measures_id_; }
  // What TextRenderer::Measure gives for the text and font.
  const TextMetrics& metrics() const { return metrics_; }
  // The box of the ink the run draws at (x, y), cut to the int range, or
  // an empty box when it draws none; nullopt for a run that draws from its
  // text (a line too big to keep), whose ink it does not hold.
  std::optional<Rect> InkAt(int x, int y) const;
  // Whether the run draws this text in this font for a renderer whose
  // measures are `measures`.
  bool Fits(std::string_view text, const FontDesc& desc, std::uint64_t measures) const {
    return measures == measures_id_ && text == text_ && desc == desc_;
  }

 private:
  friend class TextRenderer;
  TextRun() = default;
  // One line's coverage (a8) and the box of its ink, from the text's
  // top-left cell.
  struct Ink {
    pixman_image_t* mask = nullptr;  // one reference held
    std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  std::string text_;
  FontDesc desc_;
  std::uint64_t measures_id_ = 0;
  TextMetrics metrics_;
  bool kept_ = true;  // every line's coverage is in lines_
  std::vector<Ink> lines_;
};

class TextRenderer {
 public:
  explicit TextRenderer(int dpi);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Tests pin the face: every name then resolves to this font file. Throws
  // std::runtime_error when FreeType cannot open it.
  void PinFace(const std::string& file_path);
  // As above, but bold requests resolve to bold_file_path.
  void PinFace(const std::string& file_path, const std::string& bold_file_path);
  // Back to fontconfig matching.
  void UnpinFace();
  // The font file the name resolves to (after pinning, the pinned file).
  std::string ResolveFace(const FontDesc& desc);
  // Names the measures this renderer gives now: it changes whenever a
  // Measure of the same text and font may give another result (the face
  // pinning changed), and no two renderers ever share one. What keeps a
  // measured layout compares it to know whether the layout still holds.
  std::uint64_t MeasuresId() const { return measures_id_; }

  // round(points * dpi / 72), halves to even, at least 1 and at most
  // kMaxPixelSize. A size of 0 or below (or NaN) is the default height,
  // kDefaultPoints.
  int PixelSize(const FontDesc& desc) const;
  static constexpr int kMaxPixelSize = 1024;
  static constexpr double kDefaultPoints = 8.25;
  // Metrics of the font, and the advance of the text; lines split at '\n'.
  TextMetrics Measure(const FontDesc& desc, std::string_view utf8);

  // Draws the text with its top-left cell at (x, y) on the image, clipped to
  // the region (image coordinates), in colour 0xAARRGGBB. A null clip means
  // the whole image. The image's own clip state is left untouched.
  void Draw(pixman_image_t* dst, const pixman_region32* clip, int x, int y, std::string_view utf8,
            const FontDesc& desc, std::uint32_t color);

  // The text laid out and rasterised in the font, to be drawn by DrawRun.
  std::shared_ptr<const TextRun> Prepare(const FontDesc& desc, std::string_view utf8);
  // Draws the run as Draw draws its text and font, the same arguments
  // otherwise. The run must be one this renderer made at its measures now
  // (TextRun::Fits).
  void DrawRun(pixman_image_t* dst, const pixman_region32* clip, int x, int y, const TextRun& run,
               std::uint32_t color);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t measures_id_;
};

// Decodes UTF-8. Each ill-formed sequence (stray continuation byte, overlong
// form, surrogate, value beyond U+10FFFF, truncated sequence) becomes one
// U+FFFD per maximal ill-formed subpart.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace vitrelle::platform
