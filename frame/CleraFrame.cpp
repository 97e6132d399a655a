#include "frame/CleraFrame.h"

#include "host/controls/Label.h"
#include "host/controls/Line.h"
#include "host/forms/Ambient.h"
#include "host/forms/ControlCollection.h"
#include "host/forms/Timer.h"
#include "host/runtime/Variant.h"

namespace vitrelle::frame {

namespace {

// Designed size and caption label (twips); LayoutFrame moves the label.
constexpr int kDesignedWidth = 5100;
constexpr int kDesignedHeight = 3315;
constexpr core::Placement kCaption{.left = 1200, .top = 660, .width = 570, .height = 195};

constexpr platform::OLE_COLOR kButtonFace = 0x8000000Fu;
constexpr platform::OLE_COLOR kButtonText = 0x80000012u;

// The lines in the order they are sited, bottom first, so that where two
// lines of the etched border meet the outer edge keeps its colour: the
// highlight lines go under the shadow lines, except the bottom one, which
// runs under the right shadow line's end.
struct LinePart {
  BorderLine line;
  const char* name;
  int index;
};
constexpr LinePart kSitingOrder[] = {
    {kTopL1, "linTopL", 1},     {kTopR1, "linTopR", 1},     {kLeft1, "linLeft", 1},
    {kRight0, "linRight", 0},   {kTopL0, "linTopL", 0},     {kTopR0, "linTopR", 0},
    {kLeft0, "linLeft", 0},     {kBottom1, "linBottom", 1}, {kRight1, "linRight", 1},
    {kBottom0, "linBottom", 0},
};
static_assert(std::size(kSitingOrder) == kBorderLineCount);

}  // namespace

platform::Ref<CleraFrame> CleraFrame::Create() {
  return platform::Ref<CleraFrame>::Adopt(new CleraFrame());
}

CleraFrame::CleraFrame()
    : CleraControl(core::ControlRow{
          .refresh =
              {
                  .raises_capture_flag = false,
                  .guards_activate = false,
                  .timer1_on_activate = core::RefreshTraits::Timer1OnActivate::kNever,
                  .after_timer1 = core::RefreshTraits::AfterTimer1::kNothing,
                  .after_timer1_rule = {},
              },
          .has_timer2 = false,
          .designed_width = kDesignedWidth,
          .designed_height = kDesignedHeight,
      }) {}

CleraFrame::~CleraFrame() = default;

// --- constituents and events -------------------------------------------------

void CleraFrame::CreateConstituents() {
  SetCanGetFocus(false);
  for (const LinePart& part : kSitingOrder) {
    lines_[part.line] = &AddConstituent<host::Line>(
        part.name, std::nullopt, [&part](host::Line& line) { line.SetIndex(part.index); });
  }
  lbl_caption_ = &AddConstituent<host::Label>("lblCaption", kCaption, [](host::Label& label) {
    label.SetBackStyle(0);
    label.SetAutoSize(true);
  });
  lbl_caption_->SetCaption(" Label1 ");  // sized to it, from the designed size

  UseLook({
      .caption = lbl_caption_,
      .glyph = nullptr,
      .pointer_on = core::PointerOn::kSurface,
      .surface_enabled = core::SurfaceEnabled::kAtRunTime,
      .relayout = [this] { OnResize(); },
      .relayout_on = core::kFontObject | core::kFontSize | core::kFontName | core::kFontItalic |
                     core::kFontBold,
      .after_enabled = [this] { LayoutFrame(); },
  });
  HandleEvent(*lbl_caption_, "Change", [this] { ShowCaptionIfDrawn(); });

  // Created with Enabled True and BorderStyle 1 (the fields' first values).
  LayoutFrame();
}

void CleraFrame::ShowCaptionIfDrawn() {
  lbl_caption_->SetVisible(border_style_ == 1 && !caption_.empty());
}

// --- properties --------------------------------------------------------------

void CleraFrame::SetCaption(const std::string& caption) {
  caption_ = caption;
  lbl_caption_->SetCaption(" " + caption + " ");
  LayoutFrame();
  PropertyChanged("Caption");
}

void CleraFrame::SetCaptionAlignment(std::int32_t alignment) {
  caption_alignment_ = alignment;
  OnResize();
  PropertyChanged("CaptionAlignment");
}

void CleraFrame::SetBorderStyle(std::int32_t style) {
  border_style_ = style;
  lbl_caption_->SetVisible(!caption_.empty() && style == 1);
  LayoutFrame();
  PropertyChanged("BorderStyle");
}

void CleraFrame::SetAppearance(std::int32_t appearance) {
  appearance_ = appearance;
  LayoutFrame();
  PropertyChanged("Appearance");
}

void CleraFrame::ApplyBackStyle(core::BackStyleConstants style) {
  // Narrowed, and given to the label, before the field is stored: a value
  // that cannot be narrowed (Overflow) or that the label refuses changes
  // nothing, so a saved form never carries a BackStyle it cannot load.
  lbl_caption_->SetBackStyle(host::NarrowToInteger(static_cast<std::int64_t>(style)));
  if (style == core::kOpaque) {
    lbl_caption_->SetBackColor(Look().BackColor());
    lbl_caption_->SetForeColor(Look().ForeColor());
  }
}

host::ObjectRef CleraFrame::ControlsProperty() const { return host::ObjectRef(Controls().get()); }

// --- layout ------------------------------------------------------------------

void CleraFrame::LayoutFrame() {
  const BorderLook look{
      .border_style = border_style_,
      .enabled = Look().Enabled(),
      .appearance = appearance_,
      .caption_empty = caption_.empty(),
  };
  BorderBox box;
  if (border_style_ == 1) {
    box.width = static_cast<float>(Width());
    box.height = static_cast<float>(Height());
    box.t = FrameBorder::PixelStep(TwipsPerPixelX());
    host::Label& label = *lbl_caption_;
    const float left =
        FrameBorder::CaptionLeft(caption_alignment_, box.width, label.Width(), box.t);
    label.Move(host::NarrowToLong(left), 0, label.Width(), label.Height());
    box.y = FrameBorder::TopLine(label.Height());
    box.caption_left = static_cast<float>(label.Left());
    box.caption_width = static_cast<float>(label.Width());
  }
  const BorderLines settings = FrameBorder::Lines(look, box);
  for (int i = 0; i < kBorderLineCount; ++i) {
    host::Line& line = *lines_[i];
    const LineSetting& s = settings[i];
    if (s.color) line.SetBorderColor(*s.color);
    if (s.ends) line.SetEndpoints(s.ends->x1, s.ends->y1, s.ends->x2, s.ends->y2);
    line.SetVisible(s.visible);
  }
}

// --- initialisation and loading ----------------------------------------------

void CleraFrame::InitProperties() {
  SetFont(Ambient().Font());  // the surface's; the caption keeps its own
  SetCaption(Ambient().DisplayName());
  Look().SetBackColor(kButtonFace);
  Look().SetForeColor(kButtonText);
  SetBackStyleProperty(core::kTransparent);
  SetCaptionAlignment(0);
  SetBorderStyle(1);
  SetAppearance(1);
}

void CleraFrame::ReadProperties(host::PropertyBag& bag) {
  ReadSaved(bag, ReadOrder());
  AttachParentAtRunTime();
  // A transparent frame inside another frame captures once more after its
  // load, when the frame around it has its own background.
  if (Ambient().UserMode() && BackStyleProperty() == core::kTransparent &&
      Cycle().ContainerIsFrame()) {
    Timer1()->SetEnabled(true);
  }
}

}  // namespace vitrelle::frame
