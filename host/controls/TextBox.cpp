/*
 * Edits and draws one line of text held as code points, converting to and from UTF-8 at the public
 * interface. Key and mouse input first goes to the event handlers, then becomes caret moves
 * through MoveCaret or edits through ReplaceSelection, both of which invalidate. Paint, hooked up
 * in Site, brings the scroll offset up to date and draws from it. PositionAt maps the mouse
 * through the same origin and measured advances, so a click lands on the text as last scrolled.
 */
#include "host/controls/TextBox.h"

#include <cstdlib>

#include "host/forms/Input.h"
#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "platform/Gdi.h"
#include "platform/SystemColors.h"
#include "platform/TextRenderer.h"

namespace vitrelle::host {

namespace {

const MemberTable& TextBoxMembers() {
  static const MemberTable table = [] {
    using C = TextBox;
    MemberTable t("TextBox");
    t.Add(Prop<C>("Text", DISPID_VALUE, StringType(), &C::Text, &C::SetText, kFlagDefault));
    t.Add(Prop<C>("SelStart", DISPID_UNKNOWN, LongType(), &C::SelStart, &C::SetSelStart));
    t.Add(Prop<C>("SelLength", DISPID_UNKNOWN, LongType(), &C::SelLength, &C::SetSelLength));
    t.Add(Prop<C>("SelText", DISPID_UNKNOWN, StringType(), &C::SelText, &C::SetSelText));
    t.Add(Prop<C>("MaxLength", DISPID_UNKNOWN, LongType(), &C::MaxLength, &C::SetMaxLength));
    t.Add(Prop<C>("Locked", DISPID_UNKNOWN, BooleanType(), &C::Locked, &C::SetLocked));
    // The getter returns a const reference; the lambda turns that into a string returned by value
    // for the binding.
    t.Add(Prop<C>(
        "PasswordChar", DISPID_UNKNOWN, StringType(), [](C& c) { return c.PasswordChar(); },
        &C::SetPasswordChar));
    t.Add(Prop<C>("Alignment", DISPID_UNKNOWN, IntegerType(), &C::Alignment, &C::SetAlignment));
    t.Add(
        Prop<C>("BorderStyle", DISPID_UNKNOWN, IntegerType(), &C::BorderStyle, &C::SetBorderStyle));
    t.Add(Prop<C>("Appearance", DISPID_UNKNOWN, IntegerType(), &C::Appearance, &C::SetAppearance));
    C::AddLookMembers(t);
    t.AddEvent({"Change", DISPID_UNKNOWN, {}});
    C::AddClickEvents(t);
    C::AddFocusEvents(t);
    C::AddKeyEvents(t);
    C::AddMouseEvents(t);
    t.Inherit(Control::CommonMembers());
    return t;
  }();
  return table;
}

// Picks one to four bytes by the size of the code point: U+00E9 becomes C3 A9, and U+20AC becomes
// E2 82 AC. The reserve is only a lower bound, exact for pure ASCII.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Only blanks and tabs separate words, so punctuation belongs to the word: "a,b" is a single one.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

void CheckRange(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  if (v < lo || v > hi) Raise(kErrInvalidPropertyValue);
}

}  // namespace

TextBox::TextBox() : IntrinsicControl(0x80000005u, 0x80000008u) {}

const MemberTable& TextBox::Members() const { return TextBoxMembers(); }

void TextBox::Site(Container* container) {
  IntrinsicControl::Site(container);
  // The callback captures this, so the control has to live as long as the window may paint.
  CreateWindowFor([this](platform::HDC hdc, const platform::Rect& client) { Paint(hdc, client); });
}

// --- text and selection --------------------------------------------------------

std::string TextBox::Text() const { return EncodeUtf8(text_); }

void TextBox::SetText(const std::string& text) {
  std::u32string decoded = platform::DecodeUtf8(text);
  // The caret and scroll are reset even when the text turns out to be the same; only the event
  // depends on a real difference.
  caret_ = anchor_ = 0;
  scroll_ = 0;
  Invalidate();
  if (decoded == text_) return;
  text_ = std::move(decoded);
  // Raised last, so a handler that reads Text or SelStart sees the finished state.
  RaiseEvent("Change");
}

std::int32_t TextBox::SelStart() const { return static_cast<std::int32_t>(SelBegin()); }
std::int32_t TextBox::SelLength() const { return static_cast<std::int32_t>(SelEnd() - SelBegin()); }
std::string TextBox::SelText() const {
  return EncodeUtf8(std::u32string_view(text_).substr(SelBegin(), SelEnd() - SelBegin()));
}

void TextBox::SetSelStart(std::int32_t start) {
  if (start < 0) Raise(kErrInvalidPropertyValue);
  // Collapses the selection, so code that selects a range must set SelStart before SelLength.
  caret_ = anchor_ = std::min<std::size_t>(static_cast<std::size_t>(start), text_.size());
  Invalidate();
}

void TextBox::SetSelLength(std::int32_t length) {
  if (length < 0) Raise(kErrInvalidPropertyValue);
  // The anchor moves to the left end first because the next line counts from it. With "hello",
  // SelStart 3 and length 10, the caret is limited to 5 and SelLength reads back as 2.
  anchor_ = SelBegin();
  caret_ = std::min(text_.size(), anchor_ + static_cast<std::size_t>(length));
  Invalidate();
}

// Goes directly to the edit step, so neither Locked nor MaxLength applies to text inserted by
// code.
void TextBox::SetSelText(const std::string& text) { ReplaceSelection(platform::DecodeUtf8(text)); }

// The one editing path for typing, Backspace, Delete and SelText. Inserting nothing at a bare
// caret returns early, so no Change is raised, for example for Delete at the end of the text.
void TextBox::ReplaceSelection(const std::u32string& with) {
  std::size_t begin = SelBegin(), end = SelEnd();
  if (begin == end && with.empty()) return;
  text_.replace(begin, end - begin, with);
  // Must come before the event: the old positions could lie beyond the end of the shortened text.
  caret_ = anchor_ = begin + with.size();
  Invalidate();
  RaiseEvent("Change");
}

void TextBox::SetMaxLength(std::int32_t length) {
  if (length < 0) Raise(kErrInvalidPropertyValue);
  max_length_ = length;
}

void TextBox::SetPasswordChar(const std::string& ch) {
  // Counts code points, not bytes, so a multi-byte character is accepted. It is kept as UTF-8
  // because Shown appends it directly.
  if (platform::DecodeUtf8(ch).size() > 1) Raise(kErrInvalidPropertyValue);
  password_char_ = ch;
  Invalidate();
}

void TextBox::SetAlignment(std::int16_t alignment) {
  CheckRange(alignment, 0, 2);
  alignment_ = alignment;
  Invalidate();
}

void TextBox::SetBorderStyle(std::int16_t style) {
  CheckRange(style, 0, 1);
  border_style_ = style;
  Invalidate();
}

void TextBox::SetAppearance(std::int16_t appearance) {
  CheckRange(appearance, 0, 1);
  appearance_ = appearance;
  Invalidate();
}

// --- keys ----------------------------------------------------------------------

void TextBox::MoveCaret(std::size_t to, bool extend) {
  // Clamping here lets callers pass a position past the end, as the Right key does with caret_ +
  // 1.
  caret_ = std::min(to, text_.size());
  if (!extend) anchor_ = caret_;
  Invalidate();
}

// Skips blanks, then the word before them: in "one two" it goes from 7 to 4, and from 4 to 0.
std::size_t TextBox::WordLeft(std::size_t from) const {
  while (from > 0 && IsSpace(text_[from - 1])) --from;
  while (from > 0 && !IsSpace(text_[from - 1])) --from;
  return from;
}

// Runs the other way round, past the word and then the blanks, so it stops at the start of the
// next word: in "one two" from 0 to 4.
std::size_t TextBox::WordRight(std::size_t from) const {
  while (from < text_.size() && !IsSpace(text_[from])) ++from;
  while (from < text_.size() && IsSpace(text_[from])) ++from;
  return from;
}

void TextBox::HandleKey(KeyEvent& e) {
  // Handlers run before the control acts, and the key is read from the event afterwards, so one
  // they change is used as changed and one they set to 0 is dropped.
  RaiseKeyEvent(e);
  switch (e.action) {
    case KeyAction::kDown:
      if (e.key_code != 0) HandleKeyDown(e);
      break;
    case KeyAction::kPress:
      if (e.key_ascii != 0) HandleChar(e.key_ascii);
      break;
    case KeyAction::kUp:
      break;
  }
}

void TextBox::HandleKeyDown(KeyEvent& e) {
  bool extend = (e.shift & kShiftMask) != 0;
  bool words = (e.shift & kCtrlMask) != 0;
  bool has_selection = caret_ != anchor_;
  switch (e.key_code) {
    case vk::kLeft:
      if (words) {
        MoveCaret(WordLeft(caret_), extend);
      } else if (has_selection && !extend) {
        // A plain arrow key with a selection only collapses it to that side, without a further
        // step.
        MoveCaret(SelBegin(), false);
      } else {
        // The position is unsigned: 0 - 1 would wrap to a huge value, which MoveCaret would clamp
        // to the end of the text.
        MoveCaret(caret_ > 0 ? caret_ - 1 : 0, extend);
      }
      break;
    case vk::kRight:
      if (words) {
        MoveCaret(WordRight(caret_), extend);
      } else if (has_selection && !extend) {
        MoveCaret(SelEnd(), false);
      } else {
        MoveCaret(caret_ + 1, extend);
      }
      break;
    case vk::kHome:
      MoveCaret(0, extend);
      break;
    case vk::kEnd:
      MoveCaret(text_.size(), extend);
      break;
    case vk::kDelete:
      if (locked_) break;
      // With nothing selected, the caret steps over the next character to select it, and the
      // shared edit removes it.
      if (!has_selection && caret_ < text_.size()) caret_ = caret_ + 1;
      ReplaceSelection({});
      break;
    default:
      break;
  }
}

void TextBox::HandleChar(std::int16_t key_ascii) {
  // Going through the unsigned 16-bit type keeps a negative code from being sign-extended into a
  // huge character value.
  char32_t ch = static_cast<char32_t>(static_cast<std::uint16_t>(key_ascii));
  if (locked_) return;
  if (ch == U'\b') {
    // Mirrors Delete: the anchor steps back one character. At position 0 the selection stays empty
    // and nothing happens.
    if (caret_ == anchor_ && caret_ > 0) anchor_ = caret_ - 1;
    ReplaceSelection({});
    return;
  }
  if (ch < U' ') return;  // control characters (Enter, Escape, Ctrl+letters) insert nothing
  // The length after typing, counting the selection as already replaced. With 5 characters and
  // MaxLength 5, typing over 2 selected ones gives 4 and is allowed; with none selected it gives 6
  // and is refused.
  std::size_t after = text_.size() - (SelEnd() - SelBegin()) + 1;
  if (max_length_ > 0 && after > static_cast<std::size_t>(max_length_)) return;
  ReplaceSelection(std::u32string(1, ch));
}

// --- mouse ---------------------------------------------------------------------

void TextBox::HandleMouse(MouseEvent& e) {
  RaiseMouseEvent(e);
  switch (e.action) {
    case MouseAction::kDown:
      if (e.button == kLeftButton) {
        MoveCaret(PositionAt(e.x), (e.shift & kShiftMask) != 0);
        dragging_ = true;
      }
      break;
    case MouseAction::kMove:
      // The anchor stays where the button went down, so the selection can stretch to either side
      // of it.
      if (dragging_) MoveCaret(PositionAt(e.x), true);
      break;
    case MouseAction::kUp:
      if (e.button == kLeftButton) dragging_ = false;
      break;
    case MouseAction::kDblClick: {
      std::size_t at = PositionAt(e.x);
      std::size_t begin = at, end = at;
      while (begin > 0 && !IsSpace(text_[begin - 1])) --begin;
      while (end < text_.size() && !IsSpace(text_[end])) ++end;
      anchor_ = begin;
      caret_ = end;
      // Ends any drag begun by the press, so the next mouse move does not reshape the selected
      // word.
      dragging_ = false;
      Invalidate();
      break;
    }
    case MouseAction::kClick:
      break;
  }
}

// --- layout and painting ---------------------------------------------------------

platform::Rect TextBox::TextArea() const {
  platform::Rect r = platform::Rect::FromXYWH(0, 0, ToPixels(width_), ToPixels(height_));
  int border = border_style_ == 0 ? 0 : (appearance_ == 1 ? 2 : 1);
  // The extra pixel separates text from border. A 100 by 20 box with the 3-D edge leaves 3, 3 to
  // 97, 17.
  return {r.left + border + 1, r.top + border + 1, r.right - border - 1, r.bottom - border - 1};
}

// Measuring and drawing both use this string, so caret and click positions also fit the masked
// text.
std::string TextBox::Shown(std::size_t begin, std::size_t end) const {
  if (password_char_.empty())
    return EncodeUtf8(std::u32string_view(text_).substr(begin, end - begin));
  std::string out;
  for (std::size_t i = begin; i < end; ++i) out += password_char_;
  return out;
}

int TextBox::Advance(std::size_t begin, std::size_t end) const {
  if (end <= begin) return 0;
  return ControlLook::Measure(DrawingFont(), Shown(begin, end)).width;
}

int TextBox::TextOrigin(const platform::Rect& area) const {
  int width = Advance(0, text_.size());
  int offset = 0;
  // Alignment matters only while the text is narrower than the area. With width 94, left edge 3
  // and 40 pixels of text, right alignment starts at 57 and centring at 30.
  if (width < area.Width()) {
    if (alignment_ == 1) offset = area.Width() - width;
    if (alignment_ == 2) offset = (area.Width() - width) / 2;
  }
  return area.left + offset - scroll_;
}

void TextBox::ScrollToCaret(const platform::Rect& area) {
  int total = Advance(0, text_.size());
  int caret = Advance(0, caret_);
  // One pixel is held back so that the caret still shows after the last character.
  int room = std::max(1, area.Width() - 1);
  if (total <= room) {
    scroll_ = 0;
    return;
  }
  // Scrolls just far enough to show the caret: at 150 with 93 pixels of room the offset becomes
  // 57.
  if (caret - scroll_ > room) scroll_ = caret - room;
  if (caret < scroll_) scroll_ = caret;
  // Pulls the text back after deletions so no blank space opens on the right. The early return
  // guarantees total > room, so the clamp bounds are in order.
  scroll_ = std::clamp(scroll_, 0, total - room);
}

std::size_t TextBox::PositionAt(float x_twips) const {
  int x = static_cast<int>(RoundHalfEven(x_twips / TwipsPerPixel())) - TextOrigin(TextArea());
  std::size_t best = 0;
  int best_distance = std::abs(x);
  for (std::size_t i = 1; i <= text_.size(); ++i) {
    int distance = std::abs(Advance(0, i) - x);
    // Strictly less, so a point midway between two boundaries goes to the earlier one: with
    // boundaries at 0, 8 and 16, x = 12 gives position 1.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

void TextBox::Paint(platform::HDC hdc, const platform::Rect& client) {
  using namespace platform;
  FillSolidRect(hdc, client, Color(BackColor()));
  if (border_style_ == 1) {
    if (appearance_ == 1) {
      ControlLook::DrawEdge(hdc, client, EdgeStyle::kSunken);
    } else {
      ControlLook::DrawFrame(hdc, client, ControlLook::SysColor(COLOR_WINDOWFRAME));
    }
  }
  Rect area = TextArea();
  if (area.IsEmpty()) return;
  // Has to run before TextOrigin below, which subtracts the scroll offset set here.
  ScrollToCaret(area);
  IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
  const platform::Font& font = DrawingFont();
  // Measuring an empty string yields the line height, so the caret has its size even in an empty
  // box.
  int line_height = ControlLook::Measure(font, "").line_height;
  int x0 = TextOrigin(area);
  COLORREF text_color = Enabled() ? Color(ForeColor()) : ControlLook::SysColor(COLOR_GRAYTEXT);
  bool focused = HasFocus();
  // Without focus both ends are 0, so the third run covers the whole text and nothing is
  // highlighted.
  std::size_t sel_begin = focused ? SelBegin() : 0, sel_end = focused ? SelEnd() : 0;
  // Three runs: before, inside and after the selection (advances add up, so
  // each run starts where the previous one ends).
  struct Run {
    std::size_t begin, end;
    bool selected;
  };
  // For "hello" with 1 to 3 selected the runs are 0 to 1, 1 to 3 and 3 to 5; empty ones are
  // skipped.
  for (const Run& run : {Run{0, sel_begin, false}, Run{sel_begin, sel_end, true},
                         Run{sel_end, text_.size(), false}}) {
    if (run.end <= run.begin) continue;
    int x = x0 + Advance(0, run.begin);
    COLORREF color = text_color;
    if (run.selected) {
      FillSolidRect(hdc, {x, area.top, x + Advance(run.begin, run.end), area.top + line_height},
                    ControlLook::SysColor(COLOR_HIGHLIGHT));
      color = ControlLook::SysColor(COLOR_HIGHLIGHTTEXT);
    }
    DrawTextAt(hdc, x, area.top, Shown(run.begin, run.end), font, color);
  }
  if (focused) {
    int x = x0 + Advance(0, caret_);
    // Drawn after the text, since inverting works on the pixels already there.
    ControlLook::InvertRect(hdc, {x, area.top, x + 1, area.top + line_height});
  }
  SelectClipRgn(hdc, 0);
}

}  // namespace vitrelle::host
