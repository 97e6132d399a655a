/*
 * Converts a LibraryDesc into the binary type library model and writes that model to disk along
 * with the runtime libraries it imports. A Builder first copies the header and imports, then
 * numbers the library's own type names, and only then converts the types, because their references
 * are positions in those lists. Imported types are added to the model when a conversion first
 * meets them. WriteTypeLibraryFiles renders every file in memory before it writes the first one,
 * so a description that cannot be converted leaves the disk untouched.
 */
#include "typelib/TypeLibraryFile.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "host/files/AtomicFile.h"
#include "typelib/RuntimeLibrary.h"
#include "typelib/TlbWriter.h"

namespace vitrelle::typelib {

namespace {

using tlb::ElemType;
using tlb::TypeRef;

constexpr const char* kStdOle = "stdole";
constexpr const char* kStdOleFile = "stdole2.tlb";
// IUnknown's three functions and IDispatch's four come before a dual
// interface's own in its vtable.
constexpr std::uint16_t kIDispatchSlots = 7;

// The standard library's types the description names, by their
// published identifiers.
struct StdOleType {
  const char* name;
  GUID guid;
  tlb::TypeKind kind;
};
// Imported searches this table by exact name, without the "stdole." prefix. A description that
// uses another stdole type needs a row here first, or the build throws. The kind is copied into
// the model with the identifier.
constexpr StdOleType kStdOleTypes[] = {
    {"IDispatch", platform::IID_IDispatch, tlb::TypeKind::kInterface},
    {"OLE_COLOR",
     {0x66504301, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}},
     tlb::TypeKind::kAlias},
    {"Font", platform::IID_IFontDisp, tlb::TypeKind::kDispatch},
    {"Picture", platform::IID_IPictureDisp, tlb::TypeKind::kDispatch},
};

// The description's automation types are numbered as the loader's variant
// types are; no type at all (a method without a result) is void.
static_assert(static_cast<int>(VarType::kInteger) == tlb::kVtI2);
// PlainVt converts by a bare cast, so a VarType enumerator whose number differed from the loader's
// would silently give members the wrong type. These checks turn that into a build error.
static_assert(static_cast<int>(VarType::kLong) == tlb::kVtI4);
static_assert(static_cast<int>(VarType::kSingle) == tlb::kVtR4);
static_assert(static_cast<int>(VarType::kDouble) == tlb::kVtR8);
static_assert(static_cast<int>(VarType::kString) == tlb::kVtBstr);
static_assert(static_cast<int>(VarType::kObject) == tlb::kVtDispatch);
static_assert(static_cast<int>(VarType::kBoolean) == tlb::kVtBool);

std::uint16_t PlainVt(VarType var) {
  if (var == VarType::kEmpty) return tlb::kVtVoid;
  return static_cast<std::uint16_t>(var);
}

std::uint16_t MemberFlags(const MemberDesc& m) {
  return static_cast<std::uint16_t>((m.hidden ? tlb::kFuncHidden : 0) |
                                    (m.non_browsable ? tlb::kFuncNonBrowsable : 0));
}

class Builder {
 public:
  // Only a reference is kept, so the description must outlive the builder.
  explicit Builder(const LibraryDesc& desc) : desc_(desc) {}

  tlb::TypeLibrary Build() {
    out_.name = desc_.name;
    out_.help = desc_.help;
    out_.libid = desc_.id;
    out_.major = desc_.major;
    out_.minor = desc_.minor;
    out_.lcid = desc_.lcid;
    out_.syskind = tlb::SysKind::kWin32;
    out_.flags = tlb::kLibControl;
    // Keeps the order of desc_.imports, because Imported uses a position in that list as the
    // import's number in the model.
    for (const ImportedLibrary& i : desc_.imports) {
      out_.imports.push_back({i.id, i.major, i.minor, 0, ImportFileName(i)});
    }
    // All names are numbered before any type is converted, since a class refers to interfaces that
    // come later. The three loops must run in the same order as the three push_back loops below:
    // with 2 classes and 3 interfaces, the first enumeration is number 5 in both.
    for (const ClassDesc& c : desc_.classes) Index(c.name);
    for (const InterfaceDesc& i : desc_.interfaces) Index(i.name);
    for (const EnumDesc& e : desc_.enums) Index(e.name);
    // Must come before the interfaces are converted, as each takes its base from dispatch_. It
    // also makes IDispatch imported type 0, and a description that does not import stdole throws
    // here.
    dispatch_ = ElemType::Named(Imported(kStdOle, "IDispatch"));
    for (const ClassDesc& c : desc_.classes) out_.types.push_back(Class(c));
    for (const InterfaceDesc& i : desc_.interfaces) out_.types.push_back(Interface(i));
    for (const EnumDesc& e : desc_.enums) out_.types.push_back(Enumeration(e));
    // out_ is a member, so it is not moved without being asked. The builder is spent afterwards,
    // and Build can run only once.
    return std::move(out_);
  }

 private:
  void Index(const std::string& name) {
    // The size is read before the insertion, so the first name gets 0, the next 1. Classes,
    // interfaces and enumerations share one set of names, and a repeat across kinds throws as
    // well.
    if (!local_.emplace(name, local_.size()).second) {
      throw std::logic_error("the type " + name + " is published twice");
    }
  }

  TypeRef Local(const std::string& name) const {
    auto found = local_.find(name);
    if (found == local_.end()) {
      throw std::logic_error("the type " + name + " is not in the library " + desc_.name);
    }
    return TypeRef::Local(found->second);
  }

  // An imported type, listed on first use: a standard type by its
  // identifier, a runtime type by its place in the runtime's library.
  TypeRef Imported(const std::string& library, const std::string& name) {
    // The library is part of the key, so types of the same name from two libraries stay apart.
    const std::string key = library + "." + name;
    auto known = imported_.find(key);
    if (known != imported_.end()) return TypeRef::Imported(known->second);
    std::size_t import = 0;
    while (import < desc_.imports.size() && desc_.imports[import].name != library) ++import;
    if (import == desc_.imports.size()) {
      throw std::logic_error("the type " + key + " is in a library that is not imported");
    }
    // The index stays 0 for a standard type and the identifier stays empty for a runtime type. The
    // kind given here is only a placeholder that both branches replace.
    tlb::ImportedType type{import, {}, 0, tlb::TypeKind::kEnum};
    if (library == kStdOle) {
      const StdOleType* found = nullptr;
      for (const StdOleType& t : kStdOleTypes) found = t.name == name ? &t : found;
      if (!found) throw std::logic_error("the type " + key + " is not one the library knows");
      type.guid = found->guid;
      type.kind = found->kind;
    } else {
      // Builds the runtime's whole model to find one type, but imported_ limits that to once per
      // name. The index found is valid in the written file because WriteTypeLibraryFiles renders
      // the same RuntimeTypeLibrary result.
      const tlb::TypeLibrary runtime = RuntimeTypeLibrary(desc_.imports[import]);
      while (type.index < runtime.types.size() && runtime.types[type.index].name != name) {
        ++type.index;
      }
      if (type.index == runtime.types.size()) {
        throw std::logic_error("the type " + key + " is not in the runtime's library");
      }
      type.kind = runtime.types[type.index].kind;
    }
    out_.imported_types.push_back(type);
    imported_.emplace(key, out_.imported_types.size() - 1);
    return TypeRef::Imported(out_.imported_types.size() - 1);
  }

  // A name takes precedence over the automation type code. OLE_COLOR stays a plain reference to
  // the alias, while Font becomes a pointer, so a Font passed by reference ends up as a pointer to
  // a pointer.
  ElemType Elem(const TypeDesc& t) {
    if (t.name.empty()) return ElemType::Of(PlainVt(t.var));
    const ElemType named =
        ElemType::Named(t.library == desc_.name ? Local(t.name) : Imported(t.library, t.name));
    // An object of a named interface is a pointer to it.
    return t.named == NamedKind::kInterface ? named.PointerTo() : named;
  }

  std::vector<tlb::Param> Args(const MemberDesc& m) {
    std::vector<tlb::Param> out;
    for (const ParamDesc& p : m.params) {
      const ElemType type = Elem(p.type);
      const std::uint16_t optional = p.optional ? tlb::kParamOpt : 0;
      out.push_back(
          p.by_ref
              ? tlb::Param{p.name, type.PointerTo(),
                           static_cast<std::uint16_t>(tlb::kParamIn | tlb::kParamOut | optional)}
              : tlb::Param{p.name, type, static_cast<std::uint16_t>(tlb::kParamIn | optional)});
    }
    return out;
  }

  // Adds one level of indirection to the value's type: a Long comes back through a pointer to I4.
  // A method without a result must not get here, which VtableFunc checks with IsVoid.
  tlb::Param Retval(const TypeDesc& t) {
    return {"", Elem(t).PointerTo(), tlb::kParamOut | tlb::kParamRetval};
  }

  // One accessor of a member of a dual interface, in vtable form.
  tlb::Func VtableFunc(const MemberDesc& m, InvokeKind accessor) {
    // Starts as a method without arguments that returns HRESULT; the switch then sets the
    // parameters and, for a property, the kind of call.
    tlb::Func f{m.name,
                m.dispid,
                tlb::FuncKind::kPureVirtual,
                tlb::InvokeKind::kFunc,
                tlb::CallConv::kStdCall,
                MemberFlags(m),
                ElemType::Of(tlb::kVtHresult),
                {},
                m.help};
    switch (accessor) {
      case InvokeKind::kPropertyGet:
        f.invoke = tlb::InvokeKind::kPropertyGet;
        f.params = {Retval(m.type)};
        break;
      case InvokeKind::kPropertyPut:
      case InvokeKind::kPropertyPutRef:
        f.invoke = accessor == InvokeKind::kPropertyPut ? tlb::InvokeKind::kPropertyPut
                                                        : tlb::InvokeKind::kPropertyPutRef;
        f.params = {{"", Elem(m.type), tlb::kParamIn}};
        break;
      case InvokeKind::kFunction:
        f.params = Args(m);
        // The result goes after the arguments because a retval parameter has to be the last one. A
        // method with two arguments and a Long result thus has three parameters.
        if (!m.type.IsVoid()) f.params.push_back(Retval(m.type));
        break;
    }
    return f;
  }

  // A member of a dispatch-only interface (an event), in dispatch form.
  tlb::Func DispatchFunc(const MemberDesc& m) {
    // Here the result is the function's own return type, with no HRESULT and no retval parameter;
    // a member without a type returns void.
    return {m.name,
            m.dispid,
            tlb::FuncKind::kDispatch,
            tlb::InvokeKind::kFunc,
            tlb::CallConv::kStdCall,
            MemberFlags(m),
            Elem(m.type),
            Args(m),
            m.help};
  }

  tlb::TypeInfo Interface(const InterfaceDesc& i) {
    tlb::TypeInfo t;
    t.name = i.name;
    t.kind = tlb::TypeKind::kDispatch;
    t.guid = i.iid;
    t.flags =
        static_cast<std::uint16_t>(tlb::kTypeDispatchable | (i.hidden ? tlb::kTypeHidden : 0) |
                                   (i.dual ? tlb::kTypeDual | tlb::kTypeOleAutomation : 0) |
                                   (i.non_extensible ? tlb::kTypeNonExtensible : 0));
    t.impltypes = {{dispatch_.ref, 0}};
    // Counting from 0, the interface's first own function takes slot 7, which is byte offset 28
    // with 32-bit pointers.
    t.vtable_base = kIDispatchSlots;
    for (const MemberDesc& m : i.members) {
      if (!i.dual) {
        t.funcs.push_back(DispatchFunc(m));
        continue;
      }
      // The order of members and accessors decides the order of the functions, and so the vtable.
      // A property with a get and a put yields two functions that share one dispatch identifier;
      // reordering them would break callers bound to the vtable.
      for (InvokeKind accessor : m.accessors) t.funcs.push_back(VtableFunc(m, accessor));
    }
    return t;
  }

  tlb::TypeInfo Class(const ClassDesc& c) {
    tlb::TypeInfo t;
    t.name = c.name;
    t.kind = tlb::TypeKind::kCoclass;
    t.guid = c.clsid;
    t.flags = static_cast<std::uint16_t>(tlb::kTypeCanCreate |
                                         (c.kind == ClassKind::kControl ? tlb::kTypeControl : 0));
    // Both interfaces are looked up with Local, so a class can name only interfaces that this
    // library declares itself.
    t.impltypes.push_back({Local(c.default_interface), tlb::kImplDefault});
    if (!c.event_interface.empty()) {
      t.impltypes.push_back({Local(c.event_interface), tlb::kImplDefault | tlb::kImplSource});
    }
    return t;
  }

  tlb::TypeInfo Enumeration(const EnumDesc& e) {
    tlb::TypeInfo t;
    t.name = e.name;
    t.kind = tlb::TypeKind::kEnum;
    for (std::size_t i = 0; i < e.members.size(); ++i) {
      const EnumMemberDesc& m = e.members[i];
      // The identifier follows the member's position, not its value: the third member gets
      // 0x40000002. Inserting a member in the middle renumbers those after it.
      t.vars.push_back({m.name, static_cast<std::int32_t>(0x40000000 + i), ElemType::Of(tlb::kVtI4),
                        m.value, 0, m.help});
    }
    return t;
  }

  const LibraryDesc& desc_;
  tlb::TypeLibrary out_;
  // Name to position: local_ points into out_.types, imported_ into out_.imported_types under
  // "library.name" keys.
  std::map<std::string, std::size_t> local_, imported_;
  ElemType dispatch_;
};

}  // namespace

std::string TypeLibraryFileName(const LibraryDesc& lib) { return lib.name + ".tlb"; }

std::string ImportFileName(const ImportedLibrary& import) {
  return import.name == kStdOle ? kStdOleFile : import.name + ".tlb";
}

bool WrittenBeside(const ImportedLibrary& import) { return import.name != kStdOle; }

tlb::TypeLibrary TypeLibraryOf(const LibraryDesc& lib) { return Builder(lib).Build(); }

void WriteTypeLibraryFiles(const LibraryDesc& lib, const std::string& path) {
  const std::string bytes = tlb::TlbWriter::Write(TypeLibraryOf(lib));
  const std::filesystem::path target(path);
  std::vector<std::pair<std::string, std::string>> beside;
  for (const ImportedLibrary& import : lib.imports) {
    if (!WrittenBeside(import)) continue;
    const std::string name = ImportFileName(import);
    // Without this check the main library, written last, would replace the runtime's file of the
    // same name.
    if (target.filename() == name) {
      throw std::runtime_error(path + ": the runtime's library is written beside it as " + name +
                               "; choose another name");
    }
    // For a bare file name the parent path is empty, and the result is just the name, in the
    // current directory.
    beside.emplace_back((target.parent_path() / name).string(),
                        tlb::TlbWriter::Write(RuntimeTypeLibrary(import)));
  }
  // The imported libraries go first, so if one of them fails, the file at `path` keeps its old
  // content. Each write is atomic but the group is not: files already replaced stay replaced.
  for (const auto& [file, content] : beside) host::WriteFileAtomically(file, content);
  host::WriteFileAtomically(path, bytes);
}

}  // namespace vitrelle::typelib
