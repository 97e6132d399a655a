// The published type description, as plain data in published order: the
// library entry with the libraries it imports types from, the classes, the
// interfaces (each class's default dispatch interface, then its event
// interface) with their members, and the enumerations.
//
// PublishedDescription() assembles it once from the library's one list of
// classes (LibraryClasses.h) and their member tables, and from the published
// enumerations; nothing here binds to C++, so the renderings (TypeText.h,
// TypeJson.h) and a binary writer walk it as it is. Whatever a member table
// declares (a member's flags, its help string or the lack of one, an event's
// by-reference arguments) appears here as the table says; the description
// adds only what the tables leave to the published shape: interface and
// class names and flags, the accessors of each property, and where each
// named type is declared.
//
// Types: `var` is the automation type of the value, whose numbers are the
// standard type codes (2 Integer, 3 Long, 4 Single, 5 Double, 8 String,
// 9 object reference, 11 Boolean), kEmpty for a method without a result. A
// named type adds its name, what it is (an enumeration, an alias of `var`,
// or an interface the object reference has) and the library declaring it:
// this library for its five enumerations, stdole for OLE_COLOR, Font and
// Picture, the runtime's library for AlignmentConstants and
// MousePointerConstants. An object reference without a name is any object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/MemberTable.h"
#include "host/runtime/Variant.h"
#include "platform/Ole.h"

namespace vitrelle::typelib {

using host::DispId;
using host::MemberKind;
using host::VarType;
using platform::GUID;

// A library whose types this one refers to.
struct ImportedLibrary {
  std::string name;  // "stdole"
  GUID id;
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::string help;
};

enum class NamedKind { kNone, kEnumeration, kAlias, kInterface };

struct TypeDesc {
  VarType var = VarType::kEmpty;
  std::string name;  // empty for a plain automation type
  NamedKind named = NamedKind::kNone;
  std::string library;  // the library declaring the named type
  bool IsVoid() const { return var == VarType::kEmpty && name.empty(); }
  friend bool operator==(const TypeDesc&, const TypeDesc&) = default;
};

struct ParamDesc {
  std::string name;
  TypeDesc type;
  bool by_ref = false;
  bool optional = false;
};

// The functions a member is published as, with the standard invoke-kind
// numbers: a property's read, then its write or reference write; a method
// or an event as one function.
enum class InvokeKind : std::uint16_t {
  kFunction = 1,
  kPropertyGet = 2,
  kPropertyPut = 4,
  kPropertyPutRef = 8,
};

struct MemberDesc {
  std::string name;
  DispId dispid = host::DISPID_UNKNOWN;
  MemberKind kind = MemberKind::kProperty;
  TypeDesc type;  // a property's type, a method's result (void for none)
  std::vector<ParamDesc> params;
  std::vector<InvokeKind> accessors;
  bool hidden = false;
  bool non_browsable = false;
  bool read_only = false;  // a property without a write accessor
  std::string help;        // empty: none published
};

enum class InterfaceKind {
  kDispatch,  // a class's default interface: dual, hidden, non-extensible
  kEvents,    // a class's event interface: dispatch only, hidden, non-extensible
};

struct InterfaceDesc {
  std::string name;  // "_CleraCheck", "__CleraCheck"
  GUID iid;
  InterfaceKind kind = InterfaceKind::kDispatch;
  bool dual = false;
  bool hidden = false;
  bool non_extensible = false;
  std::vector<MemberDesc> members;  // published order
};

enum class ClassKind { kCreatable, kControl };

struct ClassDesc {
  std::string name;     // "CleraCheck"
  std::string prog_id;  // "Vitrelle.CleraCheck"
  GUID clsid;
  ClassKind kind = ClassKind::kCreatable;
  std::string default_interface;  // an InterfaceDesc name
  std::string event_interface;    // an InterfaceDesc name, or empty
  int toolbox_bitmap = 0;         // the bitmap resource, 0 for none
  std::uint32_t misc_status = 0;  // the OLEMISC bits
};

struct EnumMemberDesc {
  std::string name;  // as published: "Fixed Single", "3D"
  std::int32_t value = 0;
  std::string help;
};

struct EnumDesc {
  std::string name;
  std::vector<EnumMemberDesc> members;
};

struct LibraryDesc {
  std::string name;
  std::string help;
  GUID id;
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint32_t lcid = 0;
  std::vector<ImportedLibrary> imports;
  std::vector<ClassDesc> classes;
  std::vector<InterfaceDesc> interfaces;
  std::vector<EnumDesc> enums;

  // Lookups by exact name; null when absent.
  const ClassDesc* FindClass(std::string_view name) const;
  const InterfaceDesc* FindInterface(std::string_view name) const;
  const EnumDesc* FindEnum(std::string_view name) const;
};

// The automation type's name: "Integer", "Long", "Single", "Double",
// "String", "Object", "Boolean", and "Void" for kEmpty.
const char* AutomationName(VarType var);

// The library's description, assembled on first use.
const LibraryDesc& PublishedDescription();

// One interface's members from a member table (its own rows and events).
std::vector<MemberDesc> DescribeMembers(const host::MemberTable& table);
std::vector<MemberDesc> DescribeEvents(const host::MemberTable& table);
// A member table's type as the description publishes it; std::logic_error
// for a named type no library of the description declares.
TypeDesc DescribeType(const host::TypeRef& type);

}  // namespace vitrelle::typelib
