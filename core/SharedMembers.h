// The member rows every control of the library may share, each declared
// once: its published name, type, flags and help string, the accessors on
// CleraControl it binds to (the BackStyle field, the appearance properties,
// the window handle, the refresh cycle), and, for a saved property, its key
// and default. A control picks the rows it publishes by these names, in its
// own published order and with its own indices (PublishedInterface.h), and
// the saved ones into its saved order (CleraControl::SavedOrder).
//
// The defaults are the ones every control passes, with the types stated for
// CleraCheck: BackStyle, MousePointer 0 as an Integer; FontSize the Boolean
// False; BackColor and ForeColor the button face and button text colours.
#pragma once

#include "core/PropertyRow.h"
#include "host/runtime/MemberTable.h"

namespace vitrelle::core {

enum class SharedProperty {
  kHwnd,  // read-only, not saved
  kEnabled,
  kBackStyle,
  kAppearance,
  kBackColor,
  kForeColor,
  kFont,  // saved as the object under "Font", with the ambient font as default
  kFontUnderline,
  kFontTransparent,
  kFontStrikethru,
  kFontSize,
  kFontName,
  kFontItalic,
  kFontBold,
  kMouseIcon,
  kMousePointer,  // the last: SharedRow keeps one row for each
};

enum class SharedMethod {
  kRefresh,  // the refresh cycle's Refresh
};

enum class SharedEvent {
  kClick,
  kDblClick,
  kKeyDown,    // (KeyCode, Shift)
  kKeyPress,   // (KeyAscii)
  kKeyUp,      // (KeyCode, Shift)
  kMouseDown,  // (Button, Shift, X, Y)
  kMouseMove,  // (Button, Shift, X, Y)
  kMouseUp,    // (Button, Shift, X, Y)
};

const PropertyRow& SharedRow(SharedProperty property);
host::Member SharedMethodRow(SharedMethod method);
// The event with its parameters (all by reference: Integer key codes,
// shift state, key characters and buttons, Single coordinates).
host::EventMember SharedEventRow(SharedEvent event);

}  // namespace vitrelle::core
