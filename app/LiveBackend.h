// The live window: one SDL window that shows the desktop's screen, and the
// translation of the window's input into the host's.
//
// Presenting. The screen lives in a streaming texture of its own size. A
// present uploads only what the compositor repainted since the last present
// (the repainted region's rectangles, or their bounding box when there are
// more than kMaxUploadRects of them), then draws the texture into the window
// and presents it. The first present uploads the whole screen. The texture is
// drawn at the largest size that fits the window with the screen's
// proportions, centred between black bars; the screen keeps its size whatever
// the window's.
//
// Input, posted to the host's Input (handled at the next DoEvents):
//   - mouse: left, right and middle presses and releases with the modifiers
//     held, motion with the buttons held, in screen pixels (a point over a bar
//     lies outside the screen); the wheel and the other buttons are dropped;
//   - keys: every KEYDOWN (repeats too) and KEYUP as the host's key down and
//     up, with its virtual key code (letters 'A'..'Z', digits '0'..'9');
//     the characters of TEXTINPUT as key presses (code points 32..255 but
//     127; none while Ctrl or the left Alt is held); the keys for which SDL
//     types no text (Enter, Backspace, Escape, Ctrl+letter) type their
//     control character right after their key down. So each character comes
//     once, from one of the two paths.
// Window events: a resize or an expose presents again; a close request or a
// quit (SIGINT and SIGTERM become one) calls the close handler; the keyboard
// focus coming and going calls the focus handler.
#pragma once

#if VITRELLE_HAVE_SDL2

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Cursors.h"
#include "platform/Png.h"
#include "platform/Region.h"
#include "platform/Types.h"

namespace vitrelle::host {
class Application;
}

namespace vitrelle::app {

// --- translation of SDL's input (pure functions) ------------------------------

// The host's virtual key code of an SDL key, or 0 for a key the host has none for.
std::int16_t VirtualKeyFor(SDL_Keycode key);
// The host's shift mask (1 Shift, 2 Ctrl, 4 Alt) of SDL modifiers.
std::int16_t ShiftMaskFor(std::uint16_t mod);
// The host's button of an SDL button, 0 for the ones it has none for.
std::int16_t ButtonFor(std::uint8_t sdl_button);
// The host's held-button mask of an SDL button state.
std::int16_t HeldButtonsFor(std::uint32_t sdl_state);
// The character a key types that SDL sends no TEXTINPUT for, or 0.
std::int16_t ControlCharacterFor(SDL_Keycode key, std::uint16_t mod);
// The characters of a TEXTINPUT the host takes, as KeyAscii values.
std::vector<std::int16_t> TypedCharacters(const char* utf8, std::uint16_t mod);

// --- where the screen is drawn in the window -----------------------------------

struct PresentLayout {
  platform::Size screen;
  platform::Size output;  // the window's drawable size, pixels
  platform::Rect target;  // where the screen is drawn, in output pixels

  static PresentLayout Fit(platform::Size screen, platform::Size output);
  // A point of the output (pixels) on the screen; over a bar it lies outside.
  platform::Point ToScreen(platform::Point output_px) const;
};

// The rectangles a present uploads for a repainted region.
inline constexpr int kMaxUploadRects = 16;
std::vector<platform::Rect> UploadRects(const platform::Region& repainted);

// --- the window ---------------------------------------------------------------

struct PresentStats {
  bool presented = false;
  int rects = 0;
  std::int64_t uploaded_bytes = 0;  // sent to the texture
  std::int64_t damaged_bytes = 0;   // 4 bytes a repainted pixel
};

struct PresentTotals {
  std::int64_t frames = 0;
  std::int64_t uploaded_bytes = 0;
  std::int64_t damaged_bytes = 0;
};

class LiveBackend {
 public:
  // Opens the window, as large as the application's desktop screen. Throws
  // std::runtime_error when SDL cannot start its video or make the window.
  LiveBackend(host::Application& app, const std::string& title);
  ~LiveBackend();
  LiveBackend(const LiveBackend&) = delete;
  LiveBackend& operator=(const LiveBackend&) = delete;

  // Whether a live window can be shown: DISPLAY or WAYLAND_DISPLAY is set and
  // SDL's video starts. DisplayProblem says why not ("" when it can).
  static bool DisplayAvailable() { return DisplayProblem().empty(); }
  static std::string DisplayProblem();

  using CloseHandler = std::function<void()>;
  using FocusHandler = std::function<void(bool gained)>;
  void SetCloseHandler(CloseHandler handler) { on_close_ = std::move(handler); }
  void SetFocusHandler(FocusHandler handler) { on_focus_ = std::move(handler); }

  // Uploads what was repainted and presents; does nothing (presented false)
  // when nothing was repainted and the window needs no redraw.
  PresentStats Present();
  const PresentTotals& totals() const { return totals_; }

  // Blocks until an SDL event arrives or timeout_ms pass (negative: no
  // limit), then handles every event queued.
  void Wait(std::int64_t timeout_ms);
  // Handles one SDL event.
  void Handle(const SDL_Event& event);

  const PresentLayout& layout() const { return layout_; }
  // A point of the window (its own coordinates, as SDL reports them) on the screen.
  platform::Point WindowToScreen(int x, int y) const;
  std::uint32_t WindowId() const;
  // What the window shows of the screen: the texture drawn again and read
  // back (at the drawn size), without presenting.
  platform::Image ReadBack();

 private:
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void HandleText(const SDL_TextInputEvent& e);
  void HandleButton(const SDL_MouseButtonEvent& e);
  void HandleMotion(const SDL_MouseMotionEvent& e);
  void UpdateLayout();
  void Draw();
  // Closes the window and stops SDL's video (once: the constructor's failure
  // path and the destructor both come here).
  void Release();

  host::Application& app_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  PresentLayout layout_;
  platform::Size window_size_;
  bool first_present_ = true;
  bool redraw_ = false;
  PresentTotals totals_;
  std::int16_t last_key_ = 0;  // the key whose TEXTINPUT may follow
  bool pointer_known_ = false;
  platform::Point pointer_;  // the pointer's last screen point
  Cursors cursors_;
  CloseHandler on_close_;
  FocusHandler on_focus_;
};

}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
