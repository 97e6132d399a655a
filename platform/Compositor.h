// Compositor: the damage of one desktop's screen and its repainting.
//
// Core rule: damage_ holds, in screen coordinates and within the screen, every
// pixel whose content is out of date. Painting a region first takes it out of
// damage_, so whatever a painter invalidates while it paints lands in damage_
// again and waits for the next pump; pumps and window updates asked for while
// a paint is under way do nothing (the damage stays queued), so a painter can
// never recurse into painting.
//
// A repaint of a region goes back to front: the desktop background, then every
// shown window in z-order (a parent before its children, later siblings over
// earlier ones), each clipped to its visible area and to the region: first its
// non-client frame, then its client area through its painter. Windows whose
// visible area misses the region are skipped with their subtrees, so the cost
// follows the damaged area, not the screen or the number of pixels behind it.
// The children of each window painted come from the window system's index by
// place, so the windows away from the damage are not even visited. A window
// that a painter moves, shows or creates while a paint is under way damages
// its area and is painted by the next pump.
// What opaque windows (see WindowDesc::opaque) cover is not painted beneath
// them: neither the background (under top-level windows) nor their parent
// draws there, unless leaving it out would cut the rest into more rectangles.
// Should a painter change the geometry while the paint runs, what was left
// out that way is damaged again for the next pump.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Region.h"
#include "platform/Types.h"

namespace vitrelle::platform {

class Desktop;
struct Window;

class Compositor {
 public:
  explicit Compositor(Desktop& desktop);
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Adds screen pixels to the damage (clipped to the screen).
  void Damage(const Region& screen_area);
  void DamageAll();
  const Region& PendingDamage() const { return damage_; }
  bool IsPainting() const { return painting_; }

  // Repaints all the damage; returns the number of pixels repainted.
  std::int64_t Pump();
  // Repaints at once the damage that lies in the window's visible area.
  std::int64_t UpdateWindow(HWND hwnd);
  // Repaints the region whether damaged or not (it leaves damage_ too).
  std::int64_t Repaint(const Region& screen_area);

  // Everything repainted since the last call, which empties it: what a
  // backend showing the screen in a window of its own (the live window) must
  // copy there. Only repaints are recorded: drawing on a window's DC outside
  // a paint is not.
  Region TakePresentedDamage();

 private:
  std::int64_t Paint(Region area);
  void PaintBackground(const Region& area);
  void PaintTree(HWND hwnd, const Region& area, const Region& ancestor_clip);
  // client_on_screen: the window's client area on the screen, as it is now.
  void PaintClient(const Window& w, const Rect& client_on_screen, Region clip);
  // Takes out of *paint what the opaque windows of the list (siblings whose
  // rectangles are relative to client_origin) cover within `within`: their
  // own paint writes every pixel there, so nothing beneath them is painted.
  void SkipCovered(const std::vector<HWND>& windows, Point client_origin, const Region& within,
                   Region* paint);

  Desktop& desktop_;
  Region damage_;
  Region presented_damage_;  // repainted since the last TakePresentedDamage
  bool painting_ = false;
  std::uint64_t paint_generation_ = 0;  // the window geometry's, as a paint began
  Region skipped_;                      // left unpainted beneath opaque windows in this paint
  std::vector<HWND> top_level_;         // the top-level windows this paint visits
  std::vector<pixman_box32_t> covered_boxes_;  // SkipCovered's, kept from call to call
};

}  // namespace vitrelle::platform
