// What the live-window tests share: SDL on its dummy video driver (no display
// needed, no window shows up), a live session on the command-line tests'
// form, and SDL events made as the window system would send them, in the
// window's own coordinates, pushed on SDL's queue.
//
// Pump() does what one turn of the live loop does: the waiter (present, then
// the events queued), then the messages, then a present.
#pragma once

#if VITRELLE_HAVE_SDL2

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CliFixture.h"
#include "app/LiveSession.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "platform/Screen.h"

namespace vitrelle::app::testing {

class LiveTest : public CliTest {
 protected:
  LiveTest() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  LiveSession& Open(const HeadlessOptions& options = {}) {
    live_ = std::make_unique<LiveSession>(WriteForm(), options);
    return *live_;
  }
  LiveSession& live() { return *live_; }
  host::Application& app() { return live_->app(); }
  host::Object& Control(const char* name) { return *live_->form().FindControl(name); }

  PresentStats Pump() {
    live_->Wait(0);
    app().DoEvents();
    return live_->backend().Present();
  }

  // A point of the form's client area (pixels) in the window's coordinates.
  platform::Point WindowPoint(int client_x, int client_y) {
    platform::Point screen = live_->session().ClientToScreen({client_x, client_y});
    const platform::Rect& target = live_->backend().layout().target;
    return {target.left + screen.x, target.top + screen.y};
  }

  SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = live_->backend().WindowId();
    e.window.event = id;
    return e;
  }
  static SDL_Event Button(Uint32 type, platform::Point at, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = at.x;
    e.button.y = at.y;
    return e;
  }
  static SDL_Event Motion(platform::Point at, Uint32 held = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = at.x;
    e.motion.y = at.y;
    e.motion.state = held;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // A click as the window system sends it: motion there, press, release.
  void PushClick(platform::Point window_point) {
    Push(Motion(window_point));
    Push(Button(SDL_MOUSEBUTTONDOWN, window_point));
    Push(Button(SDL_MOUSEBUTTONUP, window_point));
  }
  // A key typed as SDL reports it: down, the text it types (if any), up.
  void PushKey(SDL_Keycode sym, const char* text = nullptr, Uint16 mod = KMOD_NONE) {
    Push(Key(SDL_KEYDOWN, sym, mod));
    if (text) Push(Text(text));
    Push(Key(SDL_KEYUP, sym, mod));
  }

  // Every pixel of the screen, as the window should show it.
  platform::Image ScreenImage() {
    const platform::Screen& screen = app().desktop().screen();
    platform::Image image;
    image.width = screen.Width();
    image.height = screen.Height();
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x)
        image.pixels.push_back(screen.PixelAt(x, y) | 0xFF000000u);
    }
    return image;
  }
  // The first pixel where the window differs from the screen, or "" if none.
  std::string FirstDifference(const platform::Image& shown, const platform::Image& expected) {
    if (shown.width != expected.width || shown.height != expected.height) {
      return "size " + std::to_string(shown.width) + "x" + std::to_string(shown.height);
    }
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (shown.At(x, y) != expected.At(x, y)) {
          return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
    return "";
  }

  ~LiveTest() override {
    live_.reset();
    SDL_SetModState(KMOD_NONE);
  }

  std::unique_ptr<LiveSession> live_;
};

}  // namespace vitrelle::app::testing

#endif  // VITRELLE_HAVE_SDL2
