// The system colour table and OLE_COLOR resolution.
//
// Core rule: table_[i] is the COLORREF (0x00BBGGRR, top byte zero) of system
// colour index i; every index below kSystemColorCount has one.
#include "platform/SystemColors.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/Desktop.h"

namespace vitrelle::platform {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// The standard scheme, by index.
constexpr std::array<COLORREF, kSystemColorCount> kStandardScheme = {
    kSilver,             // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    kNavy,               // COLOR_ACTIVECAPTION
    kGray,               // COLOR_INACTIVECAPTION
    kSilver,             // COLOR_MENU
    kWhite,              // COLOR_WINDOW
    kBlack,              // COLOR_WINDOWFRAME
    kBlack,              // COLOR_MENUTEXT
    kBlack,              // COLOR_WINDOWTEXT
    kWhite,              // COLOR_CAPTIONTEXT
    kSilver,             // COLOR_ACTIVEBORDER
    kSilver,             // COLOR_INACTIVEBORDER
    kGray,               // COLOR_APPWORKSPACE
    kNavy,               // COLOR_HIGHLIGHT
    kWhite,              // COLOR_HIGHLIGHTTEXT
    kSilver,             // COLOR_BTNFACE
    kGray,               // COLOR_BTNSHADOW
    kGray,               // COLOR_GRAYTEXT
    kBlack,              // COLOR_BTNTEXT
    kSilver,             // COLOR_INACTIVECAPTIONTEXT
    kWhite,              // COLOR_BTNHIGHLIGHT
    kBlack,              // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    kBlack,              // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};
static_assert(kStandardScheme.size() == COLOR_INFOBK + 1);

constexpr OLE_COLOR kStrayBits = 0x7F000000u;

bool InTable(int index) { return index >= 0 && index < kSystemColorCount; }

}  // namespace

SystemColors::SystemColors() : table_(kStandardScheme) {}

COLORREF SystemColors::Get(int index) const {
  return InTable(index) ? table_[static_cast<std::size_t>(index)] : CLR_INVALID;
}

void SystemColors::Set(int index, COLORREF color) {
  if (!InTable(index)) throw std::out_of_range(fmt::format("no system colour {}", index));
  if (color & 0xFF000000u)
    throw std::invalid_argument(fmt::format("0x{:08X} is not an RGB colour", color));
  table_[static_cast<std::size_t>(index)] = color;
}

std::optional<COLORREF> SystemColors::Resolve(OLE_COLOR color) const {
  if (color & kSystemColorFlag) {
    // Only the index itself may follow the flag.
    const OLE_COLOR index = color & ~kSystemColorFlag;
    if (index >= static_cast<OLE_COLOR>(kSystemColorCount)) return std::nullopt;
    return table_[index];
  }
  if (color & kStrayBits) return std::nullopt;
  return color;
}

COLORREF GetSysColor(int index) { return Desktop::Current().colors().Get(index); }

}  // namespace vitrelle::platform
