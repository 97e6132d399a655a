#include "check/CleraCheck.h"

#include "core/CaptureInProgress.h"
#include "core/Enumerations.h"
#include "core/FocusRectangle.h"
#include "host/Ambient.h"
#include "host/CheckBox.h"
#include "host/HostError.h"
#include "host/InputEvents.h"
#include "host/Label.h"
#include "host/MemberBinding.h"
#include "host/PropertyBag.h"
#include "host/StdFont.h"
#include "host/StdPicture.h"
#include "host/Timer.h"
#include "host/Variant.h"

namespace vitrelle::check {

using host::EventArgs;
using host::Variant;

namespace {

// Designed size and constituent settings (twips).
constexpr int kDesignedWidth = 1680;
constexpr int kDesignedHeight = 915;
constexpr int kBoxLeft = 0, kBoxTop = 45, kBoxSize = 195;
constexpr int kCaptionLeft = 270, kCaptionTop = 45, kCaptionWidth = 480, kCaptionHeight = 195;
constexpr int kCaptionLeftRightAligned = 30;
constexpr int kMinimumHeight = 255;
constexpr int kCaptionMinimumTop = 30;

constexpr platform::OLE_COLOR kButtonFace = 0x8000000Fu;
constexpr platform::OLE_COLOR kButtonText = 0x80000012u;

template <typename T>
platform::Ref<T> Make() {
  return platform::Ref<T>::Adopt(new T());
}

}  // namespace

platform::Ref<CleraCheck> CleraCheck::Create() {
  return platform::Ref<CleraCheck>::Adopt(new CleraCheck());
}

CleraCheck::CleraCheck()
    : cycle_(*this,
             core::RefreshTraits{
                 .raises_capture_flag = true,
                 .guards_activate = true,
                 .timer1_on_activate = core::RefreshTraits::Timer1OnActivate::kWhenTransparent,
                 .after_timer1 = core::RefreshTraits::AfterTimer1::kFocusTimerWhenFirst,
                 .after_timer1_rule = {},
             },
             [this] { return back_style_; }) {
  left_ = 0;
  top_ = 0;
  width_ = kDesignedWidth;
  height_ = kDesignedHeight;
}

CleraCheck::~CleraCheck() = default;

void CleraCheck::Initialize() {
  auto check1 = Make<host::CheckBox>();
  check1->SetName("Check1");
  check1->SetCaption("Check1");
  check1->SetTabIndex(0);
  check1->Site(this);
  check1->Move(kBoxLeft, kBoxTop, kBoxSize, kBoxSize);
  check1_ = check1.get();

  auto caption = Make<host::Label>();
  caption->SetName("lblCaption");
  caption->SetBackStyle(0);
  caption->SetAutoSize(true);
  caption->SetTabIndex(1);
  caption->Site(this);
  caption->Move(kCaptionLeft, kCaptionTop, kCaptionWidth, kCaptionHeight);
  caption->SetCaption("Label1");
  lbl_caption_ = caption.get();

  auto timer1 = Make<host::Timer>();
  timer1->SetName("Timer1");
  timer1->SetEnabled(false);
  timer1->SetInterval(core::RefreshCycle::kDelayedRefreshMs);
  timer1->Site(this);
  timer1_ = timer1.get();

  auto timer2 = Make<host::Timer>();
  timer2->SetName("Timer2");
  timer2->SetEnabled(false);
  timer2->SetInterval(core::RefreshCycle::kFocusDelayMs);
  timer2->Site(this);
  timer2_ = timer2.get();

  appearance_.SetParts(core::AppearanceParts{
      .surface = this,
      .caption = lbl_caption_,
      .glyph = {
          .set_enabled = [this](bool v) { check1_->SetEnabled(v); },
          .set_appearance = [this](std::int16_t v) { check1_->SetAppearance(v); },
          .set_mouse_icon = [this](host::StdPictureRef icon) { check1_->SetMouseIcon(icon); },
          .set_mouse_pointer = [this](std::int16_t v) { check1_->SetMousePointer(v); },
      },
      .relayout = [this] { OnResize(); },
      .relayout_on = core::kFontObject | core::kFontSize | core::kFontName | core::kFontBold,
  });
  cycle_.SetTimers(timer1_, timer2_);
  RouteEvents();
}

// --- events ------------------------------------------------------------------

void CleraCheck::RouteEvents() {
  // Check1 reports a click whenever its value changes, by the user or by code.
  check1_->Connect("Click", [this](EventArgs&) { RaiseEvent("Click"); });
  lbl_caption_->Connect("Click", [this](EventArgs&) { ClickToggle(); });
  for (const char* event : {"MouseDown", "MouseMove", "MouseUp"}) {
    check1_->Connect(event, [this, event](EventArgs& args) { RaiseEvent(event, args); });
    lbl_caption_->Connect(event, [this, event](EventArgs& args) { RaiseEvent(event, args); });
  }
  for (const char* event : {"KeyDown", "KeyPress", "KeyUp"}) {
    check1_->Connect(event, [this, event](EventArgs& args) { RaiseEvent(event, args); });
  }
  check1_->Connect("GotFocus", [this](EventArgs&) { DrawFocus(); });
  check1_->Connect("LostFocus", [this](EventArgs&) { EraseFocus(); });
}

void CleraCheck::OnSurfaceMouse(host::MouseEvent& e) { host::RaiseMouseEvent(*this, e); }

void CleraCheck::OnSurfaceKey(host::KeyEvent& e) { host::RaiseKeyEvent(*this, e); }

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

void CleraCheck::SetBackStyle(std::int32_t style) {
  // The value is narrowed, and given to the label, before it is stored: a
  // value that cannot be narrowed (Overflow) or that the label refuses
  // changes nothing, so a saved form never carries a BackStyle it cannot load.
  const std::int16_t narrow = host::NarrowToInteger(static_cast<std::int64_t>(style));
  lbl_caption_->SetBackStyle(narrow);
  back_style_ = style;
  if (style == core::kTransparent) cycle_.Refresh();
  PropertyChanged("BackStyle");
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
    check1_->SetLeft(0);
    lbl_caption_->SetLeft(kCaptionLeft);
  } else {
    check1_->SetLeft(Width() - check1_->Width());
    lbl_caption_->SetLeft(kCaptionLeftRightAligned);
  }
}

void CleraCheck::DrawFocus() {
  if (core::CaptureInProgress()) return;
  const host::Label& label = *lbl_caption_;
  core::TwipRect r;
  r.x1 = label.Left() - 30;
  r.x2 = label.Left() + label.Width() + 30;
  if (Width() - 15 < r.x2) r.x2 = Width() - 15;
  if (alignment_ == 1 && check1_->Left() < r.x2) r.x2 = check1_->Left() - 30;
  r.y1 = label.Top() - 15;
  if (r.y1 < 0) r.y1 = 0;
  r.y2 = label.Top() + label.Height();
  if (Height() - 15 < r.y2) r.y2 = Height() - 15;
  core::DrawDottedRectangle(*this, r);
}

void CleraCheck::EraseFocus() { Cls(); }

// --- persistence ---------------------------------------------------------------

void CleraCheck::InitProperties() {
  SetCaption(Ambient().DisplayName());
  SetValue(0);
  back_style_ = core::kTransparent;
  appearance_.InitFields();
  host::UserControl::SetFont(Ambient().Font());
  appearance_.SetMousePointer(0);
}

void CleraCheck::ReadProperties(host::PropertyBag& bag) {
  const std::string display_name = Ambient().DisplayName();
  appearance_.SetEnabled(bag.ReadProperty("Enabled", Variant::Boolean(true)).ToBool());
  SetCaption(bag.ReadProperty("Caption", Variant::String(display_name)).ToString());
  SetValue(bag.ReadProperty("Value", Variant::Integer(0)).ToInteger());
  appearance_.SetAppearance(bag.ReadProperty("Appearance", Variant::Long(1)).ToLong());
  SetAlignment(bag.ReadProperty("Alignment", Variant::Long(0)).ToLong());
  SetBackStyle(bag.ReadProperty("BackStyle", Variant::Integer(0)).ToLong());
  appearance_.SetBackColor(
      host::ToOleColor(bag.ReadProperty("BackColor", host::OleColorToVariant(kButtonFace))));
  appearance_.SetForeColor(
      host::ToOleColor(bag.ReadProperty("ForeColor", host::OleColorToVariant(kButtonText))));
  appearance_.SetFontUnderline(bag.ReadProperty("FontUnderline", Variant::Boolean(false)).ToBool());
  appearance_.SetFontTransparent(
      bag.ReadProperty("FontTransparent", Variant::Boolean(true)).ToBool());
  appearance_.SetFontStrikethru(
      bag.ReadProperty("FontStrikethru", Variant::Boolean(false)).ToBool());
  appearance_.SetFontSize(bag.ReadProperty("FontSize", Variant::Boolean(false)).ToSingle());
  appearance_.SetFontName(bag.ReadProperty("FontName", Variant::String("")).ToString());
  appearance_.SetFontItalic(bag.ReadProperty("FontItalic", Variant::Boolean(false)).ToBool());
  appearance_.SetFontBold(bag.ReadProperty("FontBold", Variant::Boolean(false)).ToBool());
  appearance_.SetMouseIcon(
      host::FromVariant<host::StdPictureRef>(bag.ReadProperty("MouseIcon", Variant::Nothing())));
  appearance_.SetMousePointer(bag.ReadProperty("MousePointer", Variant::Integer(0)).ToLong());

  if (Ambient().UserMode()) cycle_.AttachParent();
}

void CleraCheck::WriteProperties(host::PropertyBag& bag) {
  bag.WriteProperty("Enabled", Variant::Boolean(appearance_.Enabled()), Variant::Boolean(true));
  bag.WriteProperty("Caption", Variant::String(caption_), Variant::String(Ambient().DisplayName()));
  bag.WriteProperty("value", Variant::Integer(check1_->Value()), Variant::Integer(0));
  bag.WriteProperty("Appearance", Variant::Long(appearance_.Appearance()), Variant::Long(1));
  bag.WriteProperty("Alignment", Variant::Long(alignment_), Variant::Long(0));
  bag.WriteProperty("BackStyle", Variant::Long(back_style_), Variant::Integer(0));
  bag.WriteProperty("BackColor", host::OleColorToVariant(appearance_.BackColor()),
                    host::OleColorToVariant(kButtonFace));
  bag.WriteProperty("ForeColor", host::OleColorToVariant(appearance_.ForeColor()),
                    host::OleColorToVariant(kButtonText));
  bag.WriteProperty("FontUnderline", Variant::Boolean(appearance_.FontUnderline()),
                    Variant::Boolean(false));
  bag.WriteProperty("FontTransparent", Variant::Boolean(appearance_.FontTransparent()),
                    Variant::Boolean(true));
  bag.WriteProperty("FontStrikethru", Variant::Boolean(appearance_.FontStrikethru()),
                    Variant::Boolean(false));
  bag.WriteProperty("FontSize", Variant::Single(appearance_.FontSize()), Variant::Boolean(false));
  bag.WriteProperty("FontName", Variant::String(appearance_.FontName()), Variant::String(""));
  bag.WriteProperty("FontItalic", Variant::Boolean(appearance_.FontItalic()),
                    Variant::Boolean(false));
  bag.WriteProperty("FontBold", Variant::Boolean(appearance_.FontBold()), Variant::Boolean(false));
  bag.WriteProperty("MouseIcon", host::ToVariant(appearance_.MouseIcon()), Variant::Nothing());
  bag.WriteProperty("MousePointer", Variant::Long(appearance_.MousePointer()), Variant::Integer(0));
}

}  // namespace vitrelle::check
