/*
 * Presents a shared platform picture to late-bound host code as a read-only object. A member
 * table, built on first use, ties names and dispatch identifiers to the getters, and the getters
 * forward to the wrapped picture. They test the reference on each call, so an object that wraps
 * nothing answers with zero or PICTYPE_NONE instead of dereferencing null.
 */
#include "host/runtime/StdPicture.h"

#include <utility>

#include "host/runtime/MemberBinding.h"

namespace vitrelle::host {
namespace {

// The picture object's standard dispatch identifiers.
constexpr DispId kDispHandle = 0;
constexpr DispId kDispHPal = 2;
constexpr DispId kDispType = 3;
constexpr DispId kDispWidth = 4;
constexpr DispId kDispHeight = 5;

// One table serves every StdPicture. The local static is built on the first call, which C++ makes
// thread-safe, and later calls return the same reference.
const MemberTable& PictureMembers() {
  static const MemberTable table = [] {
    MemberTable t("Picture", platform::IID_IPictureDisp);
    t.Add(ReadOnlyProp<StdPicture>("Handle", kDispHandle, LongType(), &StdPicture::Handle,
                                   kFlagDefault));
    t.Add(ReadOnlyProp<StdPicture>("hPal", kDispHPal, LongType(), &StdPicture::hPal));
    t.Add(ReadOnlyProp<StdPicture>("Type", kDispType, IntegerType(), &StdPicture::Type));
    t.Add(ReadOnlyProp<StdPicture>("Width", kDispWidth, LongType(), &StdPicture::Width));
    t.Add(ReadOnlyProp<StdPicture>("Height", kDispHeight, LongType(), &StdPicture::Height));
    return t;
  }();
  return table;
}

}  // namespace

StdPicture::StdPicture(platform::PictureRef picture) : picture_(std::move(picture)) {}

platform::Ref<StdPicture> StdPicture::Wrap(platform::PictureRef picture) {
  // The constructor is private, so Wrap is where objects are made, and FromPng goes through it
  // too.
  return platform::Ref<StdPicture>::Adopt(new StdPicture(std::move(picture)));
}

platform::Ref<StdPicture> StdPicture::FromPng(const std::vector<std::uint8_t>& png) {
  return Wrap(platform::Picture::FromPng(png));
}

const MemberTable& StdPicture::Members() const { return PictureMembers(); }

platform::HBITMAP StdPicture::Handle() const { return picture_ ? picture_->Handle() : 0; }
platform::HPALETTE StdPicture::hPal() const { return picture_ ? picture_->Palette() : 0; }
platform::UINT StdPicture::Type() const {
  return picture_ ? picture_->Type() : platform::PICTYPE_NONE;
}
int StdPicture::Width() const { return picture_ ? picture_->WidthHimetric() : 0; }
int StdPicture::Height() const { return picture_ ? picture_->HeightHimetric() : 0; }
int StdPicture::WidthPixels() const { return picture_ ? picture_->WidthPixels() : 0; }
int StdPicture::HeightPixels() const { return picture_ ? picture_->HeightPixels() : 0; }

bool StdPicture::Render(platform::HDC hdc, int x, int y) const {
  return picture_ && picture_->Render(hdc, x, y);
}

bool StdPicture::SamePixels(const StdPicture& other) const {
  // With either picture missing, the answer is true only if both are. Past this line both
  // references can be dereferenced.
  if (!picture_ || !other.picture_) return !picture_ && !other.picture_;
  if (picture_ == other.picture_) return true;
  // Sizes come first, so pixels are fetched only for pictures of equal size. A 2 by 8 and a 4 by 4
  // picture both have 16 pixels yet differ here.
  return WidthPixels() == other.WidthPixels() && HeightPixels() == other.HeightPixels() &&
         picture_->Pixels() == other.picture_->Pixels();
}

}  // namespace vitrelle::host
