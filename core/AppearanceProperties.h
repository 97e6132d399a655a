// The appearance properties the controls share: Enabled, Appearance, the two
// colours, the font and its seven shortcuts, MouseIcon and MousePointer.
//
// One instance per control (CleraControl holds it). It holds the three
// fields (Enabled, BackColor, ForeColor) and passes everything else to the
// surface, the caption label and the control's glyph (Glyph.h), in the
// order each write lists. Every write ends with one change notification
// under the property's name, sent after every part was
// updated and also when the value did not change; reads never notify. A
// write checks its value before it changes anything (a colour the desktop
// cannot resolve, an Appearance or MousePointer that does not narrow to 16
// bits or that the surface or caption refuses): a refused write raises,
// changes nothing and sends no notification. FontSize and FontName ignore
// the errors of their steps instead.
//
// Where the controls differ, the control says so in AppearanceParts: whether
// it has a caption label and a glyph, where its pointer lives, whether
// Enabled reaches the surface at design time, and which font shortcuts run
// its layout. A missing caption or glyph is skipped (without a caption the
// pointer lives on the surface).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Glyph.h"
#include "host/runtime/StdFont.h"
#include "host/runtime/StdPicture.h"
#include "platform/Types.h"

namespace vitrelle::host {
class Label;
class UserControl;
}  // namespace vitrelle::host

namespace vitrelle::core {

// The font shortcuts, as a set of flags.
enum FontShortcut : std::uint32_t {
  kFontObject = 1 << 0,
  kFontUnderline = 1 << 1,
  kFontTransparent = 1 << 2,
  kFontStrikethru = 1 << 3,
  kFontSize = 1 << 4,
  kFontName = 1 << 5,
  kFontItalic = 1 << 6,
  kFontBold = 1 << 7,
};

// Where the control keeps MousePointer and MouseIcon: on its caption label
// (and glyph), or on its surface.
enum class PointerOn { kCaption, kSurface };
// Whether Enabled reaches the surface always, or at run time only.
enum class SurfaceEnabled { kAlways, kAtRunTime };

struct AppearanceParts {
  host::UserControl* surface = nullptr;
  // The caption label, or null for a control without one.
  host::Label* caption = nullptr;
  // The glyph, or null for a control without one.
  Glyph* glyph = nullptr;
  PointerOn pointer_on = PointerOn::kCaption;
  SurfaceEnabled surface_enabled = SurfaceEnabled::kAlways;
  // The control's layout, and the writes that run it.
  std::function<void()> relayout;
  std::uint32_t relayout_on = 0;
  // The control's own step at the end of an Enabled write, before the
  // notification (a layout that draws a disabled look), or empty.
  std::function<void()> after_enabled;
};

class AppearanceProperties {
 public:
  AppearanceProperties() = default;
  explicit AppearanceProperties(AppearanceParts parts) : parts_(std::move(parts)) {}
  // The parts, once the control has created its constituents.
  void SetParts(AppearanceParts parts) { parts_ = std::move(parts); }

  // The fields a new control starts with, set without touching the parts.
  void InitFields();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::int32_t Appearance() const;
  void SetAppearance(std::int32_t appearance);
  platform::OLE_COLOR BackColor() const { return back_color_; }
  void SetBackColor(platform::OLE_COLOR color);
  platform::OLE_COLOR ForeColor() const { return fore_color_; }
  void SetForeColor(platform::OLE_COLOR color);

  host::StdFontRef Font() const;
  void SetFont(host::StdFontRef font);
  bool FontUnderline() const;
  void SetFontUnderline(bool v);
  bool FontTransparent() const;
  void SetFontTransparent(bool v);
  bool FontStrikethru() const;
  void SetFontStrikethru(bool v);
  float FontSize() const;
  void SetFontSize(float points);  // errors ignored
  std::string FontName() const;
  void SetFontName(const std::string& name);  // errors ignored
  bool FontItalic() const;
  void SetFontItalic(bool v);
  bool FontBold() const;
  void SetFontBold(bool v);

  host::StdPictureRef MouseIcon() const;
  void SetMouseIcon(host::StdPictureRef icon);
  std::int32_t MousePointer() const;
  void SetMousePointer(std::int32_t pointer);

 private:
  void RelayoutIf(FontShortcut which);
  bool PointerOnSurface() const;
  void Notify(const char* property);

  AppearanceParts parts_;
  bool enabled_ = true;
  platform::OLE_COLOR back_color_ = 0x8000000Fu;
  platform::OLE_COLOR fore_color_ = 0x80000012u;
};

}  // namespace vitrelle::core
