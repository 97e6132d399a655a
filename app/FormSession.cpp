/*
 * Sets up the desktop, application and form of one session, in an order set by what each step
 * needs. The file's text is read once and used twice: first to work out the screen size before a
 * desktop exists, then to build the form. After construction, Start shows the form, and the
 * snapshot and coordinate methods work on its window. form_ is a plain pointer that the session
 * does not delete.
 */
#include "app/FormSession.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "host/files/FormFile.h"
#include "host/files/FormFileReader.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Variant.h"
#include "platform/RegistryStore.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::app {
namespace {

// Pixels of a twips length, rounded as containers round (halves to even).
int TwipsToPixels(int twips, int dpi) {
  // An inch is 1440 twips, so at 120 dpi a pixel is 12 twips: 30 twips are 2.5 pixels and give 2,
  // 42 are 3.5 and give 4. Going through double keeps the product from overflowing an int.
  return static_cast<int>(host::RoundHalfEven(static_cast<double>(twips) * dpi / 1440.0));
}

// An explicit size wins, then the client size found in the form's text; with neither, the width
// and height keep the defaults of DesktopOptions.
platform::DesktopOptions ScreenFor(const std::string& path, const std::string& text,
                                   const HeadlessOptions& options) {
  platform::DesktopOptions d;
  d.dpi = options.dpi;
  d.depth = options.depth == 8 ? platform::ColorDepth::k8 : platform::ColorDepth::k32;
  if (options.screen) {
    d.width = options.screen->width;
    d.height = options.screen->height;
  } else if (auto client = host::FormFileReader::PeekClientSize(text, options.limits)) {
    // The frame border counts on both sides and the caption only in the height. At 96 dpi a client
    // width of 4800 twips is 320 pixels plus two borders. The lower bound keeps a side of at least
    // one pixel.
    d.width = std::max(1, TwipsToPixels(client->width, d.dpi) + 2 * platform::kFrameBorder);
    d.height = std::max(1, TwipsToPixels(client->height, d.dpi) + platform::kCaptionHeight +
                               2 * platform::kFrameBorder);
    // Only a derived size is tested here, because ParseScreenSize already holds explicit ones to
    // the same maximum.
    if (d.width > kMaxScreenSide || d.height > kMaxScreenSide) {
      throw std::runtime_error(
          fmt::format("{}: the form needs a {}x{} screen; a screen has at most {} pixels a side",
                      path, d.width, d.height, kMaxScreenSide));
    }
  }
  return d;
}

}  // namespace

FormSession::FormSession(const std::string& form_path, const HeadlessOptions& options,
                         host::Application::Mode mode)
    : form_path_(form_path), registry_(typelib::MakeControlRegistry()) {
  std::string text = host::FormFileReader::ReadText(form_path, options.limits);
  desktop_ = std::make_unique<platform::Desktop>(ScreenFor(form_path, text, options));
  // The store is attached before the application and the form are created, so it is in place while
  // the form loads.
  desktop_->SetRegistry(OpenRegistry(options.registry));
  app_ = std::make_unique<host::Application>(*desktop_, mode);
  host::FormDocument doc = host::FormFileReader::Parse(text, form_path, options.limits);
  form_ = &host::FormFile::LoadDocument(*app_, registry_, doc, form_path);
  // With the window at the origin, its right and bottom edges equal its width and height, so
  // comparing them with the screen below is a test of size. An exact fit passes.
  form_->SetPosition(0, 0);

  platform::Rect window;
  platform::GetWindowRect(form_->hWnd(), &window);
  const platform::Screen& screen = desktop_->screen();
  if (window.right > screen.Width() || window.bottom > screen.Height()) {
    // A throwing constructor never reaches the destructor; the members are then destroyed in
    // reverse order of declaration, which also takes app_ before desktop_.
    throw std::runtime_error(
        fmt::format("{}: the form needs {}x{} pixels with its frame; the screen is {}x{}",
                    form_path, window.Width(), window.Height(), screen.Width(), screen.Height()));
  }
}

// The application goes before the desktop it lives on.
FormSession::~FormSession() {
  app_.reset();
  desktop_.reset();
}

void FormSession::Start() {
  form_->Show();
  app_->DoEvents();
}

platform::Image FormSession::SnapshotClient() const {
  platform::DesktopScope scope(*desktop_);
  return platform::SnapshotClient(form_->hWnd());
}

platform::Point FormSession::ClientToScreen(platform::Point client) const {
  platform::Point p = client;
  platform::ClientToScreen(form_->hWnd(), &p);
  return p;
}

}  // namespace vitrelle::app
