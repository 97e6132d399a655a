// A live run of one form: its FormSession, on a
// desktop as large as the form's window plus a margin on every side (the
// form at the margin), then the desktop shown in a live window and, once the
// window is open, the desktop's clock made the real one (so that timers the
// load started count from when the form can be shown, not from the load).
//
// The message loop's waiter presents what was repainted, then blocks in the
// window's event wait until input comes or the next timer is due; so modal
// message boxes and modal forms (which run the loop until they close) are
// drawn in the window and answered by the user's clicks and keys.
//
// Run() shows the form, makes it active, and handles input, timers and paints
// until no form is shown any more. Closing the window (or SIGINT / SIGTERM)
// unloads the forms, topmost first; a form whose Unload handler cancels stays,
// and the run goes on. A close while a modal window is up leaves the modal
// loop and ends the run at once (no Unload). The window losing the keyboard
// focus deactivates the active form; getting it back activates it again (so
// the transparent controls capture their background anew), unless a message
// box is up.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/HeadlessOptions.h"

#if VITRELLE_HAVE_SDL2

#include "app/FormSession.h"
#include "app/LiveBackend.h"
#include "host/forms/Form.h"

namespace vitrelle::app {

class LiveSession {
 public:
  // The margin around the form's window, in pixels.
  static constexpr int kMargin = 24;

  // Thrown out of the waiter when the window was closed while a modal window
  // was up: it leaves the modal loop and whatever ran it. Run catches it.
  class Closed : public std::runtime_error {
   public:
    Closed() : std::runtime_error("the live window was closed") {}
  };

  // options.screen, when set, is the desktop's size (the form must fit at
  // the margin); otherwise the desktop is the form's window plus the margins.
  // Throws what FormSession throws, and std::runtime_error when the
  // window cannot be opened.
  LiveSession(const std::string& form_path, const HeadlessOptions& options);
  ~LiveSession();
  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  // The loaded form and its application (what a play trace attaches to).
  FormSession& session() { return *session_; }
  host::Application& app() { return session_->app(); }
  host::Form& form() { return session_->form(); }
  LiveBackend& backend() { return *backend_; }

  // Shows and activates the form and presents it (Run does this first). May
  // throw Closed (a Load handler's message box, closed with the window).
  void Start();
  // Runs until no form is shown; returns the exit status (0).
  int Run();
  // Presents, then waits for input up to timeout_ms (negative: no limit):
  // the message loop's waiter.
  void Wait(std::int64_t timeout_ms);

 private:
  void OnClose();
  void OnFocus(bool gained);
  void UnloadForms();
  bool AnyFormShown() const;
  bool MessageBoxUp() const;

  std::unique_ptr<FormSession> session_;
  std::unique_ptr<LiveBackend> backend_;
  bool started_ = false;
  bool unload_queued_ = false;
  bool abandon_ = false;                // closed while a modal window was up
  platform::Ref<host::Form> inactive_;  // the form the focus loss deactivated
};

}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
