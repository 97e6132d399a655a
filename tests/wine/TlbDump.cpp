// tlbdump: an independent reader of a binary type library, for the tests.
// Built for the desktop platform itself (a 64-bit Windows program) and run
// under a compatibility layer, it loads FILE through the platform's own
// loader (LoadTypeLibEx) and prints what the loader understood as one JSON
// document on standard output: the library entry, then every type in file
// order with its attributes, implemented interfaces, functions (their
// identifier, kinds, flags, return type, parameters and help string) and
// variables (enumeration members with their values); last, every library
// a reference led to (this one, and those it imports) with its entry.
//
// It knows nothing of the file's layout: every fact comes from the loader's
// ITypeLib and ITypeInfo. A dual dispatch interface is printed twice over:
// its dispatch view ("funcs") and, under "vtable", the interface view the
// loader derives from it. Functions a dispatch view inherits from its base
// interfaces are counted in "inherited" and left out of "funcs".
//
// Usage: tlbdump FILE [LIBRARY...]. Each LIBRARY, a library FILE imports,
// is registered first (as a set-up registers the libraries it installs),
// so that the loader finds FILE's references into it in that very file
// rather than wherever an earlier run left it registered. Exit status 0
// when the file loaded and every part of it could be read, 1 otherwise
// (the failing call and its result code go to standard error; the JSON is
// not printed).
// windows.h brings the automation interfaces (through ole2.h) too.
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  if (!text) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Quote(const wchar_t* text) { return Quote(Utf8(text)); }

std::string GuidText(const GUID& guid) {
  wchar_t buf[64];
  StringFromGUID2(guid, buf, 64);
  return Utf8(buf);
}

struct Failure {
  std::string what;
  HRESULT hr;
};

void Check(HRESULT hr, const std::string& what) {
  if (FAILED(hr)) throw Failure{what, hr};
}

// Releases a COM pointer at the end of a scope.
template <typename T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

// A BSTR freed at the end of a scope.
struct Bstr {
  BSTR s = nullptr;
  ~Bstr() { SysFreeString(s); }
};

const char* KindName(TYPEKIND kind) {
  switch (kind) {
    case TKIND_ENUM:
      return "enum";
    case TKIND_RECORD:
      return "record";
    case TKIND_MODULE:
      return "module";
    case TKIND_INTERFACE:
      return "interface";
    case TKIND_DISPATCH:
      return "dispatch";
    case TKIND_COCLASS:
      return "coclass";
    case TKIND_ALIAS:
      return "alias";
    case TKIND_UNION:
      return "union";
    default:
      return "?";
  }
}

const char* VtName(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
      return "EMPTY";
    case VT_NULL:
      return "NULL";
    case VT_I2:
      return "I2";
    case VT_I4:
      return "I4";
    case VT_R4:
      return "R4";
    case VT_R8:
      return "R8";
    case VT_CY:
      return "CY";
    case VT_DATE:
      return "DATE";
    case VT_BSTR:
      return "BSTR";
    case VT_DISPATCH:
      return "DISPATCH";
    case VT_ERROR:
      return "ERROR";
    case VT_BOOL:
      return "BOOL";
    case VT_VARIANT:
      return "VARIANT";
    case VT_UNKNOWN:
      return "UNKNOWN";
    case VT_DECIMAL:
      return "DECIMAL";
    case VT_I1:
      return "I1";
    case VT_UI1:
      return "UI1";
    case VT_UI2:
      return "UI2";
    case VT_UI4:
      return "UI4";
    case VT_I8:
      return "I8";
    case VT_UI8:
      return "UI8";
    case VT_INT:
      return "INT";
    case VT_UINT:
      return "UINT";
    case VT_VOID:
      return "VOID";
    case VT_HRESULT:
      return "HRESULT";
    case VT_LPSTR:
      return "LPSTR";
    case VT_LPWSTR:
      return "LPWSTR";
    default:
      return nullptr;
  }
}

// The libraries the references led to, by name: their entries as JSON.
std::map<std::string, std::string> referenced_libraries;

std::string LibraryEntry(ITypeLib* lib, const std::string& name) {
  TLIBATTR* attr = nullptr;
  Check(lib->GetLibAttr(&attr), "GetLibAttr");
  const std::string entry = "{\"name\": " + Quote(name) +
                            ", \"guid\": " + Quote(GuidText(attr->guid)) +
                            ", \"lcid\": " + std::to_string(attr->lcid) +
                            ", \"syskind\": " + std::to_string(attr->syskind) +
                            ", \"major\": " + std::to_string(attr->wMajorVerNum) +
                            ", \"minor\": " + std::to_string(attr->wMinorVerNum) +
                            ", \"flags\": " + std::to_string(attr->wLibFlags);
  lib->ReleaseTLibAttr(attr);
  return entry;
}

// "Library.Type" for a type a reference names, read through the loader.
std::string RefName(ITypeInfo* from, HREFTYPE ref) {
  Com<ITypeInfo> target;
  Check(from->GetRefTypeInfo(ref, &target.p), "GetRefTypeInfo");
  Bstr name;
  Check(target->GetDocumentation(MEMBERID_NIL, &name.s, nullptr, nullptr, nullptr),
        "GetDocumentation of a referenced type");
  Com<ITypeLib> lib;
  UINT index = 0;
  Check(target->GetContainingTypeLib(&lib.p, &index), "GetContainingTypeLib");
  Bstr lib_name;
  Check(lib->GetDocumentation(-1, &lib_name.s, nullptr, nullptr, nullptr),
        "GetDocumentation of a referenced library");
  referenced_libraries[Utf8(lib_name.s)] = LibraryEntry(lib.p, Utf8(lib_name.s)) + "}";
  return Utf8(lib_name.s) + "." + Utf8(name.s);
}

// A type as text: "I4", "PTR(I2)", "USERDEFINED(stdole.Font)", ...
std::string TypeText(ITypeInfo* from, const TYPEDESC& desc) {
  switch (desc.vt) {
    case VT_PTR:
      return "PTR(" + TypeText(from, *desc.lptdesc) + ")";
    case VT_SAFEARRAY:
      return "SAFEARRAY(" + TypeText(from, *desc.lptdesc) + ")";
    case VT_USERDEFINED:
      return "USERDEFINED(" + RefName(from, desc.hreftype) + ")";
    case VT_CARRAY: {
      std::string out = "CARRAY(" + TypeText(from, desc.lpadesc->tdescElem);
      for (USHORT i = 0; i < desc.lpadesc->cDims; ++i) {
        out += "," + std::to_string(desc.lpadesc->rgbounds[i].cElements);
      }
      return out + ")";
    }
    default: {
      const char* name = VtName(desc.vt);
      return name ? name : "VT_" + std::to_string(desc.vt);
    }
  }
}

// A constant as {"vt": n, "value": ...}.
std::string ValueText(const VARIANT& value) {
  std::string text;
  switch (V_VT(&value)) {
    case VT_I1:
      text = std::to_string(V_I1(&value));
      break;
    case VT_I2:
      text = std::to_string(V_I2(&value));
      break;
    case VT_I4:
      text = std::to_string(V_I4(&value));
      break;
    case VT_INT:
      text = std::to_string(V_INT(&value));
      break;
    case VT_UI1:
      text = std::to_string(V_UI1(&value));
      break;
    case VT_UI2:
      text = std::to_string(V_UI2(&value));
      break;
    case VT_UI4:
      text = std::to_string(V_UI4(&value));
      break;
    case VT_UINT:
      text = std::to_string(V_UINT(&value));
      break;
    case VT_BOOL:
      text = V_BOOL(&value) ? "true" : "false";
      break;
    case VT_BSTR:
      text = Quote(V_BSTR(&value));
      break;
    case VT_R4:
      text = std::to_string(V_R4(&value));
      break;
    case VT_R8:
      text = std::to_string(V_R8(&value));
      break;
    default:
      text = "null";
      break;
  }
  return "{\"vt\": " + std::to_string(V_VT(&value)) + ", \"value\": " + text + "}";
}

class Dumper {
 public:
  explicit Dumper(std::string& out) : out_(out) {}

  void Library(ITypeLib* lib) {
    Bstr name, doc, file;
    DWORD context = 0;
    Check(lib->GetDocumentation(-1, &name.s, &doc.s, &context, &file.s), "GetDocumentation(-1)");
    out_ += "{\n  \"library\": " + LibraryEntry(lib, Utf8(name.s)) + ", \"help\": " + Quote(doc.s) +
            ", \"helpfile\": " + Quote(file.s) + ", \"helpcontext\": " + std::to_string(context) +
            "},\n  \"types\": [";
    const UINT count = lib->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
      Com<ITypeInfo> info;
      Check(lib->GetTypeInfo(i, &info.p), "GetTypeInfo(" + std::to_string(i) + ")");
      out_ += i ? ",\n    " : "\n    ";
      Type(info.p, "    ");
    }
    out_ += "\n  ],\n  \"libraries\": [";
    bool first = true;
    for (const auto& [lib_name, entry] : referenced_libraries) {
      out_ += (first ? "\n    " : ",\n    ") + entry;
      first = false;
    }
    out_ += "\n  ]\n}\n";
  }

 private:
  void Type(ITypeInfo* info, const std::string& indent) {
    TYPEATTR* attr = nullptr;
    Check(info->GetTypeAttr(&attr), "GetTypeAttr");
    Bstr name, doc;
    DWORD context = 0;
    Check(info->GetDocumentation(MEMBERID_NIL, &name.s, &doc.s, &context, nullptr),
          "GetDocumentation of a type");
    const std::string in = indent + "  ";
    out_ += "{\"name\": " + Quote(name.s) + ", \"kind\": " + Quote(KindName(attr->typekind)) +
            ", \"guid\": " + Quote(GuidText(attr->guid)) + ", \"help\": " + Quote(doc.s) +
            ", \"helpcontext\": " + std::to_string(context) +
            ", \"flags\": " + std::to_string(attr->wTypeFlags) +
            ", \"major\": " + std::to_string(attr->wMajorVerNum) +
            ", \"minor\": " + std::to_string(attr->wMinorVerNum) +
            ", \"alignment\": " + std::to_string(attr->cbAlignment) +
            ", \"instance\": " + std::to_string(attr->cbSizeInstance) +
            ", \"vft\": " + std::to_string(attr->cbSizeVft);
    if (attr->typekind == TKIND_ALIAS) {
      out_ += ", \"alias\": " + Quote(TypeText(info, attr->tdescAlias));
    }
    ImplTypes(info, attr, in);
    const UINT inherited = Inherited(info, attr);
    out_ += ",\n" + in + "\"inherited\": " + std::to_string(inherited);
    Funcs(info, attr, inherited, in);
    Vars(info, attr, in);
    if (attr->typekind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL)) {
      HREFTYPE ref = 0;
      Check(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref),
            "GetRefTypeOfImplType(-1) of a dual interface");
      Com<ITypeInfo> vtable;
      Check(info->GetRefTypeInfo(ref, &vtable.p), "GetRefTypeInfo of a dual interface's vtable");
      out_ += ",\n" + in + "\"vtable\": ";
      Type(vtable.p, in);
    }
    out_ += "}";
    info->ReleaseTypeAttr(attr);
  }

  void ImplTypes(ITypeInfo* info, const TYPEATTR* attr, const std::string& in) {
    out_ += ",\n" + in + "\"impltypes\": [";
    for (UINT i = 0; i < attr->cImplTypes; ++i) {
      HREFTYPE ref = 0;
      Check(info->GetRefTypeOfImplType(i, &ref), "GetRefTypeOfImplType");
      INT flags = 0;
      Check(info->GetImplTypeFlags(i, &flags), "GetImplTypeFlags");
      out_ += std::string(i ? ", " : "") + "{\"type\": " + Quote(RefName(info, ref)) +
              ", \"flags\": " + std::to_string(flags) + "}";
    }
    out_ += "]";
  }

  // The functions the dispatch view of a dual interface takes from the
  // interfaces it derives from (IUnknown's and IDispatch's), which the
  // loader lists first among its functions.
  UINT Inherited(ITypeInfo* info, const TYPEATTR* attr) {
    if (attr->typekind != TKIND_DISPATCH || !(attr->wTypeFlags & TYPEFLAG_FDUAL)) return 0;
    if (attr->cImplTypes == 0) return 0;
    return VtableFuncs(info);
  }

  // All the functions of the vtable of the interface `info` implements
  // first, its bases' included.
  UINT VtableFuncs(ITypeInfo* info) {
    HREFTYPE ref = 0;
    Check(info->GetRefTypeOfImplType(0, &ref), "GetRefTypeOfImplType(0)");
    Com<ITypeInfo> base;
    Check(info->GetRefTypeInfo(ref, &base.p), "GetRefTypeInfo of a base interface");
    TYPEATTR* attr = nullptr;
    Check(base->GetTypeAttr(&attr), "GetTypeAttr of a base interface");
    UINT total = attr->cFuncs;
    if (attr->cImplTypes) total += VtableFuncs(base.p);
    base->ReleaseTypeAttr(attr);
    return total;
  }

  void Funcs(ITypeInfo* info, const TYPEATTR* attr, UINT inherited, const std::string& in) {
    out_ += ",\n" + in + "\"funcs\": [";
    bool first = true;
    for (UINT i = inherited; i < attr->cFuncs; ++i) {
      FUNCDESC* func = nullptr;
      Check(info->GetFuncDesc(i, &func), "GetFuncDesc(" + std::to_string(i) + ")");
      BSTR names[64] = {};
      UINT count = 0;
      Check(info->GetNames(func->memid, names, 64, &count), "GetNames");
      Bstr doc;
      DWORD context = 0;
      Check(info->GetDocumentation(func->memid, nullptr, &doc.s, &context, nullptr),
            "GetDocumentation of a function");
      out_ += std::string(first ? "\n" : ",\n") + in +
              "  {\"name\": " + Quote(count ? names[0] : nullptr) +
              ", \"memid\": " + std::to_string(func->memid) +
              ", \"funckind\": " + std::to_string(func->funckind) +
              ", \"invkind\": " + std::to_string(func->invkind) +
              ", \"callconv\": " + std::to_string(func->callconv) +
              ", \"flags\": " + std::to_string(func->wFuncFlags) +
              ", \"vft\": " + std::to_string(func->oVft) +
              ", \"optional\": " + std::to_string(func->cParamsOpt) +
              ", \"help\": " + Quote(doc.s) + ", \"helpcontext\": " + std::to_string(context) +
              ", \"return\": " + Quote(TypeText(info, func->elemdescFunc.tdesc)) + ", \"names\": [";
      for (UINT n = 1; n < count; ++n) out_ += (n > 1 ? ", " : "") + Quote(names[n]);
      out_ += "], \"params\": [";
      for (SHORT p = 0; p < func->cParams; ++p) {
        const ELEMDESC& param = func->lprgelemdescParam[p];
        out_ += std::string(p ? ", " : "") + "{\"type\": " + Quote(TypeText(info, param.tdesc)) +
                ", \"flags\": " + std::to_string(param.paramdesc.wParamFlags);
        if ((param.paramdesc.wParamFlags & PARAMFLAG_FHASDEFAULT) && param.paramdesc.pparamdescex) {
          out_ += ", \"default\": " + ValueText(param.paramdesc.pparamdescex->varDefaultValue);
        }
        out_ += "}";
      }
      out_ += "]}";
      for (UINT n = 0; n < count; ++n) SysFreeString(names[n]);
      info->ReleaseFuncDesc(func);
      first = false;
    }
    out_ += "]";
  }

  void Vars(ITypeInfo* info, const TYPEATTR* attr, const std::string& in) {
    out_ += ",\n" + in + "\"vars\": [";
    for (UINT i = 0; i < attr->cVars; ++i) {
      VARDESC* var = nullptr;
      Check(info->GetVarDesc(i, &var), "GetVarDesc(" + std::to_string(i) + ")");
      Bstr name, doc;
      DWORD context = 0;
      Check(info->GetDocumentation(var->memid, &name.s, &doc.s, &context, nullptr),
            "GetDocumentation of a variable");
      out_ += std::string(i ? ",\n" : "\n") + in + "  {\"name\": " + Quote(name.s) +
              ", \"memid\": " + std::to_string(var->memid) +
              ", \"varkind\": " + std::to_string(var->varkind) +
              ", \"flags\": " + std::to_string(var->wVarFlags) +
              ", \"type\": " + Quote(TypeText(info, var->elemdescVar.tdesc)) +
              ", \"help\": " + Quote(doc.s) + ", \"helpcontext\": " + std::to_string(context);
      if (var->varkind == VAR_CONST) out_ += ", \"value\": " + ValueText(*var->lpvarValue);
      out_ += "}";
      info->ReleaseVarDesc(var);
    }
    out_ += "]";
  }

  std::string& out_;
};

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) {
    std::fprintf(stderr, "usage: tlbdump FILE [LIBRARY...]\n");
    return 2;
  }
  std::string out;
  try {
    for (int i = 2; i < argc; ++i) {
      Com<ITypeLib> imported;
      Check(LoadTypeLibEx(argv[i], REGKIND_REGISTER, &imported.p),
            "LoadTypeLibEx(REGKIND_REGISTER) of " + Utf8(argv[i]));
    }
    Com<ITypeLib> lib;
    Check(LoadTypeLibEx(argv[1], REGKIND_NONE, &lib.p), "LoadTypeLibEx");
    Dumper(out).Library(lib.p);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "tlbdump: %s failed: 0x%08lx\n", failure.what.c_str(),
                 static_cast<unsigned long>(failure.hr));
    return 1;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
