/*
 * Shows a picture inside a control that has no window of its own, and keeps the control's size
 * matched to the picture unless it is stretched. Changes to the picture, the stretching, the
 * border or the container go through FitPicture, which works out the size in twips.
 * PaintWindowless then draws within the resulting pixel rectangle, and PaintsOver answers from the
 * same rectangle.
 */
#include "host/controls/Image.h"

#include <vector>

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/StdPicture.h"
#include "platform/Gdi.h"
#include "platform/Picture.h"

namespace vitrelle::host {

namespace {

const MemberTable& ImageMembers() {
  static const MemberTable table = [] {
    using C = Image;
    MemberTable t("Image");
    t.Add(Prop<C>("Picture", DISPID_VALUE, PictureType(), &C::Picture, &C::SetPicture,
                  kFlagDefault | kFlagByRefPut));
    t.Add(Prop<C>("Stretch", DISPID_UNKNOWN, BooleanType(), &C::Stretch, &C::SetStretch));
    t.Add(
        Prop<C>("BorderStyle", DISPID_UNKNOWN, IntegerType(), &C::BorderStyle, &C::SetBorderStyle));
    C::AddPointerMembers(t);
    C::AddToolTipMember(t);
    C::AddRefreshMethod(t);
    C::AddClickEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

// The picture scaled to width x height, nearest pixel.
platform::PictureRef Scaled(const platform::Picture& picture, int width, int height) {
  // Each target pixel takes the source pixel at its index times source size over target size,
  // rounded down: a picture 2 wide drawn 5 wide uses columns 0, 0, 0, 1, 1. The result stays below
  // the source size, so the reads stay in range. The products are made in 64 bits so that large
  // sizes do not overflow. Width and height must be positive.
  int sw = picture.WidthPixels(), sh = picture.HeightPixels();
  std::vector<std::uint32_t> src = picture.Pixels();
  std::vector<std::uint32_t> dst(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    int sy = static_cast<int>(static_cast<long long>(y) * sh / height);
    for (int x = 0; x < width; ++x) {
      int sx = static_cast<int>(static_cast<long long>(x) * sw / width);
      dst[static_cast<size_t>(y) * width + x] = src[static_cast<size_t>(sy) * sw + sx];
    }
  }
  return platform::Picture::FromPixels(width, height, dst.data(), width * 4);
}

}  // namespace

Image::Image() : IntrinsicControl(0x8000000Fu, 0x80000012u) {}

const MemberTable& Image::Members() const { return ImageMembers(); }

platform::Ref<StdPicture> Image::Picture() const { return picture_; }

void Image::SetPicture(platform::Ref<StdPicture> picture) {
  // Invalidated before and after, because FitPicture may change the rectangle: the first call
  // covers the old one, the second the new.
  Invalidate();
  picture_ = std::move(picture);
  FitPicture();
  Invalidate();
}

void Image::SetStretch(bool v) {
  stretch_ = v;
  FitPicture();
  Invalidate();
}

void Image::SetBorderStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kErrInvalidPropertyValue);
  border_style_ = style;
  FitPicture();
  Invalidate();
}

void Image::Site(Container* container) {
  IntrinsicControl::Site(container);
  FitPicture();
}

void Image::FitPicture() {
  // With no picture to measure, or when stretched, the control keeps the size it has.
  if (stretch_ || !picture_ || picture_->IsEmpty()) return;
  int tpp = TwipsPerPixel();
  int border = 2 * BorderPixels();
  // A 32 x 16 picture with a border, at 15 twips per pixel, gives (32 + 4) * 15 = 540 by (16 + 4)
  // * 15 = 300 twips.
  Move(left_, top_, (picture_->WidthPixels() + border) * tpp,
       (picture_->HeightPixels() + border) * tpp);
}

void Image::PaintWindowless(platform::HDC hdc) {
  platform::Rect r = PixelRect();
  if (r.IsEmpty()) return;
  platform::IntersectClipRect(hdc, r.left, r.top, r.right, r.bottom);
  platform::Rect inner = r;
  if (border_style_ == 1) inner = ControlLook::DrawEdge(hdc, r, EdgeStyle::kSunken);
  if (picture_ && !picture_->IsEmpty() && !inner.IsEmpty()) {
    // Without a border the clip holds the inside already.
    if (inner != r)
      platform::IntersectClipRect(hdc, inner.left, inner.top, inner.right, inner.bottom);
    if (stretch_) {
      // The scaled copy is made anew at each paint and is not kept.
      Scaled(*picture_->picture(), inner.Width(), inner.Height())
          ->Render(hdc, inner.left, inner.top);
    } else {
      picture_->Render(hdc, inner.left, inner.top);
    }
  }
  // Selecting no region removes the clip, so later drawing on this DC is not confined to this
  // control.
  platform::SelectClipRgn(hdc, 0);
}

bool Image::PaintsOver(const platform::Rect& rect) const {
  // A border shifts the picture inward and stretching changes its pixels, so the test below, made
  // for the picture at its own size from the top left, would not hold for them.
  if (stretch_ || border_style_ != 0 || !picture_ || picture_->IsEmpty()) return false;
  const platform::Rect r = PixelRect();
  return r.Intersect(rect) == rect && picture_->picture()->Covers(r.left, r.top, rect);
}

}  // namespace vitrelle::host
