// The GDI-style functions: device contexts, bitmaps, palettes, regions,
// block copies and the drawing primitives the host runtime needs.
//
// Every function works on the current desktop (Desktop::Current()). Invalid
// handles make a call fail the way the platform reports failure (0, FALSE,
// CLR_INVALID or ERROR), never crash.
//
// Device contexts:
//   GetDC(hwnd)        client area of the window; GetDC(0) is the whole screen
//   GetWindowDC(hwnd)  whole window rectangle, non-client frame included
// Both read the pixels the screen shows at that rectangle, whether or not the
// window is visible; drawing through them is clipped to what of the window is
// visible (nothing while it is hidden). During a paint the compositor hands
// painters a client DC further clipped to the damage.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace vitrelle::platform {

class Font;
class Picture;
struct FontDesc;
class TextRun;

// GetDeviceCaps indices.
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
// RASTERCAPS bits.
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_PALETTE = 0x0100;

// Raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// Region results.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

#pragma pack(push, 1)
struct PALETTEENTRY {
  std::uint8_t peRed;
  std::uint8_t peGreen;
  std::uint8_t peBlue;
  std::uint8_t peFlags;
};
// The logical palette record: version 0x300, a count, then the entries. The
// record is declared with room for 256 entries, the most a palette can hold.
struct LOGPALETTE {
  std::uint16_t palVersion;
  std::uint16_t palNumEntries;
  PALETTEENTRY palPalEntry[256];
};
#pragma pack(pop)
static_assert(sizeof(PALETTEENTRY) == 4);
static_assert(sizeof(LOGPALETTE) == 1028);

// --- device contexts -------------------------------------------------------
// DCs from GetDC/GetWindowDC go back with ReleaseDC (the same hwnd; 0 for the
// screen), memory DCs with DeleteDC; each refuses the other kind, so a DC
// given back the wrong way still counts as alive. A DC whose window was
// destroyed fails every call but can still be released.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// A memory DC holding a stock 1x1 bitmap and the default palette; hdc 0:
// compatible with the screen.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);  // lets go of the selected bitmap and palette
// Returns the object it replaces. A bitmap goes into a memory DC only, and
// into one DC at a time (0 while another holds it). A region selects a copy
// of itself as the clip and returns the clip's region type. Palettes go
// through SelectPalette.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Refuses (FALSE) an object selected into a DC and a window's region; stock
// objects are left alone and report success.
BOOL DeleteObject(HGDIOBJ obj);
// Memory DCs report what the screen reports.
int GetDeviceCaps(HDC hdc, int index);

// Logical coordinates are device coordinates shifted by the viewport origin
// (0, 0 when a DC is made). The clip below is in device coordinates and only
// narrows what the DC may touch anyway (its window's visible area, its bitmap).
BOOL SetViewportOrgEx(HDC hdc, int x, int y, Point* old);
BOOL GetViewportOrgEx(HDC hdc, Point* origin);
// Narrows the clip to the rectangle (logical coordinates); returns the
// region type of the new clip.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
// Replaces the clip with a copy of the region (device coordinates); rgn 0
// removes it. Returns the region type of the clip, ERROR for bad handles.
int SelectClipRgn(HDC hdc, HRGN rgn);
// The bounding box of what the DC may draw on, in logical coordinates.
int GetClipBox(HDC hdc, Rect* box);

// --- bitmaps ---------------------------------------------------------------
// Storage is 32-bit; the bitmap reports the screen's depth (8 bits per pixel
// in 8-bit mode). A zero width or height gives a valid 1x1 bitmap reporting
// one bit per pixel; a negative one gives 0.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A 32-bit bitmap holding a copy of the given 0xAARRGGBB pixels (stride in
// bytes), straight (not premultiplied) alpha kept.
HBITMAP CreateBitmapFromPixels(int width, int height, const std::uint32_t* pixels, int stride);
struct BitmapInfo {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
};
BOOL GetBitmapInfo(HBITMAP bmp, BitmapInfo* info);

// --- palettes --------------------------------------------------------------
// The system palette is fixed. GetSystemPaletteEntries gives it in 8-bit mode
// (entries null: its size) and returns 0, filling nothing, in 32-bit mode.
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);
// palVersion must be 0x300 and palNumEntries 1..256.
HPALETTE CreatePalette(const LOGPALETTE* log);
// Returns the palette it replaces (first the stock default palette).
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL force_background);
// Maps the selected palette onto the system palette's colours; returns the
// number of its entries.
UINT RealizePalette(HDC hdc);
// entries null: the number of entries.
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries);

// --- block copies and pixels -----------------------------------------------
// Copies exactly, clipped to the source and destination surfaces; pixels of the
// destination whose source lies outside the source surface are left as they were.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
// Reads what BitBlt would copy: any pixel of the DC's surface, whatever its
// clip; CLR_INVALID off the surface.
COLORREF GetPixel(HDC hdc, int x, int y);
// Returns the colour written (on an 8-bit screen, the palette colour shown);
// CLR_INVALID outside the clip.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// Inverts the colour of each point in turn, as SetPixel(GetPixel ^ 0xFFFFFF)
// would point by point (points outside the clip are left alone), for the
// price of one drawing call.
BOOL InvertPixels(HDC hdc, std::span<const Point> points);
// A row or column of points: `count` of them, `first` and then each one
// `step` on from the one before.
struct PointRun {
  Point first;
  Point step;
  std::int64_t count = 0;
};
// Inverts the points of each run in turn, as InvertPixels of them listed one
// by one would; a run costs the points of it that lie in the clip.
BOOL InvertPointRuns(HDC hdc, std::span<const PointRun> runs);

// --- regions (window regions are in window coordinates) --------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// The ellipse inscribed in the bounding box, right and bottom exclusive.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL PtInRegion(HRGN rgn, int x, int y);
int GetRgnBox(HRGN rgn, Rect* box);
BOOL EqualRgn(HRGN a, HRGN b);
// The window takes ownership of the region; the one it replaces is deleted.
// rgn 0 removes the window's region. Returns nonzero on success.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
// Copies the window's region into rgn; ERROR when it has none.
int GetWindowRgn(HWND hwnd, HRGN rgn);

// --- drawing primitives ----------------------------------------------------
// Styled pens one pixel wide draw their pattern (dash 18 on 6 off, dot 3/3,
// dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3, counted from the start point);
// wider pens draw solid.
enum class PenStyle { kSolid, kDash, kDot, kDashDot, kDashDotDot, kTransparent, kInsideSolid };

// A line from (x1, y1) to (x2, y2), the end point excluded as the platform's
// line drawing does; width in pixels.
BOOL DrawLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF color, int width = 1,
              PenStyle style = PenStyle::kSolid);
// One line for DrawLines: what DrawLine takes. Plain data, so that a batch
// of them costs nothing to set aside before it is filled.
struct LineDraw {
  int x1, y1, x2, y2;
  COLORREF color;
  int width;
  PenStyle style;
};
// The lines in turn, each as DrawLine draws it, on one opening of the DC.
BOOL DrawLines(HDC hdc, std::span<const LineDraw> lines);
BOOL FillSolidRect(HDC hdc, const Rect& rect, COLORREF color);
// Fills a block of width x height pixels whose top-left pixel is at (x, y),
// each pixel as FillSolidRect would fill it with its own colour: colors
// holds width * height COLORREFs, row by row from the top; CLR_INVALID
// leaves its pixel as it is. One drawing call for a small picture of solid
// colours (a control's glyph). FALSE for a negative size or a colour count
// that does not match it.
BOOL FillColorBlock(HDC hdc, int x, int y, int width, int height, std::span<const COLORREF> colors);
// A block of colours for FillColorBlock made ready to draw again and again:
// each colour converted once to the pixel ColorrefToPixel makes of it (0
// where CLR_INVALID leaves the pixel as it is).
class ColorBlock {
 public:
  ColorBlock() = default;
  // Throws std::invalid_argument for a negative size or a colour count that
  // does not match it.
  ColorBlock(int width, int height, std::span<const COLORREF> colors);
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const std::uint32_t> pixels() const { return pixels_; }
  // Whether any pixel is left as it is.
  bool has_holes() const { return has_holes_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
  bool has_holes_ = false;
};
// FillColorBlock of the block's colours.
BOOL FillColorBlock(HDC hdc, int x, int y, const ColorBlock& block);
BOOL FrameRectangle(HDC hdc, const Rect& rect, COLORREF color, int width = 1);
BOOL FillEllipse(HDC hdc, const Rect& box, COLORREF color);
BOOL FrameEllipse(HDC hdc, const Rect& box, COLORREF color, int width = 1);
// Draws text with the font's top-left cell at (x, y), anti-aliased, in the colour.
// Underline and strikethrough come from the font.
BOOL DrawTextAt(HDC hdc, int x, int y, std::string_view utf8, const Font& font, COLORREF color);
// The same with a font description instead of a font object.
BOOL DrawTextDesc(HDC hdc, int x, int y, std::string_view utf8, const FontDesc& desc,
                  COLORREF color);
// The same for text made ready once (TextRenderer::Prepare on the current
// desktop's renderer); FALSE, drawing nothing, for a run made at other
// measures than that renderer's now (see TextRun::measures_id).
BOOL DrawTextRun(HDC hdc, int x, int y, const TextRun& run, COLORREF color);
// Draws the picture with its top-left corner at (x, y) at its own size.
BOOL DrawPicture(HDC hdc, int x, int y, const Picture& picture);

}  // namespace vitrelle::platform
