// GdiObjects: the handle table of one desktop's device contexts, bitmaps,
// palettes and regions, and the resolution of a DC to the pixels it touches.
//
// Core rule: every live object is reachable through exactly one handle, whose
// top four bits name its kind and whose serial is never reused; a handle that
// is not in the table (deleted, never made, of another kind) finds nothing.
// Stock objects (the 1x1 bitmap every memory DC starts with, the default
// palette) live in the table too, but are never counted and never deleted.
//
// Coordinates of a DC: logical (what callers pass) = device + viewport origin;
// device (0, 0) is the DC's corner on its target (the window's or client
// area's top-left on the screen, the bitmap's top-left). Clip regions are kept
// in target coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Gdi.h"
#include "platform/HandleCache.h"
#include "platform/Region.h"
#include "platform/Types.h"

namespace vitrelle::platform {

class Desktop;
class Screen;

struct PixmanImageUnref {
  void operator()(pixman_image_t* image) const;
};
using ImagePtr = std::unique_ptr<pixman_image_t, PixmanImageUnref>;

struct BitmapObject {
  // The pixels, for reading and writing; zeroed first when still pending.
  pixman_image_t* Image() const {
    if (zero_pending) ZeroPixels();
    return pixels.get();
  }
  ImagePtr pixels;  // through Image(), but for the copy that sets zero_pending down
  // The bitmap was made without zeroing its pixels (see AddBitmap): Image()
  // zeroes them on first use, unless a copy writing every pixel comes first
  // (BitBlt) and takes this down.
  mutable bool zero_pending = false;
  int width = 0;
  int height = 0;
  int bits_per_pixel = 32;
  bool has_alpha = false;  // the pixels' format is a8r8g8b8 (else x8r8g8b8)
  HDC selected_into = 0;   // the one memory DC holding it, 0 when free
  bool stock = false;
  // Counts the drawing calls opened on a DC holding the bitmap (see
  // Canvas::Open): whatever keeps something made from the pixels compares it
  // to know whether they may have changed since.
  std::uint64_t writes = 0;

 private:
  void ZeroPixels() const;
};

struct PaletteObject {
  std::vector<PALETTEENTRY> entries;
  // The number of DCs it is selected into; not counted for the stock
  // palette, which is never deleted (every DC starts with it).
  int selections = 0;
  bool stock = false;
};

struct RegionObject {
  Region region;
  HWND owner = 0;  // the window that took it over with SetWindowRgn
};

enum class DcKind {
  kScreen,  // GetDC(0): the whole screen
  kWindow,  // GetWindowDC: the window rectangle, frame included
  kClient,  // GetDC(hwnd): the client area
  kMemory,  // CreateCompatibleDC: the selected bitmap
};

struct DcObject {
  DcKind kind = DcKind::kMemory;
  HWND hwnd = 0;
  HBITMAP bitmap = 0;
  HPALETTE palette = 0;
  Point viewport;
  std::optional<Region> user_clip;   // SelectClipRgn / IntersectClipRect
  std::optional<Region> paint_clip;  // set by the compositor on its paint DCs
  // The window geometry the compositor's paint DC was made at, and what it
  // gave: while the window system's generation is still paint_generation,
  // paint_clip lies inside the window's visible client area and the client
  // area's top-left is at paint_origin, so neither needs working out again.
  std::uint64_t paint_generation = 0;
  Point paint_origin;
};

// What a DC draws on at the moment of use: a window DC follows its window.
struct DcSurface {
  pixman_image_t* image = nullptr;
  std::uint32_t* pixels = nullptr;
  int stride = 0;  // in pixels
  int width = 0;
  int height = 0;
  Point device_origin;  // target position of device (0, 0)
  Point origin;         // target position of logical (0, 0)
  bool is_screen = false;

  Rect Bounds() const { return {0, 0, width, height}; }
  std::uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y) * stride; }
};

// The kind of a region as the clip and region calls report it: NULLREGION,
// SIMPLEREGION (one rectangle) or COMPLEXREGION.
int RegionType(const Region& r);

class GdiObjects {
 public:
  GdiObjects(Desktop& desktop, Screen& screen);
  ~GdiObjects();
  GdiObjects(const GdiObjects&) = delete;
  GdiObjects& operator=(const GdiObjects&) = delete;

  HBITMAP StockBitmap() const { return stock_bitmap_; }
  HPALETTE DefaultPalette() const { return default_palette_; }

  HDC AddDc(DcObject&& dc);
  // A DC of the kind on the window (0 for the screen and memory DCs) holding
  // the bitmap (0 for window DCs), with the default palette, no viewport
  // origin and no clips: what GetDC and CreateCompatibleDC make.
  HDC AddDc(DcKind kind, HWND hwnd, HBITMAP bitmap);
  // What a new bitmap's pixels are until drawn on.
  enum class NewPixels {
    kZero,
    kZeroOnFirstUse,   // zero as read or drawn on, unless a whole copy comes first
    kCallerWritesAll,  // the caller writes every pixel at once
  };
  // 0 when the size is unusable or memory runs out.
  HBITMAP AddBitmap(int width, int height, bool with_alpha, int bits_per_pixel,
                    NewPixels pixels = NewPixels::kZero);
  HPALETTE AddPalette(std::vector<PALETTEENTRY> entries);
  HRGN AddRegion(Region region);
  // The region of the ellipse inscribed in the box (Region::Ellipse). The
  // last one asked for is kept: shapes made again at one size each paint (an
  // option glyph's) are copied instead of worked out again.
  const Region& Ellipse(const Rect& box);

  // A handle looked up lately is found in its cache without a call (drawing
  // calls look the same DC and bitmap up several times over).
  DcObject* FindDc(HDC hdc) {
    if (DcObject* held = dc_cache_.Get(hdc)) return held;
    return FindDcInTable(hdc);
  }
  BitmapObject* FindBitmap(HBITMAP bmp) {
    if (BitmapObject* held = bitmap_cache_.Get(bmp)) return held;
    return FindBitmapInTable(bmp);
  }
  // The bitmap on which a DC's selection of `bmp` is recorded: none for no
  // bitmap and for the stock one, which every memory DC starts with and none
  // holds (so it is not looked up).
  BitmapObject* FindSelectableBitmap(HBITMAP bmp) {
    if (bmp == 0 || bmp == stock_bitmap_) return nullptr;
    return FindBitmap(bmp);
  }
  PaletteObject* FindPalette(HPALETTE pal);
  RegionObject* FindRegion(HRGN rgn);

  // Removes the DC, deselecting its bitmap and palette.
  void RemoveDc(HDC hdc);
  // The same for a DC already found (FindDc(hdc)), without looking it up again.
  void RemoveDc(HDC hdc, const DcObject& dc);
  // Deletes a bitmap, palette or region unless it is in use (selected into a
  // DC, owned by a window). Stock objects are left alone and report success.
  bool DeleteObject(HGDIOBJ obj);
  // Deletes a region a window owned (the window lets go of it).
  void ReleaseWindowRegion(HRGN rgn);

  // Resolves the DC; false for an unknown DC or one whose window is gone.
  bool Resolve(HDC hdc, DcSurface* surface);
  // The same for a DC already found (FindDc), without looking it up again.
  bool Resolve(const DcObject& dc, DcSurface* surface);
  // Where drawing through the DC may write, in target coordinates (already
  // within the target's bounds).
  Region WriteClip(HDC hdc, const DcSurface& surface);
  Region WriteClip(const DcObject& dc, const DcSurface& surface);
  // Resolve and WriteClip at once.
  bool ResolveWithClip(const DcObject& dc, DcSurface* surface, Region* clip);
  // Whether the DC resolves (see Resolve), without filling a surface.
  bool Resolves(const DcObject& dc);
  // The kind of region WriteClip gives (NULLREGION, SIMPLEREGION,
  // COMPLEXREGION), or ERROR when the DC does not resolve. A paint DC whose
  // clips are rectangles answers without making the region.
  int WriteClipType(const DcObject& dc);

  int DcCount() const;
  int BitmapCount() const;
  int PaletteCount() const;
  int RegionCount() const;

 private:
  HANDLE32 NextHandle(HandleKind kind);
  DcObject* FindDcInTable(HDC hdc);
  BitmapObject* FindBitmapInTable(HBITMAP bmp);
  bool PaintGeometryHolds(const DcObject& dc) const;
  // The screen as the surface of a window DC whose device (0, 0) lies there.
  void ScreenSurface(const DcObject& dc, Point device_origin, DcSurface* surface) const;
  // The write clip of a paint DC while its geometry holds.
  static Region PaintWriteClip(const DcObject& dc, Point device_origin);
  // That clip as one rectangle when the paint's clip is one and the
  // painter's is at most one (empty when they do not meet); nothing when the
  // clip takes region work.
  static std::optional<Rect> PaintClipRect(const DcObject& dc, Point device_origin);
  // Whether the painter's clip leaves the paint's as it is: there is none,
  // or it is a rectangle holding the paint's.
  static bool UserClipHoldsPaintClip(const DcObject& dc, Point device_origin);
  static void IntersectUserClip(const DcObject& dc, Point device_origin, Region* clip);
  // The pixels of a deleted bitmap kept for the next bitmap of the same size
  // and format (a capture deletes the last one's and makes its own each
  // cycle); null when none is kept. What a kept image holds is whatever was
  // drawn on it last: AddBitmap treats it as new, unzeroed memory.
  pixman_image_t* TakeSpareImage(pixman_format_code_t format, int width, int height);
  void KeepSpareImage(ImagePtr image, int width, int height);

  Desktop& desktop_;
  Screen& screen_;
  std::uint32_t next_serial_ = 1;
  // DCs and bitmaps come and go with every capture and paint.
  HandleTable<DcObject> dcs_;
  HandleTable<BitmapObject> bitmaps_;
  std::unordered_map<HANDLE32, PaletteObject> palettes_;
  std::unordered_map<HANDLE32, RegionObject> regions_;
  struct KeptEllipse {
    Rect box;
    Region region;
  };
  std::optional<KeptEllipse> ellipse_;
  // Drawing calls look the same DC and bitmap up several times over.
  HandleCache<DcObject> dc_cache_;
  HandleCache<BitmapObject> bitmap_cache_;
  HandleCache<PaletteObject> palette_cache_;
  HBITMAP stock_bitmap_ = 0;
  HPALETTE default_palette_ = 0;
  // A few small images only: the oldest goes when another is kept.
  static constexpr int kSpareImages = 4;
  static constexpr int kMaxSparePixels = 256 * 256;
  struct SpareImage {
    ImagePtr image;
    // The image's, kept beside it: a bitmap is looked for among them on
    // every capture.
    pixman_format_code_t format = PIXMAN_x8r8g8b8;
    int width = 0, height = 0;
  };
  std::array<SpareImage, kSpareImages> spare_images_;
  int next_spare_ = 0;  // the slot the next kept image takes
};

// A DC of the table that lives for one scope: the compositor's paint DCs.
class TemporaryDc {
 public:
  TemporaryDc(GdiObjects& gdi, DcObject dc) : gdi_(gdi), hdc_(gdi.AddDc(std::move(dc))) {}
  ~TemporaryDc() { gdi_.RemoveDc(hdc_); }
  TemporaryDc(const TemporaryDc&) = delete;
  TemporaryDc& operator=(const TemporaryDc&) = delete;
  HDC get() const { return hdc_; }

 private:
  GdiObjects& gdi_;
  HDC hdc_;
};

}  // namespace vitrelle::platform
