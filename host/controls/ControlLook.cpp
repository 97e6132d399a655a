#include "host/controls/ControlLook.h"

#include <algorithm>
#include <array>

#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/SystemColors.h"

namespace vitrelle::host {

using platform::COLORREF;
using platform::HDC;
using platform::Point;
using platform::Rect;

namespace {

void FillRect(HDC hdc, int left, int top, int right, int bottom, COLORREF color) {
  if (right > left && bottom > top) platform::FillSolidRect(hdc, {left, top, right, bottom}, color);
}

// One-pixel lines along the top and left (the top-right and bottom-left
// corners belong to the other half) and along the bottom and right.
void TopLeft(HDC hdc, const Rect& r, COLORREF color) {
  FillRect(hdc, r.left, r.top, r.right - 1, r.top + 1, color);
  FillRect(hdc, r.left, r.top, r.left + 1, r.bottom - 1, color);
}
void BottomRight(HDC hdc, const Rect& r, COLORREF color) {
  FillRect(hdc, r.left, r.bottom - 1, r.right, r.bottom, color);
  FillRect(hdc, r.right - 1, r.top, r.right, r.bottom, color);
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
constexpr int kOptionDotOrigin = 4;

platform::TextRenderer& Text() { return platform::Desktop::Current().text(); }

}  // namespace

COLORREF ControlLook::Resolve(platform::OLE_COLOR color) {
  return platform::Desktop::Current().colors().Resolve(color).value_or(platform::RGB(0, 0, 0));
}

bool ControlLook::IsValidColor(platform::OLE_COLOR color) {
  return platform::Desktop::Current().colors().Resolve(color).has_value();
}

COLORREF ControlLook::SysColor(int index) {
  return platform::Desktop::Current().colors().Get(index);
}

Rect ControlLook::DrawEdge(HDC hdc, const Rect& rect, EdgeStyle style) {
  using namespace platform;
  Rect inner = Inset(rect, 1);
  switch (style) {
    case EdgeStyle::kSunken:
      TopLeft(hdc, rect, SysColor(COLOR_BTNSHADOW));
      BottomRight(hdc, rect, SysColor(COLOR_BTNHIGHLIGHT));
      TopLeft(hdc, inner, SysColor(COLOR_3DDKSHADOW));
      BottomRight(hdc, inner, SysColor(COLOR_3DLIGHT));
      break;
    case EdgeStyle::kRaised:
      TopLeft(hdc, rect, SysColor(COLOR_3DLIGHT));
      BottomRight(hdc, rect, SysColor(COLOR_3DDKSHADOW));
      TopLeft(hdc, inner, SysColor(COLOR_BTNHIGHLIGHT));
      BottomRight(hdc, inner, SysColor(COLOR_BTNSHADOW));
      break;
    case EdgeStyle::kEtched:
      TopLeft(hdc, rect, SysColor(COLOR_BTNSHADOW));
      BottomRight(hdc, rect, SysColor(COLOR_BTNHIGHLIGHT));
      TopLeft(hdc, inner, SysColor(COLOR_BTNHIGHLIGHT));
      BottomRight(hdc, inner, SysColor(COLOR_BTNSHADOW));
      break;
    case EdgeStyle::kPressed:
      DrawFrame(hdc, rect, SysColor(COLOR_3DDKSHADOW));
      DrawFrame(hdc, inner, SysColor(COLOR_BTNSHADOW));
      break;
  }
  return Inset(rect, 2);
}

Rect ControlLook::DrawFrame(HDC hdc, const Rect& rect, COLORREF color) {
  TopLeft(hdc, rect, color);
  BottomRight(hdc, rect, color);
  return Inset(rect, 1);
}

void ControlLook::DrawCheckGlyph(HDC hdc, Point at, const CheckGlyph& glyph) {
  using namespace platform;
  Rect box = Rect::FromXYWH(at.x, at.y, kGlyphSize, kGlyphSize);
  Rect well = glyph.appearance == Appearance::k3D
                  ? DrawEdge(hdc, box, EdgeStyle::kSunken)
                  : DrawFrame(hdc, box, SysColor(COLOR_WINDOWFRAME));
  bool grey_well = glyph.value == 2 || glyph.state == TextState::kDisabled || glyph.pushed;
  platform::FillSolidRect(hdc, well, SysColor(grey_well ? COLOR_BTNFACE : COLOR_WINDOW));
  if (glyph.value == 0) return;
  bool grey_mark = glyph.value == 2 || glyph.state == TextState::kDisabled;
  COLORREF mark = SysColor(grey_mark ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  // The mark is 7x7, centred in the well.
  int x0 = well.left + (well.Width() - 7) / 2;
  int y0 = well.top + (well.Height() - 7) / 2;
  for (int c = 0; c < 7; ++c) {
    int top = y0 + kCheckColumnTop[c];
    FillRect(hdc, x0 + c, top, x0 + c + 1, top + 3, mark);
  }
}

void ControlLook::DrawOptionGlyph(HDC hdc, Point at, const OptionGlyph& glyph) {
  using namespace platform;
  bool flat = glyph.appearance == Appearance::kFlat;
  bool disabled = glyph.state == TextState::kDisabled;
  COLORREF well = SysColor(disabled || glyph.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
  auto color_of = [&](char c) -> COLORREF {
    switch (c) {
      case 'S':
        return flat ? SysColor(COLOR_WINDOWFRAME) : SysColor(COLOR_BTNSHADOW);
      case 'H':
        return flat ? SysColor(COLOR_WINDOWFRAME) : SysColor(COLOR_BTNHIGHLIGHT);
      case 'D':
        return flat ? well : SysColor(COLOR_3DDKSHADOW);
      case 'L':
        return flat ? well : SysColor(COLOR_3DLIGHT);
      default:
        return well;
    }
  };
  for (int y = 0; y < kGlyphSize; ++y) {
    // Runs of one colour become one fill.
    const char* row = kOptionRing[y];
    int x = 0;
    while (x < kGlyphSize) {
      char c = row[x];
      int end = x + 1;
      while (end < kGlyphSize && row[end] == c) ++end;
      if (c != ' ') FillRect(hdc, at.x + x, at.y + y, at.x + end, at.y + y + 1, color_of(c));
      x = end;
    }
  }
  if (!glyph.selected) return;
  COLORREF dot = SysColor(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (kOptionDot[y][x] != '#') continue;
      int px = at.x + kOptionDotOrigin + x, py = at.y + kOptionDotOrigin + y;
      FillRect(hdc, px, py, px + 1, py + 1, dot);
    }
  }
}

void ControlLook::DrawFocusRect(HDC hdc, const Rect& rect) {
  if (rect.IsEmpty()) return;
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(rect.Width()) + static_cast<std::size_t>(rect.Height()));
  auto invert = [&](int x, int y) {
    if (((x - rect.left) + (y - rect.top)) % 2 == 0) points.push_back({x, y});
  };
  for (int x = rect.left; x < rect.right; ++x) {
    invert(x, rect.top);
    if (rect.bottom - 1 > rect.top) invert(x, rect.bottom - 1);
  }
  for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
    invert(rect.left, y);
    if (rect.right - 1 > rect.left) invert(rect.right - 1, y);
  }
  platform::InvertPixels(hdc, points);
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
  auto trimmed = [&](std::size_t from, std::size_t to) {
    while (to > from && text[to - 1] == ' ') --to;
    return to;
  };
  auto next_boundary = [&](std::size_t from) {
    std::size_t p = from;
    while (p < end && text[p] == ' ') ++p;
    while (p < end && text[p] != ' ') ++p;
    while (p < end && text[p] == ' ') ++p;
    return p;
  };
  std::size_t pos = begin;
  do {
    std::size_t best = next_boundary(pos);
    for (std::size_t b = best; b < end;) {
      std::size_t candidate = next_boundary(b);
      std::size_t stop = trimmed(pos, candidate);
      if (Width(font, std::string_view(text).substr(pos, stop - pos)) > max_width) break;
      best = b = candidate;
    }
    std::size_t stop = trimmed(pos, best);
    out.lines.push_back({text.substr(pos, stop - pos), pos, 0});
    pos = best;
  } while (pos < end);
}

}  // namespace

CaptionLayout ControlLook::Layout(const AccessKey& caption, const platform::Font& font,
                                  WrapMode wrap, int max_width) {
  CaptionLayout layout;
  const std::string& text = caption.Display();
  std::size_t begin = 0;
  while (true) {
    std::size_t nl = text.find('\n', begin);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::size_t stop = (end > begin && text[end - 1] == '\r') ? end - 1 : end;
    if (wrap == WrapMode::kWords && max_width > 0 && stop > begin) {
      WrapParagraph(text, begin, stop, font, max_width, layout);
    } else {
      layout.lines.push_back({text.substr(begin, stop - begin), begin, 0});
    }
    if (nl == std::string::npos) break;
    begin = nl + 1;
  }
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

void ControlLook::DrawCaption(HDC hdc, const Rect& box, const AccessKey& caption,
                              const CaptionLayout& layout, const platform::Font& font,
                              COLORREF color, TextAlign align, TextState state) {
  struct Pass {
    int dx;
    COLORREF color;
  };
  std::vector<Pass> passes;
  if (state == TextState::kDisabled) {
    passes = {{1, SysColor(platform::COLOR_BTNHIGHLIGHT)},
              {0, SysColor(platform::COLOR_BTNSHADOW)}};
  } else {
    passes = {{0, color}};
  }
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const CaptionLayout::Line& line = layout.lines[i];
    int x = LineX(box, line.width, align);
    int y = box.top + static_cast<int>(i) * layout.line_height;
    // The access key's underline, when the marked character is on this line.
    int ul_left = 0, ul_right = 0;
    std::size_t key = caption.KeyOffset();
    if (caption.HasKey() && key >= line.display_offset &&
        key < line.display_offset + line.text.size()) {
      std::string_view text(line.text);
      std::size_t at = key - line.display_offset;
      ul_left = Width(font, text.substr(0, at));
      ul_right = Width(font, text.substr(0, at + caption.KeyLength()));
    }
    for (const Pass& pass : passes) {
      if (!line.text.empty()) {
        platform::DrawTextAt(hdc, x + pass.dx, y + pass.dx, line.text, font, pass.color);
      }
      if (ul_right > ul_left) {
        int uy = y + layout.ascent + 1 + pass.dx;
        FillRect(hdc, x + ul_left + pass.dx, uy, x + ul_right + pass.dx, uy + 1, pass.color);
      }
    }
  }
}

}  // namespace vitrelle::host
