/*
 * Gives the command button its bound members, its Default and Cancel roles and its look. The roles
 * are plain flags on each button, kept exclusive by clearing them on the other buttons of the form
 * at the time one is set. Which button shows the default frame is not stored: it is worked out
 * from the focus at each paint, so a focus change has to repaint the buttons.
 */
#include "host/controls/CommandButton.h"

#include "host/forms/Application.h"
#include "host/forms/Focus.h"
#include "host/forms/Form.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Gdi.h"
#include "platform/SystemColors.h"

namespace vitrelle::host {

namespace {

const MemberTable& CommandButtonMembers() {
  static const MemberTable table = [] {
    using C = CommandButton;
    MemberTable t("CommandButton");
    t.Add(Prop<C>("Value", DISPID_VALUE, BooleanType(), &C::Value, &C::SetValue, kFlagDefault));
    t.Add(Prop<C>(
        "Caption", DISPID_UNKNOWN, StringType(), [](C& c) { return c.Caption(); }, &C::SetCaption));
    t.Add(Prop<C>("Default", DISPID_UNKNOWN, BooleanType(), &C::Default, &C::SetDefault));
    t.Add(Prop<C>("Cancel", DISPID_UNKNOWN, BooleanType(), &C::Cancel, &C::SetCancel));
    t.Add(Prop<C>("Appearance", DISPID_UNKNOWN, IntegerType(), &C::Appearance, &C::SetAppearance));
    C::AddBackColorMember(t);
    C::AddFontMembers(t);
    C::AddPointerMembers(t);
    C::AddToolTipMember(t);
    C::AddRefreshMethod(t);
    t.AddEvent({"Click", DISPID_UNKNOWN, {}});
    C::AddFocusEvents(t);
    C::AddKeyEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

}  // namespace

CommandButton::CommandButton() : ButtonControl(0x8000000Fu, 0x80000012u) {}

const MemberTable& CommandButton::Members() const { return CommandButtonMembers(); }

// Walks the form's controls and keeps those that are command buttons. A button without a form gets
// an empty list, so the setters then change only the button itself.
std::vector<CommandButton*> CommandButton::OthersOnForm() const {
  std::vector<CommandButton*> others;
  Form* form = FormOf();
  if (!form) return others;
  for (const ObjectRef& object : form->Controls()) {
    auto* button = dynamic_cast<CommandButton*>(Form::ControlOf(object.get()));
    if (button && button != this) others.push_back(button);
  }
  return others;
}

bool CommandButton::OtherButtonFocused() const {
  Form* form = FormOf();
  if (!form) return false;
  Control* focused = form->App().focus().Focused(*form);
  // With nothing focused the pointer is null: it differs from this, but the cast yields null too,
  // so the answer is false.
  return focused != this && dynamic_cast<CommandButton*>(focused) != nullptr;
}

// With a Default button A and another button B, focus on B makes B answer true and A false; focus
// on a control that is no command button makes A answer true again.
bool CommandButton::IsDefaultButton() const {
  if (HasFocus()) return true;
  return default_ && !OtherButtonFocused();
}

void CommandButton::InvalidateButtons() {
  Invalidate();
  for (CommandButton* other : OthersOnForm()) other->Invalidate();
}

void CommandButton::HandleGotFocus() {
  ButtonControl::HandleGotFocus();
  InvalidateButtons();
}

void CommandButton::HandleLostFocus() {
  ButtonControl::HandleLostFocus();
  InvalidateButtons();
}

void CommandButton::SetDefault(bool v) {
  if (v) {
    // The others' flags are written directly, not through SetDefault, which would walk the form
    // again for each. This runs before the early return below, so the role is cleared elsewhere
    // even when this button already holds it.
    for (CommandButton* other : OthersOnForm()) {
      if (other->default_) {
        other->default_ = false;
        other->Invalidate();
      }
    }
  }
  if (v == default_) return;
  default_ = v;
  Invalidate();
}

void CommandButton::SetCancel(bool v) {
  if (v) {
    for (CommandButton* other : OthersOnForm()) other->cancel_ = false;
  }
  // No repaint here, as Paint does not look at the Cancel role.
  cancel_ = v;
}

void CommandButton::SetValue(bool v) {
  if (v) Press();
}

void CommandButton::Paint(platform::HDC hdc, const platform::Rect& client) {
  using namespace platform;
  FillSolidRect(hdc, client, Color(BackColor()));
  Rect r = client;
  bool framed = IsDefaultButton();
  if (framed) r = ControlLook::DrawFrame(hdc, r, ControlLook::SysColor(COLOR_WINDOWFRAME));
  int shift = 0;
  if (Pushed()) {
    // Without the default frame a dark frame takes its place, so a pushed button has a border of
    // two pixels in both cases.
    if (!framed) r = ControlLook::DrawFrame(hdc, r, ControlLook::SysColor(COLOR_3DDKSHADOW));
    r = ControlLook::DrawFrame(hdc, r, ControlLook::SysColor(COLOR_BTNSHADOW));
    shift = 1;
  } else {
    r = ControlLook::DrawEdge(hdc, r, EdgeStyle::kRaised);
  }
  const AccessKey& caption = ParsedCaption();
  // The wrap width follows the border: a client 80 wide, framed and raised, leaves 80 - 2 - 4 = 74
  // and wraps at 72.
  const CaptionLayout& layout =
      caption_layout_.Get(caption, DrawingFont(), WrapMode::kWords, r.Width() - 2);
  // Centred on the client height, not on what the border leaves: height 25 with a 13 pixel layout
  // starts at row 6, or 7 while pushed.
  Rect box{r.left + shift, client.top + (client.Height() - layout.height) / 2 + shift,
           r.right + shift, client.bottom};
  ControlLook::DrawCaption(hdc, box, caption, layout, DrawingFont(),
                           ControlLook::SysColor(COLOR_BTNTEXT), TextAlign::kCenter, DrawState());
  if (HasFocus()) {
    Rect focus{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    ControlLook::DrawFocusRect(hdc, focus);
  }
}

}  // namespace vitrelle::host
