// The font files tests pin so that text figures do not move between machines
// (package fonts-dejavu-core). Pin them with
//   desktop.text().PinFace(kPinnedFont, kPinnedBoldFont);
#pragma once

namespace vitrelle::test_support {

inline constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kPinnedBoldFont =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace vitrelle::test_support
