// Snapshots of what the screen shows: they read the framebuffer, they paint
// nothing. Parts of a window outside the screen read as opaque black.
#include <stdexcept>

#include "platform/Desktop.h"
#include "platform/Png.h"
#include "platform/Screen.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

// Copies a rectangle given in screen coordinates. The image starts out all opaque black and only
// the overlap with the screen is overwritten, so its size is r's even when r lies partly or wholly
// outside.
Image ReadScreen(const Rect& r) {
  const Screen& screen = Desktop::Current().screen();
  Image image;
  image.width = r.Width();
  image.height = r.Height();
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFF000000u);
  const Rect on = r.Intersect(screen.Bounds());
  for (int y = on.top; y < on.bottom; ++y) {
    for (int x = on.left; x < on.right; ++x) {
      // Indices are relative to r, not to the overlap: with r.left = -10, screen column 0 lands in
      // image column 10.
      image.pixels[static_cast<size_t>(y - r.top) * image.width + (x - r.left)] =
          screen.PixelAt(x, y) | 0xFF000000u;
    }
  }
  return image;
}

// Turns a failed lookup into an exception, so callers can use the reference unchecked; what names
// the calling function in the message.
const Window& FindOrThrow(HWND hwnd, const char* what) {
  const Window* w = Desktop::Current().windows().Find(hwnd);
  if (!w) throw std::invalid_argument(std::string(what) + ": not a window");
  return *w;
}

}  // namespace

Image SnapshotScreen() { return ReadScreen(Desktop::Current().screen().Bounds()); }

Image SnapshotWindow(HWND hwnd) {
  const Window& w = FindOrThrow(hwnd, "SnapshotWindow");
  return ReadScreen(Desktop::Current().windows().WindowScreenRect(w));
}

Image SnapshotClient(HWND hwnd) {
  const Window& w = FindOrThrow(hwnd, "SnapshotClient");
  return ReadScreen(Desktop::Current().windows().ClientScreenRect(w));
}

}  // namespace vitrelle::platform
