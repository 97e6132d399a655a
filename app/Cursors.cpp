/*
 * Turns a pointer value into an SDL cursor and sets it only when it differs from the one last set.
 * ShowPointerAt finds the value and icon for a screen point, Show chooses between a custom and a
 * system cursor, and System and Custom make cursors on demand and cache them. There is one slot
 * per system cursor but a single slot for a custom one. shown_ only points at a cached cursor and
 * owns nothing, so code that frees a cursor must also update it.
 */
#include "app/Cursors.h"

#if VITRELLE_HAVE_SDL2

#include "host/controls/IntrinsicControl.h"
#include "host/forms/Application.h"
#include "host/forms/Input.h"
#include "host/forms/UserControl.h"

namespace vitrelle::app {

SDL_SystemCursor SystemCursorFor(int pointer) {
  switch (pointer) {
    case 2:
      return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 3:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case 5:
    case 15:
      return SDL_SYSTEM_CURSOR_SIZEALL;
    case 6:
      return SDL_SYSTEM_CURSOR_SIZENESW;
    case 7:
      return SDL_SYSTEM_CURSOR_SIZENS;
    case 8:
      return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 9:
      return SDL_SYSTEM_CURSOR_SIZEWE;
    case 11:
      return SDL_SYSTEM_CURSOR_WAIT;
    case 12:
      return SDL_SYSTEM_CURSOR_NO;
    case 13:
      return SDL_SYSTEM_CURSOR_WAITARROW;
    default:  // 0, 1, 4, 10, 14, 99 without a picture, and values the host has not
      return SDL_SYSTEM_CURSOR_ARROW;
  }
}

CursorImage CursorImageFrom(const host::StdPicture& picture) {
  CursorImage image;
  if (picture.IsEmpty()) return image;
  image.width = picture.WidthPixels();
  image.height = picture.HeightPixels();
  image.pixels = picture.picture()->Pixels();
  bool has_alpha = false;
  // One pixel with a nonzero top byte is enough for the picture to count as having alpha.
  for (std::uint32_t p : image.pixels) has_alpha = has_alpha || (p >> 24) != 0;
  if (!has_alpha) {
    // Without this a plain bitmap would be fully transparent: 0x00FF0000 becomes 0xFFFF0000,
    // opaque red.
    for (std::uint32_t& p : image.pixels) p |= 0xFF000000u;
  }
  image.hot_spot = {image.width / 2, image.height / 2};
  return image;
}

// A null control is allowed: both casts then give null and the function returns null.
host::StdPictureRef MouseIconOf(const host::Control* control) {
  if (auto* intrinsic = dynamic_cast<const host::IntrinsicControl*>(control)) {
    return intrinsic->MouseIcon();
  }
  if (auto* user = dynamic_cast<const host::UserControl*>(control)) return user->MouseIcon();
  return nullptr;
}

Cursors::~Cursors() { Clear(); }

void Cursors::Clear() {
  // Pointers are reset as they are freed, so a second call, such as the destructor's after an
  // explicit Clear, does nothing.
  for (SDL_Cursor*& c : system_) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  if (custom_) SDL_FreeCursor(custom_);
  custom_ = nullptr;
  custom_icon_ = nullptr;
  shown_ = nullptr;
}

void Cursors::ShowPointerAt(host::Application& app, platform::Point screen) {
  int pointer = app.PointerAt(screen);
  host::StdPictureRef icon;
  if (pointer == host::kPointerCustom) icon = MouseIconOf(app.input().PartAt(screen).control);
  Show(pointer, icon);
}

void Cursors::Show(int pointer, const host::StdPictureRef& icon) {
  SDL_Cursor* cursor = nullptr;
  if (pointer == host::kPointerCustom && icon && !icon->IsEmpty()) cursor = Custom(icon);
  // Also the fallback when a custom cursor could not be made; the custom value maps to the arrow.
  // If this fails too, the current pointer stays.
  if (!cursor) cursor = System(SystemCursorFor(pointer));
  if (!cursor || cursor == shown_) return;
  SDL_SetCursor(cursor);
  shown_ = cursor;
}

SDL_Cursor* Cursors::System(SDL_SystemCursor id) {
  SDL_Cursor*& slot = system_[static_cast<size_t>(id)];
  // A failed creation leaves the slot null, so the next request tries again.
  if (!slot) slot = SDL_CreateSystemCursor(id);
  return slot;
}

SDL_Cursor* Cursors::Custom(const host::StdPictureRef& icon) {
  // Pictures are compared by identity, not content: another picture object with equal pixels gets
  // a new cursor.
  if (custom_ && custom_icon_.get() == icon.get()) return custom_;
  CursorImage image = CursorImageFrom(*icon);
  // The surface borrows image.pixels without copying, so image must outlive it. The pitch is in
  // bytes: 32 pixels make 128.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                         image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Cursor* made = SDL_CreateColorCursor(surface, image.hot_spot.x, image.hot_spot.y);
  SDL_FreeSurface(surface);
  // Failing here leaves the previous custom cursor and its icon in place.
  if (!made) return nullptr;
  if (custom_) {
    // The old cursor may be the one shown: show the new one before freeing it.
    if (shown_ == custom_) {
      SDL_SetCursor(made);
      shown_ = made;
    }
    SDL_FreeCursor(custom_);
  }
  custom_ = made;
  custom_icon_ = icon;
  return custom_;
}

}  // namespace vitrelle::app

#endif  // VITRELLE_HAVE_SDL2
