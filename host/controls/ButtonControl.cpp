/*
 * Turns mouse and keyboard input into a pushed look and calls to OnActivate, and paints a glyph
 * with its caption. A mouse press (mouse_tracking_) and a held space bar (space_down_) are tracked
 * apart, and releasing one leaves the button pushed if the other still holds it. The parsed
 * caption is cached between paints and dropped by SetCaption.
 */
#include "host/controls/ButtonControl.h"

#include <algorithm>
#include <optional>

#include "host/forms/Input.h"
#include "host/runtime/HostError.h"
#include "platform/Gdi.h"

namespace vitrelle::host {

namespace {

// Pixels between the glyph and the caption.
constexpr int kGlyphGap = 4;

}  // namespace

void ButtonControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // Dropped before the repaint, which would otherwise show the old text.
  parsed_caption_.reset();
  Invalidate();
}

void ButtonControl::SetAppearance(std::int16_t appearance) {
  if (appearance != 0 && appearance != 1) Raise(kErrInvalidPropertyValue);
  appearance_ = appearance;
  Invalidate();
}

void ButtonControl::Site(Container* container) {
  IntrinsicControl::Site(container);
  // Every button's paint begins with a fill of its client area.
  CreateWindowFor([this](platform::HDC hdc, const platform::Rect& client) { Paint(hdc, client); },
                  true);
}

void ButtonControl::SetPushed(bool pushed) {
  if (pushed == pushed_) return;
  pushed_ = pushed;
  Invalidate();
}

// The right and bottom edges are outside: with a width of 100, x = 99 is in and x = 100 is not.
bool ButtonControl::Inside(const MouseEvent& e) const {
  return e.x >= 0 && e.y >= 0 && e.x < width_ && e.y < height_;
}

// The press shows the button pushed but activates nothing. After a plain press OnActivate waits
// for kClick; after a kDblClick the next left release inside activates it.
void ButtonControl::HandleMouse(MouseEvent& e) {
  switch (e.action) {
    case MouseAction::kDown:
      RaiseMouseEvent(e);
      if (e.button == kLeftButton) {
        mouse_tracking_ = true;
        SetPushed(true);
      }
      break;
    case MouseAction::kMove:
      RaiseMouseEvent(e);
      // Dragging out with the button held lets it pop up, and dragging back in pushes it again.
      if (mouse_tracking_) SetPushed(Inside(e));
      break;
    case MouseAction::kUp: {
      // Worked out before second_click_ is cleared below, and used only after the mouse event has
      // been raised.
      bool activate = second_click_ && e.button == kLeftButton && Inside(e);
      if (e.button == kLeftButton) {
        mouse_tracking_ = false;
        second_click_ = false;
        SetPushed(space_down_);
      }
      RaiseMouseEvent(e);
      if (activate) OnActivate();
      break;
    }
    case MouseAction::kClick:
      OnActivate();
      break;
    case MouseAction::kDblClick:
      second_click_ = true;
      OnDoubleClick();
      break;
  }
}

// The event is raised first, and the key is looked at afterwards, so a key code changed by the
// handler is the one that counts. Space pushes on the way down and activates on the way up; what
// is not used here goes on to OnKey.
void ButtonControl::HandleKey(KeyEvent& e) {
  RaiseKeyEvent(e);
  bool space = e.key_code == vk::kSpace && (e.shift & kAltMask) == 0;
  switch (e.action) {
    case KeyAction::kDown:
      if (e.key_code == 0) return;  // taken by the handler
      if (space) {
        space_down_ = true;
        SetPushed(true);
        return;
      }
      break;
    case KeyAction::kUp:
      // A release counts only if the press was seen here, so space held down while the focus
      // arrives does not activate.
      if (space && space_down_) {
        space_down_ = false;
        SetPushed(mouse_tracking_);
        OnActivate();
        return;
      }
      break;
    case KeyAction::kPress:
      break;
  }
  OnKey(e);
}

// Losing the focus drops a space press without activating, but leaves a mouse press alone. The
// explicit repaint is needed because SetPushed does nothing when the state is unchanged, and the
// focus rectangle must go.
void ButtonControl::HandleLostFocus() {
  space_down_ = false;
  SetPushed(mouse_tracking_);
  Invalidate();
}

// Parsed on first use after each caption change, so repeated paints do not scan the text again.
const AccessKey& ButtonControl::ParsedCaption() const {
  if (!parsed_caption_) parsed_caption_ = AccessKey::Parse(caption_);
  return *parsed_caption_;
}

// The caption gets what the glyph and the gap leave over. A client area narrower than that gives
// an empty or inverted box, which PaintGlyphControl tests for.
platform::Rect ButtonControl::GlyphCaptionBox(const platform::Rect& client,
                                              bool glyph_right) const {
  int reserved = ControlLook::kGlyphSize + kGlyphGap;
  if (glyph_right) return {client.left, client.top, client.right - reserved, client.bottom};
  return {client.left + reserved, client.top, client.right, client.bottom};
}

void ButtonControl::PaintGlyphControl(platform::HDC hdc, const platform::Rect& client,
                                      bool glyph_right, GlyphFill glyph_fill,
                                      const std::function<void(platform::Point)>& draw_glyph) {
  int glyph_x = glyph_right ? client.right - ControlLook::kGlyphSize : client.left;
  int glyph_y = client.top + (client.Height() - ControlLook::kGlyphSize) / 2;
  // A glyph that covers the whole client area leaves no background to fill
  // (a narrower fill beside a glyph costs more than the pixels it spares).
  const platform::Rect glyph =
      platform::Rect::FromXYWH(glyph_x, glyph_y, ControlLook::kGlyphSize, ControlLook::kGlyphSize);
  // The intersection equals the client area only when that area lies wholly within the glyph's
  // square; otherwise some background would stay unpainted.
  if (glyph_fill != GlyphFill::kCovers || glyph.Intersect(client) != client) {
    platform::FillSolidRect(hdc, client, Color(BackColor()));
  }
  draw_glyph({glyph_x, glyph_y});

  const AccessKey& caption = ParsedCaption();
  platform::Rect box = GlyphCaptionBox(client, glyph_right);
  const CaptionLayout& layout =
      caption_layout_.Get(caption, DrawingFont(), WrapMode::kWords, box.Width());
  // Centred by the laid-out height, so the layout must come first. A caption of height 30 in a
  // client height of 20 starts 5 above the top, which leads to the ink test below.
  box.top = client.top + (client.Height() - layout.height) / 2;
  // The DC writes within the client area: a caption whose box reaches out of
  // it may show nothing at all (a check box too narrow for its caption).
  bool shows = true;
  if (box.IsEmpty() || box.Intersect(client) != box) {
    const std::optional<platform::Rect> ink =
        caption_layout_.Ink(box, caption, DrawingFont(), TextAlign::kLeft, DrawState());
    // Drawing is skipped only when the ink is known to miss the client area; with no ink rectangle
    // to go by, the caption is drawn.
    shows = !ink || !ink->Intersect(client).IsEmpty();
  }
  if (shows) {
    ControlLook::DrawCaption(hdc, box, caption, layout, DrawingFont(), Color(ForeColor()),
                             TextAlign::kLeft, DrawState());
  }
  // An empty caption gets no focus rectangle. Otherwise it is one pixel wider than the text on
  // each side, cut to the client area.
  if (HasFocus() && !caption.Display().empty()) {
    platform::Rect bounds = ControlLook::CaptionBounds(box, layout, TextAlign::kLeft);
    platform::Rect focus{bounds.left - 1, bounds.top, bounds.right + 1, bounds.bottom};
    ControlLook::DrawFocusRect(hdc, focus.Intersect(client));
  }
}

}  // namespace vitrelle::host
