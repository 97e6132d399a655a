// The eight looks of the option glyph, and the rule that picks one from the
// glyph's state.
//
//   Enabled  Value   Appearance = 0      Appearance != 0
//   set      set     TrueFlat            True3D
//   set      clear   FalseFlat           False3D
//   clear    set     TrueFlatDisabled    True3DDisabled
//   clear    clear   FalseFlatDisabled   False3DDisabled
//
// Every Appearance other than 0 (1, 2, -1, ...) counts as 3-D.
#pragma once

#include <cstdint>

namespace vitrelle::radio {

// In the order of the glyph's state images.
enum class GlyphLook {
  kFalseFlat,
  kTrueFlat,
  kFalse3D,
  kTrue3D,
  kFalseFlatDisabled,
  kTrueFlatDisabled,
  kFalse3DDisabled,
  kTrue3DDisabled,
};
inline constexpr int kGlyphLookCount = 8;

GlyphLook SelectGlyphLook(bool enabled, bool value, std::int32_t appearance);

// The state image's name ("True3D", "FalseFlatDisabled", ...).
const char* GlyphLookName(GlyphLook look);

}  // namespace vitrelle::radio
