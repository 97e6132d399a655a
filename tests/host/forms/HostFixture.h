// A host of its own for each test: a desktop (640 x 480, 32-bit, 96 dpi
// unless told otherwise, the text face pinned), an Application in run mode,
// and one form at the screen's top-left corner, shown and active.
//
// Input helpers take pixels of the form's client area, post through Input
// as a backend would, then handle what is pending (as the play command does
// after every command).
//
//   class MyTest : public vitrelle::host::testing::HostTest {};
//   TEST_F(MyTest, Clicks) { ...; Click(10, 10); EXPECT_EQ(Pixel(10, 10), ...); }
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Desktop.h"
#include "platform/PinnedFont.h"
#include "platform/Screen.h"
#include "platform/TextRenderer.h"
#include "platform/Window.h"

namespace vitrelle::host::testing {

// A log of what reached the controls under test, one line a fact.
class EventLog {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // The lines that start with a prefix ("A." for everything about A).
  std::vector<std::string> About(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines_) {
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
  }

 private:
  std::vector<std::string> lines_;
};

// Logs every event the source raises as "name.Event arg arg ...".
inline int LogEvents(Object& source, std::string name, EventLog& log) {
  return source.ConnectSink([name, &log](std::string_view event, EventArgs& args) {
    std::string line = name + "." + std::string(event);
    for (const Variant& a : args) line += " " + a.ToString();
    log.Add(line);
  });
}

struct HostOptions {
  platform::DesktopOptions desktop{640, 480, platform::ColorDepth::k32, 96};
  Application::Mode mode = Application::Mode::kRun;
  int client_width = 4800;  // twips: 320 pixels at 96 dpi
  int client_height = 3600;
  bool show = true;
};

class HostFixture {
 public:
  explicit HostFixture(const HostOptions& options = {})
      : log_(),
        desktop_(std::make_unique<platform::Desktop>(options.desktop)),
        app_(std::make_unique<Application>(*desktop_, options.mode)) {
    desktop_->text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
    form_ = &app_->AddForm("Form1");
    form_->SetClientSize(options.client_width, options.client_height);
    if (options.show) {
      form_->Show();
      app_->DoEvents();
    }
  }
  virtual ~HostFixture() {
    app_.reset();  // the forms and their windows, while the desktop lives
    desktop_.reset();
  }

  platform::Desktop& desktop() { return *desktop_; }
  // Outlives the application, so handlers may log while it shuts down.
  EventLog& log() { return log_; }
  const EventLog& log() const { return log_; }
  Application& app() { return *app_; }
  Form& form() { return *form_; }

  platform::Point ScreenPoint(int x, int y) const {
    platform::Point p{x, y};
    platform::ClientToScreen(form_->hWnd(), &p);
    return p;
  }

  // --- mouse (form client pixels) --------------------------------------------
  void Press(int x, int y, std::int16_t button = kLeftButton, std::int16_t shift = 0) {
    Mouse(x, y, MouseAction::kDown, button, shift);
  }
  void Release(int x, int y, std::int16_t button = kLeftButton, std::int16_t shift = 0) {
    Mouse(x, y, MouseAction::kUp, button, shift);
  }
  void MoveTo(int x, int y) { Mouse(x, y, MouseAction::kMove, 0, 0); }
  void Click(int x, int y, std::int16_t button = kLeftButton) {
    Press(x, y, button);
    Release(x, y, button);
  }
  void DblClick(int x, int y) {
    Click(x, y);
    Click(x, y);
  }

  // --- keys ------------------------------------------------------------------
  void Key(std::int16_t key_code, std::int16_t shift = 0, std::int16_t ch = 0) {
    app_->input().PostKey(key_code, shift, ch);
    app_->DoEvents();
  }
  // Characters as key strokes: letters and digits by their key codes, a space
  // as the space bar; other characters keep their character as the key code.
  void Type(std::string_view text) {
    for (char c : text) {
      auto u = static_cast<unsigned char>(c);
      std::int16_t code = c == ' ' ? vk::kSpace : static_cast<std::int16_t>(std::toupper(u));
      std::int16_t shift = std::isupper(u) ? kShiftMask : 0;
      Key(code, shift, static_cast<std::int16_t>(u));
    }
  }

  // --- screen, time ----------------------------------------------------------
  // What the screen shows at a client pixel of the form.
  platform::COLORREF Pixel(int x, int y) const {
    platform::Point p = ScreenPoint(x, y);
    return platform::PixelToColorref(desktop_->screen().PixelAt(p.x, p.y));
  }
  // What the screen shows over a rectangle of the form's client area, row by
  // row from the top.
  std::vector<platform::COLORREF> Pixels(const platform::Rect& r) const {
    std::vector<platform::COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }
  void DoEvents() { app_->DoEvents(); }
  void Advance(std::int64_t ms) { app_->loop().AdvanceBy(ms); }

 private:
  void Mouse(int x, int y, MouseAction action, std::int16_t button, std::int16_t shift) {
    app_->input().PostMouse(ScreenPoint(x, y), action, button, shift);
    app_->DoEvents();
  }

  EventLog log_;
  std::unique_ptr<platform::Desktop> desktop_;
  std::unique_ptr<Application> app_;
  Form* form_ = nullptr;
};

// The fixture as a GoogleTest test with the default options.
class HostTest : public ::testing::Test, public HostFixture {};

}  // namespace vitrelle::host::testing
