/*
 * Carries out parsed play-script commands on a loaded form, turning each into a host call, posted
 * input or a file write. RunAll passes each command to Run, which calls Execute and then handles
 * the messages it left pending before the next command starts. Failures travel as HostError: Run
 * writes them to the trace and goes on, so the file-writing helpers convert other runtime errors
 * to that type first. The session and the trace are held by reference and must outlive the runner;
 * the recorder is shared too, as Add hooks new controls up to it.
 */
#include "app/PlayRunner.h"

#include <fmt/format.h>

#include "app/FormSession.h"
#include "host/controls/IntrinsicControl.h"
#include "host/files/ControlRegistry.h"
#include "host/files/FormFile.h"
#include "host/forms/Application.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "host/forms/ModalLoop.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Png.h"

namespace vitrelle::app {
namespace {

// Numbers passed to host::Raise below; they reach the trace through Run's handler like the errors
// the host raises itself.
constexpr int kErrPathFileAccess = 75;
constexpr int kErrInvalidClassString = 711;
constexpr int kErrNameInUse = 727;
constexpr int kErrControlNotFound = 730;

}  // namespace

void PlayRunner::Attach() { recorder_.Attach(); }

int PlayRunner::RunAll(const PlayScript& script) {
  int failed = 0;
  for (const ScriptCommand& command : script.commands()) failed += Run(command) ? 0 : 1;
  // Read after the loop, because an answer's snapshot can fail while a later command runs, when
  // its own Run has long returned true.
  return failed + later_failures_;
}

// An error in the first phase does not skip the second, so messages are still handled after a
// failed command. If both phases raise, the trace gets two error lines but RunAll counts one
// failure. Exceptions other than HostError pass through and end the script.
bool PlayRunner::Run(const ScriptCommand& command) {
  bool ok = true;
  // The command, then what it left pending; an error of either is the command's.
  for (int phase = 0; phase < 2; ++phase) {
    try {
      if (phase == 0) {
        Execute(command);
      } else {
        session_.app().DoEvents();
      }
    } catch (const host::HostError& e) {
      trace_.Error(e.Number(), e.Description(), command.text, command.place);
      ok = false;
    }
  }
  return ok;
}

// --- the commands ----------------------------------------------------------------

void PlayRunner::Execute(const ScriptCommand& command) {
  host::Application& app = session_.app();
  host::Form& form = session_.form();
  // The branch is picked at compile time for each command type. In the set, get and call branches,
  // keep owns the object Holder returns, so it must stay alive until the member has been used.
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, ActivateCommand>) {
          app.Activate(form);
        } else if constexpr (std::is_same_v<T, DeactivateCommand>) {
          app.Deactivate(form);
        } else if constexpr (std::is_same_v<T, WaitCommand>) {
          app.loop().AdvanceBy(c.ms);
        } else if constexpr (std::is_same_v<T, MouseCommand>) {
          Mouse(c);
        } else if constexpr (std::is_same_v<T, KeyCommand>) {
          Key(c.stroke);
        } else if constexpr (std::is_same_v<T, TypeCommand>) {
          // Key handles messages after every stroke, so the handlers of one character run before
          // the next is posted.
          for (const KeyStroke& k : c.strokes) Key(k);
        } else if constexpr (std::is_same_v<T, SetCommand>) {
          host::ObjectRef keep;
          Holder(c.target, keep).Set(c.target.members.back(), c.value);
        } else if constexpr (std::is_same_v<T, GetCommand>) {
          host::ObjectRef keep;
          host::Variant value = Holder(c.target, keep).Get(c.target.members.back());
          trace_.Value(c.target.Text(), value);
        } else if constexpr (std::is_same_v<T, CallCommand>) {
          host::ObjectRef keep;
          Holder(c.target, keep).Call(c.target.members.back(), c.args);
        } else if constexpr (std::is_same_v<T, AddCommand>) {
          Add(c);
        } else if constexpr (std::is_same_v<T, AnswerCommand>) {
          Answer(c, command);
        } else if constexpr (std::is_same_v<T, SnapshotCommand>) {
          Snapshot(c.path);
        } else if constexpr (std::is_same_v<T, SaveCommand>) {
          Save(c.path);
        }
      },
      command.body);
}

// The snapshot is taken when the modal window is up, in the middle of some
// later command: a failure to write it is this command's error line.
void PlayRunner::Answer(const AnswerCommand& a, const ScriptCommand& command) {
  host::ModalLoop::AnswerHook before;
  if (a.snapshot) {
    // The hook runs after this function has returned, so it holds copies of the path, text and
    // place. It also holds this, so the runner must live as long as the answer is queued.
    before = [this, path = *a.snapshot, text = command.text, place = command.place](
                 const host::ModalRecord&, platform::HWND window) {
      try {
        WritePicture(path, platform::SnapshotWindow(window));
      } catch (const host::HostError& e) {
        // Caught here so that the error does not pass up through the modal loop into the command
        // that opened the window.
        trace_.Error(e.Number(), e.Description(), text, place);
        ++later_failures_;
      }
    };
  }
  session_.app().QueueAnswer(a.answer, std::move(before));
}

void PlayRunner::Mouse(const MouseCommand& m) {
  host::Application& app = session_.app();
  host::Input& input = app.input();
  // The script gives client coordinates, while posted input takes screen ones. The point is
  // converted once, so both halves of a click land on the same screen spot even if a handler moves
  // the form in between.
  platform::Point at = session_.ClientToScreen({m.x, m.y});
  auto post = [&](host::MouseAction action, std::int16_t button) {
    input.PostMouse(at, action, button);
    app.DoEvents();
  };
  switch (m.step) {
    case MouseStep::kClick:
      post(host::MouseAction::kDown, m.button);
      post(host::MouseAction::kUp, m.button);
      break;
    case MouseStep::kDblClick:
      for (int i = 0; i < 2; ++i) {
        post(host::MouseAction::kDown, m.button);
        post(host::MouseAction::kUp, m.button);
      }
      break;
    case MouseStep::kPress:
      post(host::MouseAction::kDown, m.button);
      break;
    case MouseStep::kMove:
      // A move carries the buttons held at that moment, so a press, a move and a release make a
      // drag.
      post(host::MouseAction::kMove, input.ButtonsDown());
      break;
    case MouseStep::kRelease:
      post(host::MouseAction::kUp, m.button);
      break;
  }
}

void PlayRunner::Key(const KeyStroke& k) {
  session_.app().input().PostKey(k.key_code, k.shift, k.key_ascii);
  session_.app().DoEvents();
}

// The form answers to its own name when no index is given; after that its controls are searched.
host::Object& PlayRunner::Resolve(const ObjectName& name) {
  host::Form& form = session_.form();
  if (!name.index && host::NameEquals(name.name, form.Name())) return form;
  if (host::Object* found = form.FindControl(name.name, name.index)) return *found;
  // Not there: what the name does name tells the error.
  bool named = false, array = false;
  for (const host::ObjectRef& listed : form.Controls()) {
    host::Control* c = host::Form::ControlOf(listed.get());
    if (!c || !host::NameEquals(c->Name(), name.name)) continue;
    named = true;
    array = array || c->Index().has_value();
    // Two empty indices compare equal, so a control without an index is returned here when the
    // name has none.
    if (c->Index() == name.index) return *listed;
  }
  if (named && name.index && !array) host::Raise(host::kErrObjectNotAnArray);
  if (named && name.index) host::Raise(host::kErrControlArrayElementDoesNotExist);
  // With no index asked for, a plain control would have been returned by the loop, so each control
  // of this name has an index.
  if (named) {
    host::Raise(
        host::kErrInvalidProcedureCall,
        fmt::format("{} is a control array: name one element, as {}(0)", name.name, name.name));
  }
  host::Raise(kErrControlNotFound, fmt::format("Control '{}' not found", name.name));
}

// Follows all members but the last, which the caller uses itself. For Form1.Font.Size it gets Font
// and returns that object, leaving Size. With a single member the loop does not run, keep stays
// empty and the named object is returned.
host::Object& PlayRunner::Holder(const MemberPath& path, host::ObjectRef& keep) {
  host::Object* object = &Resolve(path.object);
  for (std::size_t i = 0; i + 1 < path.members.size(); ++i) {
    keep = object->Get(path.members[i]).ToObject();
    if (!keep) host::Raise(host::kErrObjectVariableNotSet);
    object = keep.get();
  }
  return *object;
}

// The class, the name and the container are all checked before the control is added, so an add
// refused by these checks leaves the form as it was.
void PlayRunner::Add(const AddCommand& a) {
  host::Form& form = session_.form();
  const host::ControlRegistry& registry = session_.registry();
  host::ControlRef control = registry.Create(a.class_name);
  if (!control) {
    host::Raise(
        kErrInvalidClassString,
        fmt::format("Invalid class string. Looking for object with ProgID: {}", a.class_name));
  }
  // Taken: by any control of that name, unless both are elements of one
  // array with different indices.
  const bool taken = a.index ? form.FindControl(a.name) || form.FindControl(a.name, a.index)
                             : form.HasControlNamed(a.name);
  // With Command1(0) on the form, adding Command1(1) passes, while adding Command1(0) again or a
  // plain Command1 raises 727.
  if (taken) {
    host::Raise(kErrNameInUse,
                fmt::format("There is already a control with the name '{}'", a.name));
  }
  host::Container* container = nullptr;
  if (a.container) {
    host::Object& holder = Resolve(*a.container);
    // Naming the form as the container leaves container null, the same as naming none.
    if (&holder != static_cast<host::Object*>(&form)) {
      container = dynamic_cast<host::Container*>(host::Form::ControlOf(&holder));
      if (!container) {
        host::Raise(host::kErrInvalidProcedureCall,
                    fmt::format("{} cannot hold controls", a.container->Text()));
      }
    }
  }
  // Name and index are set before AddControl lists the control and before TraceName reads them.
  control->SetName(a.name);
  control->SetIndex(a.index);
  host::Object& listed = form.AddControl(control, container);
  if (auto* user_control = dynamic_cast<host::UserControl*>(control.get())) {
    user_control->InitProperties();
  } else if (auto* intrinsic = dynamic_cast<host::IntrinsicControl*>(control.get())) {
    intrinsic->InitNew();
  }
  control->SetVisible(false);
  control->Move(a.left, a.top, a.width, a.height);
  recorder_.Listen(listed, TraceRecorder::TraceName(*control));
}

void PlayRunner::Snapshot(const std::string& path) {
  WritePicture(path, session_.SnapshotClient());
}

void PlayRunner::WritePicture(const std::string& path, const platform::Image& image) {
  try {
    platform::WritePng(path, image);
  } catch (const host::HostError&) {
    // Keeps a host error's own number; this handler must stand before the broader one, which would
    // turn it into 75.
    throw;
  } catch (const std::runtime_error& e) {
    host::Raise(kErrPathFileAccess, fmt::format("Path/File access error ({})", e.what()));
  }
}

// As in WritePicture, a runtime error becomes error 75, since Run would not catch it otherwise and
// the script would end.
void PlayRunner::Save(const std::string& path) {
  try {
    host::FormFile::Save(session_.form(), session_.registry(), path);
  } catch (const host::HostError&) {
    throw;
  } catch (const std::runtime_error& e) {
    host::Raise(kErrPathFileAccess, fmt::format("Path/File access error ({})", e.what()));
  }
}

}  // namespace vitrelle::app
