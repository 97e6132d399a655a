// CleraSlider: a horizontal slider whose background can be transparent. It
// selects a whole number Value between Min and Max with the mouse and the
// keys, and reports Scroll, Changed and Click.
//
// Built on CleraControl. It draws nothing itself but its focus cue: every
// visible part is a constituent the surface paints over its background (the
// captured picture when BackStyle is Transparent, BackColor when Opaque):
// the five lines of the grooved track (LineMiddle(0) to LineMiddle(4)), the
// thumb Picture1 (a shape, rectangle or ellipse), and the four border lines
// (LineTop, LineBottom, LineLeft, LineRight), shown when BorderStyle is not
// 0. Where they sit, and the mapping between Value and the thumb, is
// SliderGeometry.h.
//
// State. Value, Max, Min, SmallChange, LargeChange, SliderShape, BorderStyle
// and SliderColor are fields; Enabled and BackColor live in the shared
// appearance part, MousePointer and MouseIcon on the surface. TwipsPerUnit is
// the scale (0 until the first RecalcScale that succeeds), and the thumb's
// left edge is kept in single precision (the shape sits at it rounded to a
// whole twip). The track end is the right end of the LineMiddle lines.
//
// Rules the writes keep:
//   - Max below Min, or Min above Max, is refused with a critical message box
//     (title " CleraSlider"): nothing changes, nothing is notified, no error
//     reaches the caller. Neither write touches Value: a Value left outside
//     the new range stays there until it is written or the mouse moves it.
//   - A Value write stores, clamps to Min then to Max, moves the thumb,
//     raises Changed and notifies, every step run whatever the one before it
//     did (a thumb that cannot be placed stays where it was).
//   - Loading stores Max, Min and Value as they are saved, so an
//     inconsistent range loads as it is.
//
// Input. A left press puts the thumb under the pointer (or at an end, within
// one value step of it) and sets Value at once, without an event; moves
// inside the control while the left button is held do the same and raise
// Scroll; moves outside leave the thumb where it was until the pointer comes
// back. A left release raises Click(Value). Right, Left, PageUp and PageDown
// step Value through its write (Changed), then raise Scroll; a step that
// would leave the 32-bit range stops at its end. Up and Down move the focus
// to the previous or next control of the same container in tab order,
// wrapping round. Every key, press, move and release is then raised as the
// host's event with the slider's own argument values; what a handler writes
// back does not reach the slider.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/CleraControl.h"
#include "slider/SliderGeometry.h"

namespace vitrelle::host {
class ControlRegistry;
class Line;
class Shape;
}  // namespace vitrelle::host

namespace vitrelle::slider {

class CleraSlider : public core::CleraControl {
 public:
  static platform::Ref<CleraSlider> Create();

  // The published members (_CleraSlider and __CleraSlider), in published order.
  static const host::MemberTable& PublishedMembers();
  const host::MemberTable& Members() const override { return PublishedMembers(); }

  // --- its own published properties ----------------------------------------
  std::int32_t Value() const { return value_; }
  void SetValue(std::int32_t value);
  std::int32_t Max() const { return max_; }
  void SetMax(std::int32_t max);
  std::int32_t Min() const { return min_; }
  void SetMin(std::int32_t min);
  std::int32_t SmallChange() const { return small_change_; }
  void SetSmallChange(std::int32_t step);
  std::int32_t LargeChange() const { return large_change_; }
  void SetLargeChange(std::int32_t step);
  core::SliderShape SliderShape() const { return slider_shape_; }
  void SetSliderShape(core::SliderShape shape);
  core::BorderStyles BorderStyle() const { return border_style_; }
  void SetBorderStyle(core::BorderStyles style);
  platform::OLE_COLOR SliderColor() const { return slider_color_; }
  // Refuses (380) a colour the desktop cannot resolve, changing nothing.
  void SetSliderColor(platform::OLE_COLOR color);
  bool Scrolling() const { return scrolling_; }

  // --- the scale and the thumb, for the tests --------------------------------
  float TwipsPerUnit() const { return twips_per_unit_; }
  float ThumbLeft() const { return thumb_left_; }
  std::int32_t TrackEnd() const;

  // --- constituents, for the tests and the type description ----------------
  host::Shape* Picture1() const { return picture1_; }
  host::Line* LineMiddle(int index) const { return line_middle_.at(index); }
  host::Line* LineTop() const { return line_top_; }
  host::Line* LineBottom() const { return line_bottom_; }
  host::Line* LineLeft() const { return line_left_; }
  host::Line* LineRight() const { return line_right_; }

  // --- host entry points ---------------------------------------------------
  // The fields of a new slider, and nothing else: no constituent is touched
  // and nothing is notified (the constituents were made in that state).
  void InitProperties() override;
  // In its own order: the look through its writes, then Max, Min and Value
  // stored as saved, the scale and the thumb, then the rest through their
  // writes, then MyParent at run time.
  void ReadProperties(host::PropertyBag& bag) override;
  void OnResize() override;
  void OnSurfaceMouse(host::MouseEvent& e) override;
  void OnSurfaceDblClick() override;
  void OnSurfaceKey(host::KeyEvent& e) override;

  // --- the geometry and focus routines (public for the tests) ---------------
  // Scale and track end from the width and the range; stops, keeping both,
  // when Max - Min is 0 or does not fit in 32 bits.
  void RecalcScale();
  // The thumb to the position of Value; Overflow (6) when Value - Min does
  // not fit in 32 bits, the thumb staying where it was.
  void PositionThumb();
  // Value from where the thumb is, clamped, then the "Value" notification;
  // no event. Raises when the scale is 0 or the sum overflows, Value
  // staying as it was.
  void ValueFromThumb();
  // The thumb's left edge for a mouse at x (twips), with the track read back
  // from LineMiddle(0).
  std::int32_t ThumbLeftForX(float x) const;
  void ApplySliderShape();
  // The border shown or hidden, then Refresh (a transparent slider captures
  // its background again).
  void ApplyBorderStyle();
  // The next (previous) control of the same container in tab order, wrapping
  // round; run time only, every failure ignored.
  void FocusNextControl();
  void FocusPreviousControl();

 protected:
  void CreateConstituents() override;
  const core::SavedOrder& SavedProperties() const override;
  std::optional<core::TwipRect> FocusRect() const override;

 private:
  friend class host::ControlRegistry;  // makes new controls by type
  CleraSlider();
  ~CleraSlider() override;

  // The thumb's left edge, kept in single precision; the shape sits at it
  // rounded to a whole twip (Overflow when that leaves 32 bits, nothing
  // changed).
  void SetThumbLeft(float left);
  // The thumb's fill: SliderColor while enabled, grey while disabled.
  void PaintThumb();
  // A Max or Min write: with a refusal, the message box and nothing else;
  // otherwise the limit stored, the scale and the thumb, the notification.
  void SetLimit(std::int32_t& limit, std::int32_t value, const char* refusal,
                std::string_view property);
  void RaiseValueEvent(std::string_view event);
  void HandleKeyDown(std::int16_t key_code);
  // A keyboard step through the Value write, then Scroll.
  void Step(std::int64_t delta);

  std::int32_t value_ = 0;
  std::int32_t max_ = 100;
  std::int32_t min_ = 0;
  std::int32_t small_change_ = 1;
  std::int32_t large_change_ = 5;
  core::SliderShape slider_shape_ = core::kRectangle;
  core::BorderStyles border_style_ = core::kBorderNone;
  platform::OLE_COLOR slider_color_ = 0x000080FFu;
  bool scrolling_ = false;
  float twips_per_unit_ = 0;
  float thumb_left_ = kThumbHalf;

  host::Shape* picture1_ = nullptr;
  std::array<host::Line*, kTrackLines.size()> line_middle_{};
  host::Line* line_top_ = nullptr;
  host::Line* line_bottom_ = nullptr;
  host::Line* line_left_ = nullptr;
  host::Line* line_right_ = nullptr;
};

using CleraSliderRef = platform::Ref<CleraSlider>;

}  // namespace vitrelle::slider
