// The mouse pointer of the live window: the host's pointer values as SDL's
// cursors, and the custom pointer made from a control's MouseIcon.
#include "LiveFixture.h"

#if VITRELLE_HAVE_SDL2

#include "app/Cursors.h"
#include "host/controls/IntrinsicControl.h"
#include "host/forms/Input.h"
#include "host/runtime/StdPicture.h"
#include "platform/Picture.h"

namespace vitrelle::app::testing {
namespace {

// Pointer values with no SDL counterpart (4, 10, 14) and values outside the table (16, -1) must
// fall back to the arrow, so an odd number set on a control still gives a usable cursor.
TEST(LiveCursorsTest, EveryPointerValueHasItsSystemCursor) {
  struct Case {
    int pointer;
    SDL_SystemCursor cursor;
  };
  const Case cases[] = {
      {0, SDL_SYSTEM_CURSOR_ARROW},     {1, SDL_SYSTEM_CURSOR_ARROW},
      {2, SDL_SYSTEM_CURSOR_CROSSHAIR}, {3, SDL_SYSTEM_CURSOR_IBEAM},
      {4, SDL_SYSTEM_CURSOR_ARROW},     {5, SDL_SYSTEM_CURSOR_SIZEALL},
      {6, SDL_SYSTEM_CURSOR_SIZENESW},  {7, SDL_SYSTEM_CURSOR_SIZENS},
      {8, SDL_SYSTEM_CURSOR_SIZENWSE},  {9, SDL_SYSTEM_CURSOR_SIZEWE},
      {10, SDL_SYSTEM_CURSOR_ARROW},    {11, SDL_SYSTEM_CURSOR_WAIT},
      {12, SDL_SYSTEM_CURSOR_NO},       {13, SDL_SYSTEM_CURSOR_WAITARROW},
      {14, SDL_SYSTEM_CURSOR_ARROW},    {15, SDL_SYSTEM_CURSOR_SIZEALL},
      {99, SDL_SYSTEM_CURSOR_ARROW},    {16, SDL_SYSTEM_CURSOR_ARROW},
      {-1, SDL_SYSTEM_CURSOR_ARROW},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemCursorFor(c.pointer), c.cursor) << c.pointer;
}

class LiveCustomCursorTest : public LiveTest {
 protected:
  // The first pixel differs from the others so that a test can tell a decision made per pixel from
  // one made for the whole picture. Both sides must be at least 1, because pixels[0] is written
  // unconditionally; rows are packed, hence a stride of w * 4 bytes.
  host::StdPictureRef Picture(int w, int h, std::uint32_t first, std::uint32_t rest) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h, rest);
    pixels[0] = first;
    return host::StdPicture::Wrap(platform::Picture::FromPixels(w, h, pixels.data(), w * 4));
  }
};

TEST_F(LiveCustomCursorTest, AnIconBecomesACursorImageWithItsHotSpotInTheMiddle) {
  Open();
  struct Case {
    std::uint32_t first, rest;  // the picture's pixels: the first one, the others
    std::uint32_t shown_first, shown_rest;
  };
  // One pixel with a non-zero top byte decides for the whole picture. In the second case 0x80 in
  // the first pixel leaves 0x00123456 fully transparent, while in the first case the same value
  // becomes 0xFF123456.
  const Case cases[] = {
      {0x00FF0000u, 0x00123456u, 0xFFFF0000u, 0xFF123456u},  // no alpha anywhere: opaque
      {0x80FF0000u, 0x00123456u, 0x80FF0000u, 0x00123456u},  // alpha: kept as it is
  };
  for (const Case& c : cases) {
    CursorImage image = CursorImageFrom(*Picture(32, 20, c.first, c.rest));
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 20);
    EXPECT_EQ(image.pixels[0], c.shown_first);
    // Index 33 is x = 1 in the second row of a picture 32 wide, so a wrong row length can show
    // here too.
    EXPECT_EQ(image.pixels[33], c.shown_rest);
    // Half of each side: 32 / 2 = 16 and 20 / 2 = 10.
    EXPECT_EQ(image.hot_spot, (platform::Point{16, 10}));
  }
  // A StdPicture that wraps no picture gives an image without pixels.
  EXPECT_EQ(CursorImageFrom(*host::StdPicture::Wrap(nullptr)).pixels.size(), 0u);
}

TEST_F(LiveCustomCursorTest, ThePointerAtAPointTakesTheIconOfTheControlThere) {
  LiveSession& s = Open();
  s.Start();
  auto* check = dynamic_cast<host::IntrinsicControl*>(host::Form::ControlOf(&Control("Check1")));
  ASSERT_NE(check, nullptr);
  host::StdPictureRef icon = Picture(16, 16, 0xFF000000u, 0xFFFFFFFFu);
  // The pointer value and the icon are set separately and looked up separately below: PointerAt
  // yields only the value, MouseIconOf the picture.
  check->SetMousePointer(host::kPointerCustom);
  check->SetMouseIcon(icon);
  // PointerAt and PartAt are given screen points, so the client positions are converted first.
  platform::Point over_check = s.session().ClientToScreen({60, 25});
  platform::Point over_form = s.session().ClientToScreen({300, 5});
  EXPECT_EQ(app().PointerAt(over_check), host::kPointerCustom);
  // Compares addresses: it must be the very picture set above, not an equal one.
  EXPECT_EQ(MouseIconOf(app().input().PartAt(over_check).control).get(), icon.get());
  EXPECT_EQ(MouseIconOf(app().input().PartAt(over_form).control), nullptr);
}

}  // namespace
}  // namespace vitrelle::app::testing

#endif  // VITRELLE_HAVE_SDL2
