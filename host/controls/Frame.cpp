/*
 * Draws a captioned container and lists its properties and events in one member table shared by
 * the instances. The setters store a value and invalidate; the drawing happens in Paint, which
 * reads the stored fields and resolves the colours afresh. Paint works from back to front:
 * background, border, a gap in the border, caption, then the windowless children.
 */
#include "host/controls/Frame.h"

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Gdi.h"
#include "platform/SystemColors.h"

namespace vitrelle::host {

namespace {

// Where the caption starts, and the gap kept around it in the border.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionGap = 2;

const MemberTable& FrameMembers() {
  static const MemberTable table = [] {
    using C = Frame;
    MemberTable t("Frame");
    // The lambda hands the caption out by value, since its deduced return type drops the reference
    // that Caption() gives.
    t.Add(Prop<C>(
        "Caption", DISPID_VALUE, StringType(), [](C& c) { return c.Caption(); }, &C::SetCaption,
        kFlagDefault));
    t.Add(
        Prop<C>("BorderStyle", DISPID_UNKNOWN, IntegerType(), &C::BorderStyle, &C::SetBorderStyle));
    t.Add(Prop<C>("Appearance", DISPID_UNKNOWN, IntegerType(), &C::Appearance, &C::SetAppearance));
    C::AddLookMembers(t);
    C::AddClickEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

Frame::Frame() : ContainerControl(0x8000000Fu, 0x80000012u) {}

const MemberTable& Frame::Members() const { return FrameMembers(); }

void Frame::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
}

void Frame::SetBorderStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kErrInvalidPropertyValue);
  border_style_ = style;
  Invalidate();
}

void Frame::SetAppearance(std::int16_t appearance) {
  if (appearance != 0 && appearance != 1) Raise(kErrInvalidPropertyValue);
  appearance_ = appearance;
  Invalidate();
}

void Frame::Paint(platform::HDC hdc, const platform::Rect& client) {
  using namespace platform;
  COLORREF back = Color(BackColor());
  FillSolidRect(hdc, client, back);
  if (border_style_ == 1) {
    AccessKey caption = AccessKey::Parse(caption_);
    const CaptionLayout& layout = caption_layout_.Get(caption, DrawingFont());
    // Integer division: with a 13-pixel line the border starts 6 pixels down, behind the middle of
    // the first caption line.
    Rect border{client.left, client.top + layout.line_height / 2, client.right, client.bottom};
    if (appearance_ == 1) {
      ControlLook::DrawEdge(hdc, border, EdgeStyle::kEtched);
    } else {
      ControlLook::DrawFrame(hdc, border, ControlLook::SysColor(COLOR_WINDOWFRAME));
    }
    if (!caption.Display().empty()) {
      Rect box{client.left + kCaptionLeft, client.top, client.right, client.top + layout.height};
      // Has to follow the border and precede the text, as it wipes the stretch of border behind
      // the caption. With client.left 0 and a layout 40 wide, box.left is 8 and the fill runs from
      // 6 to 50.
      FillSolidRect(
          hdc, {box.left - kCaptionGap, box.top, box.left + layout.width + kCaptionGap, box.bottom},
          back);
      ControlLook::DrawCaption(hdc, box, caption, layout, DrawingFont(), Color(ForeColor()),
                               TextAlign::kLeft, DrawState());
    }
  }
  PaintWindowlessChildren(hdc);
}

}  // namespace vitrelle::host
