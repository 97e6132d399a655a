// A form built in code rather than loaded from a file: a label, a check box
// and a command button, with event handlers, run headless. The program clicks
// as a user would, prints what the handlers did and writes what the form
// shows to a PNG.
//
//   hello_form [FILE.png]      (hello.png by default)
#include <iostream>
#include <string>

#include "host/controls/CheckBox.h"
#include "host/controls/CommandButton.h"
#include "host/controls/Label.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "platform/Desktop.h"
#include "platform/Png.h"
#include "platform/Window.h"

namespace {

using vitrelle::host::Control;
using vitrelle::platform::Ref;

// Makes a control of class T, places it on the form and gives it its
// rectangle (twips).
template <typename T>
Ref<T> Place(vitrelle::host::Form& form, const std::string& name, int left, int top, int width,
             int height) {
  auto control = Ref<T>::Adopt(new T());
  control->SetName(name);
  form.AddControl(control);
  control->InitNew();
  control->Move(left, top, width, height);
  return control;
}

// A press and a release of the left button at the middle of a control, as
// the headless backend posts them.
void ClickOn(vitrelle::host::Application& app, vitrelle::host::Form& form, const Control& control) {
  vitrelle::platform::Rect r = control.PixelRect();
  vitrelle::platform::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  vitrelle::platform::ClientToScreen(form.hWnd(), &at);
  for (auto action : {vitrelle::host::MouseAction::kDown, vitrelle::host::MouseAction::kUp}) {
    app.input().PostMouse(at, action, vitrelle::host::kLeftButton);
    app.DoEvents();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string output = argc > 1 ? argv[1] : "hello.png";
  vitrelle::platform::Desktop desktop({340, 160});
  vitrelle::host::Application app(desktop, vitrelle::host::Application::Mode::kRun);
  vitrelle::host::Form& form = app.AddForm("frmHello");
  form.SetCaption("Hello");
  form.SetClientSize(4800, 1800);

  auto greeting = Place<vitrelle::host::Label>(form, "lblGreeting", 240, 240, 4320, 300);
  greeting->SetCaption("Nobody has said hello yet.");
  auto loud = Place<vitrelle::host::CheckBox>(form, "chkLoud", 240, 720, 2400, 285);
  loud->SetCaption("Say it &loud");
  auto greet = Place<vitrelle::host::CommandButton>(form, "cmdGreet", 3120, 1200, 1440, 375);
  greet->SetCaption("&Greet");

  // The form's code: its event handlers.
  int greetings = 0;
  form.Connect("Load", [&](vitrelle::host::EventArgs&) { std::cout << "Form_Load\n"; });
  loud->Connect("Click", [&](vitrelle::host::EventArgs&) {
    greeting->SetFontBold(loud->Value() == 1);
    std::cout << "chkLoud_Click: Value = " << loud->Value() << '\n';
  });
  greet->Connect("Click", [&](vitrelle::host::EventArgs&) {
    ++greetings;
    std::string text =
        greetings == 1 ? "Hello, world!" : "Hello again (" + std::to_string(greetings) + ")";
    greeting->SetCaption(loud->Value() == 1 ? text + "!!" : text);
    std::cout << "cmdGreet_Click: " << greeting->Caption() << '\n';
  });

  form.Show();
  app.DoEvents();
  ClickOn(app, form, *loud);
  ClickOn(app, form, *greet);

  try {
    vitrelle::platform::WritePng(output, vitrelle::platform::SnapshotClient(form.hWnd()));
  } catch (const std::runtime_error& e) {
    std::cerr << "hello_form: " << e.what() << '\n';
    return 1;
  }
  std::cout << "wrote " << output << '\n';
  return 0;
}
