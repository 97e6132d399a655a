// The standard dispatch interface: what a host that binds by identifier
// calls (GetIDsOfNames, then Invoke), and what an event sink implements to
// receive events by identifier.
//
// Arguments travel in DispParams as the standard layout passes them: the
// last argument first, the named arguments (a property write's value, named
// DISPID_PROPERTYPUT) before the positional ones. The callee may change an
// argument it takes by reference in place; the caller reads it back.
//
// Results are the standard codes: S_OK; DISP_E_UNKNOWNNAME for a name the
// object does not publish; DISP_E_MEMBERNOTFOUND for an identifier it does
// not publish, or one it publishes without the asked kind of access (a write
// of a read-only property, a value write of a property written by
// reference); DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTFOUND, DISP_E_NONAMEDARGS
// for arguments that do not fit the member; DISP_E_TYPEMISMATCH and
// DISP_E_OVERFLOW (with the argument's place in *arg_err) for an argument
// that does not convert to the declared type; DISP_E_EXCEPTION when the
// member raised a run-time error, whose number ExcepInfo carries
// (ErrorNumberOf).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/MemberTable.h"
#include "host/runtime/Variant.h"
#include "platform/Ole.h"

namespace vitrelle::host {

// Invoke's kinds of access; a read may be asked as kDispatchMethod |
// kDispatchPropertyGet, as hosts that cannot tell a method from a property do.
enum DispatchFlags : std::uint16_t {
  kDispatchMethod = 0x1,
  kDispatchPropertyGet = 0x2,
  kDispatchPropertyPut = 0x4,
  kDispatchPropertyPutRef = 0x8,
};

// The name of a property write's value among the named arguments.
inline constexpr DispId DISPID_PROPERTYPUT = -3;

struct DispParams {
  std::vector<Variant> args;      // the last argument first
  std::vector<DispId> named_ids;  // the identifiers of args[0 .. named_ids.size() - 1]
};

// What a member's run-time error reports through DISP_E_EXCEPTION. The host's
// error number travels in scode as a control-facility result
// (0x800A0000 | number), the form the host reads its errors back in.
struct ExcepInfo {
  std::uint16_t code = 0;
  std::string source;
  std::string description;
  std::string help_file;
  std::uint32_t help_context = 0;
  platform::HRESULT scode = platform::S_OK;
};

constexpr platform::HRESULT ErrorResult(int number) {
  return static_cast<platform::HRESULT>(0x800A0000u |
                                        (static_cast<std::uint32_t>(number) & 0xFFFF));
}
// The host's error number an exception carries, or 0 when it carries none.
int ErrorNumberOf(const ExcepInfo& info);

// The dispatch interface. An object's identifiers stay fixed for its life.
class Dispatch : public platform::RefCounted {
 public:
  // Fills ids[i] for names[i]: the member's identifier for names[0], the
  // argument's place (0 for the first) for the names after it.
  // DISP_E_UNKNOWNNAME when any is unknown (its id is DISPID_UNKNOWN; the
  // others are still filled); E_INVALIDARG when the spans differ in size or
  // are empty.
  virtual platform::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                          std::span<DispId> ids) = 0;
  // result and excep may be null; arg_err, when given, receives the place in
  // params.args of an argument that did not convert or was not found.
  virtual platform::HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params,
                                   Variant* result, ExcepInfo* excep, unsigned* arg_err) = 0;

 protected:
  ~Dispatch() override = default;
};

// Invoke applied to one member row of a table, on an object of that class:
// the checks above, the conversion of each argument to its declared type,
// the call, and the run-time error turned into DISP_E_EXCEPTION.
platform::HRESULT InvokeMember(Object& self, const Member& member, std::uint16_t flags,
                               DispParams& params, Variant* result, ExcepInfo* excep,
                               unsigned* arg_err);
// GetIDsOfNames applied to one member row (null: the name was not found).
platform::HRESULT IdsOfNames(const Member* member, std::span<const std::string_view> names,
                             std::span<DispId> ids);

}  // namespace vitrelle::host
