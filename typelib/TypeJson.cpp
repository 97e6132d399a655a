/*
 * Turns a library description into an indented JSON text. RenderJson walks the description's lists
 * in their published order and hands each entry to a small helper; the helpers nest, so an
 * interface builds its members and a member builds its types. Nothing is looked up or resolved on
 * the way: references between classes and interfaces stay names. The ordered JSON type keeps keys
 * in insertion order, so the order of the statements and initializers here is the order in the
 * output, and rearranging them changes the text.
 */
#include "typelib/TypeJson.h"

#include <nlohmann/json.hpp>

namespace vitrelle::typelib {

namespace {

using Json = nlohmann::ordered_json;

const char* NamedName(NamedKind kind) {
  switch (kind) {
    case NamedKind::kEnumeration:
      return "enumeration";
    case NamedKind::kAlias:
      return "alias";
    case NamedKind::kInterface:
      return "interface";
    case NamedKind::kNone:
      break;
  }
  return "";
}

// These words are part of the output format, so readers of the JSON depend on them. kFunction,
// used for methods and events, falls through to "call".
const char* AccessorName(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::kPropertyGet:
      return "get";
    case InvokeKind::kPropertyPut:
      return "put";
    case InvokeKind::kPropertyPutRef:
      return "putref";
    case InvokeKind::kFunction:
      break;
  }
  return "call";
}

Json Type(const TypeDesc& t) {
  Json j{{"vt", static_cast<int>(t.var)}, {"automation", AutomationName(t.var)}};
  // A plain type has only the number and the automation name, for instance "vt": 3 with
  // "automation": "Long". The other three keys appear together or not at all.
  if (!t.name.empty()) {
    j["name"] = t.name;
    j["named"] = NamedName(t.named);
    j["library"] = t.library;
  }
  return j;
}

Json Member(const MemberDesc& m) {
  Json j{{"name", m.name},
         {"dispid", m.dispid},
         {"kind", m.kind == MemberKind::kProperty ? "property" : "method"},
         {"type", Type(m.type)}};
  // A member without parameters has no "params" key, while "accessors" below is written even when
  // its list is empty.
  if (!m.params.empty()) {
    Json params = Json::array();
    for (const ParamDesc& p : m.params) {
      Json jp{{"name", p.name}, {"type", Type(p.type)}, {"byRef", p.by_ref}};
      // "optional" appears only when true, unlike "byRef", which is written either way; a reader
      // must take its absence as false.
      if (p.optional) jp["optional"] = true;
      params.push_back(std::move(jp));
    }
    j["params"] = std::move(params);
  }
  Json accessors = Json::array();
  for (InvokeKind k : m.accessors) accessors.push_back(AccessorName(k));
  j["accessors"] = std::move(accessors);
  Json flags = Json::array();
  if (m.hidden) flags.push_back("hidden");
  if (m.non_browsable) flags.push_back("nonbrowsable");
  if (m.read_only) flags.push_back("readonly");
  // Left out when no flag is set, whereas Interface writes its "flags" array even if it is empty.
  if (!flags.empty()) j["flags"] = std::move(flags);
  if (!m.help.empty()) j["help"] = m.help;
  return j;
}

Json Interface(const InterfaceDesc& i) {
  Json flags = Json::array();
  if (i.hidden) flags.push_back("hidden");
  if (i.dual) flags.push_back("dual");
  if (i.non_extensible) flags.push_back("nonextensible");
  Json members = Json::array();
  for (const MemberDesc& m : i.members) members.push_back(Member(m));
  return {{"name", i.name},
          {"iid", platform::GuidToString(i.iid)},
          {"kind", i.kind == InterfaceKind::kDispatch ? "dispatch" : "events"},
          {"flags", std::move(flags)},
          {"members", std::move(members)}};
}

// An empty event interface name, a bitmap number of 0 and a status of 0 each mean "none", and
// their keys are omitted. The enumeration class, which has none of the three, ends at
// "defaultInterface".
Json Class(const ClassDesc& c) {
  Json j{{"name", c.name},
         {"progId", c.prog_id},
         {"clsid", platform::GuidToString(c.clsid)},
         {"kind", c.kind == ClassKind::kControl ? "control" : "creatable"},
         {"defaultInterface", c.default_interface}};
  if (!c.event_interface.empty()) j["eventInterface"] = c.event_interface;
  if (c.toolbox_bitmap != 0) j["toolboxBitmap"] = c.toolbox_bitmap;
  if (c.misc_status != 0) j["miscStatus"] = c.misc_status;
  return j;
}

Json Enumeration(const EnumDesc& e) {
  Json members = Json::array();
  for (const EnumMemberDesc& m : e.members)
    members.push_back({{"name", m.name}, {"value", m.value}, {"help", m.help}});
  return {{"name", e.name}, {"members", std::move(members)}};
}

}  // namespace

// Builds the arrays first and then moves them into the document, so the locals must not be used
// after `doc` is made. The "version" beside "format" is a number, while the library's own is text
// joined from its two parts: 3 and 0 give "3.0".
std::string RenderJson(const LibraryDesc& lib) {
  Json imports = Json::array();
  for (const ImportedLibrary& i : lib.imports) {
    imports.push_back({{"name", i.name},
                       {"id", platform::GuidToString(i.id)},
                       {"version", std::to_string(i.major) + "." + std::to_string(i.minor)},
                       {"help", i.help}});
  }
  Json classes = Json::array();
  for (const ClassDesc& c : lib.classes) classes.push_back(Class(c));
  Json interfaces = Json::array();
  for (const InterfaceDesc& i : lib.interfaces) interfaces.push_back(Interface(i));
  Json enums = Json::array();
  for (const EnumDesc& e : lib.enums) enums.push_back(Enumeration(e));
  Json doc{{"format", "vitrelle-typelib"},
           {"version", 1},
           {"library",
            {{"name", lib.name},
             {"help", lib.help},
             {"id", platform::GuidToString(lib.id)},
             {"version", std::to_string(lib.major) + "." + std::to_string(lib.minor)},
             {"lcid", lib.lcid},
             {"imports", std::move(imports)}}},
           {"classes", std::move(classes)},
           {"interfaces", std::move(interfaces)},
           {"enums", std::move(enums)}};
  // Indents by two spaces and ends the text with a newline. With its default settings dump throws
  // if a string is not valid UTF-8, so names and help texts must be UTF-8.
  return doc.dump(2) + "\n";
}

}  // namespace vitrelle::typelib
