// The message box: layout, painting, its own input, and the responder's
// answers.
//
// Layout (pixels): a 12-pixel margin; the icon (32 x 32) at the top left and
// the text to its right, centred on the icon's height; below them the row of
// 75 x 23 buttons, 6 pixels apart, centred.
#include "host/forms/MessageBox.h"

#include <algorithm>
#include <cctype>

#include "host/forms/Application.h"
#include "host/forms/Form.h"
#include "host/forms/Input.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"
#include "platform/Desktop.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/SystemColors.h"
#include "platform/TextRenderer.h"
#include "platform/Window.h"

namespace vitrelle::host {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

platform::COLORREF Sys(int index) { return platform::GetSysColor(index); }

}  // namespace

std::vector<int> MessageBox::ButtonsOf(int style) {
  // The low three bits choose the set: 35 & 7 is 3, which gives Yes, No and Cancel. The unlisted
  // values 6 and 7 fall back to a lone OK.
  switch (style & 7) {
    case 1:
      return {kIdOk, kIdCancel};
    case 2:
      return {kIdAbort, kIdRetry, kIdIgnore};
    case 3:
      return {kIdYes, kIdNo, kIdCancel};
    case 4:
      return {kIdYes, kIdNo};
    case 5:
      return {kIdRetry, kIdCancel};
    default:
      return {kIdOk};
  }
}

int MessageBox::DefaultButtonOf(int style) {
  std::vector<int> buttons = ButtonsOf(style);
  // Bits 8 and 9 are an index into the buttons. Style 260 (256 + 4) gives 1, the No of Yes and No;
  // style 516 (512 + 4) gives 2, which is past the end, so the first button is used.
  size_t which = static_cast<size_t>((style >> 8) & 3);
  return which < buttons.size() ? buttons[which] : buttons[0];
}

std::optional<int> MessageBox::ButtonFromAnswer(const std::string& answer) {
  // Relies on the ids running without a gap from kIdOk to kIdNo; an id added outside that range
  // would not be found.
  for (int id = kIdOk; id <= kIdNo; ++id) {
    if (NameEquals(answer, CaptionOf(id))) return id;
  }
  return std::nullopt;
}

const char* MessageBox::CaptionOf(int button) {
  switch (button) {
    case kIdOk:
      return "OK";
    case kIdCancel:
      return "Cancel";
    case kIdAbort:
      return "Abort";
    case kIdRetry:
      return "Retry";
    case kIdIgnore:
      return "Ignore";
    case kIdYes:
      return "Yes";
    case kIdNo:
      return "No";
    default:
      return "";
  }
}

int MessageBox::Show(Application& app, const std::string& text, int style,
                     const std::string& title) {
  Form* owner = app.ActiveForm();
  // Holds the form through the modal loop and DoEvents, whose handlers may drop other references
  // to it.
  platform::Ref<Form> keep(owner);
  int result = 0;
  {
    // Built before SuspendActiveForm, because Layout asks for the active form to centre the box on
    // it.
    MessageBox box(app, text, style, title.empty() ? app.Title() : title);
    app.SuspendActiveForm();
    ModalRecord record;
    record.kind = ModalKind::kMessageBox;
    record.text = text;
    record.style = style;
    // Taken from the box, so the record has the application's title when none was given.
    record.title = box.title_;
    size_t index = app.modal().Run(box, record);
    result = box.Result();
    // The record is made before the user has chosen, so the result is added to it once Run
    // returns.
    app.modal().SetResult(index, result);
  }                // the box's window goes: what it covered is damaged
  app.DoEvents();  // and repainted before the form's Activate handlers look at the screen
  // Leaves things alone when the owner was hidden meanwhile or a handler has already made another
  // form active.
  if (owner && owner->Visible() && !app.ActiveForm()) app.Activate(*owner);
  return result;
}

MessageBox::MessageBox(Application& app, std::string text, int style, std::string title)
    : app_(app),
      text_(std::move(text)),
      style_(style),
      title_(std::move(title)),
      buttons_(ButtonsOf(style)),
      font_(platform::Font::Create()) {
  int default_button = DefaultButtonOf(style);
  // The search cannot fail, since DefaultButtonOf picks from the same list, so the index is valid
  // from the start.
  focused_button_ = static_cast<int>(std::find(buttons_.begin(), buttons_.end(), default_button) -
                                     buttons_.begin());
  platform::WindowDesc desc;
  desc.frame = platform::WindowFrame::kFramed;
  desc.title = title_;
  desc.rect = {0, 0, 200, 200};  // room for the frame, so that it can be measured
  // Stays hidden until Layout has computed the rectangles that Paint reads and moved the window
  // into place.
  desc.visible = false;
  desc.painter = [this](platform::HDC hdc, const platform::Rect& client) { Paint(hdc, client); };
  hwnd_ = platform::CreateDesktopWindow(desc);
  if (hwnd_ == 0) Raise(kErrOutOfMemory, "Cannot create the message box");
  Layout();
  platform::ShowWindow(hwnd_, platform::SW_SHOW);
  platform::BringWindowToTop(hwnd_);
}

MessageBox::~MessageBox() {
  // The box can outlive the desktop, and then there is no window left to destroy.
  if (hwnd_ != 0 && platform::Desktop::CurrentOrNull()) platform::DestroyWindow(hwnd_);
}

void MessageBox::Layout() {
  platform::TextMetrics text = app_.desktop().text().Measure(font_->desc(), text_);
  bool has_icon = (style_ & 0x70) != 0;
  int icon_w = has_icon ? kIconSize + kMargin : 0;
  int content_h = std::max(has_icon ? kIconSize : 0, text.height);
  int n = static_cast<int>(buttons_.size());
  // There is one gap fewer than there are buttons: three take 3 * 75 + 2 * 6 = 237 pixels.
  int buttons_w = n * kButtonWidth + (n - 1) * kButtonGap;
  int client_w = std::max(icon_w + text.width, buttons_w) + 2 * kMargin;
  // For a text of 100 x 13 with an icon and a lone OK, icon_w is 44 and content_h is 32, so the
  // client area is 168 x 91. The text goes to (56, 21) and the button to (46, 56).
  int client_h = kMargin + content_h + kMargin + kButtonHeight + kMargin;

  icon_rect_ = has_icon ? platform::Rect::FromXYWH(kMargin, kMargin, kIconSize, kIconSize)
                        : platform::Rect{};
  text_at_ = {kMargin + icon_w, kMargin + (content_h - text.height) / 2};
  int x = (client_w - buttons_w) / 2;
  int y = kMargin + content_h + kMargin;
  button_rects_.clear();
  for (int i = 0; i < n; ++i) {
    button_rects_.push_back(platform::Rect::FromXYWH(x, y, kButtonWidth, kButtonHeight));
    x += kButtonWidth + kButtonGap;
  }

  // Size the window for that client area, centred on the active form.
  platform::Rect window, client;
  platform::GetWindowRect(hwnd_, &window);
  platform::GetClientRect(hwnd_, &client);
  // The difference between the window and client sizes is what the frame takes, measured on the
  // provisional window. It is added so that the client area comes out exactly as computed.
  int w = client_w + window.Width() - client.Width();
  int h = client_h + window.Height() - client.Height();
  platform::Rect over = app_.desktop().screen().Bounds();
  if (Form* owner = app_.ActiveForm()) platform::GetWindowRect(owner->hWnd(), &over);
  int left = over.left + (over.Width() - w) / 2;
  int top = over.top + (over.Height() - h) / 2;
  // Held at 0 so that the title and the left edge stay on the screen when the form is near the top
  // left or smaller than the box.
  platform::MoveWindow(hwnd_, std::max(0, left), std::max(0, top), w, h, platform::TRUE);
}

// --- painting ------------------------------------------------------------------

void MessageBox::Paint(platform::HDC hdc, const platform::Rect& client) {
  platform::FillSolidRect(hdc, client, Sys(platform::COLOR_BTNFACE));
  PaintIcon(hdc);
  platform::DrawTextAt(hdc, text_at_.x, text_at_.y, text_, *font_, Sys(platform::COLOR_WINDOWTEXT));
  for (size_t i = 0; i < buttons_.size(); ++i) {
    platform::Rect r = button_rects_[i];
    bool pressed = static_cast<int>(i) == pressed_button_;
    bool focused = static_cast<int>(i) == focused_button_;
    platform::FillSolidRect(hdc, r, Sys(platform::COLOR_BTNFACE));
    platform::Rect edge = r;
    if (focused) {  // the default button's dark outline
      platform::FrameRectangle(hdc, r, Sys(platform::COLOR_3DDKSHADOW));
      // The bevel moves in by one pixel so that it does not paint over the outline.
      edge = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    // A pressed button swaps its light and dark edges to look sunken, and its caption below shifts
    // by one pixel to match. The dark lines are drawn last, so they win where the ends meet.
    platform::COLORREF light =
        Sys(pressed ? platform::COLOR_BTNSHADOW : platform::COLOR_BTNHIGHLIGHT);
    platform::COLORREF dark =
        Sys(pressed ? platform::COLOR_BTNHIGHLIGHT : platform::COLOR_3DDKSHADOW);
    platform::DrawLine(hdc, edge.left, edge.top, edge.right - 1, edge.top, light);
    platform::DrawLine(hdc, edge.left, edge.top, edge.left, edge.bottom - 1, light);
    platform::DrawLine(hdc, edge.left, edge.bottom - 1, edge.right, edge.bottom - 1, dark);
    platform::DrawLine(hdc, edge.right - 1, edge.top, edge.right - 1, edge.bottom, dark);
    const char* caption = CaptionOf(buttons_[i]);
    platform::TextMetrics m = app_.desktop().text().Measure(font_->desc(), caption);
    int shift = pressed ? 1 : 0;
    platform::DrawTextAt(hdc, r.left + (r.Width() - m.width) / 2 + shift,
                         r.top + (r.Height() - m.height) / 2 + shift, caption, *font_,
                         Sys(platform::COLOR_BTNTEXT));
  }
}

void MessageBox::PaintIcon(platform::HDC hdc) const {
  // Layout leaves the rectangle empty for a style without an icon bit.
  if (icon_rect_.IsEmpty()) return;
  const platform::Rect& r = icon_rect_;
  int kind = style_ & 0x70;
  // Blue serves both the question and the information icon; on the yellow of the exclamation the
  // mark is black instead of white.
  platform::COLORREF fill = kind == 16   ? platform::RGB(0xE0, 0x20, 0x20)
                            : kind == 48 ? platform::RGB(0xF0, 0xC8, 0x00)
                                         : platform::RGB(0x20, 0x50, 0xD0);
  platform::FillEllipse(hdc, r, fill);
  platform::FrameEllipse(hdc, r, platform::RGB(0x40, 0x40, 0x40));
  platform::COLORREF mark = kind == 48 ? platform::RGB(0, 0, 0) : platform::RGB(0xFF, 0xFF, 0xFF);
  int cx = r.left + r.Width() / 2, cy = r.top + r.Height() / 2;
  switch (kind) {
    case 16:  // critical: a cross
      platform::DrawLine(hdc, cx - 7, cy - 7, cx + 8, cy + 8, mark, 3);
      platform::DrawLine(hdc, cx + 7, cy - 7, cx - 8, cy + 8, mark, 3);
      break;
    case 48:  // exclamation: a bar and a dot
    case 64:  // information: a dot and a bar
      // The two marks are each other upside down. With the icon at the margin cy is 28: the
      // exclamation has its bar from 18 to 32 and its dot from 35 to 39, the information its dot
      // from 18 to 22 and its bar from 25 to 39.
      platform::FillSolidRect(
          hdc, {cx - 2, kind == 48 ? cy - 10 : cy - 3, cx + 2, kind == 48 ? cy + 4 : cy + 11},
          mark);
      platform::FillSolidRect(
          hdc, {cx - 2, kind == 48 ? cy + 7 : cy - 10, cx + 2, kind == 48 ? cy + 11 : cy - 6},
          mark);
      break;
    default: {  // question: a question mark
      // Starts from the box's own font, so that only the size and weight differ.
      platform::FontDesc big = font_->desc();
      big.size = 18;
      big.bold = true;
      big.weight = 700;
      platform::FontRef f = platform::Font::Create(big);
      platform::TextMetrics m = app_.desktop().text().Measure(big, "?");
      platform::DrawTextAt(hdc, cx - m.width / 2, cy - m.height / 2, "?", *f, mark);
      break;
    }
  }
}

// --- input and answers ---------------------------------------------------------

int MessageBox::ButtonAt(platform::Point client_px) const {
  for (size_t i = 0; i < button_rects_.size(); ++i) {
    if (button_rects_[i].Contains(client_px)) return static_cast<int>(i);
  }
  return -1;
}

void MessageBox::HandleMouse(MouseAction action, platform::Point client_px) {
  if (action == MouseAction::kDown) {
    // A press beside the buttons gives -1: nothing is pressed and the focus stays where it was.
    pressed_button_ = ButtonAt(client_px);
    if (pressed_button_ >= 0) focused_button_ = pressed_button_;
  } else if (action == MouseAction::kUp) {
    // Only a release on the button that was pressed chooses it; pressing Yes and letting go over
    // No leaves the box open. Setting result_ is what makes Done() true, as every id is non-zero.
    if (pressed_button_ >= 0 && ButtonAt(client_px) == pressed_button_)
      result_ = buttons_[static_cast<size_t>(pressed_button_)];
    pressed_button_ = -1;
  } else {
    return;
  }
  platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
}

void MessageBox::HandleKey(const KeyEvent& e) {
  // Choosing on kDown alone also means that the release of the Enter that opened the box does
  // nothing here.
  if (e.action != KeyAction::kDown) return;
  int n = static_cast<int>(buttons_.size());
  switch (e.key_code) {
    case vk::kReturn:
    case vk::kSpace:
      result_ = buttons_[static_cast<size_t>(focused_button_)];
      return;
    case vk::kEscape:
      // Escape chooses Cancel where there is one, or the only button of a plain OK box. With Yes
      // and No, or Abort, Retry and Ignore, it does nothing.
      if (std::find(buttons_.begin(), buttons_.end(), kIdCancel) != buttons_.end()) {
        result_ = kIdCancel;
      } else if (n == 1) {
        result_ = buttons_[0];
      }
      return;
    case vk::kTab:
    case vk::kRight:
    case vk::kLeft: {
      bool back = e.key_code == vk::kLeft || (e.key_code == vk::kTab && (e.shift & kShiftMask));
      // Going back adds n - 1 rather than subtracting 1, so the value never turns negative: with
      // three buttons, Left from 0 gives (0 + 2) % 3 = 2.
      focused_button_ = (focused_button_ + (back ? n - 1 : 1)) % n;
      platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
      return;
    }
    default:
      for (int id : buttons_) {  // the caption's first letter chooses
        // The key code of a letter is its upper-case ASCII code, so Shift makes no difference. No
        // style has two captions with the same first letter.
        if (std::toupper(static_cast<unsigned char>(CaptionOf(id)[0])) == e.key_code) {
          result_ = id;
          return;
        }
      }
  }
}

void MessageBox::Answer(const std::optional<std::string>& answer) {
  // No answer at all takes the style's default button, not the one that has the focus now.
  if (!answer) {
    result_ = DefaultButtonOf(style_);
    return;
  }
  std::optional<int> id = ButtonFromAnswer(*answer);
  // A known caption is not enough: "Yes" raises the error too when the box shows only OK and
  // Cancel. result_ is then left alone, so the box is still not done.
  if (!id || std::find(buttons_.begin(), buttons_.end(), *id) == buttons_.end())
    Raise(kErrInvalidProcedureCall, "The message box has no " + *answer + " button");
  result_ = *id;
}

}  // namespace vitrelle::host
