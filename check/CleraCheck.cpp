#include "check/CleraCheck.h"

#include "host/controls/CheckBox.h"
#include "host/controls/Label.h"
#include "host/forms/Ambient.h"
#include "host/runtime/HostError.h"
#include "host/runtime/Variant.h"

namespace vitrelle::check {

namespace {

// Designed size and constituent settings (twips).
constexpr int kDesignedWidth = 1680;
constexpr int kDesignedHeight = 915;
constexpr core::Placement kBox{.left = 0, .top = 45, .width = 195, .height = 195};
constexpr core::Placement kCaption{.left = 270, .top = 45, .width = 480, .height = 195};
constexpr int kCaptionLeftRightAligned = 30;
constexpr int kMinimumHeight = 255;
constexpr int kCaptionMinimumTop = 30;

}  // namespace

platform::Ref<CleraCheck> CleraCheck::Create() {
  return platform::Ref<CleraCheck>::Adopt(new CleraCheck());
}

CleraCheck::CleraCheck()
    : CleraControl(core::ControlRow{
          .refresh =
              {
                  .raises_capture_flag = true,
                  .guards_activate = true,
                  .timer1_on_activate = core::RefreshTraits::Timer1OnActivate::kWhenTransparent,
                  .after_timer1 = core::RefreshTraits::AfterTimer1::kFocusTimerWhenFirst,
                  .after_timer1_rule = {},
              },
          .has_timer2 = true,
          .designed_width = kDesignedWidth,
          .designed_height = kDesignedHeight,
      }) {}

CleraCheck::~CleraCheck() = default;

// --- constituents and events -------------------------------------------------

void CleraCheck::CreateConstituents() {
  check1_ = &AddConstituent<host::CheckBox>("Check1", kBox, [](host::CheckBox& box) {
    box.SetCaption("Check1");  // beyond the visible width
    box.SetTabIndex(0);
  });
  lbl_caption_ = &AddConstituent<host::Label>("lblCaption", kCaption, [](host::Label& label) {
    label.SetBackStyle(0);
    label.SetAutoSize(true);
    label.SetTabIndex(1);
  });
  lbl_caption_->SetCaption("Label1");  // sized to it, from the designed size

  UseLook({
      .caption = lbl_caption_,
      .glyph = GlyphFor(*check1_),
      .relayout = [this] { OnResize(); },
      .relayout_on = core::kFontObject | core::kFontSize | core::kFontName | core::kFontBold,
      .after_enabled = {},
  });

  // Check1 reports a click whenever its value changes, by the user or by code.
  ForwardEvents(*check1_,
                {"Click", "MouseDown", "MouseMove", "MouseUp", "KeyDown", "KeyPress", "KeyUp"});
  ForwardEvents(*lbl_caption_, {"MouseDown", "MouseMove", "MouseUp"});
  HandleEvent(*lbl_caption_, "Click", [this] { ClickToggle(); });
  HandleEvent(*check1_, "GotFocus", [this] { DrawFocus(); });
  HandleEvent(*check1_, "LostFocus", [this] { EraseFocus(); });
}

void CleraCheck::ClickToggle() { SetValue(Value() != 0 ? 0 : 1); }

// --- properties --------------------------------------------------------------

std::int16_t CleraCheck::Value() const { return check1_->Value(); }

void CleraCheck::SetValue(std::int16_t value) {
  check1_->SetValue(value != 0 ? 1 : 0);
  PropertyChanged("Value");
}

void CleraCheck::SetCaption(const std::string& caption) {
  caption_ = caption;
  lbl_caption_->SetCaption(caption);
  OnResize();
  PropertyChanged("Caption");
}

void CleraCheck::ApplyBackStyle(core::BackStyleConstants style) {
  // Narrowed, and given to the label, before the field is stored: a value
  // that cannot be narrowed (Overflow) or that the label refuses changes
  // nothing, so a saved form never carries a BackStyle it cannot load.
  lbl_caption_->SetBackStyle(host::NarrowToInteger(static_cast<std::int64_t>(style)));
}

void CleraCheck::SetAlignment(std::int32_t alignment) {
  alignment_ = alignment;
  ApplyAlignment();
  PropertyChanged("Alignment");
}

// --- layout ------------------------------------------------------------------

void CleraCheck::OnResize() {
  const int height = Height();
  if (height < kMinimumHeight) {
    SetHeight(kMinimumHeight);  // the Resize that follows lays the control out
    return;
  }
  // Half of the free height; host positions are whole twips.
  check1_->SetTop(static_cast<int>(host::RoundHalfEven((height - check1_->Height()) / 2.0f)));

  int caption_top = 0;
  if (!(height - 30 < lbl_caption_->Height())) {
    caption_top =
        static_cast<int>(host::RoundHalfEven((height - lbl_caption_->Height()) / 2.0 - 15));
    if (caption_top < kCaptionMinimumTop) caption_top = kCaptionMinimumTop;
  }
  lbl_caption_->SetTop(caption_top);
}

void CleraCheck::ApplyAlignment() {
  if (alignment_ == core::kLeftJustify) {
    check1_->SetLeft(kBox.left);
    lbl_caption_->SetLeft(kCaption.left);
  } else {
    check1_->SetLeft(Width() - check1_->Width());
    lbl_caption_->SetLeft(kCaptionLeftRightAligned);
  }
}

std::optional<core::TwipRect> CleraCheck::FocusRect() const {
  return core::CaptionFocusFrame(
      *lbl_caption_, check1_->Left(),
      alignment_ == core::kRightJustify ? core::GlyphSide::kRight : core::GlyphSide::kLeft, Width(),
      Height());
}

// --- initialisation ------------------------------------------------------------

void CleraCheck::InitProperties() {
  SetCaption(Ambient().DisplayName());
  SetValue(0);
  InitSharedProperties();
}

}  // namespace vitrelle::check
