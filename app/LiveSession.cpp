#include "app/LiveSession.h"

#if VITRELLE_HAVE_SDL2

#include <algorithm>
#include <vector>

#include "app/Cli.h"
#include "host/files/FormFileReader.h"
#include "host/forms/Application.h"
#include "host/forms/ModalLoop.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Variant.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace vitrelle::app {
namespace {

// The desktop a form's window fits on with the margin around it; nullopt when
// the file does not say the form's size (the form session then decides).
std::optional<platform::Size> DesktopFor(const std::string& form_path, int dpi,
                                         const host::InputLimits& limits) {
  auto client = host::FormFileReader::PeekClientSize(
      host::FormFileReader::ReadText(form_path, limits), limits);
  if (!client) return std::nullopt;
  auto pixels = [dpi](int twips) {
    return static_cast<int>(host::RoundHalfEven(static_cast<double>(twips) * dpi / 1440.0));
  };
  const int border = 2 * platform::kFrameBorder + 2 * LiveSession::kMargin;
  return platform::Size{std::max(1, pixels(client->width)) + border,
                        std::max(1, pixels(client->height)) + platform::kCaptionHeight + border};
}

}  // namespace

LiveSession::LiveSession(const std::string& form_path, const HeadlessOptions& options) {
  HeadlessOptions o = options;
  if (!o.screen) o.screen = DesktopFor(form_path, o.dpi, o.limits);
  session_ = std::make_unique<FormSession>(form_path, o, ModeOf(o));

  platform::Desktop& desktop = session_->desktop();
  platform::Rect window;
  platform::GetWindowRect(form().hWnd(), &window);
  const platform::Screen& screen = desktop.screen();
  if (window.right + kMargin <= screen.Width() && window.bottom + kMargin <= screen.Height()) {
    form().SetPosition(kMargin * screen.TwipsPerPixel(), kMargin * screen.TwipsPerPixel());
  }

  const std::string& caption = form().Caption();
  backend_ = std::make_unique<LiveBackend>(app(), caption.empty() ? form().Name() : caption);
  backend_->SetCloseHandler([this] { OnClose(); });
  backend_->SetFocusHandler([this](bool gained) { OnFocus(gained); });
  app().loop().SetWaiter([this](std::int64_t timeout_ms) { Wait(timeout_ms); });
  // The real clock starts once the window is open, right before the form is
  // shown: a timer the load started (a nested frame's second capture, 50 ms
  // on) runs after the form is on the screen, as it does headless, however
  // long the window took to open.
  desktop.SetClock(std::make_unique<platform::RealClock>());
}

LiveSession::~LiveSession() {
  if (session_) app().loop().SetWaiter(nullptr);
  backend_.reset();  // the window goes before the desktop it shows
  session_.reset();
}

void LiveSession::Start() {
  if (started_) return;
  started_ = true;
  session_->Start();
  backend_->Present();
}

int LiveSession::Run() {
  try {
    Start();
    host::MessageLoop& loop = app().loop();
    for (;;) {
      loop.DoEvents();
      if (!AnyFormShown()) break;
      if (loop.HasPending()) continue;
      std::int64_t next = loop.NextTimerDue();
      Wait(next < 0 ? -1 : std::max<std::int64_t>(0, next - loop.NowMs()));
    }
  } catch (const Closed&) {
    // The window was closed under a modal window: the run is over.
  }
  return kExitOk;
}

void LiveSession::Wait(std::int64_t timeout_ms) {
  backend_->Present();
  backend_->Wait(timeout_ms);
  if (abandon_) throw Closed();
}

// --- the window's requests --------------------------------------------------------

void LiveSession::OnClose() {
  if (app().modal().Top()) {
    abandon_ = true;
    return;
  }
  // A close click comes as a close and a quit: one unload answers both.
  if (unload_queued_) return;
  unload_queued_ = true;
  app().loop().Post([this] {
    unload_queued_ = false;
    UnloadForms();
  });
}

void LiveSession::UnloadForms() {
  std::vector<platform::Ref<host::Form>> forms = app().Forms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    if ((*it)->Loaded()) (*it)->Unload();
  }
}

void LiveSession::OnFocus(bool gained) {
  // Handled in turn with the input that came before it.
  app().loop().Post([this, gained] {
    host::Application& a = app();
    if (!gained) {
      inactive_ = platform::Ref<host::Form>(a.ActiveForm());
      if (inactive_) a.Deactivate(*inactive_);
      return;
    }
    platform::Ref<host::Form> form = std::move(inactive_);
    inactive_ = nullptr;
    if (MessageBoxUp()) return;
    if (!form || !form->Visible()) {
      form = nullptr;
      for (const auto& f : a.Forms()) {
        if (f->Visible()) form = f;
      }
    }
    if (form) a.Activate(*form);
  });
}

bool LiveSession::AnyFormShown() const {
  const auto& forms = session_->app().Forms();
  return std::any_of(forms.begin(), forms.end(), [](const auto& f) { return f->Visible(); });
}

bool LiveSession::MessageBoxUp() const {
  host::ModalSession* top = session_->app().modal().Top();
  if (!top) return false;
  const auto& forms = session_->app().Forms();
  return std::none_of(forms.begin(), forms.end(),
                      [top](const auto& f) { return f->hWnd() == top->Window(); });
}

}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
