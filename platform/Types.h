// Basic types of the desktop platform: handles, geometry, colours and the
// result conventions of the GDI-style functions.
//
// Handles are 32-bit. The top four bits name the kind of object, the low 28
// bits are a serial number that is never reused while the desktop lives, so a
// stale handle is always recognised as invalid.
#pragma once

#include <cstdint>

#include "platform/Saturating.h"

namespace vitrelle::platform {

using HANDLE32 = std::uint32_t;
using HWND = HANDLE32;
using HDC = HANDLE32;
using HGDIOBJ = HANDLE32;
using HBITMAP = HANDLE32;
using HPALETTE = HANDLE32;
using HRGN = HANDLE32;
using BOOL = std::int32_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;   // 0x00BBGGRR
using OLE_COLOR = std::uint32_t;  // COLORREF, or 0x80000000 | system colour index

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

enum class HandleKind : std::uint32_t {
  kNone = 0,
  kWindow = 1,
  kDc = 2,
  kBitmap = 3,
  kPalette = 4,
  kRegion = 5,
  kPen = 6,
  kBrush = 7,
  kRegistryKey = 8,
};

inline constexpr int kHandleKindShift = 28;
inline constexpr HANDLE32 kHandleSerialMask = (1u << kHandleKindShift) - 1;
static_assert(static_cast<std::uint32_t>(HandleKind::kRegistryKey) < 16, "kind fits in 4 bits");
static_assert(kHandleSerialMask == 0x0FFFFFFFu, "28-bit serial");

constexpr HANDLE32 MakeHandle(HandleKind kind, std::uint32_t serial) {
  return (static_cast<HANDLE32>(kind) << kHandleKindShift) | (serial & kHandleSerialMask);
}
constexpr HandleKind KindOf(HANDLE32 h) { return static_cast<HandleKind>(h >> kHandleKindShift); }

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle with exclusive right and bottom edges, as the desktop platform
// defines them: {0, 0, 10, 10} covers pixels 0..9 in both directions.
//
// Edges, sizes and offsets saturate at the limits of int: a rectangle placed
// or sized with extreme numbers reaches to the edge of the coordinate range
// instead of wrapping round.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr Rect FromXYWH(int x, int y, int w, int h) {
    return {x, y, SaturatingAdd(x, w), SaturatingAdd(y, h)};
  }
  constexpr int Width() const { return SaturatingSub(right, left); }
  constexpr int Height() const { return SaturatingSub(bottom, top); }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr Rect Offset(int dx, int dy) const {
    return {SaturatingAdd(left, dx), SaturatingAdd(top, dy), SaturatingAdd(right, dx),
            SaturatingAdd(bottom, dy)};
  }
  constexpr Rect Intersect(const Rect& o) const {
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
           right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    if (r.IsEmpty()) return {};
    return r;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) { return c & 0xFF; }
constexpr std::uint8_t GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// Pixels in every framebuffer and bitmap are 32-bit 0xAARRGGBB words (pixman's
// a8r8g8b8 / x8r8g8b8). These convert between that and COLORREF.
constexpr std::uint32_t ColorrefToPixel(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF PixelToColorref(std::uint32_t px) {
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

}  // namespace vitrelle::platform
