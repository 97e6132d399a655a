#include "typelib/RuntimeLibrary.h"

#include "host/controls/ControlLook.h"
#include "host/controls/IntrinsicControl.h"

namespace vitrelle::typelib {

namespace {

struct Constant {
  const char* name;
  std::int32_t value;
};

// The runtime's text alignments (a label's Alignment).
constexpr Constant kAlignments[] = {
    {"LeftJustify", static_cast<std::int32_t>(host::TextAlign::kLeft)},
    {"RightJustify", static_cast<std::int32_t>(host::TextAlign::kRight)},
    {"Center", static_cast<std::int32_t>(host::TextAlign::kCenter)},
};

// The runtime's mouse pointers: the standard ones from the default to
// the four-headed arrow, and the control's own picture.
constexpr Constant kPointers[] = {
    {"Default", host::kPointerDefault},
    {"Arrow", 1},
    {"Crosshair", 2},
    {"IBeam", 3},
    {"IconPointer", 4},
    {"SizePointer", 5},
    {"SizeNESW", 6},
    {"SizeNS", 7},
    {"SizeNWSE", 8},
    {"SizeWE", 9},
    {"UpArrow", 10},
    {"Hourglass", 11},
    {"NoDrop", 12},
    {"ArrowHourglass", 13},
    {"ArrowQuestion", 14},
    {"SizeAll", host::kPointerLastStandard},
    {"Custom", host::kPointerCustom},
};
static_assert(std::size(kPointers) == host::kPointerLastStandard + 2,
              "every standard pointer and the custom one");

template <std::size_t N>
tlb::TypeInfo Enumeration(const char* name, const Constant (&constants)[N]) {
  tlb::TypeInfo type;
  type.name = name;
  type.kind = tlb::TypeKind::kEnum;
  for (std::size_t i = 0; i < N; ++i) {
    type.vars.push_back({constants[i].name, static_cast<std::int32_t>(0x40000000 + i),
                         tlb::ElemType::Of(tlb::kVtI4), constants[i].value, 0, constants[i].name});
  }
  return type;
}

}  // namespace

tlb::TypeLibrary RuntimeTypeLibrary(const ImportedLibrary& entry) {
  tlb::TypeLibrary lib;
  lib.name = entry.name;
  lib.help = entry.help;
  lib.libid = entry.id;
  lib.major = entry.major;
  lib.minor = entry.minor;
  lib.lcid = 0;  // neutral: the runtime's names are the same in every locale
  lib.types.push_back(Enumeration("AlignmentConstants", kAlignments));
  lib.types.push_back(Enumeration("MousePointerConstants", kPointers));
  return lib;
}

}  // namespace vitrelle::typelib
