// The window functions of Window.h, on the current desktop.
#include "platform/Window.h"

#include <utility>

#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

// Looked up on every call, so each function acts on the desktop that is current at that moment.
WindowSystem& Windows() { return Desktop::Current().windows(); }

BOOL Bool(bool b) { return b ? TRUE : FALSE; }

}  // namespace

HWND CreateDesktopWindow(const WindowDesc& desc) { return Windows().Create(desc); }

BOOL DestroyWindow(HWND hwnd) { return Bool(Windows().Destroy(hwnd)); }

BOOL IsWindow(HWND hwnd) { return Bool(Windows().Find(hwnd) != nullptr); }

BOOL ShowWindow(HWND hwnd, int cmd) {
  // SetVisible leaves this untouched when hwnd names no window, so FALSE means either hidden
  // before or no such window.
  bool was_visible = false;
  Windows().SetVisible(hwnd, cmd != SW_HIDE, &was_visible);
  return Bool(was_visible);
}

BOOL IsWindowVisible(HWND hwnd) { return Bool(Windows().IsShown(hwnd)); }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool was_enabled = true;
  // FALSE has two meanings here: an unknown handle, or a window that was enabled already.
  if (!Windows().SetEnabled(hwnd, enable != FALSE, &was_enabled)) return FALSE;
  return Bool(!was_enabled);
}

BOOL IsWindowEnabled(HWND hwnd) {
  const Window* w = Windows().Find(hwnd);
  return Bool(w && w->enabled);
}

// The desktop repaints what a move uncovers and covers whatever `repaint` says.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // The far edges saturate in FromXYWH, and Move raises an edge that falls short: x 50 with width
  // -20 gives right 30, which becomes 50, an empty window.
  return Bool(Windows().Move(hwnd, Rect::FromXYWH(x, y, width, height)));
}

BOOL SetWindowTitle(HWND hwnd, const std::string& title) {
  return Bool(Windows().SetTitle(hwnd, title));
}

BOOL SetWindowPainter(HWND hwnd, Painter painter) {
  return Bool(Windows().SetPainter(hwnd, std::move(painter)));
}

HWND GetParent(HWND hwnd) {
  const Window* w = Windows().Find(hwnd);
  // 0 stands for a top-level window as well as for an unknown handle; IsWindow tells them apart.
  return w ? w->parent : 0;
}

BOOL BringWindowToTop(HWND hwnd) { return Bool(Windows().BringToTop(hwnd)); }

BOOL GetWindowRect(HWND hwnd, Rect* rect) {
  WindowSystem& ws = Windows();
  const Window* w = ws.Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = ws.WindowScreenRect(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, Rect* rect) {
  const Window* w = Windows().Find(hwnd);
  if (!w || !rect) return FALSE;
  // Only the size is passed on, since the origin lies inside the frame. A framed window of 200 by
  // 100 has the client area {4, 22, 196, 96}, so the caller gets {0, 0, 192, 74}.
  const Rect c = w->ClientRectInWindow();
  *rect = {0, 0, c.Width(), c.Height()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, Point* point) {
  WindowSystem& ws = Windows();
  const Window* w = ws.Find(hwnd);
  if (!w || !point) return FALSE;
  // The client origin includes the frame: for a framed top-level window at (100, 50) it is (104,
  // 72), so client point (10, 10) becomes (114, 82).
  const Rect c = ws.ClientScreenRect(*w);
  *point = {SaturatingAdd(point->x, c.left), SaturatingAdd(point->y, c.top)};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, Point* point) {
  WindowSystem& ws = Windows();
  const Window* w = ws.Find(hwnd);
  if (!w || !point) return FALSE;
  const Rect c = ws.ClientScreenRect(*w);
  *point = {SaturatingSub(point->x, c.left), SaturatingSub(point->y, c.top)};
  return TRUE;
}

// hwnd 0 damages the whole screen. `erase` is accepted for compatibility: a
// repaint always starts from what lies beneath.
BOOL InvalidateRect(HWND hwnd, const Rect* rect, BOOL erase) {
  Desktop& d = Desktop::Current();
  if (hwnd == 0) {
    if (rect) {
      d.compositor().Damage(Region(*rect));
    } else {
      d.compositor().DamageAll();
    }
    return TRUE;
  }
  // A hidden window still gives TRUE, though nothing is damaged.
  return Bool(d.windows().Invalidate(hwnd, rect));
}

BOOL UpdateWindow(HWND hwnd) {
  Desktop& d = Desktop::Current();
  if (!d.windows().Find(hwnd)) return FALSE;
  d.compositor().UpdateWindow(hwnd);
  return TRUE;
}

HWND WindowFromPoint(Point screen, HitTestFilter filter) {
  return Windows().HitTest(screen, filter);
}

}  // namespace vitrelle::platform
