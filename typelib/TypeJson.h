// The description as JSON (UTF-8, keys in the order below, indented by two
// spaces):
//
//   { "format": "vitrelle-typelib", "version": 1,
//     "library": { "name", "help", "id", "version": "3.0", "lcid", "imports": [...] },
//     "classes": [ { "name", "progId", "clsid", "kind": "control" | "creatable",
//                    "defaultInterface", "eventInterface"?, "toolboxBitmap"?,
//                    "miscStatus"? } ],
//     "interfaces": [ { "name", "iid", "kind": "dispatch" | "events",
//                       "flags": ["hidden", "dual", "nonextensible"],
//                       "members": [ { "name", "dispid", "kind": "property" | "method",
//                                      "type", "params"?, "accessors", "flags"?,
//                                      "help"? } ] } ],
//     "enums": [ { "name", "members": [ { "name", "value", "help" } ] } ] }
//
// Identifiers are strings in braces ("{5C1E7A00-...}"); a dispatch
// identifier is its signed 32-bit number; a type is { "vt": the automation
// type code, "automation": its name ("Integer", "Long", "Single", "Double",
// "String", "Object", "Boolean", "Void") } with, for a named type, "name",
// "named" ("enumeration", "alias", "interface") and "library". accessors
// lists "get", "put", "putref" or "call" in published order; member flags
// are "hidden", "nonbrowsable", "readonly". Keys marked ? are left out when
// they have nothing to say: a member without a help string has no "help".
#pragma once

#include <string>

#include "typelib/TypeDescription.h"

namespace vitrelle::typelib {

std::string RenderJson(const LibraryDesc& library);

}  // namespace vitrelle::typelib
