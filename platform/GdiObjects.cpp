/*
 * Keeps drawing objects behind numbered handles and works out which pixels a device context
 * touches and where it may write. New objects draw on one shared serial counter, and lookups other
 * than those of regions try a cache before the table, so removal has to clear both. Drawing first
 * resolves a context to a DcSurface, then narrows the target by window visibility, paint clip and
 * user clip, with a shorter path while the window generation is unchanged. Selections recorded
 * when a context is added block deletion of its bitmap or palette until it is removed.
 */
#include "platform/GdiObjects.h"

#include <pixman.h>

#include <cstring>
#include <utility>

#include "platform/Desktop.h"
#include "platform/Screen.h"
#include "platform/WindowSystem.h"

namespace vitrelle::platform {
namespace {

constexpr int kMaxBitmapSide = 32767;

// The default palette: the twenty static colours of the system palette.
std::vector<PALETTEENTRY> DefaultPaletteEntries(const Screen& screen) {
  const auto& sys = screen.SystemPalette();
  // Needs at least ten system entries; from a table of 256 this takes indices 0 to 9 and 246 to
  // 255.
  std::vector<PALETTEENTRY> entries(sys.begin(), sys.begin() + 10);
  entries.insert(entries.end(), sys.end() - 10, sys.end());
  return entries;
}

}  // namespace

void PixmanImageUnref::operator()(pixman_image_t* image) const { pixman_image_unref(image); }

void BitmapObject::ZeroPixels() const {
  zero_pending = false;
  // The stride is in bytes, and the cast comes before the multiplication because a 32767 x 32767
  // bitmap at four bytes a pixel takes about 4.29 billion bytes, more than a 32-bit int holds.
  std::memset(pixman_image_get_data(pixels.get()), 0,
              static_cast<std::size_t>(pixman_image_get_stride(pixels.get())) * height);
}

GdiObjects::GdiObjects(Desktop& desktop, Screen& screen) : desktop_(desktop), screen_(screen) {
  stock_bitmap_ = AddBitmap(1, 1, false, 1);
  FindBitmap(stock_bitmap_)->stock = true;
  default_palette_ = AddPalette(DefaultPaletteEntries(screen));
  palettes_.at(default_palette_).stock = true;
}

GdiObjects::~GdiObjects() = default;

HANDLE32 GdiObjects::NextHandle(HandleKind kind) { return MakeHandle(kind, next_serial_++); }

HDC GdiObjects::AddDc(DcObject&& dc) {
  if (dc.palette == 0) dc.palette = default_palette_;
  // The default palette is left uncounted here and in RemoveDc alike; counting it in one of them
  // would unbalance selections.
  if (dc.palette != default_palette_) {
    if (PaletteObject* pal = FindPalette(dc.palette)) ++pal->selections;
  }
  const HDC h = NextHandle(HandleKind::kDc);
  // The bitmap has to be marked before the next line, which moves dc into the table.
  if (BitmapObject* bmp = FindSelectableBitmap(dc.bitmap)) bmp->selected_into = h;
  dc_cache_.Put(h, dcs_.Insert(h, std::move(dc)));
  return h;
}

HDC GdiObjects::AddDc(DcKind kind, HWND hwnd, HBITMAP bitmap) {
  const HDC h = NextHandle(HandleKind::kDc);
  // Made in place: the table's storage comes default-made.
  DcObject* dc = dcs_.Emplace(h);
  dc->kind = kind;
  dc->hwnd = hwnd;
  dc->bitmap = bitmap;
  dc->palette = default_palette_;
  if (BitmapObject* bmp = FindSelectableBitmap(bitmap)) bmp->selected_into = h;
  dc_cache_.Put(h, dc);
  return h;
}

HBITMAP GdiObjects::AddBitmap(int width, int height, bool with_alpha, int bits_per_pixel,
                              NewPixels pixels) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return 0;
  // Storage is 32 bits a pixel whatever bits_per_pixel says: the stock bitmap is recorded as 1 bit
  // deep but held as x8r8g8b8.
  const pixman_format_code_t format = with_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
  pixman_image_t* image = TakeSpareImage(format, width, height);
  if (image) {
    // A spare image still holds old drawing, so kZero clears it now. kZeroOnFirstUse leaves that
    // to zero_pending, and kCallerWritesAll leaves the old pixels for the caller to overwrite.
    if (pixels == NewPixels::kZero) {
      std::memset(pixman_image_get_data(image), 0,
                  static_cast<std::size_t>(pixman_image_get_stride(image)) * height);
    }
  } else {
    // Given null bits and a stride of 0, pixman allocates the buffer and picks the stride itself.
    // The first call clears the buffer; the second leaves it uninitialised.
    image = pixels == NewPixels::kZero
                ? pixman_image_create_bits(format, width, height, nullptr, 0)
                : pixman_image_create_bits_no_clear(format, width, height, nullptr, 0);
  }
  if (!image) return 0;
  const HBITMAP h = NextHandle(HandleKind::kBitmap);
  BitmapObject* bmp = bitmaps_.Emplace(h);  // default-made, filled in place
  // Ownership passes to the ImagePtr here, whose deleter drops the pixman reference.
  bmp->pixels.reset(image);
  bmp->zero_pending = pixels == NewPixels::kZeroOnFirstUse;
  bmp->width = width;
  bmp->height = height;
  bmp->bits_per_pixel = bits_per_pixel;
  bmp->has_alpha = with_alpha;
  bitmap_cache_.Put(h, bmp);
  return h;
}

HPALETTE GdiObjects::AddPalette(std::vector<PALETTEENTRY> entries) {
  const HPALETTE h = NextHandle(HandleKind::kPalette);
  palettes_.emplace(h, PaletteObject{std::move(entries)});
  return h;
}

HRGN GdiObjects::AddRegion(Region region) {
  const HRGN h = NextHandle(HandleKind::kRegion);
  regions_.emplace(h, RegionObject{std::move(region)});
  return h;
}

template <typename Map>
static auto* FindIn(Map& map, HANDLE32 h) {
  auto it = map.find(h);
  return it == map.end() ? nullptr : &it->second;
}

// A cache hit returns without consulting the map, so whoever erases an entry must also call Forget
// or a dangling pointer comes back. Holding pointers across inserts works because unordered_map
// does not move its elements when it rehashes. Misses are not cached.
template <typename Map, typename T>
static T* FindIn(Map& map, const HandleCache<T>& cache, HANDLE32 h) {
  if (h == 0) return nullptr;  // no handle (a window DC's bitmap, say)
  if (T* held = cache.Get(h)) return held;
  T* found = FindIn(map, h);
  if (found) cache.Put(h, found);
  return found;
}

// As FindIn, but over a HandleTable; the cached pointers rely on the table keeping its entries in
// place while others are added.
template <typename T>
static T* FindInTable(const HandleTable<T>& table, const HandleCache<T>& cache, HANDLE32 h) {
  if (h == 0) return nullptr;  // no handle (a window DC's bitmap, say)
  if (T* held = cache.Get(h)) return held;
  T* found = table.Find(h);
  if (found) cache.Put(h, found);
  return found;
}

DcObject* GdiObjects::FindDcInTable(HDC hdc) { return FindInTable(dcs_, dc_cache_, hdc); }
BitmapObject* GdiObjects::FindBitmapInTable(HBITMAP bmp) {
  return FindInTable(bitmaps_, bitmap_cache_, bmp);
}
PaletteObject* GdiObjects::FindPalette(HPALETTE pal) {
  return FindIn(palettes_, palette_cache_, pal);
}
RegionObject* GdiObjects::FindRegion(HRGN rgn) { return FindIn(regions_, rgn); }

void GdiObjects::RemoveDc(HDC hdc) {
  if (const DcObject* dc = FindDc(hdc)) RemoveDc(hdc, *dc);
}

void GdiObjects::RemoveDc(HDC hdc, const DcObject& dc) {
  // The mark is cleared only if it still names this DC, since adding another DC with the same
  // bitmap overwrites it.
  if (BitmapObject* bmp = FindSelectableBitmap(dc.bitmap); bmp && bmp->selected_into == hdc) {
    bmp->selected_into = 0;
  }
  if (dc.palette != default_palette_) {
    if (PaletteObject* pal = FindPalette(dc.palette)) --pal->selections;
  }
  // dc may refer to the table's own entry, so its bitmap and palette are read above, before Erase
  // ends its life.
  dc_cache_.Forget(hdc);
  dcs_.Erase(hdc);
}

// Dispatches on the kind held in the handle itself. A DC handle falls to the default and reports
// false; DCs go through RemoveDc.
bool GdiObjects::DeleteObject(HGDIOBJ obj) {
  switch (KindOf(obj)) {
    case HandleKind::kBitmap: {
      BitmapObject* bmp = FindBitmap(obj);
      if (!bmp || bmp->selected_into != 0) return false;
      if (!bmp->stock) {
        // Only the pixels are moved out, so the entry's sizes are still readable for this call;
        // the entry is erased afterwards.
        KeepSpareImage(std::move(bmp->pixels), bmp->width, bmp->height);
        bitmap_cache_.Forget(obj);
        bitmaps_.Erase(obj);
      }
      return true;
    }
    case HandleKind::kPalette: {
      PaletteObject* pal = FindPalette(obj);
      if (!pal) return false;
      if (pal->stock) return true;
      if (pal->selections > 0) return false;
      palette_cache_.Forget(obj);
      palettes_.erase(obj);
      return true;
    }
    case HandleKind::kRegion: {
      const auto it = regions_.find(obj);
      // An owned region is refused here; ReleaseWindowRegion erases it without asking about the
      // owner.
      if (it == regions_.end() || it->second.owner != 0) return false;
      regions_.erase(it);
      return true;
    }
    default:
      return false;
  }
}

pixman_image_t* GdiObjects::TakeSpareImage(pixman_format_code_t format, int width, int height) {
  for (SpareImage& spare : spare_images_) {
    if (spare.image && spare.format == format && spare.width == width && spare.height == height) {
      // Releasing empties the slot, so one image cannot be handed out twice; the slot's stale
      // format and size are harmless because the null image is tested first.
      return spare.image.release();
    }
  }
  return nullptr;
}

void GdiObjects::KeepSpareImage(ImagePtr image, int width, int height) {
  if (!image) return;
  // The limit is on area, not on sides: 256 x 256 (65536 pixels) is kept, 257 x 256 (65792) is
  // not, and its image is freed when the parameter goes out of scope.
  if (static_cast<long>(width) * height > kMaxSparePixels) return;
  // Read before the image is moved into the slot, after which the pointer would be null.
  const pixman_format_code_t format = pixman_image_get_format(image.get());
  // The assignment frees whatever the slot held. Slots are taken in turn 0, 1, 2, 3, 0, without
  // looking for one already emptied by TakeSpareImage.
  spare_images_[next_spare_] = {std::move(image), format, width, height};
  next_spare_ = (next_spare_ + 1) % kSpareImages;
}

void GdiObjects::ReleaseWindowRegion(HRGN rgn) { regions_.erase(rgn); }

const Region& GdiObjects::Ellipse(const Rect& box) {
  // The returned reference shows a different region after a call with another box, so callers that
  // keep the shape must copy it.
  if (!ellipse_ || ellipse_->box != box) ellipse_ = KeptEllipse{box, Region::Ellipse(box)};
  return ellipse_->region;
}

// The paint_clip test also guards the helpers used after this one, which dereference paint_clip
// unchecked.
bool GdiObjects::PaintGeometryHolds(const DcObject& dc) const {
  return dc.kind == DcKind::kClient && dc.paint_clip &&
         dc.paint_generation == desktop_.windows().Generation();
}

bool GdiObjects::Resolve(HDC hdc, DcSurface* s) {
  const DcObject* dc = FindDc(hdc);
  return dc && Resolve(*dc, s);
}

bool GdiObjects::Resolve(const DcObject& dc, DcSurface* s) {
  if (dc.kind == DcKind::kMemory) {
    BitmapObject* bmp = FindBitmap(dc.bitmap);
    if (!bmp) return false;
    // Image() performs any pending zeroing, so merely resolving a memory DC counts as the first
    // use of its bitmap, even when called from Resolves or WriteClipType.
    s->image = bmp->Image();
    s->pixels = pixman_image_get_data(s->image);
    // Bytes to 32-bit pixels: a stride of 2560 bytes becomes 640.
    s->stride = pixman_image_get_stride(s->image) / 4;
    s->width = bmp->width;
    s->height = bmp->height;
    s->device_origin = {0, 0};
    s->is_screen = false;
    s->origin = dc.viewport;
    return true;
  }
  Point device_origin{0, 0};
  if (PaintGeometryHolds(dc)) {
    device_origin = dc.paint_origin;
  } else if (dc.kind != DcKind::kScreen) {
    const WindowSystem& ws = desktop_.windows();
    const Window* w = ws.Find(dc.hwnd);
    if (!w) return false;
    // kMemory and kScreen are already dealt with, so what is not kWindow here is kClient.
    const Rect r = dc.kind == DcKind::kWindow ? ws.WindowScreenRect(*w) : ws.ClientScreenRect(*w);
    device_origin = {r.left, r.top};
  }
  ScreenSurface(dc, device_origin, s);
  return true;
}

void GdiObjects::ScreenSurface(const DcObject& dc, Point device_origin, DcSurface* s) const {
  s->image = screen_.Image();
  s->pixels = screen_.Pixels();
  s->stride = screen_.StrideBytes() / 4;
  s->width = screen_.Width();
  s->height = screen_.Height();
  s->is_screen = true;
  s->device_origin = device_origin;
  // With the device origin at (100, 50) and a viewport of (-10, -20), logical (0, 0) lands at (90,
  // 30). Saturating keeps extreme viewport values from overflowing the sum.
  s->origin = {SaturatingAdd(device_origin.x, dc.viewport.x),
               SaturatingAdd(device_origin.y, dc.viewport.y)};
}

Region GdiObjects::WriteClip(HDC hdc, const DcSurface& s) {
  const DcObject* dc = FindDc(hdc);
  return dc ? WriteClip(*dc, s) : Region();
}

Region GdiObjects::WriteClip(const DcObject& dc, const DcSurface& s) {
  Region clip;
  switch (dc.kind) {
    case DcKind::kMemory:
    case DcKind::kScreen:
      clip = Region(s.Bounds());
      break;
    case DcKind::kWindow:
      clip = desktop_.windows().VisibleRegion(dc.hwnd);
      break;
    case DcKind::kClient:
      // Returns at once because PaintWriteClip has already applied both the paint clip and the
      // user clip.
      if (PaintGeometryHolds(dc)) return PaintWriteClip(dc, s.device_origin);
      clip = desktop_.windows().VisibleClientRegion(dc.hwnd);
      // The geometry has changed since the paint DC was made, so the old paint clip is cut down to
      // what is visible now.
      if (dc.paint_clip) clip.Intersect(*dc.paint_clip);
      break;
  }
  if (dc.paint_clip && dc.kind != DcKind::kClient) clip.Intersect(*dc.paint_clip);
  if (dc.user_clip) IntersectUserClip(dc, s.device_origin, &clip);
  return clip;
}

void GdiObjects::IntersectUserClip(const DcObject& dc, Point device_origin, Region* clip) {
  // The user clip is stored relative to device (0, 0), unlike the paint clip, which is in target
  // coordinates. A copy is shifted so that the DC's own clip stays put.
  Region user(*dc.user_clip);
  user.Translate(device_origin.x, device_origin.y);
  clip->Intersect(user);
}

std::optional<Rect> GdiObjects::PaintClipRect(const DcObject& dc, Point device_origin) {
  // A paint's clip and a clip rectangle the painter set (the common case)
  // meet in one rectangle, without region work.
  if (dc.paint_clip->RectCount() != 1 || (dc.user_clip && dc.user_clip->RectCount() > 1)) {
    return std::nullopt;
  }
  Rect clip = dc.paint_clip->Extents();
  if (dc.user_clip) {
    // With the device origin at (100, 100), a user clip spanning 10 to 50 on both axes is moved to
    // 110 to 150 before it meets the paint clip.
    clip = clip.Intersect(dc.user_clip->Extents().Offset(device_origin.x, device_origin.y));
  }
  return clip;
}

bool GdiObjects::UserClipHoldsPaintClip(const DcObject& dc, Point device_origin) {
  if (!dc.user_clip) return true;
  if (dc.user_clip->RectCount() != 1) return false;
  const Rect paint = dc.paint_clip->Extents();
  // Comparing extents is enough for a shaped paint clip too, since a rectangle that contains the
  // extents contains the whole region.
  return dc.user_clip->Extents().Offset(device_origin.x, device_origin.y).Intersect(paint) == paint;
}

Region GdiObjects::PaintWriteClip(const DcObject& dc, Point device_origin) {
  // Tries the cheapest answer first: one rectangle, then the paint clip unchanged, and a real
  // region intersection last.
  if (const std::optional<Rect> rect = PaintClipRect(dc, device_origin)) return Region(*rect);
  // A shaped paint's clip within the painter's clip rectangle (an image's or
  // a label's box around a shaped window's area) is the clip.
  if (UserClipHoldsPaintClip(dc, device_origin)) return *dc.paint_clip;
  Region clip = *dc.paint_clip;
  if (dc.user_clip) IntersectUserClip(dc, device_origin, &clip);
  return clip;
}

bool GdiObjects::ResolveWithClip(const DcObject& dc, DcSurface* s, Region* clip) {
  // A paint DC while its geometry holds (what drawing calls see most): one
  // test of the geometry serves both.
  if (PaintGeometryHolds(dc)) {
    ScreenSurface(dc, dc.paint_origin, s);
    if (!dc.user_clip && dc.paint_clip->RectCount() == 1) {
      *clip = Region(dc.paint_clip->Extents());  // no clip of the painter's: the paint's
    } else {
      *clip = PaintWriteClip(dc, dc.paint_origin);
    }
    return true;
  }
  // On failure the caller's clip is left untouched.
  if (!Resolve(dc, s)) return false;
  *clip = WriteClip(dc, *s);
  return true;
}

bool GdiObjects::Resolves(const DcObject& dc) {
  if (PaintGeometryHolds(dc)) return true;
  DcSurface s;
  return Resolve(dc, &s);
}

int GdiObjects::WriteClipType(const DcObject& dc) {
  // As WriteClip's own short cut: two rectangles meet in one, or in nothing.
  if (PaintGeometryHolds(dc)) {
    if (const std::optional<Rect> rect = PaintClipRect(dc, dc.paint_origin)) {
      return rect->IsEmpty() ? NULLREGION : SIMPLEREGION;
    }
    // A shaped paint clip that the user clip does not cut can be classified as it stands; other
    // cases fall through to building the full clip.
    if (UserClipHoldsPaintClip(dc, dc.paint_origin)) return RegionType(*dc.paint_clip);
  }
  DcSurface s;
  if (!Resolve(dc, &s)) return ERROR;
  return RegionType(WriteClip(dc, s));
}

int RegionType(const Region& r) {
  if (r.IsEmpty()) return NULLREGION;
  return r.RectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

static int CountIf(const auto& map, auto pred) {
  int n = 0;
  for (const auto& [h, obj] : map) n += pred(obj) ? 1 : 0;
  return n;
}

int GdiObjects::DcCount() const { return static_cast<int>(dcs_.size()); }
int GdiObjects::BitmapCount() const {
  int n = 0;
  // Stock objects are skipped here and in PaletteCount, so a newly made GdiObjects reports zero of
  // both.
  bitmaps_.ForEach([&n](const BitmapObject& b) { n += b.stock ? 0 : 1; });
  return n;
}
int GdiObjects::PaletteCount() const {
  return CountIf(palettes_, [](const PaletteObject& p) { return !p.stock; });
}
// Regions owned by windows are included.
int GdiObjects::RegionCount() const { return static_cast<int>(regions_.size()); }

}  // namespace vitrelle::platform
