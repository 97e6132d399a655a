/*
 * Turns the glyph's three state values into one of eight looks, and a look into its state image's
 * name. Neither function keeps any state.
 */
#include "radio/GlyphLook.h"

namespace vitrelle::radio {

GlyphLook SelectGlyphLook(bool enabled, bool value, std::int32_t appearance) {
  const bool three_d = appearance != 0;
  if (enabled) {
    if (value) return three_d ? GlyphLook::kTrue3D : GlyphLook::kTrueFlat;
    return three_d ? GlyphLook::kFalse3D : GlyphLook::kFalseFlat;
  }
  if (value) return three_d ? GlyphLook::kTrue3DDisabled : GlyphLook::kTrueFlatDisabled;
  return three_d ? GlyphLook::kFalse3DDisabled : GlyphLook::kFalseFlatDisabled;
}

const char* GlyphLookName(GlyphLook look) {
  switch (look) {
    case GlyphLook::kFalseFlat:
      return "FalseFlat";
    case GlyphLook::kTrueFlat:
      return "TrueFlat";
    case GlyphLook::kFalse3D:
      return "False3D";
    case GlyphLook::kTrue3D:
      return "True3D";
    case GlyphLook::kFalseFlatDisabled:
      return "FalseFlatDisabled";
    case GlyphLook::kTrueFlatDisabled:
      return "TrueFlatDisabled";
    case GlyphLook::kFalse3DDisabled:
      return "False3DDisabled";
    case GlyphLook::kTrue3DDisabled:
      return "True3DDisabled";
  }
  // Reached only for a number outside the enumeration, such as a cast from 8; without a default
  // case, compilers can warn about a look that has no name.
  return "?";
}

}  // namespace vitrelle::radio
