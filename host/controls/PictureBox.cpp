/*
 * Implements a bordered picture container whose properties are bound in a member table built once.
 * The property setters store a value and pass through FitPicture, which resizes the control when
 * AutoSize is on, and Paint draws from the stored state. Both take the border thickness from
 * BorderPixels, so the fitted size and the picture's offset agree.
 */
#include "host/controls/PictureBox.h"

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/StdPicture.h"
#include "platform/Gdi.h"
#include "platform/SystemColors.h"

namespace vitrelle::host {

namespace {

const MemberTable& PictureBoxMembers() {
  static const MemberTable table = [] {
    using C = PictureBox;
    MemberTable t("PictureBox");
    t.Add(Prop<C>("Picture", DISPID_VALUE, PictureType(), &C::Picture, &C::SetPicture,
                  kFlagDefault | kFlagByRefPut));
    t.Add(Prop<C>("AutoSize", DISPID_UNKNOWN, BooleanType(), &C::AutoSize, &C::SetAutoSize));
    t.Add(
        Prop<C>("BorderStyle", DISPID_UNKNOWN, IntegerType(), &C::BorderStyle, &C::SetBorderStyle));
    t.Add(Prop<C>("Appearance", DISPID_UNKNOWN, IntegerType(), &C::Appearance, &C::SetAppearance));
    C::AddLookMembers(t);
    C::AddClickEvents(t);
    C::AddFocusEvents(t);
    C::AddKeyEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

PictureBox::PictureBox() : ContainerControl(0x8000000Fu, 0x80000012u) {}

const MemberTable& PictureBox::Members() const { return PictureBoxMembers(); }

platform::Ref<StdPicture> PictureBox::Picture() const { return picture_; }

void PictureBox::SetPicture(platform::Ref<StdPicture> picture) {
  picture_ = std::move(picture);
  FitPicture();
  Invalidate();
}

void PictureBox::SetAutoSize(bool v) {
  auto_size_ = v;
  FitPicture();
}

void PictureBox::SetBorderStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kErrInvalidPropertyValue);
  border_style_ = style;
  // An AutoSize box changes size with its border: going from style 0 to a 3-D border adds 4 pixels
  // to each dimension.
  FitPicture();
  Invalidate();
}

void PictureBox::SetAppearance(std::int16_t appearance) {
  if (appearance != 0 && appearance != 1) Raise(kErrInvalidPropertyValue);
  appearance_ = appearance;
  FitPicture();
  Invalidate();
}

int PictureBox::BorderPixels() const {
  if (border_style_ == 0) return 0;
  return appearance_ == 1 ? 2 : 1;
}

// The base class sites the control first; a picture assigned before that is then fitted again.
void PictureBox::Site(Container* container) {
  ContainerControl::Site(container);
  FitPicture();
}

void PictureBox::FitPicture() {
  // Without a picture the box keeps its current size, and turning AutoSize off does not bring back
  // an earlier one.
  if (!auto_size_ || !picture_ || picture_->IsEmpty()) return;
  int tpp = TwipsPerPixel();
  // Both sides count, and Move gets twips: a 100 by 50 picture with a 2-pixel border needs 104 by
  // 54 pixels, which is 1560 by 810 at 15 twips per pixel.
  int border = 2 * BorderPixels();
  Move(left_, top_, (picture_->WidthPixels() + border) * tpp,
       (picture_->HeightPixels() + border) * tpp);
}

void PictureBox::Paint(platform::HDC hdc, const platform::Rect& client) {
  using namespace platform;
  FillSolidRect(hdc, client, Color(BackColor()));
  int border = BorderPixels();
  if (picture_) picture_->Render(hdc, client.left + border, client.top + border);
  PaintWindowlessChildren(hdc);
  if (border_style_ == 1) {
    if (appearance_ == 1) {
      ControlLook::DrawEdge(hdc, client, EdgeStyle::kSunken);
    } else {
      ControlLook::DrawFrame(hdc, client, ControlLook::SysColor(COLOR_WINDOWFRAME));
    }
  }
}

}  // namespace vitrelle::host
