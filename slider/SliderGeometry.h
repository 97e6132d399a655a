// Where CleraSlider's parts sit, in twips of the control (origin at its top
// left corner), and the mapping between Value and the thumb's left edge.
//
// The control is always 285 high. Five one-pixel track lines form a sunken
// groove from y = 105 down to y = 165; the track starts at x = 90 and ends at
// the track end, which a resize puts at W - 90 and the scale then sets. The
// thumb is a 90 x 195 box at y = 45 whose centre (left edge + 45) runs from
// the track start at Min to the track end (within one twip) at Max.
//
// The scale, TwipsPerUnit, is a single-precision number: the figures here
// depend on it (a control 300 wide with the range 0..7 has 17.142857 and a
// track end of 209, one twip short of W - 90, because the product of the
// stored scale and the range falls just below 120).
//
// These are pure functions of their arguments; the control keeps the state.
// Failures are the host's errors (Overflow, Division by zero), raised before
// anything is returned.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Types.h"

namespace vitrelle::slider {

inline constexpr int kSliderHeight = 285;
inline constexpr int kTrackStart = 90;
// A resize puts the track end this far from the right edge.
inline constexpr int kTrackEndMargin = 90;
// The thumb, and how far its left edge is from its centre.
inline constexpr int kThumbTop = 45;
inline constexpr int kThumbWidth = 90;
inline constexpr int kThumbHeight = 195;
inline constexpr int kThumbHalf = 45;
// The thumb's fill while the control is disabled: mid grey.
inline constexpr platform::OLE_COLOR kDisabledThumb = 0x808080u;

// One line of the groove, in the order of the LineMiddle control array.
struct TrackLine {
  int y;
  platform::OLE_COLOR color;
};
inline constexpr std::array<TrackLine, 5> kTrackLines{{
    {135, 0x80000008u},  // window text, the line's own default colour
    {120, 0x404040u},
    {150, 0xC0C0C0u},
    {105, 0x808080u},
    {165, 0xE0E0E0u},
}};

// The border: LineTop, LineBottom, LineLeft, LineRight, two pixels wide, in
// window text. Their right ends follow the width (x = W, and W - 15 for the
// right line's top end); their y never changes.
inline constexpr int kBorderWidthPixels = 2;
inline constexpr int kBorderBottomTop = 270;
inline constexpr int kBorderRightInset = 15;

struct SliderScale {
  float twips_per_unit = 0;
  std::int32_t track_end = 0;
};

// The scale of a control `width` twips wide for the range Min..Max: (width
// - 180) / (Max - Min), the difference in 32-bit arithmetic, the quotient
// stored in single precision. A scale of 0 or less (a width of 180 or less,
// a range with Max below Min) falls back to 1, with the track end at width
// - 90; otherwise the track end is the floor of the stored scale times the
// range, plus 90. Nothing (the routine stops, the old figures stay) when
// Max - Min is 0 or does not fit in 32 bits.
std::optional<SliderScale> ScaleFor(std::int32_t width, std::int32_t min, std::int32_t max);

// The thumb's left edge for a value: TwipsPerUnit x (Value - Min) + 45 in
// single precision, with a negative offset taken as 0 and no upper limit
// (a value above Max goes past the track end). Raises Overflow (6) when
// Value - Min does not fit in 32 bits.
float ThumbLeftFor(std::int32_t value, std::int32_t min, float twips_per_unit);

// The value for a thumb left edge: Min plus the steps of TwipsPerUnit from
// the track start, rounded to the nearest (halves to even), then raised to
// Min and lowered to Max in that order. Raises Division by zero (11) for a
// scale of 0 and Overflow (6) when the steps or the sum leave 32 bits.
std::int32_t ValueForThumb(float thumb_left, float twips_per_unit, std::int32_t min,
                           std::int32_t max);

// The thumb's left edge for a mouse at x, with the track from start to end:
// centred on the end when x is within one step of it (end - TwipsPerUnit
// <= x, in single precision), else centred on the start when x is within
// one step of that, else centred under the mouse (x - 45, halves to even).
// Raises Overflow (6) for a result beyond 32 bits.
std::int32_t ThumbLeftForX(float x, std::int32_t start, std::int32_t end, float twips_per_unit);

// A keyboard step from value by delta, held at the end of the 32-bit range
// it would leave.
std::int32_t SaturatingStep(std::int32_t value, std::int64_t delta);

}  // namespace vitrelle::slider
