// The drawing the intrinsic controls share: colours resolved through the
// desktop's system colours, 3-D edges, the check box and option button
// glyphs, the dotted focus rectangle, and captions (lines, alignment, word
// wrap, the access key underlined, the embossed look of disabled text).
//
// Everything here draws through the platform's GDI-style functions on the DC
// it is given, in that DC's pixel coordinates. Rectangles are right- and
// bottom-exclusive, as the platform's are.
//
// Glyphs are drawn once for each look (the glyph's kind, state and
// appearance, and the system colours glyphs are drawn in) into a picture of
// their colours, kept as a ColorBlock, and copied from it with one drawing
// call (FillColorBlock), the same pixels the fills would write. Each thread keeps the 16 pictures
// used last; a change of any part of the look makes a new one. Nothing else
// is kept between calls here; a kept caption layout (KeptCaptionLayout)
// keeps its lines made ready to draw, which DrawCaption draws when they fit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/controls/AccessKey.h"
#include "platform/Font.h"
#include "platform/TextRenderer.h"
#include "platform/Types.h"

namespace vitrelle::host {

// The classic 3-D edges, two pixels wide:
//   kSunken  shadow / dark shadow at the top left, highlight / light at the bottom right;
//   kRaised  light / highlight at the top left, dark shadow / shadow at the bottom right;
//   kEtched  a groove: shadow then highlight (a frame's border);
//   kPressed a pushed button: dark shadow frame, shadow inside it.
enum class EdgeStyle { kSunken, kRaised, kEtched, kPressed };

enum class Appearance { kFlat = 0, k3D = 1 };
enum class TextState { kEnabled, kDisabled };
enum class TextAlign { kLeft = 0, kRight = 1, kCenter = 2 };
enum class WrapMode { kNone, kWords };

// The check box glyph's state: Value 0 unchecked, 1 checked, 2 grayed.
// A pushed glyph (the button held down on it) shows a grey well.
struct CheckGlyph {
  int value = 0;
  TextState state = TextState::kEnabled;
  Appearance appearance = Appearance::k3D;
  bool pushed = false;
};

struct OptionGlyph {
  bool selected = false;
  TextState state = TextState::kEnabled;
  Appearance appearance = Appearance::k3D;
  bool pushed = false;
};

// A caption laid out in lines for a box, in pixels.
struct CaptionLayout {
  struct Line {
    std::string text;
    std::size_t display_offset = 0;  // where the line starts in AccessKey::Display()
    int width = 0;
    // The line's text made ready to draw in the layout's font, when the
    // layout is kept (KeptCaptionLayout); DrawCaption draws it when it fits
    // the text, the font and the current desktop's measures, else the text.
    std::shared_ptr<const platform::TextRun> run;
  };
  std::vector<Line> lines;
  int line_height = 0;
  int ascent = 0;
  int width = 0;   // widest line
  int height = 0;  // line_height * lines
};

// A caption's layout kept from one paint to the next (a control holds one for
// its caption): Get lays the caption out again only when something the
// layout depends on differs from the call before: the text shown, the font's
// description, the wrap mode, the width, or the current desktop's text
// measures (its resolution and face pinning, see TextRenderer::MeasuresId).
// Each line of a layout it makes carries its text made ready to draw (its run).
class KeptCaptionLayout {
 public:
  const CaptionLayout& Get(const AccessKey& caption, const platform::Font& font,
                           WrapMode wrap = WrapMode::kNone, int max_width = 0);
  // ControlLook::CaptionInk of the layout Get gave last, in the font given
  // to Get then, kept until Get lays the caption out again or the box, the
  // caption (its text or access key), the alignment or the state differ.
  std::optional<platform::Rect> Ink(const platform::Rect& box, const AccessKey& caption,
                                    const platform::Font& font, TextAlign align, TextState state);

 private:
  struct KeptInk {
    platform::Rect box;
    std::string text;
    std::size_t key_offset = 0, key_length = 0;
    TextAlign align = TextAlign::kLeft;
    TextState state = TextState::kEnabled;
    std::optional<platform::Rect> ink;
  };
  std::optional<KeptInk> ink_;  // see Ink; dropped whenever the layout is made again
  bool valid_ = false;
  std::string text_;
  platform::FontDesc font_;
  WrapMode wrap_ = WrapMode::kNone;
  int max_width_ = 0;
  std::uint64_t measures_ = 0;
  CaptionLayout layout_;
};

class ControlLook {
 public:
  ControlLook() = delete;

  // Glyph size of the check box and option button, pixels.
  static constexpr int kGlyphSize = 13;

  // An OLE_COLOR on the current desktop; a colour the table cannot resolve
  // draws black (callers validate colours when they are set).
  static platform::COLORREF Resolve(platform::OLE_COLOR color);
  static bool IsValidColor(platform::OLE_COLOR color);
  static platform::COLORREF SysColor(int index);

  // Draws the edge inside rect; returns the rectangle inside the edge.
  static platform::Rect DrawEdge(platform::HDC hdc, const platform::Rect& rect, EdgeStyle style);
  // A one-pixel frame inside rect in the colour; returns the inside.
  static platform::Rect DrawFrame(platform::HDC hdc, const platform::Rect& rect,
                                  platform::COLORREF color);

  // Glyphs with their top-left pixel at the point.
  static void DrawCheckGlyph(platform::HDC hdc, platform::Point at, const CheckGlyph& glyph);
  static void DrawOptionGlyph(platform::HDC hdc, platform::Point at, const OptionGlyph& glyph);

  // The dotted focus rectangle: every other pixel of the outline inverted,
  // starting with the top-left one, so that drawing it twice restores it.
  static void DrawFocusRect(platform::HDC hdc, const platform::Rect& rect);
  // Inverts every pixel of the rectangle (the text caret).
  static void InvertRect(platform::HDC hdc, const platform::Rect& rect);

  // Captions. Lines split at '\n' ("\r\n" counts as one break); with
  // WrapMode::kWords lines longer than max_width break after spaces (a word
  // longer than the width stands on a line of its own).
  static CaptionLayout Layout(const AccessKey& caption, const platform::Font& font,
                              WrapMode wrap = WrapMode::kNone, int max_width = 0);
  // Draws the laid-out caption in the box, each line aligned, the first line
  // at box.top; underlines the access key. Disabled text is embossed: the
  // highlight colour one pixel down and right, then the shadow colour.
  static void DrawCaption(platform::HDC hdc, const platform::Rect& box, const AccessKey& caption,
                          const CaptionLayout& layout, const platform::Font& font,
                          platform::COLORREF color, TextAlign align = TextAlign::kLeft,
                          TextState state = TextState::kEnabled);
  // The box of every pixel DrawCaption may write for these arguments (the
  // colour aside): its text's ink and the access key's underline; empty when
  // it writes nothing. Known only where every line of text has a run that
  // fits the font (a kept layout's), else nullopt.
  static std::optional<platform::Rect> CaptionInk(const platform::Rect& box,
                                                  const AccessKey& caption,
                                                  const CaptionLayout& layout,
                                                  const platform::Font& font, TextAlign align,
                                                  TextState state);
  // The bounding box DrawCaption covers for this layout and box.
  static platform::Rect CaptionBounds(const platform::Rect& box, const CaptionLayout& layout,
                                      TextAlign align);
  static platform::TextMetrics Measure(const platform::Font& font, std::string_view text);
};

}  // namespace vitrelle::host
