// The published description (TypeDescription.h) as binary type library
// files that the desktop platform's loader reads (TlbWriter.h).
//
// What the description says, in the loader's terms:
//   - the library entry: name, help string, identifier, version, locale;
//     a library of controls, for 32-bit Windows;
//   - the imported libraries, each found by its file name when it is not
//     registered: stdole2.tlb for stdole, "NAME.tlb" for the others;
//   - a class: creatable (a control also carries the control flag), its
//     default interface and its event interface as the default source;
//   - a dispatch interface: dual, derived from IDispatch, its members in
//     vtable form: a property's read returns its value through an [out,
//     retval] pointer, its write or reference write takes it [in]; a
//     method's arguments are [in], or [in, out] pointers when by
//     reference, and its result comes back through [out, retval]; hidden
//     and non-browsable members carry those flags, help strings go along;
//   - an event interface: dispatch only, its events as functions with no
//     result, arguments by reference as [in, out] pointers;
//   - an enumeration: its members as constants of type Long with their
//     names and help strings as published;
//   - types: Integer I2, Long I4, Single R4, Double R8, String BSTR,
//     Boolean BOOL, any object IDispatch; an enumeration or an alias
//     (OLE_COLOR) by reference; an object of a named interface (Font,
//     Picture) as a pointer to it.
// Types come in the description's order: classes, interfaces, enumerations.
#pragma once

#include <string>

#include "typelib/TlbFile.h"
#include "typelib/TypeDescription.h"

namespace vitrelle::typelib {

// The description as a type library model; std::logic_error for a named
// type that no library of the description declares.
tlb::TypeLibrary TypeLibraryOf(const LibraryDesc& lib);

// The file name of the library's own type library ("Vitrelle.tlb"), which
// the build puts beside the library's shared library, and the one an
// imported library is found by.
std::string TypeLibraryFileName(const LibraryDesc& lib);
std::string ImportFileName(const ImportedLibrary& import);
// Whether the library's file comes with the imported library's beside it
// (the runtime's), or the desktop has it already (stdole).
bool WrittenBeside(const ImportedLibrary& import);

// Writes the description's type library to `path` and, beside it, the
// imported libraries written beside it (the runtime's, RuntimeLibrary.h),
// each atomically. Throws std::runtime_error naming the file that could not
// be written, or a `path` that has the name of one written beside it.
void WriteTypeLibraryFiles(const LibraryDesc& lib, const std::string& path);

}  // namespace vitrelle::typelib
