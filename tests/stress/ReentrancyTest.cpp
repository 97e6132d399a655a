// Re-entrancy: handlers that run in the middle of a capture. A capture pumps
// the message loop twice while its control is off the screen, so whatever
// is pending runs there: another activation, a Refresh or a BackStyle write
// of another control, a focus change, an option-group update, a slider drag,
// the clock and its timers (other captures, nested), a modal message box or
// the about box (DisplayAboutBox), answered with one of its buttons or left
// to its default, and sometimes running another intruder while it is up, a
// control moved, an error, a control or the whole form unloaded.
//
// Each seed plays a scenario on the form of every class (every-class.vform:
// transparent and opaque, nested in frames, option groups, sliders): steps
// that start captures (activations, Refresh calls, BackStyle writes, the
// clock, clicks, Tab), each with intruders posted to run inside the
// captures (an intruder waits for a capture by posting itself again, a few
// times at most), and intruders run from the controls' own event handlers,
// some of which unload the control they handle, or its form. After every
// step:
//   - CaptureInProgress is False;
//   - every control still on the form is visible, its window shown;
//   - no event has come from a control, or a tick from its timers, after it
//     left the form (the sanitizer run also sees a handler that runs on a
//     control already freed);
// and at the end every object the form made is gone with the application.
// A failing seed is printed with the steps it took; run alone (with
// VITRELLE_STRESS_SEED) it prints its steps as it takes them.
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "StressHost.h"
#include "StressRuns.h"
#include "core/CaptureInProgress.h"
#include "host/forms/Control.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "host/forms/Timer.h"
#include "host/forms/UserControl.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MessageLoop.h"
#include "platform/Window.h"

namespace vitrelle::stress {
namespace {

using host::Variant;

constexpr int kSteps = 24;
constexpr int kVkTab = 9;

// Seeds that failed before the fixes they led to, run in every run (also
// when the range is scaled down):
//   12  a CleraRadio's Click handler unloaded it; its Value write went on
//   15  a focus event's handler, in the middle of Tab, unloaded a control
//   45  a late-bound call's handler unloaded the control called
//   57  the focus moved on from a control unloaded by a delayed capture's
//       pump
//   88  a control a LostFocus handler unloaded then got the focus
//   571 a slider's timer tick went on to the handlers after the slider's
//       own, which had unloaded the form (through a capture's pump)
constexpr std::uint32_t kRegressionSeeds[] = {12, 15, 45, 57, 88, 571};

enum class Intruder {
  kActivate,
  kRefresh,
  kBackStyle,
  kFocus,
  kTab,
  kOptionGroup,
  kSliderDrag,
  kClock,
  kMessageBox,
  kMove,
  kError,
  kNest,
  kUnloadControl,
  kUnloadForm,
  kAboutBox,  // drawn as half the message boxes (see Run)
};
constexpr const char* kIntruderNames[] = {
    "activate",     "refresh",     "backstyle",      "focus",       "tab",
    "option group", "slider drag", "clock",          "msgbox",      "move",
    "error",        "nest",        "unload control", "unload form", "about box"};

struct Stats {
  std::int64_t intruders = 0;
  std::int64_t inside_capture = 0;
  std::int64_t errors = 0;
  std::int64_t about_boxes_inside = 0;  // shown from inside a capture
  std::int64_t message_boxes_inside = 0;
};

class Scenario {
 public:
  Scenario(std::uint32_t seed, const std::string& form_text, Stats& stats)
      : host_(640, 480, host::Application::Mode::kRun),
        random_(seed),
        modal_random_(seed),
        stats_(stats) {
    core::ResetCaptureInProgress();
    form_ = &host_.Load(form_text, kEveryClassForm);
    keep_form_ = platform::Ref<host::Form>(form_);
    for (const host::ObjectRef& listed : form_->Controls()) Watch(*listed);
  }

  void Run() {
    Note("show");
    Guarded([&] { form_->Show(); });
    Check("show");
    for (int step = 0; step < kSteps && !form_gone_ && !::testing::Test::HasFatalFailure();
         ++step) {
      const int intruders = Between(0, 3);
      for (int i = 0; i < intruders; ++i) PostIntruder(3);
      Step();
      Guarded([&] { host_.app().DoEvents(); });
      Check("step " + std::to_string(step));
    }
    if (!form_gone_) {
      Note("the clock runs 500 ms");
      Guarded([&] { host_.app().loop().AdvanceBy(500); });
      Check("the end");
      Guarded([&] { form_->Unload(); });
    }
    keep_form_ = nullptr;
    EXPECT_EQ(host_.CountsAfterTheApplication(), host_.fresh()) << "objects left behind" << Steps();
  }

  std::string Steps() const {
    std::string text = "\nsteps:";
    for (const std::string& s : steps_) text += "\n  " + s;
    return text;
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  bool Modal(double p) { return std::bernoulli_distribution(p)(modal_random_); }
  // A seed replayed alone prints its steps as they come, so that a crash
  // shows how far it got.
  void Note(std::string what) {
    if (replay_) std::cout << what << std::endl;
    steps_.push_back(std::move(what));
  }

  // Runs f; a run-time error is a fair outcome of a step (a focus that
  // cannot be given, an error raised inside a capture), counted and noted.
  void Guarded(const std::function<void()>& f) {
    try {
      f();
    } catch (const host::HostError& e) {
      ++stats_.errors;
      Note(std::string("  error ") + std::to_string(e.Number()));
    }
  }

  static std::string KeyOf(host::Control& c) {
    return c.Name() + (c.Index() ? "(" + std::to_string(*c.Index()) + ")" : "");
  }

  // Events from the control and ticks of its timers, once it has left the
  // form, are faults; some of its events run an intruder.
  void Watch(host::Object& listed) {
    host::Control* control = host::Form::ControlOf(&listed);
    const std::string key = KeyOf(*control);
    listed.ConnectSink([this, key](std::string_view event, host::EventArgs&) {
      if (gone_.count(key)) {
        ADD_FAILURE() << "event " << event << " from " << key << " after it left the form"
                      << Steps();
      }
      if (gone_.count(key) || form_gone_ || depth_ >= 2 || !Chance(0.05)) return;
      Note("  " + key + "." + std::string(event) + " runs an intruder");
      if (Chance(0.2)) {
        UnloadItself(key);  // the handler unloads the control it handles, or its form
      } else {
        Run(AnyIntruder());
      }
    });
    if (auto* user = dynamic_cast<host::UserControl*>(control)) {
      for (const host::ControlRef& part : user->Children()) {
        if (!dynamic_cast<host::Timer*>(part.get())) continue;
        part->ConnectSink([this, key](std::string_view event, host::EventArgs&) {
          if (gone_.count(key)) {
            ADD_FAILURE() << "a timer of " << key << " ticked after it left the form" << Steps();
          }
        });
      }
    }
  }

  void UnloadItself(const std::string& key) {
    if (Chance(0.3)) return UnloadForm();
    for (host::Control* c : Listed()) {
      if (KeyOf(*c) == key) return Remove(*c);
    }
  }

  void UnloadForm() {
    Note("    the form unloads");
    for (host::Control* c : Listed()) gone_.insert(KeyOf(*c));
    form_gone_ = true;
    form_->Unload();
  }

  // The control leaves the form, and the controls inside it with it.
  void Remove(host::Control& c) {
    Note("    " + KeyOf(c) + " leaves the form");
    std::vector<std::string> keys;
    for (host::Control* b : Listed()) keys.push_back(KeyOf(*b));
    form_->RemoveControl(c);
    for (host::Control* a : Listed()) keys.erase(std::find(keys.begin(), keys.end(), KeyOf(*a)));
    gone_.insert(keys.begin(), keys.end());
  }

  std::vector<host::Control*> Listed() const {
    std::vector<host::Control*> out;
    if (form_gone_) return out;
    for (const host::ObjectRef& o : form_->Controls())
      out.push_back(host::Form::ControlOf(o.get()));
    return out;
  }
  std::vector<host::Control*> OfClass(std::string_view prefix) const {
    std::vector<host::Control*> out;
    for (host::Control* c : Listed()) {
      if (Registry().ClassNameOf(*c).rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }
  host::Control* Pick(const std::vector<host::Control*>& from) {
    return from.empty() ? nullptr : from[Between(0, int(from.size()) - 1)];
  }
  host::Object& ObjectOf(host::Control& c) { return *form_->ObjectOf(c); }

  platform::Point Centre(host::Control& c) const {
    platform::Rect r{};
    platform::GetWindowRect(c.hWnd(), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // Posts an intruder that runs at the next pump inside a capture: one
  // that finds no capture under way posts itself again (`patience` times).
  Intruder AnyIntruder() { return static_cast<Intruder>(Between(0, int(Intruder::kUnloadForm))); }
  void PostIntruder(int patience) { PostIntruderOf(AnyIntruder(), patience); }
  void PostIntruderOf(Intruder kind, int patience) {
    host_.app().loop().Post([this, kind, patience] {
      if (form_gone_) return;
      if (!core::CaptureInProgress() && patience > 0) {
        PostIntruderOf(kind, patience - 1);
        return;
      }
      Run(kind);
    });
  }
  void Run(Intruder kind) {
    // Unloading is rarer than the rest: most scenarios should live long.
    if (kind == Intruder::kUnloadForm && !Chance(0.15)) kind = Intruder::kRefresh;
    if (kind == Intruder::kUnloadControl && !Chance(0.4)) kind = Intruder::kFocus;
    // The modals' choices come from a generator of their own, so that the
    // scenarios of the seeds above stay as they were up to their first box.
    if (kind == Intruder::kMessageBox && Modal(0.5)) kind = Intruder::kAboutBox;
    ++stats_.intruders;
    const bool inside = core::CaptureInProgress();
    if (inside) ++stats_.inside_capture;
    Note(std::string("  intruder ") + kIntruderNames[int(kind)] +
         (inside ? " inside a capture" : ""));
    ++depth_;
    struct Depth {
      int& d;
      ~Depth() { --d; }
    } depth{depth_};
    host::Application& app = host_.app();
    switch (kind) {
      case Intruder::kActivate:
        app.Deactivate(*form_);
        app.Activate(*form_);
        break;
      case Intruder::kRefresh:
        if (host::Control* c = Pick(OfClass("Vitrelle."))) ObjectOf(*c).Call("Refresh");
        break;
      case Intruder::kBackStyle:
        if (host::Control* c = Pick(OfClass("Vitrelle."))) {
          ObjectOf(*c).Set("BackStyle", Variant::Long(Between(0, 1)));
        }
        break;
      case Intruder::kFocus:
        if (host::Control* c = Pick(Listed())) ObjectOf(*c).Call("SetFocus");
        break;
      case Intruder::kTab:
        app.input().PostKey(kVkTab, Chance(0.3) ? host::kShiftMask : 0);
        app.DoEvents();
        break;
      case Intruder::kOptionGroup:
        if (host::Control* c = Pick(OfClass("Vitrelle.CleraRadio"))) {
          ObjectOf(*c).Set("Value", Variant::Boolean(true));
        }
        break;
      case Intruder::kSliderDrag:
        if (host::Control* c = Pick(OfClass("Vitrelle.CleraSlider"))) {
          platform::Point p = Centre(*c);
          app.input().PostMouse(p, host::MouseAction::kDown, host::kLeftButton);
          app.DoEvents();
          for (int i = 0; i < 3; ++i) {
            p.x += Between(-20, 20);
            app.input().PostMouse(p, host::MouseAction::kMove, host::kLeftButton);
            app.DoEvents();
          }
          app.input().PostMouse(p, host::MouseAction::kUp, host::kLeftButton);
          app.DoEvents();
        }
        break;
      case Intruder::kClock:
        app.loop().AdvanceBy(Between(1, 160));
        break;
      case Intruder::kMessageBox: {
        // The buttons of each style: OK; OK, Cancel; Abort, Retry, Ignore;
        // Yes, No, Cancel; Yes, No.
        static const std::vector<std::string> kButtons[] = {{"OK"},
                                                            {"OK", "Cancel"},
                                                            {"Abort", "Retry", "Ignore"},
                                                            {"Yes", "No", "Cancel"},
                                                            {"Yes", "No"}};
        const int style = std::uniform_int_distribution<int>(0, 4)(modal_random_);
        AnswerTheModal(kButtons[style]);
        const size_t shown = app.Modals().size();
        app.MsgBox("In the middle of a capture", style);
        if (inside && app.Modals().size() > shown) ++stats_.message_boxes_inside;
        break;
      }
      case Intruder::kAboutBox:
        if (host::Control* c = Pick(OfClass("Vitrelle."))) {
          // OK closes it; Esc (cancel) too, OK being the cancel button as
          // well; System Info shows a box of its own (answered by default)
          // and leaves the about box up for the default answer.
          AnswerTheModal({"OK", "cancel", "&System Info..."});
          const size_t shown = app.Modals().size();
          ObjectOf(*c).Call("DisplayAboutBox");
          if (inside && app.Modals().size() > shown) ++stats_.about_boxes_inside;
        }
        break;
      case Intruder::kMove:
        if (host::Control* c = Pick(Listed())) {
          c->Move(c->Left() + Between(-30, 30), c->Top() + Between(-30, 30), c->Width(),
                  c->Height());
        }
        break;
      case Intruder::kError:
        host::Raise(host::kErrInvalidPropertyValue);
        break;
      case Intruder::kNest:
        PostIntruder(3);
        break;
      case Intruder::kUnloadControl:
        if (host::Control* c = Pick(Listed())) Remove(*c);
        break;
      case Intruder::kUnloadForm:
        UnloadForm();
        break;
    }
  }

  // Queues one of `answers` for the next modal, or none (its default answer),
  // and sometimes an intruder that runs while it is up. Queued only when no
  // answer waits already, so that a box shown inside another modal's hook
  // does not take an answer meant for another. An answer that a box shown
  // first (from a pump before the intended one is up) cannot take raises
  // there, as any error of a handler would.
  void AnswerTheModal(const std::vector<std::string>& answers) {
    host::Application& app = host_.app();
    if (app.modal().HasQueuedAnswer() || Modal(0.3)) return;
    const std::string answer =
        answers[std::uniform_int_distribution<size_t>(0, answers.size() - 1)(modal_random_)];
    Note("    answered " + answer);
    if (!Modal(0.4)) return app.QueueAnswer(answer);
    app.QueueAnswer(answer, [this](const host::ModalRecord& record, platform::HWND) {
      if (form_gone_ || depth_ >= 3) return;
      Note("    while " + record.text + " is up:");
      Guarded([&] { Run(AnyIntruder()); });
    });
  }

  // A step that starts captures.
  void Step() {
    host::Application& app = host_.app();
    switch (Between(0, 6)) {
      case 0:
        Note("activate");
        Guarded([&] {
          app.Deactivate(*form_);
          app.Activate(*form_);
        });
        break;
      case 1:
        if (host::Control* c = Pick(OfClass("Vitrelle."))) {
          Note("refresh " + KeyOf(*c));
          Guarded([&] { ObjectOf(*c).Call("Refresh"); });
        }
        break;
      case 2:
        if (host::Control* c = Pick(OfClass("Vitrelle."))) {
          Note("make " + KeyOf(*c) + " transparent");
          Guarded([&] { ObjectOf(*c).Set("BackStyle", Variant::Long(0)); });
        }
        break;
      case 3: {
        const int ms = Between(10, 200);
        Note("the clock runs " + std::to_string(ms) + " ms");
        Guarded([&] { app.loop().AdvanceBy(ms); });
        break;
      }
      case 4:
        if (host::Control* c = Pick(OfClass("Vitrelle."))) {
          Note("click " + KeyOf(*c));
          const platform::Point p = Centre(*c);
          Guarded([&] {
            app.input().PostMouse(p, host::MouseAction::kDown, host::kLeftButton);
            app.input().PostMouse(p, host::MouseAction::kUp, host::kLeftButton);
            app.DoEvents();
          });
        }
        break;
      case 5:
        Note("tab");
        Guarded([&] {
          app.input().PostKey(kVkTab);
          app.DoEvents();
        });
        break;
      default:
        if (host::Control* c = Pick(OfClass("Vitrelle.CleraRadio"))) {
          Note("select " + KeyOf(*c));
          Guarded([&] { ObjectOf(*c).Set("Value", Variant::Boolean(true)); });
        }
        break;
    }
  }

  void Check(const std::string& when) {
    EXPECT_FALSE(core::CaptureInProgress()) << "CaptureInProgress after " << when << Steps();
    for (host::Control* c : Listed()) {
      EXPECT_TRUE(c->Visible()) << KeyOf(*c) << " stays hidden after " << when << Steps();
      if (c->IsWindowed() && form_->Visible()) {
        EXPECT_TRUE(platform::IsWindowVisible(c->hWnd()))
            << "the window of " << KeyOf(*c) << " stays hidden after " << when << Steps();
      }
    }
  }

  StressHost host_;
  std::mt19937 random_;
  std::mt19937 modal_random_;
  Stats& stats_;
  host::Form* form_ = nullptr;
  platform::Ref<host::Form> keep_form_;  // the test's own pointer stays good
  bool form_gone_ = false;
  int depth_ = 0;
  std::set<std::string> gone_;
  std::vector<std::string> steps_;
  const bool replay_ = EnvNumber("VITRELLE_STRESS_SEED").has_value();
};

TEST(ReentrancyTest, HandlersInsideCapturesLeaveNoControlHiddenAndTheFlagDown) {
  const std::string form = EveryClassFormText();
  ASSERT_FALSE(form.empty());
  std::vector<std::uint32_t> seeds = Seeds(1, 300, 10);
  if (seeds.size() > 1) {
    seeds.insert(seeds.begin(), std::begin(kRegressionSeeds), std::end(kRegressionSeeds));
  }
  PrintSeeds(seeds);
  Stats stats;
  std::vector<std::uint32_t> failing;
  for (std::uint32_t seed : seeds) {
    SCOPED_TRACE(ReplayHint(seed));
    const ::testing::TestResult& result =
        *::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failures_before = result.total_part_count();
    {
      Scenario scenario(seed, form, stats);
      try {
        scenario.Run();
      } catch (const std::exception& e) {
        // Only the host's run-time errors are a fair end of a step.
        ADD_FAILURE() << "escaped: " << e.what() << scenario.Steps();
      }
    }
    if (result.total_part_count() > failures_before) failing.push_back(seed);
    if (failing.size() >= 5) break;  // enough to work on
  }
  std::cout << "[ handlers ] " << stats.intruders << " intruders, " << stats.inside_capture
            << " of them inside a capture; " << stats.errors << " steps ended in an error; "
            << stats.about_boxes_inside << " about boxes and " << stats.message_boxes_inside
            << " message boxes shown inside a capture\n";
  if (!failing.empty()) {
    std::string list;
    for (std::uint32_t s : failing) list += " " + std::to_string(s);
    ADD_FAILURE() << "failing seeds:" << list;
  }
  if (seeds.size() >= 10) {
    EXPECT_GT(stats.inside_capture, 0) << "no handler ran inside a capture";
    EXPECT_GT(stats.about_boxes_inside, 0) << "no about box was shown inside a capture";
    EXPECT_GT(stats.message_boxes_inside, 0) << "no message box was shown inside a capture";
  }
}

}  // namespace
}  // namespace vitrelle::stress
