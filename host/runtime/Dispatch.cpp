// The dispatch interface over the member tables: identifiers come from the
// rows (Object::BindName, Object::BindId), the checks and conversions below
// stand where a typed call would be made, and the row's binding does the
// rest through Object::InvokeGet, InvokePut and InvokeCall.
//
// Conversion before the call: every argument is converted to the type its
// row declares, the way a caller of the typed interface would have to pass
// it; one that does not convert fails the call with DISP_E_TYPEMISMATCH (or
// DISP_E_OVERFLOW) and its place, and nothing runs. A run-time error raised
// once the member runs is DISP_E_EXCEPTION, with its number.
#include "host/runtime/Dispatch.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "host/runtime/HostError.h"
#include "host/runtime/MemberBinding.h"
#include "host/runtime/Object.h"

namespace vitrelle::host {

using platform::HRESULT;

namespace {

// The interface an object argument of a named type must answer to.
std::optional<platform::IID> InterfaceOfNamedType(const std::string& name) {
  if (name == "Font") return platform::IID_IFontDisp;
  if (name == "Picture") return platform::IID_IPictureDisp;
  return std::nullopt;
}

// The argument as the declared type, or the failure it gives.
HRESULT Convert(const Variant& arg, const TypeRef& type, Variant* out) {
  if (type.var == VarType::kObject) {
    if (arg.IsEmpty()) {
      *out = Variant::Nothing();
      return platform::S_OK;
    }
    if (!arg.IsObject()) return platform::DISP_E_TYPEMISMATCH;
    const std::optional<platform::IID> iid = InterfaceOfNamedType(type.name);
    if (!arg.IsNothing() && iid && !arg.ToObject()->Answers(*iid))
      return platform::DISP_E_TYPEMISMATCH;
    *out = arg;
    return platform::S_OK;
  }
  try {
    if (type.name == "OLE_COLOR") {
      *out = OleColorToVariant(ToOleColor(arg));
    } else {
      *out = arg.ConvertTo(type.var);
    }
  } catch (const HostError& e) {
    return e.Number() == kErrOverflow ? platform::DISP_E_OVERFLOW : platform::DISP_E_TYPEMISMATCH;
  }
  return platform::S_OK;
}

// Runs the member; a run-time error becomes DISP_E_EXCEPTION.
HRESULT Guarded(Object& self, ExcepInfo* excep, const std::function<void()>& run) {
  try {
    run();
  } catch (const HostError& e) {
    if (excep) {
      *excep = ExcepInfo{};
      excep->source = self.ClassName();
      excep->description = e.Description();
      excep->scode = ErrorResult(e.Number());
    }
    return platform::DISP_E_EXCEPTION;
  }
  return platform::S_OK;
}

void SetArgErr(unsigned* arg_err, std::size_t place) {
  if (arg_err) *arg_err = static_cast<unsigned>(place);
}

HRESULT InvokeProperty(Object& self, const Member& m, std::uint16_t flags, DispParams& params,
                       Variant* result, ExcepInfo* excep, unsigned* arg_err) {
  const std::uint16_t writes = kDispatchPropertyPut | kDispatchPropertyPutRef;
  if (flags & writes) {
    const std::uint16_t write =
        (m.flags & kFlagByRefPut) ? kDispatchPropertyPutRef : kDispatchPropertyPut;
    if (!(flags & write) || !m.put || (m.flags & kFlagReadOnly))
      return platform::DISP_E_MEMBERNOTFOUND;
    if (params.named_ids.size() != 1 || params.named_ids[0] != DISPID_PROPERTYPUT)
      return platform::DISP_E_PARAMNOTFOUND;
    if (params.args.size() != 1) return platform::DISP_E_BADPARAMCOUNT;
    Variant value;
    if (HRESULT hr = Convert(params.args[0], m.type, &value); hr != platform::S_OK) {
      SetArgErr(arg_err, 0);
      return hr;
    }
    return Guarded(self, excep, [&] { self.InvokePut(m, value); });
  }
  if (!(flags & kDispatchPropertyGet) || !m.get) return platform::DISP_E_MEMBERNOTFOUND;
  if (!params.named_ids.empty()) return platform::DISP_E_NONAMEDARGS;
  if (!params.args.empty()) return platform::DISP_E_BADPARAMCOUNT;
  return Guarded(self, excep, [&] {
    Variant value = self.InvokeGet(m);
    if (result) *result = std::move(value);
  });
}

// Places each argument of params at its parameter: places[i] is the index in
// params.args of parameter i's argument, or nullopt when it was left out.
HRESULT PlaceArguments(const Member& m, const DispParams& params, unsigned* arg_err,
                       std::vector<std::optional<std::size_t>>* places) {
  const std::size_t count = params.args.size();
  const std::size_t named = params.named_ids.size();
  if (named > count) return platform::E_INVALIDARG;
  if (count > m.params.size()) return platform::DISP_E_BADPARAMCOUNT;
  places->assign(m.params.size(), std::nullopt);
  const std::size_t positional = count - named;
  for (std::size_t k = 0; k < positional; ++k) (*places)[k] = count - 1 - k;
  for (std::size_t i = 0; i < named; ++i) {
    const DispId id = params.named_ids[i];
    if (id < 0 || static_cast<std::size_t>(id) >= m.params.size() || (*places)[id]) {
      SetArgErr(arg_err, i);
      return platform::DISP_E_PARAMNOTFOUND;
    }
    (*places)[id] = i;
  }
  for (std::size_t i = 0; i < m.params.size(); ++i) {
    if (!(*places)[i] && !m.params[i].optional)
      return named == 0 ? platform::DISP_E_BADPARAMCOUNT : platform::DISP_E_PARAMNOTOPTIONAL;
  }
  return platform::S_OK;
}

HRESULT InvokeMethod(Object& self, const Member& m, std::uint16_t flags, DispParams& params,
                     Variant* result, ExcepInfo* excep, unsigned* arg_err) {
  if (!(flags & kDispatchMethod)) return platform::DISP_E_MEMBERNOTFOUND;
  std::vector<std::optional<std::size_t>> places;
  if (HRESULT hr = PlaceArguments(m, params, arg_err, &places); hr != platform::S_OK) return hr;
  std::vector<Variant> args(m.params.size());
  for (std::size_t i = 0; i < m.params.size(); ++i) {
    if (!places[i]) {
      args[i] = m.params[i].default_value;
      continue;
    }
    if (HRESULT hr = Convert(params.args[*places[i]], m.params[i].type, &args[i]);
        hr != platform::S_OK) {
      SetArgErr(arg_err, *places[i]);
      return hr;
    }
  }
  const HRESULT hr = Guarded(self, excep, [&] {
    Variant value = self.InvokeCall(m, args);
    if (result) *result = std::move(value);
  });
  if (hr == platform::S_OK) {
    for (std::size_t i = 0; i < m.params.size(); ++i) {
      if (m.params[i].by_ref && places[i]) params.args[*places[i]] = args[i];
    }
  }
  return hr;
}

}  // namespace

int ErrorNumberOf(const ExcepInfo& info) {
  if (info.code != 0) return info.code;
  const auto scode = static_cast<std::uint32_t>(info.scode);
  if ((scode & 0xFFFF0000u) == 0x800A0000u) return static_cast<int>(scode & 0xFFFFu);
  return 0;
}

HRESULT InvokeMember(Object& self, const Member& member, std::uint16_t flags, DispParams& params,
                     Variant* result, ExcepInfo* excep, unsigned* arg_err) {
  if (member.kind == MemberKind::kProperty)
    return InvokeProperty(self, member, flags, params, result, excep, arg_err);
  return InvokeMethod(self, member, flags, params, result, excep, arg_err);
}

HRESULT IdsOfNames(const Member* member, std::span<const std::string_view> names,
                   std::span<DispId> ids) {
  if (names.empty() || names.size() != ids.size()) return platform::E_INVALIDARG;
  std::fill(ids.begin(), ids.end(), DISPID_UNKNOWN);
  // A member without an identifier is reached by name only.
  if (!member || member->dispid == DISPID_UNKNOWN) return platform::DISP_E_UNKNOWNNAME;
  ids[0] = member->dispid;
  HRESULT hr = platform::S_OK;
  for (std::size_t i = 1; i < names.size(); ++i) {
    auto it = std::find_if(member->params.begin(), member->params.end(),
                           [&](const Param& p) { return NameEquals(p.name, names[i]); });
    if (it == member->params.end()) {
      hr = platform::DISP_E_UNKNOWNNAME;
    } else {
      ids[i] = static_cast<DispId>(it - member->params.begin());
    }
  }
  return hr;
}

// ---- Object's dispatch interface ---------------------------------------------

HRESULT Object::GetIDsOfNames(std::span<const std::string_view> names, std::span<DispId> ids) {
  if (names.empty()) return platform::E_INVALIDARG;
  return IdsOfNames(BindName(names[0]).member, names, ids);
}

HRESULT Object::Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                       ExcepInfo* excep, unsigned* arg_err) {
  const Bound b = BindId(id);
  if (!b.member) return platform::DISP_E_MEMBERNOTFOUND;
  platform::Ref<Object> keep(b.self);  // the member may drop the last other reference
  return InvokeMember(*b.self, *b.member, flags, params, result, excep, arg_err);
}

HRESULT Object::QueryInterface(const platform::IID& iid, void** out) {
  if (!out) return platform::E_POINTER;
  if (!Answers(iid)) {
    *out = nullptr;
    return platform::E_NOINTERFACE;
  }
  AddRef();
  *out = this;
  return platform::S_OK;
}

}  // namespace vitrelle::host
