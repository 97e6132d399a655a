// Binding helpers: declare a class's member-table rows against typed C++
// getters, setters and methods; the helpers convert Variants with the host's
// rules. The check box's table, for one:
//
//   static const MemberTable table = [] {
//     MemberTable t("CheckBox");
//     t.Add(Prop<CheckBox>("Value", DISPID_VALUE, EnumType("CheckBoxConstants", VarType::kInteger),
//                          &CheckBox::Value, &CheckBox::SetValue, kFlagDefault));
//     t.Add(Prop<CheckBox>("Alignment", DISPID_UNKNOWN, IntegerType(), &CheckBox::Alignment,
//                          &CheckBox::SetAlignment));
//     t.Add(Method<IntrinsicControl>("Refresh", DISPID_REFRESH, &IntrinsicControl::Refresh));
//     return t;
//   }();
//
// The types are the vocabulary of MemberTable.h.
//
// Getters and setters are member-function pointers (of Self or a base) or
// callables taking Self& (and the value). A written value is first converted
// to the published type (so 70000 written to an Integer property raises 6),
// then to the C++ type; a read value goes the other way. Supported C++ types:
// int16_t, int32_t (int), float, double, bool, std::string, enums (as their
// integer), platform::Ref<T> of an Object type (Nothing is null; another
// class raises 13), Variant (passed as is, after the type conversion), and
// uint32_t as OLE_COLOR: read as the Long of the same bits (0x8000000F reads
// -2147483633), written from any number in -2^31..2^32-1 (and back to the
// same bits), so colours round-trip through a Long.
//
// A VbBool getter is an int16_t; publish it as BooleanType() and it reads as
// a Boolean.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/runtime/HostError.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/Object.h"
#include "host/runtime/Variant.h"

namespace vitrelle::host {

// An OLE_COLOR from any numeric Variant: the bits of a Long, or an unsigned
// number up to 2^32-1. Out of range raises 6; not a number raises 13.
inline std::uint32_t ToOleColor(const Variant& v) {
  if (v.Type() == VarType::kInteger || v.Type() == VarType::kLong)
    return static_cast<std::uint32_t>(v.ToLong());
  double d = RoundHalfEven(v.ToDouble());
  if (!(d >= -2147483648.0 && d <= 4294967295.0)) Raise(kErrOverflow);
  if (d < 0) return static_cast<std::uint32_t>(static_cast<std::int32_t>(d));
  return static_cast<std::uint32_t>(d);
}
inline Variant OleColorToVariant(std::uint32_t color) {
  return Variant::Long(static_cast<std::int32_t>(color));
}

namespace binding {

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<platform::Ref<T>> : std::true_type {
  using Pointee = T;
};

// The Variant type a C++ type maps to (kEmpty: any).
template <typename T>
constexpr VarType VarTypeOf() {
  if constexpr (std::is_same_v<T, bool>)
    return VarType::kBoolean;
  else if constexpr (std::is_same_v<T, std::int16_t>)
    return VarType::kInteger;
  else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>)
    return VarType::kLong;
  else if constexpr (std::is_same_v<T, float>)
    return VarType::kSingle;
  else if constexpr (std::is_same_v<T, double>)
    return VarType::kDouble;
  else if constexpr (std::is_same_v<T, std::string>)
    return VarType::kString;
  else if constexpr (IsRef<T>::value)
    return VarType::kObject;
  else if constexpr (std::is_enum_v<T>)
    return VarType::kLong;
  else
    return VarType::kEmpty;
}

template <typename T>
Variant Plain(const T& value) {
  if constexpr (std::is_same_v<T, Variant>)
    return value;
  else if constexpr (std::is_same_v<T, bool>)
    return Variant::Boolean(value);
  else if constexpr (std::is_same_v<T, std::int16_t>)
    return Variant::Integer(value);
  else if constexpr (std::is_same_v<T, std::int32_t>)
    return Variant::Long(value);
  else if constexpr (std::is_same_v<T, std::uint32_t>)
    return OleColorToVariant(value);
  else if constexpr (std::is_same_v<T, float>)
    return Variant::Single(value);
  else if constexpr (std::is_same_v<T, double>)
    return Variant::Double(value);
  else if constexpr (std::is_same_v<T, std::string>)
    return Variant::String(value);
  else if constexpr (IsRef<T>::value)
    return Variant::Object(ObjectRef(value.get()));
  else if constexpr (std::is_enum_v<T>) {
    return Variant::Long(static_cast<std::int32_t>(static_cast<std::underlying_type_t<T>>(value)));
  } else {
    static_assert(sizeof(T) == 0, "no Variant conversion for this C++ type");
  }
}

}  // namespace binding

// A C++ value as a Variant of the published type.
template <typename T>
Variant ToVariant(const T& value, const TypeRef& type = {}) {
  Variant v = binding::Plain<std::decay_t<T>>(value);
  if (type.var == VarType::kEmpty || type.var == VarType::kObject) return v;
  return v.ConvertTo(type.var);
}

// A Variant as a C++ value, through the published type.
template <typename T>
T FromVariant(const Variant& v, const TypeRef& type = {}) {
  if constexpr (std::is_same_v<T, std::uint32_t>) {
    return ToOleColor(v);
  } else {
    Variant c = type.var == VarType::kEmpty ? v : v.ConvertTo(type.var);
    if constexpr (std::is_same_v<T, Variant>)
      return c;
    else if constexpr (std::is_same_v<T, bool>)
      return c.ToBool();
    else if constexpr (std::is_same_v<T, std::int16_t>)
      return c.ToInteger();
    else if constexpr (std::is_same_v<T, std::int32_t>)
      return c.ToLong();
    else if constexpr (std::is_same_v<T, float>)
      return c.ToSingle();
    else if constexpr (std::is_same_v<T, double>)
      return c.ToDouble();
    else if constexpr (std::is_same_v<T, std::string>)
      return c.ToString();
    else if constexpr (binding::IsRef<T>::value) {
      using U = typename binding::IsRef<T>::Pointee;
      ObjectRef o = c.ToObject();
      if (!o) return T();
      if constexpr (std::is_same_v<U, Object>) {
        return o;
      } else {
        U* u = dynamic_cast<U*>(o.get());
        if (!u) Raise(kErrTypeMismatch);
        return T(u);
      }
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(static_cast<std::underlying_type_t<T>>(c.ToLong()));
    } else {
      static_assert(sizeof(T) == 0, "no Variant conversion for this C++ type");
    }
  }
}

namespace binding {

// Argument types of a member-function pointer, or of a callable taking
// (Self&, args...) with the Self& dropped.
template <typename F>
struct FnArgs;
template <typename C, typename R, typename... A>
struct FnArgs<R (C::*)(A...)> {
  using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct FnArgs<R (C::*)(A...) const> {
  using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct FnArgs<R (C::*)(A...) noexcept> {
  using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct FnArgs<R (C::*)(A...) const noexcept> {
  using Args = std::tuple<A...>;
};

template <typename Tuple>
struct DropFirst;
template <typename First, typename... Rest>
struct DropFirst<std::tuple<First, Rest...>> {
  using Args = std::tuple<Rest...>;
};

template <typename F>
struct CallableArgs : DropFirst<typename FnArgs<decltype(&F::operator())>::Args> {};

template <typename F>
using ArgsOf = typename std::conditional_t<std::is_member_function_pointer_v<F>, FnArgs<F>,
                                           CallableArgs<F>>::Args;

template <typename Self>
Self& SelfOf(Object& o) {
  if constexpr (std::is_same_v<Self, Object>) {
    return o;
  } else {
    Self* self = dynamic_cast<Self*>(&o);
    if (!self) Raise(kErrObjectDoesntSupport);
    return *self;
  }
}

template <typename Self, typename Get>
std::function<Variant(Object&)> Getter(Get get, TypeRef type) {
  return [get, type](Object& o) -> Variant {
    return ToVariant(std::invoke(get, SelfOf<Self>(o)), type);
  };
}

template <typename Self, typename Put>
std::function<void(Object&, const Variant&)> Putter(Put put, TypeRef type) {
  using Args = ArgsOf<Put>;
  static_assert(std::tuple_size_v<Args> == 1, "a setter takes one value");
  using T = std::decay_t<std::tuple_element_t<0, Args>>;
  return [put, type](Object& o, const Variant& v) {
    std::invoke(put, SelfOf<Self>(o), FromVariant<T>(v, type));
  };
}

template <typename A>
void WriteBack(Variant& arg, const std::decay_t<A>& value, const TypeRef& type) {
  if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)
    arg = ToVariant(value, type);
}

template <typename Self, typename Fn, typename... A, std::size_t... I>
Variant CallWith(const Fn& fn, Self& self, std::vector<Variant>& args,
                 const std::vector<Param>& params, const TypeRef& result, std::tuple<A...>*,
                 std::index_sequence<I...>) {
  static_assert((!std::is_rvalue_reference_v<A> && ...), "no rvalue-reference parameters");
  std::tuple<std::decay_t<A>...> values{FromVariant<std::decay_t<A>>(args[I], params[I].type)...};
  Variant out;
  using R = decltype(std::invoke(fn, self, std::get<I>(values)...));
  if constexpr (std::is_void_v<R>) {
    std::invoke(fn, self, std::get<I>(values)...);
  } else {
    out = ToVariant(std::invoke(fn, self, std::get<I>(values)...), result);
  }
  (WriteBack<A>(args[I], std::get<I>(values), params[I].type), ...);
  return out;
}

}  // namespace binding

// A read-write property.
template <typename Self, typename Get, typename Put>
Member Prop(std::string name, DispId id, TypeRef type, Get get, Put put,
            std::uint32_t flags = kFlagNone, std::string help = {}) {
  Member m;
  m.name = std::move(name);
  m.dispid = id;
  m.kind = MemberKind::kProperty;
  m.flags = flags;
  m.help = std::move(help);
  m.get = binding::Getter<Self>(get, type);
  m.put = binding::Putter<Self>(put, type);
  m.type = std::move(type);
  return m;
}

// A read-only property (writing raises 383).
template <typename Self, typename Get>
Member ReadOnlyProp(std::string name, DispId id, TypeRef type, Get get,
                    std::uint32_t flags = kFlagNone, std::string help = {}) {
  Member m;
  m.name = std::move(name);
  m.dispid = id;
  m.kind = MemberKind::kProperty;
  m.flags = flags | kFlagReadOnly;
  m.help = std::move(help);
  m.get = binding::Getter<Self>(get, type);
  m.type = std::move(type);
  return m;
}

// A write-only property (reading raises 394).
template <typename Self, typename Put>
Member WriteOnlyProp(std::string name, DispId id, TypeRef type, Put put,
                     std::uint32_t flags = kFlagNone, std::string help = {}) {
  Member m;
  m.name = std::move(name);
  m.dispid = id;
  m.kind = MemberKind::kProperty;
  m.flags = flags;
  m.help = std::move(help);
  m.put = binding::Putter<Self>(put, type);
  m.type = std::move(type);
  return m;
}

// A method. params describe the C++ parameters in order (left empty, they are
// named Arg1, Arg2, ... with the types of the C++ parameters); a parameter
// taken by non-const reference is by reference: the caller's argument gets
// the changed value. result is the published type of the return value (a void
// method returns Empty).
template <typename Self, typename Fn>
Member Method(std::string name, DispId id, Fn fn, std::vector<Param> params = {},
              TypeRef result = {}, std::uint32_t flags = kFlagNone, std::string help = {}) {
  using Args = binding::ArgsOf<Fn>;
  constexpr std::size_t kArity = std::tuple_size_v<Args>;
  if (params.empty() && kArity > 0) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (params.push_back(
           Param{"Arg" + std::to_string(I + 1),
                 TypeRef{binding::VarTypeOf<std::decay_t<std::tuple_element_t<I, Args>>>(), {}},
                 std::is_lvalue_reference_v<std::tuple_element_t<I, Args>> &&
                     !std::is_const_v<std::remove_reference_t<std::tuple_element_t<I, Args>>>}),
       ...);
    }
    (std::make_index_sequence<kArity>{});
  }
  if (params.size() != kArity)
    throw std::logic_error("method " + name + ": parameter list does not match the C++ function");
  Member m;
  m.name = std::move(name);
  m.dispid = id;
  m.kind = MemberKind::kMethod;
  m.type = result;
  m.flags = flags;
  m.help = std::move(help);
  m.params = params;
  m.call = [fn, params = std::move(params), result](Object& o,
                                                    std::vector<Variant>& args) -> Variant {
    return binding::CallWith(fn, binding::SelfOf<Self>(o), args, params, result,
                             static_cast<Args*>(nullptr), std::make_index_sequence<kArity>{});
  };
  return m;
}

}  // namespace vitrelle::host
