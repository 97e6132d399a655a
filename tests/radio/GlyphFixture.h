// A host for RadioButton tests: a desktop and a shown form holding Owner, a
// user control of the test's own that makes the glyph RadioButton1 one of
// its constituents as an option button does: created, named, sited on the
// owner's surface, started (InitProperties by default, or ReadProperties
// with a bag: New, Load), then moved to (150, 90) twips of the owner (10, 6
// pixels at 96 dpi).
//
// The owner's surface shows a picture that changes colour at every pixel in
// both directions (Beneath), so that a corner of the glyph that shows
// anything but what lies beneath it, even shifted by one pixel, is seen. The
// glyph's events go to the fixture's log as "RadioButton1.Event args".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/controls/Image.h"
#include "host/forms/Form.h"
#include "host/forms/HostFixture.h"
#include "host/forms/UserControl.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/StdPicture.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Picture.h"
#include "platform/Png.h"
#include "radio/GlyphPictures.h"
#include "radio/RadioButton.h"

namespace vitrelle::radio::testing {

using host::testing::HostFixture;
using host::testing::HostOptions;

// Where the owner and the glyph go (twips).
inline constexpr int kOwnerLeft = 240, kOwnerTop = 240, kOwnerWidth = 1500, kOwnerHeight = 600;
inline constexpr int kGlyphLeft = 150, kGlyphTop = 90;

// A picture whose every pixel differs from its right and lower neighbours.
inline platform::Image Beneath(int width, int height) {
  platform::Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool cell = (x + y) % 2 == 0;
      const auto r = static_cast<std::uint32_t>(30 + (x * 7) % 150);
      const auto g = static_cast<std::uint32_t>(20 + (y * 11) % 160 + (cell ? 40 : 0));
      const auto b = static_cast<std::uint32_t>(90 + (x + 3 * y) % 100);
      image.pixels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
  }
  return image;
}

inline host::StdPictureRef PictureOf(const platform::Image& image) {
  return host::StdPicture::Wrap(platform::Picture::FromPixels(
      image.width, image.height, image.pixels.data(), image.width * 4));
}

// What the owner does with its glyph between siting and moving it.
using Start = std::function<void(RadioButton&)>;
inline Start New() {
  return [](RadioButton& glyph) { glyph.InitProperties(); };
}
inline Start Load(host::PropertyBag bag) {
  return [bag](RadioButton& glyph) mutable { glyph.ReadProperties(bag); };
}

// A user control holding one glyph, as an option button holds it.
class Owner : public host::UserControl {
 public:
  static platform::Ref<Owner> Create(const platform::Image& beneath, Start start) {
    return platform::Ref<Owner>::Adopt(new Owner(beneath, std::move(start)));
  }

  const host::MemberTable& Members() const override {
    static const host::MemberTable table("GlyphOwner");
    return table;
  }

  void Initialize() override {
    SetPicture(PictureOf(beneath_));
    glyph_ = RadioButton::Create();
    glyph_->SetName("RadioButton1");
    glyph_->Site(this);
    start_(*glyph_);
    glyph_->Move(kGlyphLeft, kGlyphTop, glyph_->Width(), glyph_->Height());
  }

  RadioButton& Glyph() const { return *glyph_; }

 private:
  Owner(const platform::Image& beneath, Start start)
      : beneath_(beneath), start_(std::move(start)) {}

  platform::Image beneath_;
  Start start_;
  platform::Ref<RadioButton> glyph_;
};

class GlyphFixture : public HostFixture {
 public:
  explicit GlyphFixture(const HostOptions& options = {})
      : HostFixture(options),
        beneath_(Beneath(kOwnerWidth * options.desktop.dpi / 1440,
                         kOwnerHeight * options.desktop.dpi / 1440)) {}

  // Places the owner (and with it the glyph, started as told) and handles
  // what is pending.
  RadioButton& Place(Start start = New()) {
    owner_ = Owner::Create(beneath_, std::move(start));
    owner_->SetName("Owner1");
    form().AddControl(owner_);
    owner_->Move(kOwnerLeft, kOwnerTop, kOwnerWidth, kOwnerHeight);
    host::testing::LogEvents(owner_->Glyph(), "RadioButton1", log());
    DoEvents();
    return owner_->Glyph();
  }

  // Takes the owner off the form and lets it go.
  void Remove() {
    form().RemoveControl(*owner_);
    owner_ = platform::Ref<Owner>();
    DoEvents();
  }

  Owner& owner() { return *owner_; }
  RadioButton& glyph() { return owner_->Glyph(); }
  const platform::Image& beneath() const { return beneath_; }

  // The glyph's top-left pixel in the form's client area.
  platform::Point GlyphOrigin() const {
    const platform::Rect o = owner_->PixelRect();
    const platform::Rect g = owner_->Glyph().PixelRect();
    return {o.left + g.left, o.top + g.top};
  }
  // What lies beneath the glyph's pixel (x, y): the owner's picture there.
  platform::COLORREF BeneathGlyph(int x, int y) const {
    const platform::Rect g = owner_->Glyph().PixelRect();
    return beneath_.ColorAt(g.left + x, g.top + y);
  }
  // What the screen shows at the glyph's pixel (x, y).
  platform::COLORREF GlyphPixel(int x, int y) const {
    const platform::Point o = GlyphOrigin();
    return Pixel(o.x + x, o.y + y);
  }
  // Whether the glyph's window has a region.
  bool HasRegion() const {
    const platform::HRGN region = platform::CreateRectRgn(0, 0, 0, 0);
    const bool has = platform::GetWindowRgn(owner_->Glyph().hWnd(), region) != platform::ERROR;
    platform::DeleteObject(region);
    return has;
  }
  // Whether the glyph's window region keeps the pixel (window coordinates).
  bool Kept(int x, int y) const {
    const platform::HRGN region = platform::CreateRectRgn(0, 0, 0, 0);
    const bool kept = platform::GetWindowRgn(owner_->Glyph().hWnd(), region) != platform::ERROR &&
                      platform::PtInRegion(region, x, y);
    platform::DeleteObject(region);
    return kept;
  }
  // Whether the glyph's window region is the ellipse of that bounding box.
  bool RegionIsEllipse(const platform::Rect& box) const {
    const platform::HRGN current = platform::CreateRectRgn(0, 0, 0, 0);
    const platform::HRGN ellipse =
        platform::CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
    const bool same = platform::GetWindowRgn(owner_->Glyph().hWnd(), current) != platform::ERROR &&
                      platform::EqualRgn(current, ellipse);
    platform::DeleteObject(current);
    platform::DeleteObject(ellipse);
    return same;
  }

  // The glyph's own events in the log, in order (not the focus events the
  // host raises on every user control).
  std::vector<std::string> GlyphEvents() const {
    std::vector<std::string> out;
    for (const std::string& line : log().About("RadioButton1.")) {
      const std::string event =
          line.substr(line.find('.') + 1, line.find(' ') - line.find('.') - 1);
      if (owner_->Glyph().Members().FindEvent(event)) out.push_back(line);
    }
    return out;
  }

 private:
  platform::Image beneath_;
  platform::Ref<Owner> owner_;
};

class GlyphTest : public ::testing::Test, public GlyphFixture {};

// The pixels of a picture as the letters' colours would give them.
inline bool PictureShows(const host::StdPicture& picture, const GlyphRows& rows) {
  if (picture.WidthPixels() != kGlyphPixels || picture.HeightPixels() != kGlyphPixels) return false;
  const std::vector<std::uint32_t> pixels = picture.picture()->Pixels();
  for (int y = 0; y < kGlyphPixels; ++y) {
    for (int x = 0; x < kGlyphPixels; ++x) {
      if (platform::PixelToColorref(pixels[static_cast<size_t>(y) * kGlyphPixels + x]) !=
          GlyphPictures::Color(rows[y][x]))
        return false;
    }
  }
  return true;
}

}  // namespace vitrelle::radio::testing
