// Writes a type library (TlbFile.h) as the bytes of a binary type library
// file in the "MSFT" format that the desktop platform's loader
// (LoadTypeLibEx) reads. No platform library is involved: every byte is laid
// out here.
//
// The file, all numbers little-endian 32-bit words unless said otherwise:
//
//   header          0x54 bytes: signature "MSFT", format 0x00010002, the
//                   library's identifier (as an offset into the GUID
//                   table), locale, system kind, version, flags, number of
//                   types, help string, name (offsets into the name and
//                   string tables), the IDispatch reference, the number of
//                   imported types
//   type offsets    one word a type: where its record is in the type table
//   directory       15 entries {file offset, length, -1, 0x0F}, one a table
//                   below (offset -1 and length 0 for an empty one)
//   tables          the type table (0x64 bytes a type), imported types
//                   (12 bytes each), imported libraries, implemented
//                   interfaces of the classes (16 bytes each), the GUID hash
//                   (32 buckets) and table (24 bytes a GUID), the name hash
//                   (128 buckets) and table, the string table, the type
//                   descriptions (8 bytes each), array descriptions, custom
//                   data, custom data GUIDs, two reserved tables
//   member blocks   for each type with functions or variables: the length
//                   of its records, the records (functions first), then
//                   three arrays of one word a member: member identifiers,
//                   name offsets, record offsets
//
// A reference to a type (HREFTYPE) is the offset of its record in the type
// table for a type of this file, and the offset of its entry among the
// imported types plus 1 for an imported one. A type of a function,
// parameter or variable is a word: 0x80000000 | vt << 16 | vt for a plain
// variant type, else the offset of its entry in the type descriptions (a
// pointer to another type, or a named type by reference).
//
// Names are written without the hash values of the name table (its hash
// table is empty): every name of a type, member or parameter is reached by
// its offset. A loader that looks names up through those hashes (a lookup
// by name such as ITypeLib::IsName) finds none of them; the loader the
// tests run (under Wine) compares the names themselves.
#pragma once

#include <string>

#include "typelib/TlbFile.h"

namespace vitrelle::typelib::tlb {

class TlbWriter {
 public:
  // The file's bytes. Throws std::invalid_argument naming what cannot be
  // written: an empty name or one of more than 255 bytes, a string of more
  // than 32767 bytes, a reference to a type or library that does not exist,
  // more functions, variables or parameters than the format counts.
  static std::string Write(const TypeLibrary& library);
};

}  // namespace vitrelle::typelib::tlb
