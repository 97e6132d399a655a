// CleraControl: the base every control of the library is built on. A control
// derived from it states only what is its own.
//
// What a control gets:
//   - the refresh cycle (RefreshCycle), run by the control's row of traits,
//     with Timer1 (50 ms) and, unless the row leaves it out, Timer2 (100 ms),
//     made after the control's own constituents, disabled;
//   - BackStyle, the published property: one field of the published
//     enumeration, which the cycle reads, and its write (the control's own
//     steps in ApplyBackStyle, then store, Refresh when Transparent, notify);
//   - the shared appearance properties with the change-notification protocol
//     (Look(), AppearanceProperties), reaching the caption label and the
//     glyph the control names in UseLook;
//   - the shared member rows (SharedMembers.h) with their keys and defaults,
//     and persistence from the control's saved order: ReadProperties reads
//     it and, at run time only, then attaches MyParent; WriteProperties
//     writes it; InitSharedProperties is the shared part of InitProperties;
//   - the focus rectangle: drawn round FocusRect() when the surface gets the
//     focus, except while a capture is under way, and erased when it leaves;
//   - the surface's mouse and key input raised as the control's own events;
//   - one call to make, name, set, site and place a constituent
//     (AddConstituent), one to raise a constituent's events as the control's
//     own (ForwardEvents) and one to handle a constituent's event
//     (HandleEvent); the last two throw when the control is built if an
//     event named is not one of the constituent's (or the control's).
//
// What a control states:
//   - its row (ControlRow): the refresh cycle's traits, whether it has
//     Timer2, its designed size;
//   - CreateConstituents: its constituents, UseLook (its caption, its glyph
//     through GlyphFor, where its pointer lives, its layout), its events;
//   - its own properties, each one row (PropertyRow.h, an odd saved key
//     written out there), its published member order (Members(), with
//     PublishedInterface.h) and its saved order (SavedProperties(); a
//     control whose reading is not that list read in order overrides
//     ReadProperties too, and writes its own steps there in one place);
//   - InitProperties (its own steps, then InitSharedProperties where they
//     fit), its layout (OnResize) and its focus rectangle.
//
// The surface's own members (UserControl's BackStyle, Enabled, Appearance,
// BackColor, Refresh, ...) are never redeclared here or in a control: the
// published properties of the same names live in the parts (BackStyle*
// below, Look(), Cycle()), and late binding reaches them through the rows.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AppearanceProperties.h"
#include "core/Enumerations.h"
#include "core/FocusRectangle.h"
#include "core/Glyph.h"
#include "core/LibraryObjects.h"
#include "core/PropertyRow.h"
#include "core/RefreshCycle.h"
#include "core/SharedMembers.h"
#include "host/forms/UserControl.h"

namespace vitrelle::host {
class Timer;
}  // namespace vitrelle::host

namespace vitrelle::core {

// What sets a control apart in what the base runs for it.
struct ControlRow {
  RefreshTraits refresh;
  // Timer2 exists (the frame has none).
  bool has_timer2 = true;
  // The designed size, twips.
  int designed_width = 0;
  int designed_height = 0;
};

// Where a constituent is placed on the surface, twips.
struct Placement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A saved order: rows, shared (by name) or the control's own.
class SavedOrder {
 public:
  class Entry {
   public:
    Entry(SharedProperty shared) : row_(&SharedRow(shared)) {}  // NOLINT: a list of names
    Entry(const PropertyRow& row) : row_(&row) {}               // NOLINT
    const PropertyRow& Row() const { return *row_; }

   private:
    const PropertyRow* row_;
  };

  SavedOrder(std::initializer_list<Entry> entries) : entries_(entries) {}
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// The saved order of a control with a caption beside a glyph (CleraCheck,
// CleraRadio): Enabled, its Caption, its Value, Appearance, its Alignment,
// BackStyle, the colours, the font shortcuts from FontUnderline to FontBold,
// MouseIcon, MousePointer.
SavedOrder CaptionedGlyphSavedOrder(const PropertyRow& caption, const PropertyRow& value,
                                    const PropertyRow& alignment);

class CleraControl : public host::UserControl {
 public:
  // --- what every control publishes ----------------------------------------
  std::int32_t hwnd() const { return static_cast<std::int32_t>(hWnd()); }
  BackStyleConstants BackStyleProperty() const { return back_style_; }
  // The control's own steps (ApplyBackStyle, which may refuse the value and
  // then changes nothing), then the field, Refresh when Transparent, and the
  // "BackStyle" notification.
  void SetBackStyleProperty(BackStyleConstants style);

  // The parts that hold the rest of what the controls share.
  AppearanceProperties& Look() { return look_; }
  const AppearanceProperties& Look() const { return look_; }
  RefreshCycle& Cycle() { return cycle_; }
  const RefreshCycle& Cycle() const { return cycle_; }
  host::Timer* Timer1() const { return timer1_; }
  host::Timer* Timer2() const { return timer2_; }

  // --- host entry points ---------------------------------------------------
  // Makes the constituents (CreateConstituents), then the timers.
  void Initialize() final;
  // The saved order read row by row, then MyParent at run time.
  void ReadProperties(host::PropertyBag& bag) override;
  // The control is going: the cycle lets go of MyParent and the timers.
  void Terminate() override;
  // The saved order written row by row.
  void WriteProperties(host::PropertyBag& bag) override;
  void OnSurfaceGotFocus() override { DrawFocus(); }
  void OnSurfaceLostFocus() override { EraseFocus(); }
  void OnSurfaceMouse(host::MouseEvent& e) override;
  void OnSurfaceKey(host::KeyEvent& e) override;

  // The dotted rectangle round FocusRect(); nothing while CaptureInProgress
  // or for a control without one. Erasing is the surface's Cls.
  void DrawFocus();
  void EraseFocus();

 protected:
  explicit CleraControl(ControlRow row);
  ~CleraControl() override;

  // --- what the control states ---------------------------------------------
  virtual void CreateConstituents() = 0;
  // The saved properties in the order they are written and read.
  virtual const SavedOrder& SavedProperties() const = 0;
  // The control's own steps of a BackStyle write, before the field is
  // stored; raising refuses the value.
  virtual void ApplyBackStyle(BackStyleConstants style) {}
  // The focus rectangle in twips of the surface, or none.
  virtual std::optional<TwipRect> FocusRect() const { return std::nullopt; }

  // --- what the control calls ----------------------------------------------
  // Names the parts the appearance writes reach; the surface is this.
  void UseLook(AppearanceParts parts);
  // Check1 or another constituent with the four glyph setters, as the glyph
  // the appearance writes reach (kept for the life of the control).
  template <typename Part>
  Glyph* GlyphFor(Part& part) {
    owned_glyph_ = std::make_unique<GlyphOf<Part>>(part);
    return owned_glyph_.get();
  }

  // A new constituent of type T: named, given its designed settings, sited
  // on the surface and, when a placement is given, moved there.
  template <typename T>
  T& AddConstituent(std::string name, std::optional<Placement> at,
                    const std::function<void(T&)>& settings = {}) {
    platform::Ref<T> part = platform::Ref<T>::Adopt(new T());
    part->SetName(std::move(name));
    if (settings) settings(*part);
    part->Site(this);
    if (at) part->Move(at->left, at->top, at->width, at->height);
    return *part;
  }

  // Each event of `from` in the list raises the control's event of the same
  // name with the same arguments, by reference. Throws std::logic_error when
  // a name is not an event of `from` or of this control.
  void ForwardEvents(host::Control& from, std::initializer_list<std::string_view> events);
  // Runs handler on the event of `from`. Throws std::logic_error when the
  // name is not an event of `from`.
  void HandleEvent(host::Control& from, std::string_view event, std::function<void()> handler);

  // The shared part of InitProperties: BackStyle Transparent, BackColor,
  // ForeColor and Enabled set in their fields without touching any part,
  // the surface font becomes the ambient font (the caption keeps its own),
  // and MousePointer is written with 0.
  void InitSharedProperties();
  // Rows read from, or written to, the bag in the order given.
  void ReadSaved(const host::PropertyBag& bag, const SavedOrder& order);
  void WriteSaved(host::PropertyBag& bag, const SavedOrder& order);
  // The end of loading: at run time only, the cycle attaches MyParent.
  void AttachParentAtRunTime();

 private:
  void HandleEventWithArgs(host::Control& from, std::string_view event, host::EventHandler handler);

  ControlRow row_;
  BackStyleConstants back_style_ = kTransparent;
  AppearanceProperties look_;
  std::unique_ptr<Glyph> owned_glyph_;
  host::Timer* timer1_ = nullptr;
  host::Timer* timer2_ = nullptr;
  RefreshCycle cycle_;
  LibraryObject alive_;  // counted while it lives, for the server's unloading
};

}  // namespace vitrelle::core
