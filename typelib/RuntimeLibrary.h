// The user-control runtime's own type library, as a binary type library
// model (TlbFile.h): the runtime's two enumerations that the library's
// members are typed with, AlignmentConstants (the runtime's text
// alignments) and MousePointerConstants (its mouse pointers), under the
// identifier, name, version and help string the published description
// imports the runtime's library by. Vitrelle's type library file refers to
// those enumerations by their place here, and the runtime's file is written
// beside it, where the platform's loader looks for an imported library that
// is not registered.
#pragma once

#include "typelib/TlbFile.h"
#include "typelib/TypeDescription.h"

namespace vitrelle::typelib {

tlb::TypeLibrary RuntimeTypeLibrary(const ImportedLibrary& entry);

}  // namespace vitrelle::typelib
