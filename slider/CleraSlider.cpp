/*
 * Turns mouse and key input into a whole-number value and keeps the thumb, track and border lines
 * in step with it. Data runs two ways: a property write or key step sets the value and places the
 * thumb from it, while a press or drag places the thumb and works the value back out. Both
 * directions share one scale, which RecalcScale derives from the width and the range, so a change
 * to either must reach it before the thumb is placed. The setters that paint or move constituents
 * use their pointers unchecked, so CreateConstituents has to run first.
 */
#include "slider/CleraSlider.h"

#include <string>

#include "host/controls/ControlLook.h"
#include "host/controls/Line.h"
#include "host/controls/Shape.h"
#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "host/forms/InputEvents.h"
#include "host/runtime/HostError.h"
#include "host/runtime/Variant.h"
#include "slider/TabNeighbour.h"

namespace vitrelle::slider {

namespace {

// The designed size, before the first resize.
constexpr int kDesignedWidth = 1680;
constexpr int kDesignedHeight = 960;
constexpr int kDesignedTrackEnd = kDesignedWidth - kTrackEndMargin;
// The left edge equals the initial thumb_left_, so the shape and the stored position agree before
// the thumb is first placed.
constexpr core::Placement kThumb{
    .left = kThumbHalf, .top = kThumbTop, .width = kThumbWidth, .height = kThumbHeight};

constexpr int kMessageBoxCritical = 16;
constexpr const char* kMessageTitle = " CleraSlider";
constexpr const char* kMaxBelowMin = "The Max property cannot be less than the Min property";
constexpr const char* kMinAboveMax = "The Min property cannot be greater than the Max property";

// Runs one step of a routine whose steps each go on whatever the one before
// did: the host's errors of the step are dropped.
template <typename Step>
void IgnoringErrors(Step&& step) {
  // Only HostError is dropped; any other exception still leaves the routine and skips its
  // remaining steps.
  try {
    step();
  } catch (const host::HostError&) {
  }
}

}  // namespace

platform::Ref<CleraSlider> CleraSlider::Create() {
  return platform::Ref<CleraSlider>::Adopt(new CleraSlider());
}

CleraSlider::CleraSlider()
    : CleraControl(core::ControlRow{
          .refresh =
              {
                  .raises_capture_flag = true,
                  .guards_activate = false,
                  .timer1_on_activate =
                      core::RefreshTraits::Timer1OnActivate::kWhenInFrameOrTransparent,
                  .after_timer1 = core::RefreshTraits::AfterTimer1::kFocusTimerWhenFirst,
                  .after_timer1_rule = {},
              },
          .has_timer2 = true,
          .designed_width = kDesignedWidth,
          .designed_height = kDesignedHeight,
      }) {}

CleraSlider::~CleraSlider() = default;

// --- constituents --------------------------------------------------------------

void CleraSlider::CreateConstituents() {
  // Back to front: the groove, the thumb over it, the border.
  for (std::size_t i = 0; i < kTrackLines.size(); ++i) {
    const TrackLine line = kTrackLines[i];
    line_middle_[i] = &AddConstituent<host::Line>("LineMiddle", std::nullopt, [&](host::Line& l) {
      l.SetIndex(static_cast<int>(i));
      l.SetEndpoints(kTrackStart, static_cast<float>(line.y), kDesignedTrackEnd,
                     static_cast<float>(line.y));
      l.SetBorderColor(line.color);
    });
  }
  picture1_ = &AddConstituent<host::Shape>("Picture1", kThumb, [this](host::Shape& s) {
    s.SetShapeKind(host::Shape::kRectangle);
    s.SetFillStyle(0);
    s.SetFillColor(slider_color_);
  });
  const auto border = [](float x1, float y1, float x2, float y2) {
    // Captured by copy, because the returned lambda runs after border has returned and its
    // parameters are gone.
    return [=](host::Line& l) {
      l.SetEndpoints(x1, y1, x2, y2);
      l.SetBorderWidth(kBorderWidthPixels);
      // Hidden to match the initial border_style_; ApplyBorderStyle shows the lines when the style
      // changes.
      l.SetVisible(false);
    };
  };
  constexpr auto w = static_cast<float>(kDesignedWidth);
  constexpr auto h = static_cast<float>(kSliderHeight);
  line_top_ = &AddConstituent<host::Line>("LineTop", std::nullopt, border(0, 0, w, 0));
  line_bottom_ =
      &AddConstituent<host::Line>("LineBottom", std::nullopt, border(0, kBorderBottomTop, w, h));
  line_left_ = &AddConstituent<host::Line>("LineLeft", std::nullopt, border(0, 0, 0, h));
  line_right_ = &AddConstituent<host::Line>("LineRight", std::nullopt,
                                            border(w - kBorderRightInset, 0, w, h));

  UseLook({
      .caption = nullptr,
      .glyph = nullptr,
      .pointer_on = core::PointerOn::kSurface,
      .surface_enabled = core::SurfaceEnabled::kAlways,
      .relayout = {},
      .relayout_on = 0,
      .after_enabled = [this] { PaintThumb(); },
  });
}

// --- properties ------------------------------------------------------------------

void CleraSlider::SetValue(std::int32_t value) {
  value_ = value;
  // The order decides an inverted range, which loading can leave behind: with Min 10 and Max 5, a
  // write of 7 is raised to 10 and then cut to 5, so Max wins.
  if (value_ < min_) value_ = min_;
  if (value_ > max_) value_ = max_;
  IgnoringErrors([this] { PositionThumb(); });
  IgnoringErrors([this] { RaiseValueEvent("Changed"); });
  IgnoringErrors([this] { PropertyChanged("Value"); });
}

void CleraSlider::SetMax(std::int32_t max) {
  // A null refusal means the write is accepted. Max equal to Min passes, and RecalcScale then
  // keeps the previous scale because the range is empty.
  SetLimit(max_, max, max < min_ ? kMaxBelowMin : nullptr, "Max");
}

void CleraSlider::SetMin(std::int32_t min) {
  SetLimit(min_, min, min > max_ ? kMinAboveMax : nullptr, "Min");
}

void CleraSlider::SetLimit(std::int32_t& limit, std::int32_t value, const char* refusal,
                           std::string_view property) {
  if (refusal) {
    host::Form* form = Parent();
    if (!form) host::Raise(host::kErrInvalidProcedureCall, "The control is not sited");
    form->App().MsgBox(refusal, kMessageBoxCritical, kMessageTitle);
    return;
  }
  // The reference is max_ or min_ itself, so it must be stored before RecalcScale reads both
  // fields, and PositionThumb in turn needs the new scale.
  limit = value;
  RecalcScale();
  PositionThumb();
  PropertyChanged(property);
}

void CleraSlider::SetSmallChange(std::int32_t step) {
  small_change_ = step;
  PropertyChanged("SmallChange");
}

void CleraSlider::SetLargeChange(std::int32_t step) {
  large_change_ = step;
  PropertyChanged("LargeChange");
}

void CleraSlider::SetSliderShape(core::SliderShape shape) {
  slider_shape_ = shape;
  ApplySliderShape();
  PropertyChanged("SliderShape");
}

void CleraSlider::SetBorderStyle(core::BorderStyles style) {
  border_style_ = style;
  ApplyBorderStyle();
  PropertyChanged("BorderStyle");
}

void CleraSlider::SetSliderColor(platform::OLE_COLOR color) {
  // Checked before the field is written, so a refused colour leaves both the property and the
  // thumb's fill alone.
  if (!host::ControlLook::IsValidColor(color)) host::Raise(host::kErrInvalidPropertyValue);
  slider_color_ = color;
  PaintThumb();
  PropertyChanged("SliderColor");
}

void CleraSlider::PaintThumb() {
  // The colour is chosen at paint time, so one set while the slider is disabled is kept in the
  // field and appears once it is enabled.
  picture1_->SetFillColor(Look().Enabled() ? slider_color_ : kDisabledThumb);
}

void CleraSlider::InitProperties() {
  // BackStyle is Transparent from the control's creation; the rest are set
  // here, in their fields only.
  value_ = 0;
  max_ = 100;
  min_ = 0;
  small_change_ = 1;
  large_change_ = 5;
  slider_shape_ = core::kRectangle;
  border_style_ = core::kBorderNone;
  slider_color_ = 0x000080FFu;
  scrolling_ = false;
  twips_per_unit_ = 0;
  Look().InitFields();
}

// --- geometry ----------------------------------------------------------------------

std::int32_t CleraSlider::TrackEnd() const {
  return static_cast<std::int32_t>(line_middle_[0]->X2());
}

void CleraSlider::OnResize() {
  if (Height() != kSliderHeight) {
    SetHeight(kSliderHeight);  // the Resize that follows lays the control out
    return;
  }
  const auto w = static_cast<float>(Width());
  // Set here as well as in RecalcScale, which returns early when there is no usable scale; the
  // track still follows the width in that case.
  for (host::Line* line : line_middle_) line->SetX2(w - kTrackEndMargin);
  line_top_->SetX2(w);
  line_bottom_->SetX2(w);
  line_right_->SetEndpoints(w - kBorderRightInset, 0, w, kSliderHeight);
  RecalcScale();
}

void CleraSlider::RecalcScale() {
  const std::optional<SliderScale> scale = ScaleFor(Width(), min_, max_);
  if (!scale) return;
  twips_per_unit_ = scale->twips_per_unit;
  for (host::Line* line : line_middle_) line->SetX2(static_cast<float>(scale->track_end));
}

void CleraSlider::SetThumbLeft(float left) {
  // Narrowing comes first because it can raise; the shape and thumb_left_ then both keep their old
  // position. The unrounded value is kept so that ValueFromThumb does not work from a rounded one.
  const std::int32_t whole = host::NarrowToLong(left);
  picture1_->SetLeft(whole);
  thumb_left_ = left;
}

void CleraSlider::PositionThumb() { SetThumbLeft(ThumbLeftFor(value_, min_, twips_per_unit_)); }

void CleraSlider::ValueFromThumb() {
  // Written straight to the field rather than through SetValue, which would raise Changed and move
  // the thumb away from the pointer to the exact position of the value.
  value_ = ValueForThumb(thumb_left_, twips_per_unit_, min_, max_);
  PropertyChanged("Value");
}

std::int32_t CleraSlider::ThumbLeftForX(float x) const {
  const host::Line& track = *line_middle_[0];
  return slider::ThumbLeftForX(x, host::NarrowToLong(track.X1()), host::NarrowToLong(track.X2()),
                               twips_per_unit_);
}

void CleraSlider::ApplySliderShape() {
  switch (slider_shape_) {
    case core::kRectangle:
      picture1_->SetShapeKind(host::Shape::kRectangle);
      break;
    case core::kOval:
      picture1_->SetShapeKind(host::Shape::kOval);
      break;
    default:
      return;  // any other value leaves the thumb as it is
  }
  // Restores the top and width but keeps the current left edge and height, so a change of shape
  // does not move the thumb along the track.
  picture1_->Move(picture1_->Left(), kThumbTop, kThumbWidth, picture1_->Height());
}

void CleraSlider::ApplyBorderStyle() {
  const bool shown = border_style_ != core::kBorderNone;
  for (host::Line* line : {line_top_, line_bottom_, line_left_, line_right_}) {
    line->SetVisible(shown);
  }
  Cycle().Refresh();
}

std::optional<core::TwipRect> CleraSlider::FocusRect() const {
  return core::TwipRect{.x1 = 30, .y1 = 30, .x2 = Width() - 45, .y2 = Height() - 45};
}

// --- mouse ---------------------------------------------------------------------------

void CleraSlider::OnSurfaceMouse(host::MouseEvent& e) {
  // The two steps fail separately: if the thumb cannot be placed, the value is still worked out
  // from where it already stands.
  const auto follow_pointer = [this, x = e.x] {
    IgnoringErrors([&] { SetThumbLeft(static_cast<float>(ThumbLeftForX(x))); });
    IgnoringErrors([&] { ValueFromThumb(); });
  };
  switch (e.action) {
    case host::MouseAction::kDown:
      if (e.button == host::kLeftButton) {
        scrolling_ = true;
        follow_pointer();
      }
      IgnoringErrors([&] { host::RaiseMouseEvent(*this, e); });
      return;
    case host::MouseAction::kMove:
      // The drag is tracked by scrolling_, not by the button in the event, and the edges
      // themselves count as inside. Leaving the control does not end the drag.
      if (scrolling_ && e.x >= 0 && e.x <= Width() && e.y >= 0 && e.y <= Height()) {
        follow_pointer();
        // Raised for each such move, even when the value comes out the same as before.
        IgnoringErrors([this] { RaiseValueEvent("Scroll"); });
      }
      IgnoringErrors([&] { host::RaiseMouseEvent(*this, e); });
      return;
    case host::MouseAction::kUp:
      // Cleared before the events, so their handlers read Scrolling as False. Releasing any button
      // ends the drag, but only the left one raises Click.
      scrolling_ = false;
      if (e.button == host::kLeftButton) RaiseValueEvent("Click");
      host::RaiseMouseEvent(*this, e);
      return;
    case host::MouseAction::kClick:
    case host::MouseAction::kDblClick:
      return;  // the surface reports these apart
  }
}

void CleraSlider::OnSurfaceDblClick() { RaiseEvent("DblClick"); }

void CleraSlider::RaiseValueEvent(std::string_view event) {
  host::EventArgs args{host::Variant::Long(value_)};
  RaiseEvent(event, args);
}

// --- keys and focus ------------------------------------------------------------------

void CleraSlider::OnSurfaceKey(host::KeyEvent& e) {
  // Handled before the event is raised, so a KeyDown handler already sees the stepped value.
  if (e.action == host::KeyAction::kDown) HandleKeyDown(e.key_code);
  host::RaiseKeyEvent(*this, e);
}

void CleraSlider::HandleKeyDown(std::int16_t key_code) {
  switch (key_code) {
    case host::vk::kRight:
      if (value_ < max_) Step(small_change_);
      break;
    case host::vk::kLeft:
      // Widened before negating, because -2147483648 has no positive counterpart in 32 bits. At
      // Min the key does nothing here, so neither Changed nor Scroll is raised.
      if (value_ > min_) Step(-static_cast<std::int64_t>(small_change_));
      break;
    case host::vk::kPrior:
      if (value_ < max_) Step(large_change_);
      break;
    case host::vk::kNext:
      if (value_ > min_) Step(-static_cast<std::int64_t>(large_change_));
      break;
    case host::vk::kDown:
      FocusNextControl();
      break;
    case host::vk::kUp:
      FocusPreviousControl();
      break;
    default:
      break;
  }
}

void CleraSlider::Step(std::int64_t delta) {
  // SetValue does the clamping to the range: from 98 with a step of 5 and Max 100, the sum 103 is
  // stored as 100, and both Changed and Scroll report 100.
  SetValue(SaturatingStep(value_, delta));
  RaiseValueEvent("Scroll");
}

void CleraSlider::FocusNextControl() { FocusTabNeighbour(*this, TabDirection::kNext); }

void CleraSlider::FocusPreviousControl() { FocusTabNeighbour(*this, TabDirection::kPrevious); }

}  // namespace vitrelle::slider
