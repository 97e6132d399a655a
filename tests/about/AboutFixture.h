// A host for the about box's tests: an 800 x 600 desktop with recording
// stand-ins for the shell and the mail client, Form1 holding one control of
// each library class (Check1, Frame1, Radio1, Slider1, placed new), and what
// the about window showed each time it came up.
//
// While the window is up (ShowAbout runs DisplayAboutBox), `inside` runs
// with the window shown and painted, before the responder answers it: a
// test clicks its parts there through Input, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "about/AboutState.h"
#include "about/frmAbout.h"
#include "host/controls/Label.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/HostFixture.h"
#include "host/forms/Input.h"
#include "host/forms/UserControl.h"
#include "platform/RecordingServices.h"
#include "platform/Window.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::about::testing {

using host::testing::HostFixture;
using host::testing::HostOptions;
using vitrelle::testing::RecordingServices;

// What one showing of the about window looked like.
struct Shown {
  platform::Ref<host::Form> form;  // kept, so that no later window can take its place in memory
  std::string caption;
  std::map<std::string, std::string> texts;  // the caption of each part that has one
  bool modal = false;
  bool visible = false;
};

inline HostOptions AboutHost(host::Application::Mode mode = host::Application::Mode::kRun) {
  HostOptions options;
  options.desktop = {800, 600, platform::ColorDepth::k32, 96};
  options.mode = mode;
  return options;
}

class AboutFixture : public HostFixture {
 public:
  explicit AboutFixture(const HostOptions& options = AboutHost())
      : HostFixture(options), services_(desktop()) {
    const host::ControlRegistry registry = typelib::MakeControlRegistry();
    int top = 120;
    for (const char* cls : {"Check", "Frame", "Radio", "Slider"}) {
      host::ControlRef control = registry.Create(std::string("Vitrelle.Clera") + cls);
      control->SetName(std::string(cls) + "1");
      form().AddControl(control);
      static_cast<host::UserControl&>(*control).InitProperties();
      control->Move(120, top, 1800, cls == std::string("Frame") ? 900 : 300);
      top += 1000;
    }
    app().modal().SetShownObserver([this](const host::ModalRecord& record, platform::HWND) {
      if (record.kind != host::ModalKind::kForm || record.text != "frmAbout") return;
      Shown s;
      s.form = platform::Ref<host::Form>(app().FindForm("frmAbout"));
      s.caption = s.form->Caption();
      s.modal = s.form->IsModal();
      s.visible = s.form->Visible();
      for (const host::ObjectRef& listed : s.form->Controls()) {
        host::Control* c = host::Form::ControlOf(listed.get());
        if (c && c->Members().Find("Caption")) s.texts[c->Name()] = c->Get("Caption").ToString();
      }
      shown_.push_back(s);
      if (inside_) inside_();
    });
  }

  // The object the form's code sees for a control of Form1 (its extender).
  host::Object& Ext(const std::string& name) { return *form().FindControl(name); }

  // Calls DisplayAboutBox on the control, late bound by name; `inside` runs
  // while the window is up.
  void ShowAbout(const std::string& control, std::function<void()> inside = {}) {
    inside_ = std::move(inside);
    Ext(control).Call("DisplayAboutBox");
    inside_ = nullptr;
  }

  const std::vector<Shown>& shown() const { return shown_; }
  AboutState& state() { return app().State<AboutState>(); }
  frmAbout& window() { return *state().window; }

  // A click on a part of the about window, through Input as a user clicks;
  // then a second goes by, so that the next click is no double click.
  void ClickPart(const host::Control& part) {
    platform::Point p = PartCentre(part);
    app().input().PostMouse(p, host::MouseAction::kDown, host::kLeftButton, 0);
    app().input().PostMouse(p, host::MouseAction::kUp, host::kLeftButton, 0);
    app().DoEvents();
    Advance(1000);
  }
  // The centre of a part of the about window on the screen.
  platform::Point PartCentre(const host::Control& part) {
    platform::Rect r = part.PixelRect();
    platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::ClientToScreen(window().form().hWnd(), &p);
    return p;
  }

  vitrelle::testing::RecordingShell& shell() { return *services_.shell; }
  vitrelle::testing::RecordingMail& mail() { return *services_.mail; }

 private:
  RecordingServices services_;
  std::vector<Shown> shown_;
  std::function<void()> inside_;
};

class AboutTest : public ::testing::Test, public AboutFixture {};

}  // namespace vitrelle::about::testing
