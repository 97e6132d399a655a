/*
 * Draws the classic look of the controls: edges, frames, check and option glyphs, focus rectangles
 * and captions. Edge and glyph shapes are reduced to solid fills, which go either straight to a DC
 * or into a small colour picture that is kept per thread and copied for later paints. Captions are
 * first laid out into lines, then walked piece by piece; drawing and the computation of the
 * painted area share that walk, so they agree on every position. KeptCaptionLayout holds the
 * layout and the painted area between paints, and its Get has to run before its Ink.
 */
#include "host/controls/ControlLook.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>

#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/SystemColors.h"

namespace vitrelle::host {

using platform::COLORREF;
using platform::HDC;
using platform::Point;
using platform::Rect;

namespace {

// Where the look's fills go: onto a DC, or into the colours of a glyph
// picture being made (in the picture's own coordinates, cut to it).
class Fills {
 public:
  using Picture = std::array<COLORREF, ControlLook::kGlyphSize * ControlLook::kGlyphSize>;
  explicit Fills(HDC hdc) : hdc_(hdc) {}
  explicit Fills(Picture* picture) : picture_(picture) {}

  // Right and bottom are exclusive. In a picture the fill is cut to 13x13: Fill(-1, 12, 2, 14)
  // sets only x 0 and 1 of row 12, the entries 156 and 157.
  void Fill(int left, int top, int right, int bottom, COLORREF color) {
    if (right <= left || bottom <= top) return;
    if (!picture_) {
      platform::FillSolidRect(hdc_, {left, top, right, bottom}, color);
      return;
    }
    constexpr int n = ControlLook::kGlyphSize;
    for (int y = std::max(top, 0); y < std::min(bottom, n); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, n); ++x) (*picture_)[y * n + x] = color;
    }
  }
  void Fill(const Rect& r, COLORREF color) { Fill(r.left, r.top, r.right, r.bottom, color); }

 private:
  HDC hdc_ = 0;
  // Null means that the fills go to hdc_; the constructors set one target or the other.
  Picture* picture_ = nullptr;
};

// One-pixel lines along the top and left (the top-right and bottom-left
// corners belong to the other half) and along the bottom and right.
void TopLeft(Fills& f, const Rect& r, COLORREF color) {
  f.Fill(r.left, r.top, r.right - 1, r.top + 1, color);
  f.Fill(r.left, r.top, r.left + 1, r.bottom - 1, color);
}
void BottomRight(Fills& f, const Rect& r, COLORREF color) {
  f.Fill(r.left, r.bottom - 1, r.right, r.bottom, color);
  f.Fill(r.right - 1, r.top, r.right, r.bottom, color);
}
Rect Inset(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The check mark: seven columns three pixels tall, falling then rising.
constexpr std::array<int, 7> kCheckColumnTop = {2, 3, 4, 3, 2, 1, 0};

// The option glyph. S/H: outer ring at the top left / bottom right (shadow,
// highlight); D/L: inner ring (dark shadow, light); '.': the well.
constexpr std::array<const char*, 13> kOptionRing = {
    "    SSSSS    ", "  SSDDDDDSS  ", " SDD.....DDH ", " SD.......LH ", "SD.........LH",
    "SD.........LH", "SD.........LH", "SD.........LH", "SD.........LH", " SD.......LH ",
    " SLL.....LLH ", "  HHLLLLLHH  ", "    HHHHH    ",
};
// The selection dot, centred in the glyph.
constexpr std::array<const char*, 5> kOptionDot = {" ### ", "#####", "#####", "#####", " ### "};
// (13 - 5) / 2 = 4 leaves four pixels on each side of the dot.
constexpr int kOptionDotOrigin = 4;

platform::TextRenderer& Text() { return platform::Desktop::Current().text(); }

}  // namespace

// A colour that does not resolve is drawn black; IsValidColor tells the two cases apart.
COLORREF ControlLook::Resolve(platform::OLE_COLOR color) {
  return platform::Desktop::Current().colors().Resolve(color).value_or(platform::RGB(0, 0, 0));
}

bool ControlLook::IsValidColor(platform::OLE_COLOR color) {
  return platform::Desktop::Current().colors().Resolve(color).has_value();
}

COLORREF ControlLook::SysColor(int index) {
  return platform::Desktop::Current().colors().Get(index);
}

namespace {

// Returns the area inside the frame, one pixel smaller on each side, so that calls can be nested.
Rect Frame(Fills& f, const Rect& rect, COLORREF color) {
  TopLeft(f, rect, color);
  BottomRight(f, rect, color);
  return Inset(rect, 1);
}

// Draws two one-pixel rings, the outer on rect and the inner one pixel in, and returns what lies
// inside both.
Rect Edge(Fills& f, const Rect& rect, EdgeStyle style) {
  using namespace platform;
  auto sys = [](int index) { return ControlLook::SysColor(index); };
  Rect inner = Inset(rect, 1);
  switch (style) {
    case EdgeStyle::kSunken:
      TopLeft(f, rect, sys(COLOR_BTNSHADOW));
      BottomRight(f, rect, sys(COLOR_BTNHIGHLIGHT));
      TopLeft(f, inner, sys(COLOR_3DDKSHADOW));
      BottomRight(f, inner, sys(COLOR_3DLIGHT));
      break;
    case EdgeStyle::kRaised:
      TopLeft(f, rect, sys(COLOR_3DLIGHT));
      BottomRight(f, rect, sys(COLOR_3DDKSHADOW));
      TopLeft(f, inner, sys(COLOR_BTNHIGHLIGHT));
      BottomRight(f, inner, sys(COLOR_BTNSHADOW));
      break;
    case EdgeStyle::kEtched:
      TopLeft(f, rect, sys(COLOR_BTNSHADOW));
      BottomRight(f, rect, sys(COLOR_BTNHIGHLIGHT));
      TopLeft(f, inner, sys(COLOR_BTNHIGHLIGHT));
      BottomRight(f, inner, sys(COLOR_BTNSHADOW));
      break;
    case EdgeStyle::kPressed:
      Frame(f, rect, sys(COLOR_3DDKSHADOW));
      Frame(f, inner, sys(COLOR_BTNSHADOW));
      break;
  }
  return Inset(rect, 2);
}

void CheckGlyphFills(Fills& f, Point at, const CheckGlyph& glyph) {
  using namespace platform;
  auto sys = [](int index) { return ControlLook::SysColor(index); };
  Rect box = Rect::FromXYWH(at.x, at.y, ControlLook::kGlyphSize, ControlLook::kGlyphSize);
  Rect well = glyph.appearance == Appearance::k3D ? Edge(f, box, EdgeStyle::kSunken)
                                                  : Frame(f, box, sys(COLOR_WINDOWFRAME));
  // Pushing greys only the well; the mark below keeps its normal colour unless the value is 2 or
  // the box is disabled.
  bool grey_well = glyph.value == 2 || glyph.state == TextState::kDisabled || glyph.pushed;
  f.Fill(well, sys(grey_well ? COLOR_BTNFACE : COLOR_WINDOW));
  if (glyph.value == 0) return;
  bool grey_mark = glyph.value == 2 || glyph.state == TextState::kDisabled;
  COLORREF mark = sys(grey_mark ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  // The mark is 7x7, centred in the well.
  int x0 = well.left + (well.Width() - 7) / 2;
  // Both looks put the mark at the same place: the 3-D well starts at 2 and is 9 wide, giving 2 +
  // 1 = 3; the flat one starts at 1 and is 11 wide, giving 1 + 2 = 3.
  int y0 = well.top + (well.Height() - 7) / 2;
  for (int c = 0; c < 7; ++c) {
    // The first column covers rows 2 to 4 of the mark, the third rows 4 to 6 and the last rows 0
    // to 2, which makes it seven rows tall.
    int top = y0 + kCheckColumnTop[c];
    f.Fill(x0 + c, top, x0 + c + 1, top + 3, mark);
  }
}

void OptionGlyphFills(Fills& f, Point at, const OptionGlyph& glyph) {
  using namespace platform;
  auto sys = [](int index) { return ControlLook::SysColor(index); };
  bool flat = glyph.appearance == Appearance::kFlat;
  bool disabled = glyph.state == TextState::kDisabled;
  COLORREF well = sys(disabled || glyph.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
  auto color_of = [&](char c) -> COLORREF {
    switch (c) {
      case 'S':
        return flat ? sys(COLOR_WINDOWFRAME) : sys(COLOR_BTNSHADOW);
      case 'H':
        return flat ? sys(COLOR_WINDOWFRAME) : sys(COLOR_BTNHIGHLIGHT);
      case 'D':
        // The flat look has one ring only, so the inner ring takes the colour of the well.
        return flat ? well : sys(COLOR_3DDKSHADOW);
      case 'L':
        return flat ? well : sys(COLOR_3DLIGHT);
      default:
        return well;
    }
  };
  constexpr int n = ControlLook::kGlyphSize;
  for (int y = 0; y < n; ++y) {
    // Runs of one colour become one fill.
    const char* row = kOptionRing[y];
    // Runs are compared by letter, not by colour. The third row, with S, DD, five dots, DD and H,
    // takes five fills in either look. Each row string must hold exactly 13 characters, as the
    // scan stops only at n.
    int x = 0;
    while (x < n) {
      char c = row[x];
      int end = x + 1;
      while (end < n && row[end] == c) ++end;
      // Spaces are left unpainted, so the corners outside the ring are holes in the glyph.
      if (c != ' ') f.Fill(at.x + x, at.y + y, at.x + end, at.y + y + 1, color_of(c));
      x = end;
    }
  }
  if (!glyph.selected) return;
  COLORREF dot = sys(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (kOptionDot[y][x] != '#') continue;
      int px = at.x + kOptionDotOrigin + x, py = at.y + kOptionDotOrigin + y;
      f.Fill(px, py, px + 1, py + 1, dot);
    }
  }
}

// --- glyph pictures --------------------------------------------------------
// A glyph is drawn once for each look into a picture of its colours, then
// copied from there. Its look: the glyph's kind and state, and the system
// colours glyphs are drawn in, so that a change of any of them makes a new
// picture. Each thread keeps the pictures used last.

constexpr std::array<int, 8> kGlyphColorIndexes = {
    platform::COLOR_BTNSHADOW, platform::COLOR_BTNHIGHLIGHT, platform::COLOR_3DDKSHADOW,
    platform::COLOR_3DLIGHT,   platform::COLOR_WINDOWFRAME,  platform::COLOR_BTNFACE,
    platform::COLOR_WINDOW,    platform::COLOR_WINDOWTEXT,
};
constexpr std::size_t kMaxGlyphPictures = 16;

// The key under which a picture is found again; all fields take part in the comparison. Anything
// new that changes how a glyph is drawn has to be added here, and any further system colour to
// kGlyphColorIndexes, or an old picture would be shown after a change.
struct GlyphLook {
  enum class Kind { kCheck, kOption } kind = Kind::kCheck;
  int value = 0;  // the check box's Value, or whether the option is selected
  TextState state = TextState::kEnabled;
  Appearance appearance = Appearance::k3D;
  bool pushed = false;
  // Filled in by DrawGlyphPicture; the callers leave it at zero.
  std::array<COLORREF, kGlyphColorIndexes.size()> colors{};
  bool operator==(const GlyphLook&) const = default;
};

struct GlyphPicture {
  GlyphLook look;
  // The picture's colours, converted once: the copy costs what it writes.
  platform::ColorBlock block;
};

// The pictures, the one used last at the back.
std::vector<GlyphPicture>& GlyphPictures() {
  // One list for each thread, so no lock is needed around the search and the reordering.
  thread_local std::vector<GlyphPicture> pictures;
  return pictures;
}

// Copies the picture for the look to the DC, making it with draw on the first use. The look is
// taken by value because the current system colours are written into it before the search.
template <typename Draw>
void DrawGlyphPicture(HDC hdc, Point at, GlyphLook look, const Draw& draw) {
  for (std::size_t i = 0; i < kGlyphColorIndexes.size(); ++i) {
    look.colors[i] = ControlLook::SysColor(kGlyphColorIndexes[i]);
  }
  std::vector<GlyphPicture>& pictures = GlyphPictures();
  // Searched from the back, where the pictures used last are.
  auto it = std::find_if(pictures.rbegin(), pictures.rend(),
                         [&](const GlyphPicture& p) { return p.look == look; });
  if (it == pictures.rend()) {
    // The front holds the picture unused for longest, so that one makes room when 16 are kept.
    if (pictures.size() >= kMaxGlyphPictures) pictures.erase(pictures.begin());
    Fills::Picture colors;
    // Pixels that draw never touches keep CLR_INVALID, which tells them from painted ones; the
    // corners of the option glyph stay so.
    colors.fill(platform::CLR_INVALID);
    Fills f(&colors);
    draw(f);
    pictures.push_back(
        {look, platform::ColorBlock(ControlLook::kGlyphSize, ControlLook::kGlyphSize, colors)});
  } else if (it != pictures.rbegin()) {
    // it.base() is one past the found picture, so the rotation moves that picture to the end and
    // keeps the order of the rest: A B C D with a hit on B becomes A C D B.
    std::rotate(std::prev(it.base()), it.base(), pictures.end());
  }
  // Found at the back, moved there or just added, the wanted picture is the last one now.
  const GlyphPicture& picture = pictures.back();
  platform::FillColorBlock(hdc, at.x, at.y, picture.block);
}

}  // namespace

Rect ControlLook::DrawEdge(HDC hdc, const Rect& rect, EdgeStyle style) {
  Fills f(hdc);
  return Edge(f, rect, style);
}

Rect ControlLook::DrawFrame(HDC hdc, const Rect& rect, COLORREF color) {
  Fills f(hdc);
  return Frame(f, rect, color);
}

void ControlLook::DrawCheckGlyph(HDC hdc, Point at, const CheckGlyph& glyph) {
  GlyphLook look{GlyphLook::Kind::kCheck, glyph.value, glyph.state, glyph.appearance, glyph.pushed};
  // Drawn at 0,0 because a picture has its own coordinates; the place on the DC is not part of the
  // look, so one picture serves boxes at any position.
  DrawGlyphPicture(hdc, at, look, [&](Fills& f) { CheckGlyphFills(f, {0, 0}, glyph); });
}

void ControlLook::DrawOptionGlyph(HDC hdc, Point at, const OptionGlyph& glyph) {
  // A selected option and a checked box both have value 1; the kind keeps their pictures apart.
  GlyphLook look{GlyphLook::Kind::kOption, glyph.selected ? 1 : 0, glyph.state, glyph.appearance,
                 glyph.pushed};
  DrawGlyphPicture(hdc, at, look, [&](Fills& f) { OptionGlyphFills(f, {0, 0}, glyph); });
}

void ControlLook::DrawFocusRect(HDC hdc, const Rect& rect) {
  if (rect.IsEmpty()) return;
  // The outline's pixels whose distance from the top-left one (along x plus
  // along y) is even, as runs two pixels apart: a row at the top and at the
  // bottom, a column at the left and at the right between them. No pixel is
  // in two runs, so their order is free.
  std::array<platform::PointRun, 4> runs{};
  std::size_t count = 0;
  const int last_x = rect.right - 1, last_y = rect.bottom - 1;
  // In 64 bits: a run's first pixel may lie one beyond the int range.
  auto add = [&](std::int64_t x, std::int64_t y, platform::Point step, std::int64_t end) {
    const std::int64_t from = step.x ? x : y;
    // A run can be empty: in a rectangle one pixel wide, a bottom row that should start one pixel
    // in has nothing left.
    if (from >= end) return;
    // The count rounds up: from 0 to an end of 5 gives (5 + 1) / 2 = 3 pixels, at 0, 2 and 4.
    runs[count++] = {{static_cast<int>(x), static_cast<int>(y)}, step, (end - from + 1) / 2};
  };
  auto row = [&](int y) {
    // An odd distance from the top shifts the start by one: with a height of 6 the bottom row is 5
    // below the top and starts at left + 1.
    add(std::int64_t{rect.left} + (std::int64_t{y} - rect.top) % 2, y, {2, 0}, rect.right);
  };
  auto column = [&](int x) {
    // Columns start below the top row and stop before the bottom one, so the corners belong to the
    // rows. The left column starts at top + 2; a right column 5 further on starts at top + 1, at
    // distance 6.
    add(x, std::int64_t{rect.top} + 1 + (std::int64_t{x} - rect.left + 1) % 2, {0, 2}, last_y);
  };
  row(rect.top);
  // In a rectangle one pixel high the top row is also the bottom one, and inverting it twice would
  // erase it. The test for the right column does the same for a width of one.
  if (last_y > rect.top) row(last_y);
  column(rect.left);
  if (last_x > rect.left) column(last_x);
  platform::InvertPointRuns(hdc, std::span(runs.data(), count));
}

void ControlLook::InvertRect(HDC hdc, const Rect& rect) {
  std::vector<Point> points;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) points.push_back({x, y});
  }
  platform::InvertPixels(hdc, points);
}

platform::TextMetrics ControlLook::Measure(const platform::Font& font, std::string_view text) {
  return Text().Measure(font.desc(), text);
}

namespace {

int Width(const platform::Font& font, std::string_view text) {
  return ControlLook::Measure(font, text).width;
}

// Breaks one paragraph [begin, end) of the text into lines at most max_width
// wide, after runs of spaces; trailing spaces do not count.
void WrapParagraph(const std::string& text, std::size_t begin, std::size_t end,
                   const platform::Font& font, int max_width, CaptionLayout& out) {
  // Moves the end back over trailing spaces, but not before from, so a stretch of spaces alone
  // becomes empty.
  auto trimmed = [&](std::size_t from, std::size_t to) {
    while (to > from && text[to - 1] == ' ') --to;
    return to;
  };
  // Returns the place after the next word and the spaces behind it: in "ab  cd" it goes from 0 to
  // 4, then to 6. It moves forward whenever from is before the end, which is what lets the loops
  // below finish.
  auto next_boundary = [&](std::size_t from) {
    std::size_t p = from;
    while (p < end && text[p] == ' ') ++p;
    while (p < end && text[p] != ' ') ++p;
    while (p < end && text[p] == ' ') ++p;
    return p;
  };
  std::size_t pos = begin;
  do {
    // The first word is taken without measuring, so a word wider than max_width gets a line of its
    // own, unbroken, and each round makes progress.
    std::size_t best = next_boundary(pos);
    for (std::size_t b = best; b < end;) {
      std::size_t candidate = next_boundary(b);
      std::size_t stop = trimmed(pos, candidate);
      if (Width(font, std::string_view(text).substr(pos, stop - pos)) > max_width) break;
      best = b = candidate;
    }
    std::size_t stop = trimmed(pos, best);
    // The line remembers where it starts in the display text, for finding the access key later;
    // width and run are filled in afterwards. "one two three" with room for "one two" gives lines
    // at offsets 0 and 8, and the space at the break is in neither.
    out.lines.push_back({text.substr(pos, stop - pos), pos, 0, nullptr});
    pos = best;
  } while (pos < end);
}

}  // namespace

// Splits the display text at line feeds, dropping a carriage return before one, and wraps each
// paragraph on its own. "A\r\nB" gives A at offset 0 and B at offset 3. An empty caption still
// gives one empty line, so the height is at least one line.
CaptionLayout ControlLook::Layout(const AccessKey& caption, const platform::Font& font,
                                  WrapMode wrap, int max_width) {
  CaptionLayout layout;
  const std::string& text = caption.Display();
  std::size_t begin = 0;
  while (true) {
    std::size_t nl = text.find('\n', begin);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::size_t stop = (end > begin && text[end - 1] == '\r') ? end - 1 : end;
    // A max_width of zero or less turns wrapping off, and empty paragraphs skip it so that they
    // still count as a line.
    if (wrap == WrapMode::kWords && max_width > 0 && stop > begin) {
      WrapParagraph(text, begin, stop, font, max_width, layout);
    } else {
      layout.lines.push_back({text.substr(begin, stop - begin), begin, 0, nullptr});
    }
    if (nl == std::string::npos) break;
    begin = nl + 1;
  }
  // The empty string is measured only for the font's line height and ascent, which all lines
  // share.
  platform::TextMetrics metrics = Measure(font, "");
  layout.line_height = metrics.line_height;
  layout.ascent = metrics.ascent;
  for (auto& line : layout.lines) {
    line.width = Width(font, line.text);
    layout.width = std::max(layout.width, line.width);
  }
  layout.height = layout.line_height * static_cast<int>(layout.lines.size());
  return layout;
}

// Lays the caption out again only when the text, font, wrapping, width or the renderer's measures
// id differs from the last call. The result refers to the kept layout, so a later call with other
// arguments changes it under the caller.
const CaptionLayout& KeptCaptionLayout::Get(const AccessKey& caption, const platform::Font& font,
                                            WrapMode wrap, int max_width) {
  const std::uint64_t measures = Text().MeasuresId();
  if (valid_ && measures == measures_ && wrap == wrap_ && max_width == max_width_ &&
      caption.Display() == text_ && font.desc() == font_) {
    return layout_;
  }
  layout_ = ControlLook::Layout(caption, font, wrap, max_width);
  // The painted area was computed from the old layout and must go with it.
  ink_.reset();
  for (CaptionLayout::Line& line : layout_.lines) {
    // Text is prepared once here so that paints can reuse the run; empty lines have nothing to
    // draw and keep a null run.
    if (!line.text.empty()) line.run = Text().Prepare(font.desc(), line.text);
  }
  text_ = caption.Display();
  font_ = font.desc();
  wrap_ = wrap;
  max_width_ = max_width;
  measures_ = measures;
  valid_ = true;
  return layout_;
}

// Works on the layout from the last Get, so Get must have run for the same caption and font. The
// font is not compared here, because a new font makes Get drop the kept area. The access key is
// compared, since moving it changes the underline but not the layout. An unknown result is kept
// too.
std::optional<Rect> KeptCaptionLayout::Ink(const Rect& box, const AccessKey& caption,
                                           const platform::Font& font, TextAlign align,
                                           TextState state) {
  const std::size_t key_length = caption.HasKey() ? caption.KeyLength() : 0;
  if (ink_ && ink_->box == box && ink_->align == align && ink_->state == state &&
      ink_->key_offset == caption.KeyOffset() && ink_->key_length == key_length &&
      ink_->text == caption.Display()) {
    return ink_->ink;
  }
  ink_ = KeptInk{box,
                 caption.Display(),
                 caption.KeyOffset(),
                 key_length,
                 align,
                 state,
                 ControlLook::CaptionInk(box, caption, layout_, font, align, state)};
  return ink_->ink;
}

namespace {

int LineX(const Rect& box, int width, TextAlign align) {
  switch (align) {
    case TextAlign::kRight:
      return box.right - width;
    case TextAlign::kCenter:
      return box.left + (box.Width() - width) / 2;
    case TextAlign::kLeft:
      break;
  }
  return box.left;
}

}  // namespace

Rect ControlLook::CaptionBounds(const Rect& box, const CaptionLayout& layout, TextAlign align) {
  Rect bounds;
  // A flag rather than a test for an empty rectangle, so that a first line of zero width still
  // counts towards the bounds.
  bool first = true;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    int x = LineX(box, layout.lines[i].width, align);
    int y = box.top + static_cast<int>(i) * layout.line_height;
    Rect r{x, y, x + layout.lines[i].width, y + layout.line_height};
    if (first) {
      bounds = r;
      first = false;
    } else {
      bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
  }
  return bounds;
}

namespace {

// What a caption draws, piece by piece, in the order drawn: text(x, y,
// line, run, colour) for each line's text at its place (with the line's run
// when it fits the font now, else null), and underline(stroke, colour) for
// the access key's underline. A disabled caption draws twice, embossed: the
// highlight colour one pixel down and right, then the shadow colour.
template <typename TextPiece, typename UnderlinePiece>
void WalkCaption(const Rect& box, const AccessKey& caption, const CaptionLayout& layout,
                 const platform::Font& font, COLORREF color, TextAlign align, TextState state,
                 const TextPiece& text_piece, const UnderlinePiece& underline_piece) {
  struct Pass {
    // Used as the offset both across and down.
    int dx;
    COLORREF color;
  };
  std::array<Pass, 2> pass_list{};
  std::size_t pass_count = 0;
  if (state == TextState::kDisabled) {
    // The highlight comes first, so that the shadow text lies over it where the two overlap.
    pass_list = {{{1, ControlLook::SysColor(platform::COLOR_BTNHIGHLIGHT)},
                  {0, ControlLook::SysColor(platform::COLOR_BTNSHADOW)}}};
    pass_count = 2;
  } else {
    pass_list[0] = {0, color};
    pass_count = 1;
  }
  const std::span<const Pass> passes(pass_list.data(), pass_count);
  const std::uint64_t measures = Text().MeasuresId();
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const CaptionLayout::Line& line = layout.lines[i];
    int x = LineX(box, line.width, align);
    int y = box.top + static_cast<int>(i) * layout.line_height;
    // The access key's underline, when the marked character is on this line.
    int ul_left = 0, ul_right = 0;
    std::size_t key = caption.KeyOffset();
    // A key that falls on a space dropped at a line break is on no line and gets no underline.
    if (caption.HasKey() && key >= line.display_offset &&
        key < line.display_offset + line.text.size()) {
      std::string_view text(line.text);
      std::size_t at = key - line.display_offset;
      // The ends are the widths of the text before the key and of the text up to its end. With
      // "Save as" wrapped before "as" and the key at offset 5, the second line has at = 0 and the
      // stroke spans the "a".
      ul_left = Width(font, text.substr(0, at));
      ul_right = Width(font, text.substr(0, at + caption.KeyLength()));
    }
    // A run prepared for another font or under an older measures id is passed as null, and the
    // receiver has to manage with the plain text.
    const platform::TextRun* run =
        line.run && line.run->Fits(line.text, font.desc(), measures) ? line.run.get() : nullptr;
    for (const Pass& pass : passes) {
      if (!line.text.empty()) text_piece(x + pass.dx, y + pass.dx, line, run, pass.color);
      if (ul_right > ul_left) {
        // With y 10 and an ascent of 11 the stroke is on row 22, and on row 23 in the highlight
        // pass.
        int uy = y + layout.ascent + 1 + pass.dx;
        underline_piece(Rect{x + ul_left + pass.dx, uy, x + ul_right + pass.dx, uy + 1},
                        pass.color);
      }
    }
  }
}

}  // namespace

void ControlLook::DrawCaption(HDC hdc, const Rect& box, const AccessKey& caption,
                              const CaptionLayout& layout, const platform::Font& font,
                              COLORREF color, TextAlign align, TextState state) {
  WalkCaption(
      box, caption, layout, font, color, align, state,
      [&](int x, int y, const CaptionLayout::Line& line, const platform::TextRun* run, COLORREF c) {
        if (run) {
          platform::DrawTextRun(hdc, x, y, *run, c);
        } else {
          // Without a fitting run the text is drawn from the string, so a layout that never went
          // through KeptCaptionLayout can be drawn as well.
          platform::DrawTextAt(hdc, x, y, line.text, font, c);
        }
      },
      [&](const Rect& stroke, COLORREF c) { Fills(hdc).Fill(stroke, c); });
}

// Joins the areas of the pieces DrawCaption would paint, without painting; the colour passed along
// is not used. A caption with no text to draw gives an empty rectangle, which differs from no
// value: that means the area cannot be told.
std::optional<Rect> ControlLook::CaptionInk(const Rect& box, const AccessKey& caption,
                                            const CaptionLayout& layout, const platform::Font& font,
                                            TextAlign align, TextState state) {
  bool known = true;
  Rect ink;
  auto add = [&](const Rect& r) {
    // Skipped so that an empty piece does not stretch the result towards its position.
    if (r.IsEmpty()) return;
    ink = ink.IsEmpty() ? r
                        : Rect{std::min(ink.left, r.left), std::min(ink.top, r.top),
                               std::max(ink.right, r.right), std::max(ink.bottom, r.bottom)};
  };
  WalkCaption(
      box, caption, layout, font, 0, align, state,
      [&](int x, int y, const CaptionLayout::Line&, const platform::TextRun* run, COLORREF) {
        const std::optional<Rect> line_ink = run ? run->InkAt(x, y) : std::nullopt;
        if (line_ink) {
          add(*line_ink);
        } else {
          // One line without a known area makes the whole answer unknown, as a partial rectangle
          // would be too small.
          known = false;
        }
      },
      [&](const Rect& stroke, COLORREF) { add(stroke); });
  if (!known) return std::nullopt;
  return ink;
}

}  // namespace vitrelle::host
