// The mouse pointer of the live window: the host's MousePointer values shown
// as SDL cursors.
//
//   0 default, 1 arrow, 4 icon, 10 up arrow, 14 arrow and question mark -> arrow
//   2 cross -> crosshair          3 I-beam -> I-beam
//   5 size, 15 size all -> four-way arrow
//   6 size NE-SW, 7 size N-S, 8 size NW-SE, 9 size W-E -> the double arrows
//   11 hourglass -> wait          12 no drop -> slashed circle
//   13 arrow and hourglass -> small wait arrow
//   99 custom -> a colour cursor made from the MouseIcon picture, its hot spot
//      at the picture's centre (as an icon's is); the arrow without a picture
// Any other value shows the arrow.
//
// Cursors are made on first use and kept until the Cursors object goes. A
// video driver without cursors (the dummy driver) makes none: the window then
// keeps whatever pointer it has, and nothing fails.
#pragma once

#if VITRELLE_HAVE_SDL2

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/runtime/StdPicture.h"
#include "platform/Types.h"

namespace vitrelle::host {
class Application;
class Control;
}  // namespace vitrelle::host

namespace vitrelle::app {

// The system cursor of a pointer value (99 included: its fallback, the arrow).
SDL_SystemCursor SystemCursorFor(int pointer);

// The image of a colour cursor: ARGB8888 pixels, rows top to bottom.
struct CursorImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  platform::Point hot_spot;
};
// A picture with no alpha anywhere (a plain bitmap) is shown opaque; one
// with alpha keeps it. An empty picture gives an empty image.
CursorImage CursorImageFrom(const host::StdPicture& picture);

// The MouseIcon of a control (intrinsic or user control), or null.
host::StdPictureRef MouseIconOf(const host::Control* control);

class Cursors {
 public:
  Cursors() = default;
  ~Cursors();
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;

  // Shows the pointer the application shows at the screen point.
  void ShowPointerAt(host::Application& app, platform::Point screen);
  // Shows a pointer value; icon is used for 99.
  void Show(int pointer, const host::StdPictureRef& icon);
  // Frees every cursor made (before SDL's video stops).
  void Clear();

 private:
  SDL_Cursor* System(SDL_SystemCursor id);
  SDL_Cursor* Custom(const host::StdPictureRef& icon);

  std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> system_{};
  SDL_Cursor* custom_ = nullptr;
  host::StdPictureRef custom_icon_;  // the picture custom_ was made from
  SDL_Cursor* shown_ = nullptr;
};

}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
