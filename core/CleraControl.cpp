/*
 * Builds a control in stages and connects its shared parts. The constructor sets the designed
 * size, Initialize makes the constituents and timers, and loading reads the saved rows before the
 * refresh cycle attaches to the parent at run time; Terminate detaches it. Property writes go
 * through the look or the back style, and constituent events are checked by name before they are
 * connected.
 */
#include "core/CleraControl.h"

#include <stdexcept>

#include "core/CaptureInProgress.h"
#include "host/forms/Ambient.h"
#include "host/forms/InputEvents.h"
#include "host/forms/Timer.h"

namespace vitrelle::core {

// The result keeps pointers to the three rows passed in, not copies, so they must outlive it. A
// temporary PropertyRow here would leave a dangling entry.
SavedOrder CaptionedGlyphSavedOrder(const PropertyRow& caption, const PropertyRow& value,
                                    const PropertyRow& alignment) {
  return {
      SharedProperty::kEnabled,
      caption,
      value,
      SharedProperty::kAppearance,
      alignment,
      SharedProperty::kBackStyle,
      SharedProperty::kBackColor,
      SharedProperty::kForeColor,
      SharedProperty::kFontUnderline,
      SharedProperty::kFontTransparent,
      SharedProperty::kFontStrikethru,
      SharedProperty::kFontSize,
      SharedProperty::kFontName,
      SharedProperty::kFontItalic,
      SharedProperty::kFontBold,
      SharedProperty::kMouseIcon,
      SharedProperty::kMousePointer,
  };
}

// cycle_ is handed row_.refresh and back_style_, which works because both members are declared
// before it and so are initialised first. Keep that declaration order.
CleraControl::CleraControl(ControlRow row)
    : row_(std::move(row)), cycle_(*this, row_.refresh, back_style_) {
  left_ = 0;
  top_ = 0;
  width_ = row_.designed_width;
  height_ = row_.designed_height;
}

CleraControl::~CleraControl() = default;

void CleraControl::Initialize() {
  CreateConstituents();
  // The settings run before the timer is sited, so it is already disabled when it joins the
  // surface.
  timer1_ = &AddConstituent<host::Timer>("Timer1", std::nullopt, [](host::Timer& t) {
    t.SetEnabled(false);
    t.SetInterval(RefreshCycle::kDelayedRefreshMs);
  });
  if (row_.has_timer2) {
    timer2_ = &AddConstituent<host::Timer>("Timer2", std::nullopt, [](host::Timer& t) {
      t.SetEnabled(false);
      t.SetInterval(RefreshCycle::kFocusDelayMs);
    });
  }
  // timer2_ is still null here when the row has no Timer2.
  cycle_.SetTimers(timer1_, timer2_);
}

void CleraControl::UseLook(AppearanceParts parts) {
  // Overwrites any surface the control filled in, so the look always writes to this control.
  parts.surface = this;
  look_.SetParts(std::move(parts));
}

// --- BackStyle -----------------------------------------------------------------

void CleraControl::SetBackStyleProperty(BackStyleConstants style) {
  // Runs first so that an exception leaves the field unchanged and sends no notification. The
  // field is stored before Refresh because the cycle reads it.
  ApplyBackStyle(style);
  back_style_ = style;
  if (style == kTransparent) cycle_.Refresh();
  PropertyChanged("BackStyle");
}

// --- persistence -----------------------------------------------------------------

void CleraControl::InitSharedProperties() {
  back_style_ = kTransparent;
  look_.InitFields();
  // Calls the surface's own SetFont instead of the look's, which would also replace the caption's
  // font and could run the layout.
  SetFont(Ambient().Font());
  // Goes through the parts and notifies, so UseLook must have run by now.
  look_.SetMousePointer(0);
}

void CleraControl::ReadSaved(const host::PropertyBag& bag, const SavedOrder& order) {
  for (const SavedOrder::Entry& entry : order.Entries()) entry.Row().Read(*this, bag);
}

void CleraControl::WriteSaved(host::PropertyBag& bag, const SavedOrder& order) {
  for (const SavedOrder::Entry& entry : order.Entries()) entry.Row().Write(*this, bag);
}

void CleraControl::AttachParentAtRunTime() {
  if (Ambient().UserMode()) cycle_.AttachParent();
}

void CleraControl::ReadProperties(host::PropertyBag& bag) {
  ReadSaved(bag, SavedProperties());
  // Attached last, once every saved row has been applied.
  AttachParentAtRunTime();
}

void CleraControl::WriteProperties(host::PropertyBag& bag) { WriteSaved(bag, SavedProperties()); }

void CleraControl::Terminate() { cycle_.Detach(); }

// --- events --------------------------------------------------------------------

void CleraControl::OnSurfaceMouse(host::MouseEvent& e) { host::RaiseMouseEvent(*this, e); }

void CleraControl::OnSurfaceKey(host::KeyEvent& e) { host::RaiseKeyEvent(*this, e); }

void CleraControl::ForwardEvents(host::Control& from,
                                 std::initializer_list<std::string_view> events) {
  for (std::string_view event : events) {
    if (!Members().FindEvent(event)) {
      throw std::logic_error(ClassName() + " has no event " + std::string(event) +
                             " to raise for " + from.Name());
    }
    // The handler keeps its own copy of the name, since a string_view may not outlive this call.
    // Events connected before a later name throws stay connected.
    HandleEventWithArgs(from, event, [this, name = std::string(event)](host::EventArgs& args) {
      RaiseEvent(name, args);
    });
  }
}

void CleraControl::HandleEvent(host::Control& from, std::string_view event,
                               std::function<void()> handler) {
  HandleEventWithArgs(from, event, [handler = std::move(handler)](host::EventArgs&) { handler(); });
}

void CleraControl::HandleEventWithArgs(host::Control& from, std::string_view event,
                                       host::EventHandler handler) {
  // Checked at connection time, so a misspelt event name fails while the control is being built
  // instead of leaving a handler that never runs.
  if (!from.Members().FindEvent(event)) {
    throw std::logic_error(from.Name() + " (" + from.ClassName() + ") has no event " +
                           std::string(event));
  }
  from.Connect(std::string(event), std::move(handler));
}

// --- focus rectangle -------------------------------------------------------------

void CleraControl::DrawFocus() {
  if (CaptureInProgress()) return;
  const std::optional<TwipRect> r = FocusRect();
  if (r) DrawDottedRectangle(*this, *r);
}

void CleraControl::EraseFocus() { Cls(); }

}  // namespace vitrelle::core
