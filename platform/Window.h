// Window functions of the desktop platform. A window has a parent (0 for a
// top-level window, whose coordinates are screen coordinates), children in
// z-order, a rectangle in its parent's client coordinates, visibility, an
// enabled state, an optional window region and a painter.
//
// Framed windows (forms) have a non-client frame: a border on every side and a
// caption bar at the top, painted by the window system with the window's title.
// The client area is what is left inside; child coordinates are client
// coordinates of the parent.
#pragma once

#include <functional>
#include <string>

#include "platform/Types.h"

namespace vitrelle::platform {

// Called by the compositor with a client-area DC clipped to the part of the
// window that is visible and damaged. The painter draws the whole client area;
// the clip keeps it from touching anything else. The DC lives for the call
// only (the compositor deletes it); invalidations the painter makes wait for
// the next pump.
using Painter = std::function<void(HDC hdc, const Rect& client)>;

enum class WindowFrame {
  kNone,    // client area = window rectangle
  kFramed,  // border and caption bar (top-level forms, the about box)
};

struct WindowDesc {
  HWND parent = 0;
  Rect rect;  // in the parent's client coordinates (screen for top-level)
  WindowFrame frame = WindowFrame::kNone;
  bool visible = false;
  bool enabled = true;
  std::string title;
  Painter painter;
  // The painter writes every pixel of the client area opaquely, whatever was
  // there (as a background fill first does): what lies beneath the window
  // never shows, so the compositor need not paint it. Replacing the painter
  // (SetWindowPainter) drops the promise.
  bool opaque = false;
};

// Metrics of the non-client frame of kFramed windows, in pixels.
inline constexpr int kFrameBorder = 4;
inline constexpr int kCaptionHeight = 18;

HWND CreateDesktopWindow(const WindowDesc& desc);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
BOOL ShowWindow(HWND hwnd, int cmd);        // returns whether it was visible before
BOOL IsWindowVisible(HWND hwnd);            // visible itself and all its ancestors
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
// The desktop always repaints what a move uncovers and covers: `repaint` is
// accepted as the platform's signature has it and changes nothing. A negative
// width or height counts as 0.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowTitle(HWND hwnd, const std::string& title);
BOOL SetWindowPainter(HWND hwnd, Painter painter);
HWND GetParent(HWND hwnd);

// z-order: brings the window above its siblings.
BOOL BringWindowToTop(HWND hwnd);

BOOL GetWindowRect(HWND hwnd, Rect* rect);  // screen coordinates, frame included
BOOL GetClientRect(HWND hwnd, Rect* rect);  // {0, 0, client width, client height}
// Conversions saturate: a point beyond the int range once moved stays at its
// edge, far off every window.
BOOL ClientToScreen(HWND hwnd, Point* point);
BOOL ScreenToClient(HWND hwnd, Point* point);

// Damage: marks (part of) the client area for repainting; rect null = all.
// hwnd 0 marks the screen (rect in screen coordinates). A repaint always
// starts from what lies beneath, so `erase` changes nothing.
BOOL InvalidateRect(HWND hwnd, const Rect* rect, BOOL erase);
// Paints at once the pending damage within the window's visible area (the
// windows beneath and above it included, as a pump would), without waiting for
// the pump. Called while a paint is under way it does nothing: the damage
// stays queued for the next pump, so that painting never recurses.
BOOL UpdateWindow(HWND hwnd);

enum class HitTestFilter {
  kAll,          // any visible window
  kEnabledOnly,  // skips disabled windows and their descendants (input routing)
};
// The topmost window under the screen point, honouring visibility and window
// regions; 0 over the bare desktop.
//
// The rule: walk the tree top-down, trying at each level the windows from the
// top of the z-order down. A window is skipped, with its whole subtree, when it
// is hidden, when the point misses its rectangle or lies outside its window
// region, or (kEnabledOnly) when it is disabled; the point then falls through
// to whatever lies beneath: a lower sibling, else the parent. The children of
// a window are tried only when the point is in its client area (a point on a
// frame or caption is the framed window's); when no child takes the point,
// the window itself does.
HWND WindowFromPoint(Point screen, HitTestFilter filter = HitTestFilter::kEnabledOnly);

}  // namespace vitrelle::platform
