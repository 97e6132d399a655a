// The interface-definition style text of the description.
#include "typelib/TypeText.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cctype>
#include <vector>

namespace vitrelle::typelib {

namespace {

// Adds the surrounding quotes as well, so callers must not. Only double quotes and backslashes are
// escaped; a line break or a UTF-8 byte passes through unchanged.
std::string Escaped(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool PlainIdentifier(std::string_view name) {
  // An empty name is not plain, so QuoteName writes it as a pair of quotes. The casts matter
  // because the character functions are undefined for negative char values, which UTF-8 bytes can
  // be.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string Id(DispId id) {
  // The width of 10 counts the "0x", which leaves eight digits: 17 is written as id(0x00000011).
  return id < 0 ? fmt::format("id({})", id) : fmt::format("id({:#010x})", id);
}

// The name is tested first, so a named type never reaches the switch. A type with neither a name
// nor a code falls out of it as VARIANT; for a method without a result, DualMember drops that
// text.
std::string TypeName(const TypeDesc& t) {
  if (!t.name.empty()) {
    const std::string name = QuoteName(t.name);
    return t.named == NamedKind::kInterface ? name + "*" : name;
  }
  switch (t.var) {
    case VarType::kInteger:
      return "short";
    case VarType::kLong:
      return "long";
    case VarType::kSingle:
      return "float";
    case VarType::kDouble:
      return "double";
    case VarType::kString:
      return "BSTR";
    case VarType::kBoolean:
      return "VARIANT_BOOL";
    case VarType::kObject:
      return "IDispatch*";
    case VarType::kEmpty:
      break;
  }
  return "VARIANT";
}

// "[a, b, c]".
std::string AttributeList(const std::vector<std::string>& attributes) {
  return "[" + fmt::format("{}", fmt::join(attributes, ", ")) + "]";
}

// "[a, b, c] " before a declaration on the same line, or nothing.
std::string Attributes(const std::vector<std::string>& attributes) {
  return attributes.empty() ? "" : AttributeList(attributes) + " ";
}

// The dispatch identifier is always present and comes first, so the list is never empty. Methods
// and events pass an empty kind, which adds nothing.
std::vector<std::string> MemberAttributes(const MemberDesc& m, std::string_view kind) {
  std::vector<std::string> a{Id(m.dispid)};
  if (!kind.empty()) a.emplace_back(kind);
  if (m.hidden) a.emplace_back("hidden");
  if (m.non_browsable) a.emplace_back("nonbrowsable");
  if (!m.help.empty()) a.push_back("helpstring(" + Escaped(m.help) + ")");
  return a;
}

// Events pass false for with_direction, which leaves out [in] and [in, out] but keeps [optional].
// The reference star follows any star from TypeName: a by-reference Font is written "Font** ", an
// Integer "short* ".
std::string ParamList(const std::vector<ParamDesc>& params, bool with_direction) {
  std::vector<std::string> out;
  for (const ParamDesc& p : params) {
    std::string s;
    if (with_direction) s = p.by_ref ? "[in, out] " : "[in] ";
    if (p.optional) s += "[optional] ";
    s += TypeName(p.type) + (p.by_ref ? "* " : " ") + QuoteName(p.name);
    out.push_back(std::move(s));
  }
  return fmt::format("{}", fmt::join(out, ", "));
}

// One line a published function of a dual interface.
void DualMember(std::string& out, const MemberDesc& m) {
  // A property's name serves again as the name of its value parameter, as in "HRESULT
  // Caption([out, retval] BSTR* Caption)".
  const std::string name = QuoteName(m.name);
  const std::string type = TypeName(m.type);
  for (InvokeKind k : m.accessors) {
    switch (k) {
      case InvokeKind::kPropertyGet:
        out += fmt::format("        {}HRESULT {}([out, retval] {}* {});\n",
                           Attributes(MemberAttributes(m, "propget")), name, type, name);
        break;
      case InvokeKind::kPropertyPut:
      case InvokeKind::kPropertyPutRef:
        out += fmt::format("        {}HRESULT {}([in] {} {});\n",
                           Attributes(MemberAttributes(
                               m, k == InvokeKind::kPropertyPut ? "propput" : "propputref")),
                           name, type, name);
        break;
      case InvokeKind::kFunction: {
        std::string params = ParamList(m.params, true);
        // The separator is added only when arguments precede the result, so a method without
        // arguments does not start its list with a comma.
        if (!m.type.IsVoid()) {
          if (!params.empty()) params += ", ";
          params += fmt::format("[out, retval] {}* Result", type);
        }
        out += fmt::format("        {}HRESULT {}({});\n", Attributes(MemberAttributes(m, "")), name,
                           params);
        break;
      }
    }
  }
}

std::vector<std::string> InterfaceAttributes(const InterfaceDesc& i) {
  // GuidToString puts the identifier in braces; 36 characters from position 1 are the 32 hex
  // digits and 4 hyphens between them.
  std::vector<std::string> a{"uuid(" + platform::GuidToString(i.iid).substr(1, 36) + ")"};
  if (i.hidden) a.emplace_back("hidden");
  if (i.dual) a.emplace_back("dual");
  if (i.non_extensible) a.emplace_back("nonextensible");
  if (i.kind == InterfaceKind::kDispatch) a.emplace_back("oleautomation");
  return a;
}

void Interface(std::string& out, const InterfaceDesc& i) {
  out += fmt::format("    {}\n", AttributeList(InterfaceAttributes(i)));
  // The kind decides the form: a dispatch interface gets a line for each accessor, while an events
  // interface gets one void line for each member, whatever its accessors and type say.
  if (i.kind == InterfaceKind::kDispatch) {
    out += fmt::format("    interface {} : IDispatch {{\n", QuoteName(i.name));
    for (const MemberDesc& m : i.members) DualMember(out, m);
  } else {
    out += fmt::format("    dispinterface {} {{\n", QuoteName(i.name));
    // The properties heading stays empty, because events are listed as methods.
    out += "        properties:\n        methods:\n";
    for (const MemberDesc& m : i.members) {
      out += fmt::format("            {}void {}({});\n", Attributes(MemberAttributes(m, "")),
                         QuoteName(m.name), ParamList(m.params, false));
    }
  }
  out += "    };\n\n";
}

// The programmatic name, bitmap and status go into a comment above the class, not into its
// attributes. A bitmap or status of 0 counts as not set and is left out.
void Class(std::string& out, const ClassDesc& c) {
  std::string note = c.prog_id;
  if (c.toolbox_bitmap != 0) note += fmt::format(", toolbox bitmap {}", c.toolbox_bitmap);
  if (c.misc_status != 0) note += fmt::format(", misc status {:#x}", c.misc_status);
  std::vector<std::string> a{"uuid(" + platform::GuidToString(c.clsid).substr(1, 36) + ")"};
  if (c.kind == ClassKind::kControl) a.emplace_back("control");
  out += fmt::format("    // {}\n    {}\n    coclass {} {{\n", note, AttributeList(a),
                     QuoteName(c.name));
  out += fmt::format("        [default] interface {};\n", QuoteName(c.default_interface));
  if (!c.event_interface.empty())
    out +=
        fmt::format("        [default, source] dispinterface {};\n", QuoteName(c.event_interface));
  out += "    };\n\n";
}

void Enumeration(std::string& out, const EnumDesc& e) {
  out += "    typedef enum {\n";
  for (std::size_t i = 0; i < e.members.size(); ++i) {
    const EnumMemberDesc& m = e.members[i];
    // The comma follows all members but the last. Comparing i + 1 with the size avoids size() - 1,
    // which wraps around on an empty list. The help string is written even when it is empty,
    // unlike in MemberAttributes.
    out += fmt::format("        {}{} = {}{}\n", Attributes({"helpstring(" + Escaped(m.help) + ")"}),
                       QuoteName(m.name), m.value, i + 1 < e.members.size() ? "," : "");
  }
  out += fmt::format("    }} {};\n\n", QuoteName(e.name));
}

}  // namespace

std::string QuoteName(std::string_view name) {
  return PlainIdentifier(name) ? std::string(name) : Escaped(name);
}

std::string RenderText(const LibraryDesc& lib) {
  std::string out;
  // The locale is written in hex, so 1033 appears as 0x409. Doubled braces in these format strings
  // produce single ones in the text.
  out += fmt::format("[\n  uuid({}),\n  version({}.{}),\n  helpstring({}),\n  lcid({:#x})\n]\n",
                     platform::GuidToString(lib.id).substr(1, 36), lib.major, lib.minor,
                     Escaped(lib.help), lib.lcid);
  out += fmt::format("library {}\n{{\n", QuoteName(lib.name));
  for (const ImportedLibrary& i : lib.imports) {
    out += fmt::format("    importlib({});  // {} {}.{}, {}\n", Escaped(i.name), i.help, i.major,
                       i.minor, platform::GuidToString(i.id));
  }
  out += "\n";
  // Enumerations come first so that they are declared before the members that use them.
  for (const EnumDesc& e : lib.enums) Enumeration(out, e);
  for (const ClassDesc& c : lib.classes) {
    // Interfaces are reached only through the classes that name them: one that no class names is
    // not written, and one that two classes share is written twice. A null result, as for a name
    // that is not found, writes nothing.
    if (const InterfaceDesc* i = lib.FindInterface(c.default_interface)) Interface(out, *i);
    if (const InterfaceDesc* i = lib.FindInterface(c.event_interface)) Interface(out, *i);
    Class(out, c);
  }
  out += "};\n";
  return out;
}

}  // namespace vitrelle::typelib
