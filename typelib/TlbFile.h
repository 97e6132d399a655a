// What a binary type library file holds, in the terms of the desktop
// platform's type-library loader: the library entry, the libraries it
// imports with the types it takes from them, and its own types
// (enumerations, interfaces, dispatch interfaces, classes) with their
// functions, variables and implemented interfaces. TlbWriter turns one into
// the bytes of a file in the loader's "MSFT" format.
//
// The numbers below are the loader's own (its TYPEKIND, VARENUM, INVOKEKIND,
// FUNCKIND, CALLCONV and flag words), so that a model reads as the loader
// will report it.
//
// A dual interface is one type of kind kDispatch with kTypeDual: its
// functions are written in their vtable form (each returns an HRESULT; a
// property read hands its value back through a final [out, retval]
// pointer), after `vtable_base` slots of the interfaces it derives from
// (IUnknown and IDispatch: 7). The loader derives the dispatch view from it.
// A plain dispatch interface (an event interface) holds functions of kind
// kDispatch in their dispatch form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Ole.h"

namespace vitrelle::typelib::tlb {

enum class TypeKind : std::uint8_t {
  kEnum = 0,
  kRecord = 1,
  kModule = 2,
  kInterface = 3,
  kDispatch = 4,
  kCoclass = 5,
  kAlias = 6,
  kUnion = 7,
};

enum class SysKind : std::uint8_t { kWin16 = 0, kWin32 = 1, kMac = 2, kWin64 = 3 };

// Variant types a type description is made of.
enum Vt : std::uint16_t {
  kVtEmpty = 0,
  kVtI2 = 2,
  kVtI4 = 3,
  kVtR4 = 4,
  kVtR8 = 5,
  kVtCy = 6,
  kVtDate = 7,
  kVtBstr = 8,
  kVtDispatch = 9,
  kVtError = 10,
  kVtBool = 11,
  kVtVariant = 12,
  kVtUnknown = 13,
  kVtUi1 = 17,
  kVtUi2 = 18,
  kVtUi4 = 19,
  kVtInt = 22,
  kVtUint = 23,
  kVtVoid = 24,
  kVtHresult = 25,
  kVtPtr = 26,
  kVtUserDefined = 29,
};

enum class InvokeKind : std::uint8_t {
  kFunc = 1,
  kPropertyGet = 2,
  kPropertyPut = 4,
  kPropertyPutRef = 8,
};

enum class FuncKind : std::uint8_t {
  kVirtual = 0,
  kPureVirtual = 1,
  kNonVirtual = 2,
  kStatic = 3,
  kDispatch = 4,
};

enum class CallConv : std::uint8_t { kCdecl = 1, kStdCall = 4 };

enum LibFlags : std::uint16_t {
  kLibRestricted = 0x1,
  kLibControl = 0x2,
  kLibHidden = 0x4,
  kLibHasDiskImage = 0x8,
};

enum TypeFlags : std::uint16_t {
  kTypeAppObject = 0x1,
  kTypeCanCreate = 0x2,
  kTypeLicensed = 0x4,
  kTypePredeclId = 0x8,
  kTypeHidden = 0x10,
  kTypeControl = 0x20,
  kTypeDual = 0x40,
  kTypeNonExtensible = 0x80,
  kTypeOleAutomation = 0x100,
  kTypeRestricted = 0x200,
  kTypeAggregatable = 0x400,
  kTypeReplaceable = 0x800,
  kTypeDispatchable = 0x1000,
};

// Flags of a function; a variable's flags use the same bits.
enum FuncFlags : std::uint16_t {
  kFuncRestricted = 0x1,
  kFuncSource = 0x2,
  kFuncBindable = 0x4,
  kFuncRequestEdit = 0x8,
  kFuncDisplayBind = 0x10,
  kFuncDefaultBind = 0x20,
  kFuncHidden = 0x40,
  kFuncDefaultCollElem = 0x100,
  kFuncUiDefault = 0x200,
  kFuncNonBrowsable = 0x400,
  kFuncReplaceable = 0x800,
  kFuncImmediateBind = 0x1000,
};

enum ParamFlags : std::uint16_t {
  kParamIn = 0x1,
  kParamOut = 0x2,
  kParamLcid = 0x4,
  kParamRetval = 0x8,
  kParamOpt = 0x10,
};

enum ImplTypeFlags : std::uint16_t {
  kImplDefault = 0x1,
  kImplSource = 0x2,
  kImplRestricted = 0x4,
  kImplDefaultVtable = 0x8,
};

// A named type: one of this library's (`index` into TypeLibrary::types) or
// one taken from an imported library (`index` into imported_types).
struct TypeRef {
  enum class Source : std::uint8_t { kLocal, kImported };
  Source source = Source::kLocal;
  std::size_t index = 0;

  static TypeRef Local(std::size_t i) { return {Source::kLocal, i}; }
  static TypeRef Imported(std::size_t i) { return {Source::kImported, i}; }
};

// A type as a function, parameter or variable has it: a variant type, or
// a named type (vt kVtUserDefined, named by `ref`), under `pointers` levels
// of pointer.
struct ElemType {
  std::uint16_t vt = kVtEmpty;
  TypeRef ref;
  int pointers = 0;

  static ElemType Of(std::uint16_t vt) { return {vt, {}, 0}; }
  static ElemType Named(TypeRef ref) { return {kVtUserDefined, ref, 0}; }
  ElemType PointerTo() const { return {vt, ref, pointers + 1}; }
};

struct Param {
  std::string name;  // empty: the parameter has no name
  ElemType type;
  std::uint16_t flags = kParamIn;
};

struct Func {
  std::string name;
  std::int32_t memid = 0;
  FuncKind kind = FuncKind::kDispatch;
  InvokeKind invoke = InvokeKind::kFunc;
  CallConv callconv = CallConv::kStdCall;
  std::uint16_t flags = 0;
  ElemType result = ElemType::Of(kVtVoid);
  std::vector<Param> params;
  std::string help;
};

// A constant: an enumeration member.
struct Var {
  std::string name;
  std::int32_t memid = 0;
  ElemType type = ElemType::Of(kVtI4);
  std::int32_t value = 0;
  std::uint16_t flags = 0;
  std::string help;
};

struct ImplType {
  TypeRef ref;
  std::uint16_t flags = 0;
};

struct TypeInfo {
  std::string name;
  TypeKind kind = TypeKind::kEnum;
  platform::GUID guid{};  // all zero: the type has none
  std::uint16_t flags = 0;
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::string help;
  std::vector<ImplType> impltypes;  // a class's interfaces, an interface's base
  std::uint16_t vtable_base = 0;    // vtable slots of the bases (interfaces)
  std::vector<Func> funcs;
  std::vector<Var> vars;
};

struct ImportedLibrary {
  platform::GUID libid{};
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint32_t lcid = 0;
  std::string file;  // where the loader finds it when it is not registered
};

// A type of an imported library, found there by its identifier, or by its
// place among that library's types when it has none.
struct ImportedType {
  std::size_t library = 0;  // index into TypeLibrary::imports
  platform::GUID guid{};    // all zero: found by `index`
  std::uint32_t index = 0;
  TypeKind kind = TypeKind::kInterface;
};

struct TypeLibrary {
  std::string name;
  platform::GUID libid{};
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint32_t lcid = 0;
  SysKind syskind = SysKind::kWin32;
  std::uint16_t flags = 0;
  std::string help;
  std::vector<ImportedLibrary> imports;
  std::vector<ImportedType> imported_types;
  std::vector<TypeInfo> types;
};

}  // namespace vitrelle::typelib::tlb
