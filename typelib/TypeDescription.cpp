// Assembling the published description from the member tables.
//
// Sections:
//   Library entry     name, help, version, locale, imported libraries
//   Types             where each named type of the tables is declared
//   Members           rows and events as the description publishes them
//   Classes           EnumClass and the controls, with their interfaces
#include "typelib/TypeDescription.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/ClassIds.h"
#include "core/Enumerations.h"
#include "typelib/EnumClass.h"
#include "typelib/LibraryClasses.h"

namespace vitrelle::typelib {

namespace {

// ---- Library entry -------------------------------------------------------------

constexpr const char* kLibraryName = "Vitrelle";
constexpr std::uint16_t kMajor = 3;
constexpr std::uint16_t kMinor = 0;
constexpr std::uint32_t kUsEnglish = 0x409;

// These two names serve both as the names in Imports() and as the library given for each entry of
// kImportedNames, so a type's library can be matched to an import by name.
constexpr const char* kStdOle = "stdole";
constexpr const char* kRuntime = "VitrelleRuntime";

// The OLE Automation standard library, by its published identifier.
constexpr GUID kStdOleId = {
    0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

std::vector<ImportedLibrary> Imports() {
  return {
      {kStdOle, kStdOleId, 2, 0, "OLE Automation"},
      {kRuntime, core::kRuntimeLibraryId, 1, 0, "Vitrelle user-control runtime"},
  };
}

// ---- Types -------------------------------------------------------------------

struct KnownName {
  const char* name;
  NamedKind kind;
  const char* library;
};

// DescribeType searches this table before the library's own enumerations, so a name present in
// both would be published as imported.
constexpr KnownName kImportedNames[] = {
    {"OLE_COLOR", NamedKind::kAlias, kStdOle},
    {"Font", NamedKind::kInterface, kStdOle},
    {"Picture", NamedKind::kInterface, kStdOle},
    {"AlignmentConstants", NamedKind::kEnumeration, kRuntime},
    {"MousePointerConstants", NamedKind::kEnumeration, kRuntime},
};

// ---- Members -----------------------------------------------------------------

std::vector<ParamDesc> DescribeParams(const std::vector<host::Param>& params) {
  // Keeps the declared order. A parameter whose named type is unknown makes DescribeType throw,
  // and the exception passes through here.
  std::vector<ParamDesc> out;
  for (const host::Param& p : params)
    out.push_back({p.name, DescribeType(p.type), p.by_ref, p.optional});
  return out;
}

MemberDesc Describe(const host::Member& m) {
  MemberDesc d;
  d.name = m.name;
  d.dispid = m.dispid;
  d.kind = m.kind;
  d.type = DescribeType(m.type);
  d.params = DescribeParams(m.params);
  d.hidden = (m.flags & host::kFlagHidden) != 0;
  d.non_browsable = (m.flags & host::kFlagNonBrowsable) != 0;
  d.help = m.help;
  // A method is published as one function and returns before the property logic, so read_only
  // keeps its default of false.
  if (m.kind == MemberKind::kMethod) {
    d.accessors = {InvokeKind::kFunction};
    return d;
  }
  // The read accessor goes in before the write one, which is the order renderings list them in. A
  // property without a getter gets no read accessor.
  if (m.get) d.accessors.push_back(InvokeKind::kPropertyGet);
  // The flag wins over a setter: a member that has `put` and also kFlagReadOnly is still published
  // without a write accessor.
  d.read_only = !m.put || (m.flags & host::kFlagReadOnly) != 0;
  if (!d.read_only) {
    // At most one write accessor is published: kFlagByRefPut selects the reference write in place
    // of the plain one, not in addition to it.
    d.accessors.push_back((m.flags & host::kFlagByRefPut) ? InvokeKind::kPropertyPutRef
                                                          : InvokeKind::kPropertyPut);
  }
  return d;
}

// ---- Classes -----------------------------------------------------------------

InterfaceDesc DefaultInterface(const host::MemberTable& table) {
  // The initializer is positional, so it depends on the field order of InterfaceDesc. The name is
  // the class name with one underscore in front, and Assemble repeats that rule by hand for the
  // enumeration class.
  return {"_" + table.ClassName(), table.DefaultInterface(), InterfaceKind::kDispatch,
          /*dual=*/true,           /*hidden=*/true,          /*non_extensible=*/true,
          DescribeMembers(table)};
}

// Two underscores keep the event interface's name apart from the default interface's, so
// FindInterface can tell them apart.
InterfaceDesc EventInterface(const host::MemberTable& table) {
  return {"__" + table.ClassName(), table.EventInterface(), InterfaceKind::kEvents,
          /*dual=*/false,           /*hidden=*/true,        /*non_extensible=*/true,
          DescribeEvents(table)};
}

// A member's published name also serves as its help string.
std::vector<EnumDesc> Enumerations() {
  std::vector<EnumDesc> out;
  for (const core::Enumeration& e : core::PublishedEnumerations()) {
    EnumDesc d{std::string(e.name), {}};
    for (const core::EnumMember& m : e.members)
      d.members.push_back({std::string(m.name), m.value, std::string(m.name)});
    out.push_back(std::move(d));
  }
  return out;
}

LibraryDesc Assemble() {
  LibraryDesc lib;
  lib.name = kLibraryName;
  lib.help = kLibraryName;
  lib.id = core::kLibraryId;
  lib.major = kMajor;
  lib.minor = kMinor;
  lib.lcid = kUsEnglish;
  lib.imports = Imports();

  const host::MemberTable& enum_class = EnumClass::PublishedMembers();
  // The enumeration class comes first and stands outside the LibraryClasses() loop. It has no
  // event interface, toolbox bitmap or status bits, hence the empty name and the two zeros.
  lib.classes.push_back({enum_class.ClassName(), kEnumClassProgId, core::kClsidEnumClass,
                         ClassKind::kCreatable, "_" + enum_class.ClassName(), "", 0, 0});
  lib.interfaces.push_back(DefaultInterface(enum_class));

  for (const LibraryClass& c : LibraryClasses()) {
    const host::MemberTable& table = c.members();
    InterfaceDesc iface = DefaultInterface(table);
    InterfaceDesc events = EventInterface(table);
    // The class entry copies both interface names, so it has to be built before the two
    // descriptions are moved into lib.interfaces below.
    lib.classes.push_back({table.ClassName(), std::string(c.prog_id), *c.clsid, ClassKind::kControl,
                           iface.name, events.name, c.toolbox_bitmap, c.misc_status});
    lib.interfaces.push_back(std::move(iface));
    lib.interfaces.push_back(std::move(events));
  }
  lib.enums = Enumerations();
  return lib;
}

// A linear search by exact, case-sensitive name; with duplicates the first wins. The pointer
// refers into the vector, so it lasts only while that vector is neither changed nor destroyed.
template <typename T>
const T* FindNamed(const std::vector<T>& all, std::string_view name) {
  auto it = std::find_if(all.begin(), all.end(), [&](const T& t) { return t.name == name; });
  return it == all.end() ? nullptr : &*it;
}

}  // namespace

const char* AutomationName(VarType var) {
  // There is no default case: kEmpty and any value not listed leave the switch and come back as
  // "Void".
  switch (var) {
    case VarType::kInteger:
      return "Integer";
    case VarType::kLong:
      return "Long";
    case VarType::kSingle:
      return "Single";
    case VarType::kDouble:
      return "Double";
    case VarType::kString:
      return "String";
    case VarType::kObject:
      return "Object";
    case VarType::kBoolean:
      return "Boolean";
    case VarType::kEmpty:
      break;
  }
  return "Void";
}

// Resolves a type in a fixed order: no name, the name "Object", the imported names, then this
// library's enumerations. The automation type is taken over from the table in each case; only the
// name, kind and library are worked out here.
TypeDesc DescribeType(const host::TypeRef& type) {
  if (type.name.empty()) return {type.var, "", NamedKind::kNone, ""};
  // Any object: a plain object reference.
  if (type.name == "Object") return {type.var, "", NamedKind::kNone, ""};
  for (const KnownName& k : kImportedNames) {
    if (type.name == k.name) return {type.var, type.name, k.kind, k.library};
  }
  for (const core::Enumeration& e : core::PublishedEnumerations()) {
    if (type.name == e.name) return {type.var, type.name, NamedKind::kEnumeration, kLibraryName};
  }
  // An undeclared name stops the whole description instead of being published as a plain type. A
  // member table that uses a new named type needs it in kImportedNames or among the published
  // enumerations.
  throw std::logic_error("the type " + type.name + " is declared in no library the description" +
                         " knows");
}

std::vector<MemberDesc> DescribeMembers(const host::MemberTable& table) {
  std::vector<MemberDesc> out;
  for (const host::Member& m : table.members()) out.push_back(Describe(m));
  return out;
}

// Events carry no result, so `type` keeps its void default. The hidden, non-browsable, read-only
// and help fields keep their defaults too.
std::vector<MemberDesc> DescribeEvents(const host::MemberTable& table) {
  std::vector<MemberDesc> out;
  for (const host::EventMember& e : table.events()) {
    MemberDesc d;
    d.name = e.name;
    d.dispid = e.dispid;
    d.kind = MemberKind::kMethod;
    d.params = DescribeParams(e.params);
    d.accessors = {InvokeKind::kFunction};
    out.push_back(std::move(d));
  }
  return out;
}

const ClassDesc* LibraryDesc::FindClass(std::string_view name) const {
  return FindNamed(classes, name);
}
const InterfaceDesc* LibraryDesc::FindInterface(std::string_view name) const {
  return FindNamed(interfaces, name);
}
const EnumDesc* LibraryDesc::FindEnum(std::string_view name) const {
  return FindNamed(enums, name);
}

const LibraryDesc& PublishedDescription() {
  // Initialised once, even with concurrent first callers. If Assemble throws, the object stays
  // uninitialised and the next call tries again. References and lookup pointers into it stay valid
  // because it is never modified.
  static const LibraryDesc description = Assemble();
  return description;
}

}  // namespace vitrelle::typelib
