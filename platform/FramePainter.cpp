/*
 * Paints a window's frame in one pass through a temporary window DC that carries the damage clip.
 * Later fills cover earlier ones: face colour over the whole window, then the two edge rings, then
 * the caption bar and its title. Coordinates count from the window's top-left corner, so only the
 * rectangle's size is used.
 */
#include "platform/FramePainter.h"

#include <utility>

#include "platform/Desktop.h"
#include "platform/Font.h"
#include "platform/Gdi.h"
#include "platform/GdiObjects.h"
#include "platform/SystemColors.h"
#include "platform/TextRenderer.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

constexpr int kTitleIndent = 3;

FontDesc CaptionFont() {
  FontDesc desc;
  desc.name = "MS Sans Serif";
  desc.size = 8.25;
  desc.bold = true;
  desc.weight = 700;
  return desc;
}

}  // namespace

void FramePainter::Paint(const Window& w, const Region& clip) {
  GdiObjects& gdi = desktop_.gdi();
  const SystemColors& colors = desktop_.colors();
  DcObject dc_obj;
  dc_obj.kind = DcKind::kWindow;
  dc_obj.hwnd = w.handle;
  dc_obj.paint_clip = clip;
  TemporaryDc temporary(gdi, std::move(dc_obj));
  const HDC dc = temporary.get();

  const int width = w.rect.Width();
  const int height = w.rect.Height();
  FillSolidRect(dc, {0, 0, width, height}, colors.Get(COLOR_BTNFACE));
  // The raised edge: light and highlight on the top and left, dark shadow and
  // shadow on the bottom and right.
  const struct {
    int inset;
    int light;
    int dark;
  } edges[] = {{0, COLOR_3DLIGHT, COLOR_3DDKSHADOW}, {1, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};
  for (const auto& e : edges) {
    // r and b are the ring's last column and row, not exclusive bounds: a width of 100 gives r =
    // 99, then 98 for the inner ring.
    const int l = e.inset, t = e.inset, r = width - 1 - e.inset, b = height - 1 - e.inset;
    if (r < l || b < t) break;
    // Stops short of column r, leaving the top-right corner to the dark colour; the bottom-left
    // goes dark too.
    FillSolidRect(dc, {l, t, r, t + 1}, colors.Get(e.light));
    FillSolidRect(dc, {l, t, l + 1, b}, colors.Get(e.light));
    FillSolidRect(dc, {l, b, r + 1, b + 1}, colors.Get(e.dark));
    FillSolidRect(dc, {r, t, r + 1, b + 1}, colors.Get(e.dark));
  }

  const Rect caption{kFrameBorder, kFrameBorder, width - kFrameBorder,
                     kFrameBorder + kCaptionHeight};
  if (!caption.IsEmpty()) {
    FillSolidRect(dc, caption, colors.Get(COLOR_ACTIVECAPTION));
    if (!w.title.empty()) {
      const FontDesc font = CaptionFont();
      const TextMetrics m = desktop_.text().Measure(font, w.title);
      // Keeps a long or tall title off the border; the clip stays narrowed, so drawing outside the
      // caption must come earlier.
      IntersectClipRect(dc, caption.left, caption.top, caption.right, caption.bottom);
      DrawTextDesc(dc, caption.left + kTitleIndent,
                   caption.top + (caption.Height() - m.line_height) / 2, w.title, font,
                   colors.Get(COLOR_CAPTIONTEXT));
    }
  }
}

}  // namespace vitrelle::platform
