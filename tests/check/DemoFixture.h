// The bundled demo form, loaded as `vitrelle render` loads it (run mode,
// every class of the library, 96 dpi, the text face pinned), for the tests
// of what each control of the library shows on it.
//
//   Run()         shows the form and runs the clock past every capture, then
//                 gives the focus to the text box, so that no control of the
//                 library draws its focus rectangle
//   Shown()       the form's client area as the screen shows it now
//   Background()  the demo's picture as its generator draws it
//   Named<T>()    a control of the form, by name (and index)
//   OnForm()      a control's rectangle in pixels of the form's client area
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "examples/DemoBackground.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/forms/Application.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Desktop.h"
#include "platform/PinnedFont.h"
#include "platform/Png.h"
#include "platform/TextRenderer.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::testing {

class DemoFixture : public ::testing::Test {
 protected:
  DemoFixture() : desktop_({640, 480, platform::ColorDepth::k32, 96}), app_(desktop_) {
    desktop_.text().PinFace(test_support::kPinnedFont, test_support::kPinnedBoldFont);
    form_ = &host::FormFile::Load(app_, registry_,
                                  std::string(VITRELLE_SOURCE_DIR) + "/examples/demo.vform");
  }
  ~DemoFixture() override {
    for (const auto& f : app_.Forms()) f->Unload();
  }

  void Run() {
    form_->Show();
    app_.loop().AdvanceBy(500);
    form_->FindControl("txtGreeting")->Call("SetFocus");
    app_.DoEvents();
  }
  platform::Image Shown() const { return platform::SnapshotClient(form_->hWnd()); }
  static platform::Image Background() {
    return examples::DemoBackground(examples::kDemoWidth, examples::kDemoHeight);
  }

  template <typename T>
  T& Named(const char* name, std::optional<int> index = std::nullopt) {
    auto* ext = dynamic_cast<host::Extender*>(form_->FindControl(name, index));
    EXPECT_NE(ext, nullptr) << name;
    return dynamic_cast<T&>(ext->Control());
  }
  static platform::Rect OnForm(const host::Control& control) {
    platform::Rect r = control.PixelRect();
    for (auto* c = dynamic_cast<const host::Control*>(control.ContainerOf()); c;
         c = dynamic_cast<const host::Control*>(c->ContainerOf())) {
      r = r.Offset(c->PixelRect().left, c->PixelRect().top);
    }
    return r;
  }

  platform::Desktop desktop_;
  host::Application app_;
  host::ControlRegistry registry_ = typelib::MakeControlRegistry();
  host::Form* form_ = nullptr;
};

}  // namespace vitrelle::testing
