#include "radio/CleraRadio.h"

#include "core/CaptureInProgress.h"
#include "host/controls/Label.h"
#include "host/forms/Ambient.h"
#include "host/forms/Timer.h"
#include "host/runtime/HostError.h"
#include "host/runtime/Variant.h"
#include "radio/OptionGroup.h"
#include "radio/RadioButton.h"

namespace vitrelle::radio {

namespace {

// Designed size and constituent settings (twips).
constexpr int kDesignedWidth = 1680;
constexpr int kDesignedHeight = 255;
constexpr core::Placement kGlyph{.left = 0, .top = 0, .width = 195, .height = 195};
constexpr core::Placement kCaption{.left = 300, .top = 45, .width = 480, .height = 195};
constexpr int kCaptionLeftLeftAligned = 270;
constexpr int kCaptionLeftRightAligned = 30;
constexpr int kMinimumHeight = 255;
constexpr int kCaptionMinimumTop = 30;

constexpr std::int16_t kKeyLeft = 37;
constexpr std::int16_t kKeyUp = 38;
constexpr std::int16_t kKeyRight = 39;
constexpr std::int16_t kKeyDown = 40;

// Runs a step whose host error is to be ignored: the next step runs.
template <typename Step>
void IgnoringErrors(Step step) {
  try {
    step();
  } catch (const host::HostError&) {  // NOLINT(bugprone-empty-catch): the step is skipped
  }
}

}  // namespace

platform::Ref<CleraRadio> CleraRadio::Create() {
  return platform::Ref<CleraRadio>::Adopt(new CleraRadio());
}

CleraRadio::CleraRadio()
    : CleraControl(core::ControlRow{
          .refresh =
              {
                  .raises_capture_flag = true,
                  .guards_activate = true,
                  .timer1_on_activate = core::RefreshTraits::Timer1OnActivate::kWhenTransparent,
                  .after_timer1 = core::RefreshTraits::AfterTimer1::kCustom,
                  .after_timer1_rule = [this] { AfterTimer1(); },
              },
          .has_timer2 = false,
          .designed_width = kDesignedWidth,
          .designed_height = kDesignedHeight,
      }) {}

CleraRadio::~CleraRadio() = default;

// --- constituents and events -------------------------------------------------

void CleraRadio::CreateConstituents() {
  radio_button1_ = &AddConstituent<RadioButton>("RadioButton1", kGlyph,
                                                [](RadioButton& glyph) { glyph.SetTabIndex(1); });
  radio_button1_->InitProperties();  // its own saved defaults: enabled, unselected, 3-D
  lbl_caption_ = &AddConstituent<host::Label>("lblCaption", kCaption, [](host::Label& label) {
    label.SetBackStyle(0);
    label.SetAutoSize(true);
    label.SetTabIndex(0);
  });
  lbl_caption_->SetCaption("Label1");  // sized to it, from the designed size

  UseLook({
      .caption = lbl_caption_,
      .glyph = GlyphFor(*radio_button1_),
      .relayout = [this] { OnResize(); },
      .relayout_on = core::kFontObject | core::kFontSize | core::kFontName | core::kFontBold |
                     core::kFontItalic,
      .after_enabled = {},
  });

  // Neither the glyph's Click nor the caption's is handled: a click selects
  // by moving the focus here, and Click comes from the Value write.
  ForwardEvents(*radio_button1_,
                {"DblClick", "KeyPress", "KeyUp", "MouseDown", "MouseMove", "MouseUp"});
  radio_button1_->Connect("KeyDown", [this](host::EventArgs& args) { OnGlyphKeyDown(args); });
  ForwardEvents(*lbl_caption_, {"DblClick", "MouseDown", "MouseMove", "MouseUp"});
  // The focus events the host raises on every user control it enters or
  // leaves; the glyph does not publish them.
  radio_button1_->Connect("GotFocus", [this](host::EventArgs&) { GainFocus(); });
  radio_button1_->Connect("LostFocus", [this](host::EventArgs&) { EraseFocus(); });
}

void CleraRadio::OnGlyphKeyDown(host::EventArgs& args) {
  const std::int16_t key = args.empty() ? 0 : args[0].ToInteger();
  if (key == kKeyDown || key == kKeyRight) OptionGroup(*this).FocusNextControl();
  if (key == kKeyUp || key == kKeyLeft) OptionGroup(*this).FocusPreviousControl();
  RaiseEvent("KeyDown", args);
}

void CleraRadio::GainFocus() {
  if (core::CaptureInProgress()) return;
  DrawFocus();
  if (!Timer1()->Enabled()) SetValue(true);
}

void CleraRadio::AfterTimer1() {
  if (startup_focus_done_) return;
  startup_focus_done_ = true;
  OptionGroup(*this).ApplyStartupFocus();
}

// --- properties --------------------------------------------------------------

bool CleraRadio::Value() const { return radio_button1_->Value(); }

void CleraRadio::SetValue(bool value) {
  bool old = false;
  IgnoringErrors([&] { old = radio_button1_->Value(); });
  IgnoringErrors([&] { radio_button1_->SetValue(value); });
  if (value) {
    IgnoringErrors([&] { OptionGroup(*this).Update(); });
    if (old != value) IgnoringErrors([&] { RaiseEvent("Click"); });
  }
  PropertyChanged("Value");
}

void CleraRadio::SetCaption(const std::string& caption) {
  caption_ = caption;
  lbl_caption_->SetCaption(caption);
  OnResize();
  PropertyChanged("Caption");
}

void CleraRadio::ApplyBackStyle(core::BackStyleConstants style) {
  // Narrowed, and given to the label, before the field is stored: a value
  // that cannot be narrowed (Overflow) or that the label refuses changes
  // nothing, so a saved form never carries a BackStyle it cannot load.
  lbl_caption_->SetBackStyle(host::NarrowToInteger(static_cast<std::int64_t>(style)));
}

void CleraRadio::SetAlignment(std::int32_t alignment) {
  alignment_ = alignment;
  ApplyAlignment();
  PropertyChanged("Alignment");
}

// --- layout ------------------------------------------------------------------

void CleraRadio::OnResize() {
  const int height = Height();
  if (height < kMinimumHeight) {
    SetHeight(kMinimumHeight);  // the Resize that follows lays the control out
    return;
  }
  // Half of the free height; host positions are whole twips.
  radio_button1_->SetTop(
      static_cast<int>(host::RoundHalfEven((height - radio_button1_->Height()) / 2.0f)));

  int caption_top = 0;
  if (!(lbl_caption_->Height() > height)) {
    caption_top =
        static_cast<int>(host::RoundHalfEven((height - lbl_caption_->Height()) / 2.0 - 15));
    if (caption_top < kCaptionMinimumTop) caption_top = kCaptionMinimumTop;
  }
  lbl_caption_->SetTop(caption_top);
}

void CleraRadio::ApplyAlignment() {
  if (alignment_ == core::kLeftJustify) {
    radio_button1_->SetLeft(kGlyph.left);
    lbl_caption_->SetLeft(kCaptionLeftLeftAligned);
  } else {
    radio_button1_->SetLeft(Width() - radio_button1_->Width());
    lbl_caption_->SetLeft(kCaptionLeftRightAligned);
  }
}

std::optional<core::TwipRect> CleraRadio::FocusRect() const {
  return core::CaptionFocusFrame(
      *lbl_caption_, radio_button1_->Left(),
      alignment_ == core::kRightJustify ? core::GlyphSide::kRight : core::GlyphSide::kLeft, Width(),
      Height());
}

// --- initialisation ------------------------------------------------------------

void CleraRadio::InitProperties() {
  SetCaption(Ambient().DisplayName());
  SetValue(false);
  InitSharedProperties();
}

}  // namespace vitrelle::radio
