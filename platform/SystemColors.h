// The system colours, one table for the indices the platform defines, and the
// resolution of OLE_COLOR values: 0x00BBGGRR is an explicit colour; with the
// high bit set, the low byte is a system colour index looked up here.
#pragma once

#include <array>
#include <optional>

#include "platform/Types.h"

namespace vitrelle::platform {

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;  // the desktop
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int kSystemColorCount = 25;

inline constexpr OLE_COLOR kSystemColorFlag = 0x80000000u;
constexpr OLE_COLOR SystemColor(int index) {
  return kSystemColorFlag | static_cast<OLE_COLOR>(index);
}

class SystemColors {
 public:
  SystemColors();  // the standard scheme

  COLORREF Get(int index) const;  // CLR_INVALID outside the table
  // Throws std::out_of_range outside the table and std::invalid_argument for
  // a colour with bits above 0x00FFFFFF.
  void Set(int index, COLORREF color);

  // Resolves an OLE_COLOR; nullopt for a system index outside the table (any
  // bit between the flag and the index byte puts it outside) or an explicit
  // colour with stray high bits (24..30).
  std::optional<COLORREF> Resolve(OLE_COLOR color) const;

 private:
  std::array<COLORREF, kSystemColorCount> table_;
};

// GetSysColor on the current desktop.
COLORREF GetSysColor(int index);

}  // namespace vitrelle::platform
