// Small helpers for the platform tests: a desktop of its own per test, windows
// painted in one colour, and screen reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/SystemColors.h"
#include "platform/Types.h"
#include "platform/Window.h"

namespace vitrelle::platform {

// How a colour depth reads in failure messages.
inline void PrintTo(ColorDepth depth, std::ostream* os) {
  *os << (depth == ColorDepth::k8 ? "8-bit palette" : "32-bit true colour");
}

}  // namespace vitrelle::platform

namespace vitrelle::testing {

using namespace vitrelle::platform;

inline Painter SolidPainter(COLORREF color) {
  return [color](HDC hdc, const Rect& client) { FillSolidRect(hdc, client, color); };
}

struct WindowSpec {
  HWND parent = 0;
  Rect rect;
  COLORREF color = RGB(255, 0, 0);
  bool visible = true;
  WindowFrame frame = WindowFrame::kNone;
};

inline HWND MakeWindow(const WindowSpec& spec) {
  WindowDesc desc;
  desc.parent = spec.parent;
  desc.rect = spec.rect;
  desc.visible = spec.visible;
  desc.frame = spec.frame;
  desc.painter = SolidPainter(spec.color);
  return CreateDesktopWindow(desc);
}

// What the screen of the current desktop shows at a point.
inline COLORREF ScreenColor(int x, int y) {
  return PixelToColorref(Desktop::Current().screen().PixelAt(x, y));
}
inline COLORREF ScreenColor(Point p) { return ScreenColor(p.x, p.y); }

inline COLORREF DesktopColor() { return Desktop::Current().colors().Get(COLOR_BACKGROUND); }

// A test with a desktop of its own, 640 x 480 unless the test says otherwise.
class PlatformTest : public ::testing::Test {
 protected:
  explicit PlatformTest(DesktopOptions options = {640, 480, ColorDepth::k32, 96})
      : desktop_(std::make_unique<Desktop>(options)) {}
  Desktop& desktop() { return *desktop_; }

 private:
  std::unique_ptr<Desktop> desktop_;
};

}  // namespace vitrelle::testing
