// Image: the picture drawn from the top left at its own size (the control
// taking that size) or stretched to the control, the border, and mouse events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/controls/Image.h"
#include "host/runtime/StdPicture.h"
#include "platform/Picture.h"
#include "platform/SystemColors.h"
#include "tests/host/forms/HostFixture.h"
#include "tests/host/forms/HostFixtureControls.h"

namespace vitrelle::host {
namespace {

using platform::COLORREF;
using platform::RGB;

// Checks an image control by painting small generated pictures whose colours tell which part of
// the picture landed on which pixel. The first group of tests places the control directly on a
// white form and looks at its size, edges, border and clicks. The second sites it on a blue user
// control and runs one body over a table of changes, each applied after a first paint. Sizes are
// asserted in twips and probes are in pixels, 15 twips to one.
constexpr COLORREF kFormColor = RGB(255, 255, 255);

// A picture of four quadrants: red, green / blue, black.
StdPictureRef Quadrants(int w, int h) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With an odd size the right and bottom parts get the extra pixel: at w = 3 the split is at
      // 1, leaving one column on the left and two on the right.
      bool right = x >= w / 2, bottom = y >= h / 2;
      COLORREF c = !bottom ? (right ? RGB(0, 255, 0) : RGB(255, 0, 0))
                           : (right ? RGB(0, 0, 0) : RGB(0, 0, 255));
      // Pixels are stored row by row; widening y before the multiplication keeps the index out of
      // int arithmetic.
      px[static_cast<size_t>(y) * w + x] = platform::ColorrefToPixel(c);
    }
  return StdPicture::Wrap(platform::Picture::FromPixels(w, h, px.data(), w * 4));
}

class ImageTest : public testing::HostTest {
 protected:
  // Image1 at (10, 20).
  ImageTest() : image_(platform::Ref<Image>::Adopt(new Image())) {
    form().SetBackColor(kFormColor);
    image_->SetName("Image1");
    // That is 60 x 60 pixels, larger than the 20 x 10 pictures used below, so a control that takes
    // its picture's size visibly shrinks.
    testing::Place(form(), image_, 150, 300, 900, 900);
    testing::LogEvents(*image_, "Image1", log_);
    DoEvents();
  }
  Image& image() { return *image_; }

  platform::Ref<Image> image_;
  testing::EventLog log_;
};

TEST_F(ImageTest, WithoutStretchThePictureKeepsItsSizeAndTheControlTakesIt) {
  // Goes through the property by name, as a script would, where the other tests call SetPicture.
  // The temporary picture lives to the end of the statement, so the raw pointer is valid while the
  // ObjectRef is built.
  image().Set("Picture", Variant::Object(ObjectRef(Quadrants(20, 10).get())));
  DoEvents();
  EXPECT_EQ(image().Width(), 20 * 15);
  EXPECT_EQ(image().Height(), 10 * 15);
  EXPECT_EQ(Pixel(10, 20), RGB(255, 0, 0));
  // The picture covers columns 10 to 29 and rows 20 to 29, so 29 is the last painted one and 30
  // the first that shows the form.
  EXPECT_EQ(Pixel(29, 20), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(10, 29), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(30, 20), kFormColor);
  EXPECT_EQ(Pixel(10, 30), kFormColor);
}

TEST_F(ImageTest, StretchScalesThePictureToTheControl) {
  // Stretch is set before the picture, so the control keeps its 900 twips instead of taking the
  // picture's 2 x 2 pixels.
  image().SetStretch(true);
  image().SetPicture(Quadrants(2, 2));
  DoEvents();
  EXPECT_EQ(image().Width(), 900);
  struct Probe {
    int x, y;
    COLORREF color;
  };
  // Each of the 2 x 2 source pixels becomes a 30 x 30 block, so the colour changes exactly between
  // columns 39 and 40 and between rows 49 and 50. Probing both sides of the edges also rules out
  // blending at those points.
  const Probe probes[] = {{10, 20, RGB(255, 0, 0)}, {39, 49, RGB(255, 0, 0)},
                          {40, 20, RGB(0, 255, 0)}, {69, 49, RGB(0, 255, 0)},
                          {10, 50, RGB(0, 0, 255)}, {69, 79, RGB(0, 0, 0)},
                          {70, 50, kFormColor}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(ImageTest, RepaintingAStretchedPictureLeaksNothing) {
  image().SetStretch(true);
  image().SetPicture(Quadrants(2, 2));
  DoEvents();
  // Counted after the first paint, so objects that the paint keeps are in both counts and only
  // growth from repainting shows.
  const platform::ObjectCounts before = desktop().Counts();
  for (int i = 0; i < 20; ++i) image().Call("Refresh");
  DoEvents();
  const platform::ObjectCounts after = desktop().Counts();
  EXPECT_EQ(after.pictures, before.pictures);
  EXPECT_EQ(after.bitmaps, before.bitmaps);
  EXPECT_EQ(after.dcs, before.dcs);
  EXPECT_EQ(Pixel(69, 79), RGB(0, 0, 0)) << "it did repaint";
}

TEST_F(ImageTest, TheBorderFramesThePicture) {
  image().SetBorderStyle(1);
  image().SetPicture(Quadrants(20, 10));
  DoEvents();
  // The border adds 2 pixels on each side: 20 + 2 + 2 = 24, and the picture's first pixel moves
  // from (10, 20) to (12, 22).
  EXPECT_EQ(image().Width(), 24 * 15);
  EXPECT_EQ(Pixel(10, 20), platform::GetSysColor(platform::COLOR_BTNSHADOW));
  EXPECT_EQ(Pixel(12, 22), RGB(255, 0, 0));
}

TEST_F(ImageTest, MouseEventsAreTheImagesOwn) {
  image().SetPicture(Quadrants(20, 10));
  DoEvents();
  // The point is 2 and 1 pixels into the control, giving 30 and 15 twips.
  Click(12, 21);
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"Image1.MouseDown 1 0 30 15",
                                                    "Image1.MouseUp 1 0 30 15", "Image1.Click"}));
  log_.Clear();
  image().SetPicture(nullptr);  // no picture: still hit
  // Outside the 20 x 10 pixels left from the picture, but inside the 60 x 60 the control was
  // placed with, so a return to the old size would log a click here.
  Click(40, 40);
  EXPECT_EQ(log_.About("Image1.Click").size(), 0u) << "the control kept the picture's size";
  Click(15, 25);
  EXPECT_EQ(log_.About("Image1.Click").size(), 1u);
}

StdPictureRef Solid(int w, int h, COLORREF color, platform::Point see_through = {-1, -1}) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h, platform::ColorrefToPixel(color));
  // Only x decides whether there is a see-through pixel, so a caller giving x must give a valid y
  // too. The zero value has no alpha, which lets the surface show at that one point.
  if (see_through.x >= 0) px[static_cast<size_t>(see_through.y) * w + see_through.x] = 0;
  return StdPicture::Wrap(platform::Picture::FromPixels(w, h, px.data(), w * 4));
}

// An image as a constituent of a user control's surface (100 x 60 pixels,
// blue): the surface leaves its fill out only where the image paints an
// opaque picture over all of it. Each case first shows an opaque red picture
// over the whole surface (no fill), then makes its change; where the fill
// must come back, the red would stay without it.
struct SurfaceCase {
  const char* name;
  std::function<void(Image&)> change;
  platform::Point probe;  // surface pixels
  COLORREF want;
};

// GoogleTest finds this by argument lookup and prints the case's name in its output instead of the
// bytes of the struct.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

constexpr COLORREF kSurfaceBlue = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 180, 0);

class ImageOnASurfaceTest : public testing::HostTest,
                            public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(ImageOnASurfaceTest, TheSurfaceFillsWhatTheImageLeavesUnpainted) {
  testing::ProbeUserControlOptions options;
  options.back_color = kSurfaceBlue;
  auto& u = testing::Place(form(), testing::ProbeUserControl::Make("U", log(), options), 600, 600,
                           1500, 900);
  auto image = platform::Ref<Image>::Adopt(new Image());
  image->SetName("Image1");
  image->Site(&u);
  // No size is set here: without stretch the image takes the picture's 100 x 60 pixels, which is
  // the whole surface.
  image->SetPicture(Solid(100, 60, RGB(220, 0, 0)));
  DoEvents();
  // The surface starts at 600 / 15 = 40 both ways, so surface pixel (50, 30) is form pixel (90,
  // 70).
  const platform::Point at{40 + GetParam().probe.x, 40 + GetParam().probe.y};
  // A fatal check, because without red on this pixel first, finding blue later would not prove
  // that the fill came back.
  ASSERT_EQ(Pixel(at.x, at.y), RGB(220, 0, 0)) << "the picture covers the surface";
  GetParam().change(*image);
  DoEvents();
  EXPECT_EQ(Pixel(at.x, at.y), GetParam().want);
}

// The first case keeps the surface fully covered; each of the others uncovers its probe another
// way. Moving by 150 twips bares columns 0 to 9, and a width of 750 twips bares column 50 onwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageOnASurfaceTest,
    ::testing::Values(
        SurfaceCase{"AnOpaquePictureOverAllOfIt",
                    [](Image& i) { i.SetPicture(Solid(100, 60, kGreen)); },
                    {50, 30},
                    kGreen},
        SurfaceCase{"ASmallerPicture",
                    [](Image& i) { i.SetPicture(Solid(40, 30, kGreen)); },
                    {60, 40},
                    kSurfaceBlue},
        SurfaceCase{
            "MovedRight", [](Image& i) { i.Move(150, 0, 1500, 900); }, {5, 30}, kSurfaceBlue},
        SurfaceCase{"NarrowerThanItsPicture",
                    [](Image& i) { i.Move(0, 0, 750, 900); },
                    {75, 30},
                    kSurfaceBlue},
        SurfaceCase{"Hidden", [](Image& i) { i.SetVisible(false); }, {50, 30}, kSurfaceBlue},
        SurfaceCase{"ASeeThroughPixel",
                    [](Image& i) {
                      i.SetPicture(Solid(100, 60, kGreen, {50, 30}));
                    },
                    {50, 30},
                    kSurfaceBlue}));

}  // namespace
}  // namespace vitrelle::host
