// WindowSystem: the windows of one desktop, their tree and z-order, geometry,
// visibility, regions and hit-testing.
//
// Core rule: the windows form a tree under the desktop (parent 0); every
// parent lists its children from bottom to top, so painting walks a list
// forwards and hit-testing walks it backwards. A window's rectangle is in its
// parent's client coordinates; its region, when it has one, is in its own
// window coordinates and clips the window and everything inside it.
//
// Every change that alters what the screen shows reports the screen area
// concerned to the compositor: the window's visible area before the change
// united with the one after it.
//
// Each level of the tree keeps its shown windows by place (WindowIndex, keyed
// on the window's rectangle in its parent's client coordinates and on its
// stacking key, which grows along every sibling list): painting and
// hit-testing ask it for the children that meet an area or a point instead of
// visiting every child. Every change of rectangle, visibility, stacking and
// lifetime updates it at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/HandleCache.h"
#include "platform/Region.h"
#include "platform/Types.h"
#include "platform/Window.h"
#include "platform/WindowIndex.h"

namespace vitrelle::platform {

class Desktop;

struct Window {
  HWND handle = 0;
  HWND parent = 0;
  std::vector<HWND> children;  // bottom to top
  Rect rect;                   // in the parent's client coordinates
  WindowFrame frame = WindowFrame::kNone;
  bool visible = false;
  bool enabled = true;
  std::string title;
  Painter painter;
  bool opaque = false;  // see WindowDesc
  HRGN region = 0;      // owned; in window coordinates
  // With a region: the part of it inside the window's rectangle, in window
  // coordinates, kept as the region and the window's size change.
  Region shape;
  std::uint64_t stack_key = 0;  // ascending along the parent's children
  WindowIndex shown_children;   // the children whose own visible flag is set

  // The client area in window coordinates.
  Rect ClientRectInWindow() const;

  // The window's and its client area's screen rectangles as the window
  // system worked them out last, and its layout count then (0: never); see
  // WindowSystem::WindowScreenRect.
  mutable Rect screen_rect;
  mutable Rect client_screen_rect;
  mutable std::uint64_t screen_rects_layout = 0;
};

class WindowSystem {
 public:
  explicit WindowSystem(Desktop& desktop);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  HWND Create(const WindowDesc& desc);  // 0 for an invalid parent
  bool Destroy(HWND hwnd);              // destroys the children first
  // A window looked up lately is found in its cache without a call (geometry
  // walks up the tree, looking the same few windows up again).
  Window* Find(HWND hwnd) {
    if (Window* held = window_cache_.Get(hwnd)) return held;
    return FindInMap(hwnd);
  }
  const Window* Find(HWND hwnd) const {
    if (const Window* held = window_cache_.Get(hwnd)) return held;
    return FindInMap(hwnd);
  }
  const std::vector<HWND>& TopLevel() const { return top_level_; }
  int Count() const { return static_cast<int>(windows_.size()); }

  // Each returns false for an unknown window.
  bool SetVisible(HWND hwnd, bool visible, bool* was_visible);
  bool SetEnabled(HWND hwnd, bool enabled, bool* was_enabled);
  bool Move(HWND hwnd, const Rect& rect);
  bool SetTitle(HWND hwnd, const std::string& title);
  bool SetPainter(HWND hwnd, Painter painter);
  bool BringToTop(HWND hwnd);
  // Takes ownership of rgn (0 removes the region) and deletes the old one.
  bool SetRegion(HWND hwnd, HRGN rgn);
  // Damages the client area (or the part given in client coordinates).
  bool Invalidate(HWND hwnd, const Rect* client_rect);

  // Visible itself and all its ancestors.
  bool IsShown(HWND hwnd) const;
  // Screen rectangles of the whole window and of its client area. Each
  // window keeps them from one call to the next for as long as no window has
  // moved (see layout_): they follow only the rectangles of the window and its
  // ancestors, which nothing but Move changes once the window is made.
  Rect WindowScreenRect(const Window& w) const;
  Rect ClientScreenRect(const Window& w) const;
  // Intersects r (screen coordinates) with the window's region placed at the
  // window's screen rectangle and cut to that rectangle; leaves r alone when
  // the window has no region. Callers pass areas within the rectangle, which
  // the cut leaves as they are.
  void IntersectShape(const Window& w, const Rect& window_screen_rect, Region* r) const;
  // Whether a point in window coordinates lies inside the window's shape.
  bool ShapeContains(const Window& w, Point window_point) const;
  // What of the window can show on the screen: its rectangle, within every
  // ancestor's client area, within its own and every ancestor's region, on the
  // screen. Empty while it or an ancestor is hidden.
  Region VisibleRegion(HWND hwnd) const;
  Region VisibleClientRegion(HWND hwnd) const;

  HWND HitTest(Point screen, HitTestFilter filter) const;

  // The shown children of the window (its own visible flag set; ancestors
  // are not asked) whose rectangle meets the screen rectangle, bottom to top.
  std::vector<HWND> ChildrenMeeting(const Window& w, const Rect& screen_rect) const;
  // The same where the window's client area is known to start at
  // client_origin on the screen.
  std::vector<HWND> ChildrenMeeting(const Window& w, Point client_origin,
                                    const Rect& screen_rect) const;
  // The same for the top-level windows, into *out (emptied first, which
  // keeps its storage).
  void TopLevelMeeting(const Rect& screen_rect, std::vector<HWND>* out) const;
  // Changes with every change that can move or reshape what any window shows
  // (creation, destruction, showing, hiding, moving, restacking, regions):
  // whatever was worked out from the geometry at one generation holds as long
  // as the generation stays the same.
  std::uint64_t Generation() const { return generation_; }

 private:
  Window* FindInMap(HWND hwnd) const;
  std::vector<HWND>& SiblingsOf(const Window& w);
  WindowIndex& LevelOf(const Window& w);
  // Lists the window at its level when its own visible flag is set, else
  // unlists it.
  void Reindex(const Window& w);
  // Works the window's kept shape out again from its region and size.
  void Reshape(Window& w);
  void Damage(const Region& area);
  void DestroyTree(HWND hwnd);
  // Works the window's screen rectangles out anew for the current layout.
  void PlaceOnScreen(const Window& w) const;
  HWND HitTestTree(const Window& w, Point screen, Point parent_client_origin,
                   HitTestFilter filter) const;

  Desktop& desktop_;
  std::uint32_t next_serial_ = 1;
  std::unordered_map<HWND, std::unique_ptr<Window>> windows_;
  // Geometry walks up the tree, looking the same few windows up again.
  HandleCache<Window> window_cache_;
  std::vector<HWND> top_level_;
  WindowIndex shown_top_level_;
  std::uint64_t next_stack_key_ = 1;
  std::uint64_t generation_ = 0;
  // Counts the moves of windows (from 1, so that a new window's screen
  // rectangles, kept at 0, are worked out on first use).
  std::uint64_t layout_ = 1;
  // The window hidden last, the generation its hiding made and the area it
  // showed until then (hwnd 0: none).
  struct Hidden {
    HWND hwnd = 0;
    std::uint64_t generation = 0;
    Region area;
  };
  Hidden last_hidden_;
};

}  // namespace vitrelle::platform
