// The live session on SDL's dummy driver: what the window shows and uploads,
// input from SDL events reaching the controls, modal message boxes answered
// by clicks, closing, the focus of the window, and timers on the real clock.
#include "LiveFixture.h"

#if VITRELLE_HAVE_SDL2

#include <atomic>
#include <string>
#include <vector>

#include "host/forms/ModalLoop.h"
#include "host/runtime/MessageLoop.h"
#include "host/runtime/Variant.h"
#include "platform/Window.h"

namespace vitrelle::app::testing {
namespace {

// Pushes SDL_QUIT from SDL's timer thread: ends a run that would otherwise
// never end, so that a fault fails the test instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(Uint32 ms) { id_ = SDL_AddTimer(ms, &Watchdog::Fire, this); }
  ~Watchdog() { SDL_RemoveTimer(id_); }
  bool fired() const { return fired_; }

 private:
  static Uint32 Fire(Uint32, void* self) {
    static_cast<Watchdog*>(self)->fired_ = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
  }
  SDL_TimerID id_;
  std::atomic<bool> fired_ = false;
};

class LiveSessionTest : public LiveTest {};

TEST_F(LiveSessionTest, TheWindowShowsTheScreenAndUploadsOnlyWhatWasRepainted) {
  LiveSession& s = Open();
  s.Start();
  const platform::Screen& screen = app().desktop().screen();
  const std::int64_t screen_bytes = std::int64_t{screen.Width()} * screen.Height() * 4;
  EXPECT_EQ(s.backend().totals().uploaded_bytes, screen_bytes);  // the first present: all of it
  EXPECT_EQ(FirstDifference(s.backend().ReadBack(), ScreenImage()), "");

  PushClick(WindowPoint(30, 25));  // Check1's box
  PresentStats stats = Pump();
  EXPECT_EQ(Control("Check1").Get("Value").ToInteger(), 1);
  EXPECT_TRUE(stats.presented);
  EXPECT_GT(stats.damaged_bytes, 0);
  EXPECT_GE(stats.uploaded_bytes, stats.damaged_bytes);
  EXPECT_LT(stats.uploaded_bytes, screen_bytes / 4);
  // The texture holds the new pixels where they were repainted, the old ones
  // elsewhere: together, the screen.
  EXPECT_EQ(FirstDifference(s.backend().ReadBack(), ScreenImage()), "");

  PresentStats idle = Pump();  // nothing repainted: nothing sent
  EXPECT_FALSE(idle.presented);
  EXPECT_EQ(idle.uploaded_bytes, 0);
}

TEST_F(LiveSessionTest, EachKeyTypesOnceAndControlKeysTypeTheirCharacter) {
  LiveSession& s = Open();
  s.Start();
  PushClick(WindowPoint(20, 58));  // into Text1, before its text
  Pump();
  struct Step {
    SDL_Keycode sym;
    const char* text;  // the TEXTINPUT SDL sends for it, if any
    Uint16 mod;
    const char* after;
  };
  const Step steps[] = {
      {SDLK_a, "a", KMOD_NONE, "a"},
      {SDLK_b, "B", KMOD_LSHIFT, "aB"},
      {SDLK_e, "\xC3\xA9", KMOD_NONE, "aB\xC3\xA9"},  // é, Latin-1 233
      {SDLK_BACKSPACE, nullptr, KMOD_NONE, "aB"},
      {SDLK_c, nullptr, KMOD_LCTRL, "aB"},  // Ctrl+C types its control character: nothing
      {SDLK_SPACE, " ", KMOD_NONE, "aB "},
  };
  for (const Step& step : steps) {
    SDL_SetModState(static_cast<SDL_Keymod>(step.mod));
    PushKey(step.sym, step.text, step.mod);
    Pump();
    EXPECT_EQ(Control("Text1").Get("Text").ToString(), step.after) << "after key " << step.sym;
  }
  // SDL repeats a held key as more key downs, without key ups between them.
  SDL_SetModState(KMOD_NONE);
  Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
  Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, 1));
  Push(Key(SDL_KEYUP, SDLK_BACKSPACE));
  Pump();
  EXPECT_EQ(Control("Text1").Get("Text").ToString(), "a");
  // Text typed while Ctrl is held is not typed (the host sees Ctrl+key).
  SDL_SetModState(KMOD_LCTRL);
  Push(Text("x"));
  Pump();
  EXPECT_EQ(Control("Text1").Get("Text").ToString(), "a");
}

TEST_F(LiveSessionTest, TabMovesTheFocusAndEnterPressesTheDefaultButton) {
  LiveSession& s = Open();
  std::vector<std::string> focus;
  app().SetFocusObserver(
      [&](host::Form&, host::Object&, const std::string& name) { focus.push_back(name); });
  int saves = 0;
  Control("Command1").Connect("Click", [&](host::EventArgs&) { ++saves; });
  s.Start();
  ASSERT_EQ(focus, std::vector<std::string>{"Check1"});
  PushKey(SDLK_TAB);
  Pump();
  EXPECT_EQ(focus.back(), "Text1");
  PushKey(SDLK_TAB, nullptr, KMOD_LSHIFT);
  Pump();
  EXPECT_EQ(focus.back(), "Check1");
  PushKey(SDLK_RETURN);
  Pump();
  EXPECT_EQ(saves, 1);
}

TEST_F(LiveSessionTest, AMessageBoxIsAnsweredByAClickOnItsButton) {
  LiveSession& s = Open();
  int answer = 0;
  Control("Command1").Connect("Click", [&](host::EventArgs&) {
    answer = app().MsgBox("Save?", 4);
  });
  // When the box is up, click its second button, No (the buttons of a
  // two-button box are centred near its bottom, 75 pixels wide, 6 apart).
  app().modal().SetShownObserver([&](const host::ModalRecord&, platform::HWND box) {
    platform::Rect client;
    platform::GetClientRect(box, &client);
    platform::Point no{client.Width() / 2 + 3 + 37, client.Height() - 12 - 11};
    platform::ClientToScreen(box, &no);
    const platform::Rect& target = s.backend().layout().target;
    PushClick({target.left + no.x, target.top + no.y});
  });
  s.Start();
  Watchdog watchdog(10000);
  PushClick(WindowPoint(200, 204));  // Command1
  ASSERT_NO_THROW(Pump());
  EXPECT_FALSE(watchdog.fired());
  EXPECT_EQ(answer, 7);  // No
  ASSERT_EQ(app().Modals().size(), 1u);
  EXPECT_EQ(app().Modals()[0].answer, "");  // answered by the click, not by a responder
}

TEST_F(LiveSessionTest, ClosingTheWindowUnloadsTheFormUnlessItCancels) {
  LiveSession& s = Open();
  // The application lets go of a form it unloads; the test keeps it to look at.
  platform::Ref<host::Form> form(&s.form());
  int unloads = 0;
  bool cancel = true;
  s.form().Connect("Unload", [&](host::EventArgs& args) {
    ++unloads;
    if (cancel) args[0] = host::Variant::Integer(1);
  });
  s.Start();
  // One close click comes as a close request and a quit: the form is asked once.
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Pump();
  EXPECT_EQ(unloads, 1);
  EXPECT_TRUE(s.form().Loaded());
  EXPECT_TRUE(s.form().Visible());

  cancel = false;
  Push(quit);
  Watchdog watchdog(10000);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_FALSE(watchdog.fired());
  EXPECT_EQ(unloads, 2);
  EXPECT_FALSE(form->Loaded());
}

TEST_F(LiveSessionTest, ClosingUnderAMessageBoxEndsTheRun) {
  LiveSession& s = Open();
  bool returned = false;
  Control("Command1").Connect("Click", [&](host::EventArgs&) {
    app().MsgBox("Still there?");
    returned = true;
  });
  app().modal().SetShownObserver(
      [&](const host::ModalRecord&, platform::HWND) { Push(WindowEvent(SDL_WINDOWEVENT_CLOSE)); });
  s.Start();
  PushClick(WindowPoint(200, 204));
  EXPECT_EQ(s.Run(), 0);
  EXPECT_FALSE(returned);
  EXPECT_EQ(app().Modals().size(), 1u);
}

TEST_F(LiveSessionTest, LosingAndRegainingTheKeyboardFocusDeactivatesAndActivates) {
  LiveSession& s = Open();
  std::vector<std::string> events;
  for (const char* name : {"Activate", "Deactivate"}) {
    s.form().Connect(name, [&events, name](host::EventArgs&) { events.push_back(name); });
  }
  s.Start();
  events.clear();
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Pump();
  EXPECT_EQ(events, std::vector<std::string>{"Deactivate"});
  EXPECT_EQ(app().ActiveForm(), nullptr);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"Deactivate", "Activate"}));
  EXPECT_EQ(app().ActiveForm(), &s.form());
}

TEST_F(LiveSessionTest, TimersFireOnTheRealClockWhileTheLoopWaits) {
  LiveSession& s = Open();
  host::MessageLoop& loop = app().loop();
  std::vector<std::int64_t> ticks;
  host::TimerId timer = loop.CreateTimer([&] {
    ticks.push_back(loop.NowMs());
    if (ticks.size() == 3) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  Watchdog watchdog(10000);
  std::int64_t start = loop.NowMs();
  loop.StartTimer(timer, 20);
  EXPECT_EQ(s.Run(), 0);
  EXPECT_FALSE(watchdog.fired());
  ASSERT_EQ(ticks.size(), 3u);
  // A tick never comes before it is due.
  for (size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i], start + 20 * static_cast<std::int64_t>(i + 1)) << "tick " << i;
  }
}

TEST_F(LiveSessionTest, AResizedWindowShowsTheScreenScaledAndMapsThePointer) {
  LiveSession& s = Open();
  s.Start();
  const platform::Screen& screen = app().desktop().screen();
  SDL_Window* window = SDL_GetWindowFromID(s.backend().WindowId());
  SDL_SetWindowSize(window, 2 * screen.Width() + 40, 2 * screen.Height());
  Push(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  Pump();
  const platform::Rect& target = s.backend().layout().target;
  ASSERT_EQ(target, platform::Rect::FromXYWH(20, 0, 2 * screen.Width(), 2 * screen.Height()));
  // Check1's box, in the doubled picture.
  platform::Point box = s.session().ClientToScreen({30, 25});
  PushClick({target.left + 2 * box.x + 1, target.top + 2 * box.y + 1});
  Pump();
  EXPECT_EQ(Control("Check1").Get("Value").ToInteger(), 1);
  platform::Image shown = s.backend().ReadBack();
  ASSERT_EQ(shown.width, target.Width());
  platform::Image expected = ScreenImage();
  for (platform::Point p : {box, platform::Point{0, 0}, platform::Point{screen.Width() - 1, 7}}) {
    EXPECT_EQ(shown.At(2 * p.x, 2 * p.y), expected.At(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(shown.At(2 * p.x + 1, 2 * p.y + 1), expected.At(p.x, p.y)) << p.x << "," << p.y;
  }
}

TEST_F(LiveSessionTest, RunWithoutADisplayFailsWithOneLine) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  CliResult r = RunCli({"run", WriteForm()});
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vitrelle: run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace vitrelle::app::testing

#endif  // VITRELLE_HAVE_SDL2
