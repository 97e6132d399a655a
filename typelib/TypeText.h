// The description as text, in the style of an interface definition: the
// library block with its attributes, the imported libraries, the
// enumerations, then for each class its default interface (one line a
// published function: a property's read, then its write or reference
// write), its event interface and the class itself, with its programmatic
// name, toolbox picture and miscellaneous status in a comment.
//
// Names are written as published. A name that is not a plain identifier
// (one with a space, or beginning with a digit: "Fixed Single", "3D") is
// quoted in double quotes, with any double quote or backslash in it
// escaped; so are the strings of helpstring(...).
//
// Dispatch identifiers are written in hex (id(0x68030011)), negative ones in
// decimal (id(-552)); types by their interface-definition names (short,
// long, float, double, BSTR, VARIANT_BOOL, IDispatch*, VARIANT, and the
// named types: OLE_COLOR, Font*, Picture*, the enumerations).
#pragma once

#include <string>
#include <string_view>

#include "typelib/TypeDescription.h"

namespace vitrelle::typelib {

std::string RenderText(const LibraryDesc& library);

// The name as the text writes it: as it is, or quoted.
std::string QuoteName(std::string_view name);

}  // namespace vitrelle::typelib
