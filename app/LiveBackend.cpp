// The live window (the rules are in LiveBackend.h).
//
// Sections: translating SDL's input; the layout of the screen in the window;
// the window (start, present, wait, events).
#include "app/LiveBackend.h"

#if VITRELLE_HAVE_SDL2

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "app/Keys.h"
#include "host/forms/Application.h"
#include "host/forms/Control.h"
#include "host/forms/Input.h"
#include "platform/Compositor.h"
#include "platform/Desktop.h"
#include "platform/Screen.h"

namespace vitrelle::app {
namespace {

// The numpad digits count up from here, so 7 on the pad is 0x67.
constexpr std::int16_t kVkNumpad0 = 0x60;

// Reads SDL's last error at the moment of the call, so it has to run before another SDL call can
// replace that text.
std::runtime_error SdlFailure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

// --- translating SDL's input ------------------------------------------------------

std::int16_t VirtualKeyFor(SDL_Keycode key) {
  namespace vk = host::vk;
  // SDL names a letter key by its lower-case character whether or not Shift is held, so the offset
  // from SDLK_a is moved to 'A': SDLK_c gives 67.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::int16_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::int16_t>(key);
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<std::int16_t>(vk::kF1 + (key - SDLK_F1));
  // SDL numbers F13 to F24 in a block apart from F1 to F12, while the host's codes run on, hence
  // the second range with 12 added.
  if (key >= SDLK_F13 && key <= SDLK_F24) {
    return static_cast<std::int16_t>(vk::kF1 + 12 + (key - SDLK_F13));
  }
  // In SDL's numbering the pad's 0 comes after its 9, so it cannot share this range and has its
  // own case below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    return static_cast<std::int16_t>(kVkNumpad0 + 1 + (key - SDLK_KP_1));
  }
  switch (key) {
    case SDLK_BACKSPACE:
      return vk::kBack;
    case SDLK_TAB:
      return vk::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return vk::kReturn;
    case SDLK_ESCAPE:
      return vk::kEscape;
    case SDLK_SPACE:
      return vk::kSpace;
    case SDLK_PAGEUP:
      return vk::kPrior;
    case SDLK_PAGEDOWN:
      return vk::kNext;
    case SDLK_END:
      return vk::kEnd;
    case SDLK_HOME:
      return vk::kHome;
    case SDLK_LEFT:
      return vk::kLeft;
    case SDLK_UP:
      return vk::kUp;
    case SDLK_RIGHT:
      return vk::kRight;
    case SDLK_DOWN:
      return vk::kDown;
    case SDLK_INSERT:
      return kVkInsert;
    case SDLK_DELETE:
      return vk::kDelete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::kControl;
    case SDLK_LALT:
    case SDLK_RALT:
      return vk::kMenu;
    case SDLK_KP_0:
      return kVkNumpad0;
    default:
      break;
  }
  // The other keys of printable characters: punctuation.
  if (key > SDLK_SPACE && key < 0x7F) return kVkOemPunctuation;
  // HandleKey takes 0 as a key to drop.
  return 0;
}

// Each KMOD mask used here covers the left and the right key, so either side sets the host's bit.
std::int16_t ShiftMaskFor(std::uint16_t mod) {
  std::int16_t mask = 0;
  if (mod & KMOD_SHIFT) mask |= host::kShiftMask;
  if (mod & KMOD_CTRL) mask |= host::kCtrlMask;
  if (mod & KMOD_ALT) mask |= host::kAltMask;
  return mask;
}

std::int16_t ButtonFor(std::uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return host::kLeftButton;
    case SDL_BUTTON_RIGHT:
      return host::kRightButton;
    case SDL_BUTTON_MIDDLE:
      return host::kMiddleButton;
    default:
      return 0;
  }
}

// Unlike ButtonFor, which names the one button that changed, this can combine several: left and
// right held give both bits.
std::int16_t HeldButtonsFor(std::uint32_t sdl_state) {
  std::int16_t held = 0;
  if (sdl_state & SDL_BUTTON_LMASK) held |= host::kLeftButton;
  if (sdl_state & SDL_BUTTON_RMASK) held |= host::kRightButton;
  if (sdl_state & SDL_BUTTON_MMASK) held |= host::kMiddleButton;
  return held;
}

// The switch comes before the Ctrl test, so Enter, Backspace and Escape give the same character
// with Ctrl held as without it.
std::int16_t ControlCharacterFor(SDL_Keycode key, std::uint16_t mod) {
  if (mod & KMOD_ALT) return 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return '\r';
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_ESCAPE:
      return 27;
    default:
      break;
  }
  if ((mod & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) {
    return static_cast<std::int16_t>(key - SDLK_a + 1);
  }
  return 0;
}

std::vector<std::int16_t> TypedCharacters(const char* utf8, std::uint16_t mod) {
  std::vector<std::int16_t> out;
  // Ctrl+letter already got its character from HandleKey and must not come twice. The right Alt is
  // let through because many keyboard layouts type characters with it.
  if (mod & (KMOD_CTRL | KMOD_LALT)) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    // One code point: its length from the lead byte, then the continuation bytes.
    int length = *p < 0x80           ? 1
                 : (*p >> 5) == 0x6  ? 2
                 : (*p >> 4) == 0xE  ? 3
                 : (*p >> 3) == 0x1E ? 4
                                     : 0;
    if (length == 0) {
      ++p;  // a stray byte: skipped
      continue;
    }
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. The bytes C3 A9 give 3, then 3 * 64 + 41 = 233.
    char32_t cp = length == 1 ? *p : (*p & (0x7F >> length));
    int i = 1;
    // The terminating zero is not a continuation byte, so a sequence cut off by the end of the
    // string stops here and is not read past.
    for (; i < length && (p[i] & 0xC0) == 0x80; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    // Moves past just the bytes that were used, so the byte that broke a sequence is looked at
    // again as a possible lead byte.
    p += i;
    if (i < length) continue;  // cut short
    if (cp >= 32 && cp <= 255 && cp != 127) out.push_back(static_cast<std::int16_t>(cp));
  }
  return out;
}

// --- the layout of the screen in the window ---------------------------------------

PresentLayout PresentLayout::Fit(platform::Size screen, platform::Size output) {
  PresentLayout layout{screen, output, {}};
  // Avoids dividing by a zero size. The target stays empty, which ToScreen checks for.
  if (screen.width <= 0 || screen.height <= 0 || output.width <= 0 || output.height <= 0) {
    return layout;
  }
  // The smaller ratio makes both sides fit. An 800x600 screen in a 1600x900 output has ratios 2
  // and 1.5, so it is drawn at 1200x900 with its left edge at 200.
  double scale = std::min(static_cast<double>(output.width) / screen.width,
                          static_cast<double>(output.height) / screen.height);
  // In a very narrow or flat window a side could round to 0, which would make the target empty; at
  // least one pixel is kept.
  int w = std::max(1, static_cast<int>(std::lround(screen.width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(screen.height * scale)));
  layout.target = platform::Rect::FromXYWH((output.width - w) / 2, (output.height - h) / 2, w, h);
  return layout;
}

platform::Point PresentLayout::ToScreen(platform::Point output_px) const {
  if (target.IsEmpty()) return {-1, -1};
  // The pixel whose area holds the point's centre.
  auto map = [](int p, int origin, int drawn, int size) {
    // Floor, not truncation, keeps points just before the target outside the screen. With 800
    // pixels drawn as 1200 from 200, point 199 gives -0.33 and so -1, where a plain cast would
    // give 0; point 1400 gives 800, just past the last column.
    return static_cast<int>(std::floor((p - origin + 0.5) * size / drawn));
  };
  return {map(output_px.x, target.left, target.Width(), screen.width),
          map(output_px.y, target.top, target.Height(), screen.height)};
}

std::vector<platform::Rect> UploadRects(const platform::Region& repainted) {
  std::vector<platform::Rect> rects;
  if (repainted.IsEmpty()) return rects;
  // Trades some extra bytes for fewer texture updates: the bounding box may take in pixels that
  // were not repainted, so uploaded bytes can exceed damaged ones.
  if (repainted.RectCount() > kMaxUploadRects) {
    rects.push_back(repainted.Extents());
    return rects;
  }
  for (const pixman_box32_t& b : repainted.Boxes()) rects.push_back({b.x1, b.y1, b.x2, b.y2});
  return rects;
}

// --- the window -------------------------------------------------------------------

std::string LiveBackend::DisplayProblem() {
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return std::string("cannot open the display: ") + SDL_GetError();
  }
  // SDL counts the starts of a subsystem, so this undoes just the probe's own start and leaves
  // video running for a window that is already open.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return "";
}

LiveBackend::LiveBackend(host::Application& app, const std::string& title) : app_(app) {
  // Throws without Release, since there is no successful start to undo yet.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("cannot start SDL video");
  const platform::Screen& screen = app_.desktop().screen();
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             screen.Width(), screen.Height(), SDL_WINDOW_RESIZABLE);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // Falls back to software drawing when SDL finds no renderer by its own choice.
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 screen.Width(), screen.Height());
  }
  // One test covers the window, the renderer and the texture, as each is made only if the one
  // before it exists.
  if (!texture_) {
    // The message is built before Release, whose SDL calls could change the error text. The
    // destructor does not run for a constructor that throws, so Release is called here.
    std::runtime_error failure = SdlFailure("cannot open the live window");
    Release();
    throw failure;
  }
  // The texture's pixels replace what is under them; no blending is wanted for an opaque screen.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  // SDL sends TEXTINPUT events only while text input is on, and HandleText depends on them.
  SDL_StartTextInput();
  UpdateLayout();
}

LiveBackend::~LiveBackend() { Release(); }

// Tears down in reverse order of creation: the texture belongs to the renderer and the renderer to
// the window. The last call balances the constructor's one start of SDL video.
void LiveBackend::Release() {
  cursors_.Clear();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t LiveBackend::WindowId() const { return SDL_GetWindowID(window_); }

// Needs the window and the renderer. It keeps both the output size in pixels and the window size
// in SDL's units, because WindowToScreen converts between them.
void LiveBackend::UpdateLayout() {
  const platform::Screen& screen = app_.desktop().screen();
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_GetWindowSize(window_, &window_size_.width, &window_size_.height);
  layout_ = PresentLayout::Fit({screen.Width(), screen.Height()}, {ow, oh});
}

platform::Point LiveBackend::WindowToScreen(int x, int y) const {
  // Window coordinates to output pixels (they differ on a high-density display).
  platform::Point out{x, y};
  if (window_size_.width > 0 && window_size_.height > 0) {
    // With a window 400 wide and an output of 800 pixels, x = 150 becomes 300. Floor keeps a point
    // left of the window negative.
    out.x = static_cast<int>(
        std::floor(static_cast<double>(x) * layout_.output.width / window_size_.width));
    out.y = static_cast<int>(
        std::floor(static_cast<double>(y) * layout_.output.height / window_size_.height));
  }
  return layout_.ToScreen(out);
}

void LiveBackend::Draw() {
  const platform::Rect& t = layout_.target;
  // Black bars where the screen does not reach.
  if (t != platform::Rect{0, 0, layout_.output.width, layout_.output.height}) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  // Copies the whole texture, scaled to the target, even after a small upload: SDL does not
  // promise that the back buffer keeps its contents after a present.
  SDL_Rect dst{t.left, t.top, t.Width(), t.Height()};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

PresentStats LiveBackend::Present() {
  platform::Desktop& desktop = app_.desktop();
  platform::Region repainted = desktop.compositor().TakePresentedDamage();
  const platform::Screen& screen = desktop.screen();
  // The texture holds nothing of the screen yet, so the full bounds replace whatever damage was
  // reported.
  if (first_present_) {
    repainted = platform::Region(screen.Bounds());
    first_present_ = false;
  }
  PresentStats stats;
  stats.damaged_bytes = repainted.Area() * 4;
  const auto* pixels = reinterpret_cast<const std::uint8_t*>(screen.Pixels());
  const int stride = screen.StrideBytes();
  for (const platform::Rect& r : UploadRects(repainted)) {
    SDL_Rect rect{r.left, r.top, r.Width(), r.Height()};
    // Address of the rectangle's top left pixel, at 4 bytes a pixel. The stride passed on is the
    // whole screen's, so SDL steps from row to row within the full image.
    const std::uint8_t* first = pixels + static_cast<std::size_t>(r.top) * stride + r.left * 4;
    if (SDL_UpdateTexture(texture_, &rect, first, stride) != 0) {
      throw SdlFailure("cannot update the live window");
    }
    stats.uploaded_bytes += static_cast<std::int64_t>(r.Width()) * r.Height() * 4;
    ++stats.rects;
  }
  // A resize, an expose or a ReadBack sets redraw_, and then the unchanged texture is presented
  // again without an upload.
  if (stats.rects == 0 && !redraw_) return stats;
  Draw();
  SDL_RenderPresent(renderer_);
  redraw_ = false;
  stats.presented = true;
  ++totals_.frames;
  totals_.uploaded_bytes += stats.uploaded_bytes;
  totals_.damaged_bytes += stats.damaged_bytes;
  // What is under a pointer that stood still may have changed.
  if (pointer_known_) cursors_.ShowPointerAt(app_, pointer_);
  return stats;
}

platform::Image LiveBackend::ReadBack() {
  Draw();
  const platform::Rect& t = layout_.target;
  platform::Image image;
  image.width = t.Width();
  image.height = t.Height();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  SDL_Rect rect{t.left, t.top, t.Width(), t.Height()};
  // Reads just the target, so the bars are left out and the image has the drawn size, not the
  // screen's.
  if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                           image.width * 4) != 0) {
    throw SdlFailure("cannot read the live window");
  }
  redraw_ = true;  // the back buffer was drawn for reading, not shown
  return image;
}

void LiveBackend::Wait(std::int64_t timeout_ms) {
  SDL_Event event;
  int got;
  if (timeout_ms < 0) {
    got = SDL_WaitEvent(&event);
  } else {
    // SDL takes an int, so a longer wait is capped: 3000000000 ms becomes 2147483647 instead of
    // wrapping to a wrong value.
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(
                                           timeout_ms, std::numeric_limits<int>::max())));
  }
  // On a timeout or an error the event was not filled in and must not be handled.
  if (got) Handle(event);
  while (SDL_PollEvent(&event)) Handle(event);
}

void LiveBackend::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Calling an empty std::function throws, so a handler that was not set is skipped.
      if (on_close_) on_close_();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID == WindowId()) HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button);
      break;
    case SDL_MOUSEMOTION:
      HandleMotion(event.motion);
      break;
    default:
      break;  // the wheel, touch, drops and the rest: not the host's
  }
}

void LiveBackend::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    // The new layout must be in place before mouse events that follow are mapped. Drawing waits
    // for the next Present.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateLayout();
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      redraw_ = true;
      break;
    // SDL also sends SDL_QUIT when its last window is closed, so one click can call the handler
    // twice.
    case SDL_WINDOWEVENT_CLOSE:
      if (on_close_) on_close_();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (on_focus_) on_focus_(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (on_focus_) on_focus_(false);
      break;
    default:
      break;
  }
}

void LiveBackend::HandleKey(const SDL_KeyboardEvent& e) {
  std::int16_t key = VirtualKeyFor(e.keysym.sym);
  if (key == 0) return;
  std::int16_t shift = ShiftMaskFor(e.keysym.mod);
  host::Input& input = app_.input();
  if (e.type == SDL_KEYUP) {
    input.PostKeyAction(host::KeyAction::kUp, key, shift, 0);
    return;
  }
  // A text event does not say which key made it, so HandleText uses the latest key down. For Shift
  // then A, this is first Shift, then 65 by the time the text arrives.
  last_key_ = key;
  input.PostKeyAction(host::KeyAction::kDown, key, shift, 0);
  // The press follows its key down: Ctrl+C posts a down with key 67, then a press with character
  // 3.
  if (std::int16_t ch = ControlCharacterFor(e.keysym.sym, e.keysym.mod); ch != 0) {
    input.PostKeyAction(host::KeyAction::kPress, key, shift, ch);
  }
}

void LiveBackend::HandleText(const SDL_TextInputEvent& e) {
  // Text events carry no modifiers, so the current state is asked for. One event may hold several
  // characters, and each becomes its own press.
  std::uint16_t mod = static_cast<std::uint16_t>(SDL_GetModState());
  for (std::int16_t ch : TypedCharacters(e.text, mod)) {
    app_.input().PostKeyAction(host::KeyAction::kPress, last_key_, ShiftMaskFor(mod), ch);
  }
}

void LiveBackend::HandleButton(const SDL_MouseButtonEvent& e) {
  std::int16_t button = ButtonFor(e.button);
  if (button == 0) return;
  platform::Point at = WindowToScreen(e.x, e.y);
  std::int16_t shift = ShiftMaskFor(static_cast<std::uint16_t>(SDL_GetModState()));
  app_.input().PostMouse(
      at, e.type == SDL_MOUSEBUTTONDOWN ? host::MouseAction::kDown : host::MouseAction::kUp, button,
      shift);
  // Kept so that Present can refresh the cursor at this point after the screen changes, even if
  // the mouse does not move.
  pointer_known_ = true;
  pointer_ = at;
}

void LiveBackend::HandleMotion(const SDL_MouseMotionEvent& e) {
  platform::Point at = WindowToScreen(e.x, e.y);
  std::int16_t shift = ShiftMaskFor(static_cast<std::uint16_t>(SDL_GetModState()));
  // A move passes the mask of held buttons, 0 when there are none, where a press or release passes
  // a single button.
  app_.input().PostMouse(at, host::MouseAction::kMove, HeldButtonsFor(e.state), shift);
  pointer_known_ = true;
  pointer_ = at;
  cursors_.ShowPointerAt(app_, at);
}

}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
