// How the live window translates SDL's input and lays the screen out in the
// window: the pure parts, without a window.
#if VITRELLE_HAVE_SDL2

#include <gtest/gtest.h>

#include "app/Keys.h"
#include "app/LiveBackend.h"
#include "host/forms/Control.h"
#include "host/forms/Input.h"

namespace vitrelle::app {
namespace {

namespace vk = host::vk;

TEST(LiveBackendTest, KeysBecomeTheHostsKeyCodesShiftStateAndControlCharacters) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    std::int16_t key_code;
    std::int16_t shift;
    std::int16_t control_char;  // typed on the key down (SDL types no text for it)
  };
  const Case cases[] = {
      {SDLK_a, KMOD_NONE, 'A', 0, 0},
      {SDLK_z, KMOD_LSHIFT, 'Z', host::kShiftMask, 0},
      {SDLK_0, KMOD_NONE, '0', 0, 0},
      {SDLK_9, KMOD_RSHIFT, '9', host::kShiftMask, 0},
      {SDLK_c, KMOD_LCTRL, 'C', host::kCtrlMask, 3},
      {SDLK_z, KMOD_RCTRL, 'Z', host::kCtrlMask, 26},
      {SDLK_c, KMOD_LCTRL | KMOD_LALT, 'C', host::kCtrlMask | host::kAltMask, 0},
      {SDLK_x, KMOD_RALT, 'X', host::kAltMask, 0},
      {SDLK_RETURN, KMOD_NONE, vk::kReturn, 0, '\r'},
      {SDLK_KP_ENTER, KMOD_NONE, vk::kReturn, 0, '\r'},
      {SDLK_RETURN, KMOD_LALT, vk::kReturn, host::kAltMask, 0},
      {SDLK_BACKSPACE, KMOD_NONE, vk::kBack, 0, 8},
      {SDLK_ESCAPE, KMOD_NONE, vk::kEscape, 0, 27},
      {SDLK_TAB, KMOD_LSHIFT, vk::kTab, host::kShiftMask, 0},
      {SDLK_SPACE, KMOD_NONE, vk::kSpace, 0, 0},  // its space comes as text
      {SDLK_PAGEUP, KMOD_NONE, vk::kPrior, 0, 0},
      {SDLK_PAGEDOWN, KMOD_NONE, vk::kNext, 0, 0},
      {SDLK_HOME, KMOD_NONE, vk::kHome, 0, 0},
      {SDLK_END, KMOD_NONE, vk::kEnd, 0, 0},
      {SDLK_LEFT, KMOD_NONE, vk::kLeft, 0, 0},
      {SDLK_UP, KMOD_NONE, vk::kUp, 0, 0},
      {SDLK_RIGHT, KMOD_NONE, vk::kRight, 0, 0},
      {SDLK_DOWN, KMOD_NONE, vk::kDown, 0, 0},
      {SDLK_DELETE, KMOD_NONE, vk::kDelete, 0, 0},
      {SDLK_INSERT, KMOD_NONE, kVkInsert, 0, 0},
      {SDLK_F1, KMOD_NONE, vk::kF1, 0, 0},
      {SDLK_F12, KMOD_NONE, vk::kF1 + 11, 0, 0},
      {SDLK_F13, KMOD_NONE, vk::kF1 + 12, 0, 0},
      {SDLK_LSHIFT, KMOD_LSHIFT, vk::kShift, host::kShiftMask, 0},
      {SDLK_RCTRL, KMOD_RCTRL, vk::kControl, host::kCtrlMask, 0},
      {SDLK_LALT, KMOD_LALT, vk::kMenu, host::kAltMask, 0},
      {SDLK_KP_0, KMOD_NUM, 0x60, 0, 0},
      {SDLK_KP_9, KMOD_NUM, 0x69, 0, 0},
      {SDLK_COMMA, KMOD_NONE, kVkOemPunctuation, 0, 0},
      {SDLK_SLASH, KMOD_NONE, kVkOemPunctuation, 0, 0},
      {SDLK_CAPSLOCK, KMOD_NONE, 0, 0, 0},  // no key of the host's
      {SDLK_VOLUMEUP, KMOD_NONE, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    EXPECT_EQ(VirtualKeyFor(c.sym), c.key_code);
    EXPECT_EQ(ShiftMaskFor(c.mod), c.shift);
    EXPECT_EQ(ControlCharacterFor(c.sym, c.mod), c.control_char);
  }
}

TEST(LiveBackendTest, TextInputTypesTheCharactersTheHostHas) {
  struct Case {
    const char* utf8;
    Uint16 mod;
    std::vector<std::int16_t> typed;
  };
  const Case cases[] = {
      {"a", KMOD_NONE, {'a'}},
      {"A", KMOD_LSHIFT, {'A'}},
      {"ab ", KMOD_NONE, {'a', 'b', ' '}},
      {"\xC3\xA9", KMOD_NONE, {0xE9}},  // é: Latin-1
      {"\xC3\xBF", KMOD_NONE, {0xFF}},  // ÿ: the last one the host has
      {"\xC4\x80", KMOD_NONE, {}},      // Ā: beyond Latin-1
      {"\xE2\x82\xAC"
       "x",
       KMOD_NONE,
       {'x'}},                              // €, then x
      {"\xF0\x9F\x98\x80", KMOD_NONE, {}},  // an emoji
      {"\x7F", KMOD_NONE, {}},              // DEL is no character
      {"\x80"
       "b",
       KMOD_NONE,
       {'b'}},                  // a stray continuation byte
      {"\xC3", KMOD_NONE, {}},  // cut short
      {"a", KMOD_LCTRL, {}},    // Ctrl+key types nothing
      {"a", KMOD_LALT, {}},
      {"@", KMOD_RALT, {'@'}},  // the right Alt as AltGr
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(TypedCharacters(c.utf8, c.mod), c.typed);
  }
}

TEST(LiveBackendTest, MouseButtonsAndHeldButtons) {
  EXPECT_EQ(ButtonFor(SDL_BUTTON_LEFT), host::kLeftButton);
  EXPECT_EQ(ButtonFor(SDL_BUTTON_RIGHT), host::kRightButton);
  EXPECT_EQ(ButtonFor(SDL_BUTTON_MIDDLE), host::kMiddleButton);
  EXPECT_EQ(ButtonFor(SDL_BUTTON_X1), 0);
  EXPECT_EQ(HeldButtonsFor(0), 0);
  EXPECT_EQ(HeldButtonsFor(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK),
            host::kLeftButton | host::kMiddleButton);
  EXPECT_EQ(HeldButtonsFor(SDL_BUTTON_RMASK | SDL_BUTTON_X2MASK), host::kRightButton);
}

TEST(LiveBackendTest, TheScreenFitsTheWindowKeepingItsProportions) {
  struct Point {
    platform::Point output;
    platform::Point screen;
  };
  struct Case {
    platform::Size screen;
    platform::Size output;
    platform::Rect target;
    std::vector<Point> points;
  };
  const Case cases[] = {
      {{400, 300}, {400, 300}, {0, 0, 400, 300}, {{{0, 0}, {0, 0}}, {{399, 299}, {399, 299}}}},
      // twice as large: each screen pixel is 2 x 2
      {{400, 300},
       {800, 600},
       {0, 0, 800, 600},
       {{{1, 1}, {0, 0}}, {{2, 3}, {1, 1}}, {{799, 599}, {399, 299}}}},
      // wider: bars left and right; a point on a bar is off the screen
      {{400, 300},
       {1000, 600},
       {100, 0, 900, 600},
       {{{100, 0}, {0, 0}}, {{50, 10}, {-25, 5}}, {{950, 10}, {425, 5}}}},
      // taller: bars above and below
      {{400, 300}, {400, 500}, {0, 100, 400, 400}, {{{10, 100}, {10, 0}}, {{10, 99}, {10, -1}}}},
      // smaller: scaled down by two
      {{400, 300}, {200, 150}, {0, 0, 200, 150}, {{{100, 75}, {201, 151}}}},
  };
  for (const Case& c : cases) {
    PresentLayout layout = PresentLayout::Fit(c.screen, c.output);
    EXPECT_EQ(layout.target, c.target) << c.output.width << "x" << c.output.height;
    for (const Point& p : c.points) {
      EXPECT_EQ(layout.ToScreen(p.output), p.screen)
          << c.output.width << "x" << c.output.height << " at " << p.output.x << "," << p.output.y;
    }
  }
  EXPECT_TRUE(PresentLayout::Fit({400, 300}, {0, 0}).target.IsEmpty());  // minimised
}

TEST(LiveBackendTest, UploadsTheRepaintedRectanglesOrTheirBoundsWhenThereAreMany) {
  platform::Region two(platform::Rect{10, 10, 30, 20});
  two.Union(platform::Rect{200, 100, 210, 140});
  EXPECT_EQ(UploadRects(two),
            (std::vector<platform::Rect>{{10, 10, 30, 20}, {200, 100, 210, 140}}));

  platform::Region many;  // a diagonal of single pixels, one band each
  for (int i = 0; i <= kMaxUploadRects; ++i) many.Union(platform::Rect{i * 3, i, i * 3 + 1, i + 1});
  ASSERT_GT(many.RectCount(), kMaxUploadRects);
  EXPECT_EQ(UploadRects(many), std::vector<platform::Rect>{many.Extents()});

  EXPECT_TRUE(UploadRects(platform::Region()).empty());
}

}  // namespace
}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
