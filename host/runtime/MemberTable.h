// The one declaration of a class's members, in published order: name,
// dispatch identifier, kind, type, flags, help string and the C++ member it
// binds to. Late binding, the type description and its text and JSON
// renderings are derived from it.
//
// Dispatch identifiers are 32-bit. Properties of the published controls carry
// 0x6803 in their high 16 bits and the index in the low 16; methods 0x6003.
// Standard identifiers are negative (DISPID_ABOUTBOX = -552).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/runtime/Variant.h"
#include "platform/Ole.h"

namespace vitrelle::host {

class Object;

using DispId = std::int32_t;
inline constexpr DispId DISPID_UNKNOWN = -1;
inline constexpr DispId DISPID_VALUE = 0;
inline constexpr DispId DISPID_ABOUTBOX = -552;
inline constexpr DispId DISPID_REFRESH = -550;

constexpr DispId PropertyDispId(std::uint16_t index) {
  return static_cast<DispId>(0x68030000u | index);
}
constexpr DispId MethodDispId(std::uint16_t index) {
  return static_cast<DispId>(0x60030000u | index);
}
static_assert(PropertyDispId(17) == 0x68030011);
static_assert(MethodDispId(54) == 0x60030036);

enum class MemberKind { kProperty, kMethod };

// Published flags of a member.
enum MemberFlags : std::uint32_t {
  kFlagNone = 0,
  kFlagReadOnly = 1 << 0,
  kFlagNonBrowsable = 1 << 1,
  kFlagHidden = 1 << 2,
  kFlagByRefPut = 1 << 3,  // written with a reference write (Font, MouseIcon)
  kFlagDefault = 1 << 4,
};

// A member's published type: a Variant type or a named type (an enumeration,
// OLE_COLOR, Font, Picture, Object).
struct TypeRef {
  VarType var = VarType::kEmpty;
  std::string name;  // "OLE_COLOR", "BackStyleConstants", "Font", ... or empty
};

// The published types, by name: the one vocabulary every member table of
// the host and of the library is written in.
inline TypeRef BooleanType() { return {VarType::kBoolean, {}}; }
inline TypeRef IntegerType() { return {VarType::kInteger, {}}; }
inline TypeRef LongType() { return {VarType::kLong, {}}; }
inline TypeRef SingleType() { return {VarType::kSingle, {}}; }
inline TypeRef DoubleType() { return {VarType::kDouble, {}}; }
inline TypeRef StringType() { return {VarType::kString, {}}; }
// Any object ("Object"), the standard font, the standard picture.
inline TypeRef ObjectType() { return {VarType::kObject, "Object"}; }
inline TypeRef FontType() { return {VarType::kObject, "Font"}; }
inline TypeRef PictureType() { return {VarType::kObject, "Picture"}; }
// A colour: a Long published as OLE_COLOR.
inline TypeRef OleColorType() { return {VarType::kLong, "OLE_COLOR"}; }
// A named enumeration: a Long unless the enumeration is of Integers.
inline TypeRef EnumType(std::string name, VarType var = VarType::kLong) {
  return {var, std::move(name)};
}

struct Param {
  std::string name;
  TypeRef type;
  bool by_ref = false;
  // An optional parameter may be left out of a call; the binding then passes
  // default_value (converted to the parameter's type).
  bool optional = false;
  Variant default_value = Variant();
};

struct Member {
  std::string name;
  DispId dispid = DISPID_UNKNOWN;
  MemberKind kind = MemberKind::kProperty;
  TypeRef type;
  std::uint32_t flags = kFlagNone;
  std::string help;
  std::vector<Param> params;  // methods
  // Binding: property read and write, or method call.
  std::function<Variant(Object&)> get;
  std::function<void(Object&, const Variant&)> put;
  std::function<Variant(Object&, std::vector<Variant>&)> call;
};

struct EventMember {
  std::string name;
  DispId dispid = DISPID_UNKNOWN;
  std::vector<Param> params;
};

// Case-insensitive ASCII comparison used for every name lookup of the host:
// 'A' to 'Z' equal 'a' to 'z'; every other byte only itself.
bool NameEquals(std::string_view a, std::string_view b);

// A hash of a name that agrees with NameEquals (names that compare equal hash
// alike), and the comparison itself, for hashed containers keyed by a name
// looked up without regard to case. Both take any string-like key, so a
// lookup by a string_view makes no copy.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return NameEquals(a, b); }
};
// What a name's hashed lookup maps to.
template <typename T>
using NameMap = std::unordered_map<std::string, T, NameHash, NameEqual>;

class MemberTable {
 public:
  MemberTable(std::string class_name, platform::IID default_interface = {});

  // Add and AddEvent throw std::logic_error for a name (or a dispatch
  // identifier other than DISPID_UNKNOWN) already declared in this table.
  MemberTable& Add(Member m);
  MemberTable& AddEvent(EventMember e);
  MemberTable& AlsoAnswers(const platform::IID& iid);
  // The identifier of the interface the events are published in, which a
  // sink connects to (ConnectionPoint.h); none by default.
  MemberTable& SetEventInterface(const platform::IID& iid);
  // Members of a base class that come after this class's own (for the
  // intrinsic controls sharing common members); looked up after own members.
  MemberTable& Inherit(const MemberTable& base);

  const std::string& ClassName() const { return class_name_; }
  const platform::IID& DefaultInterface() const { return default_interface_; }
  const platform::IID& EventInterface() const { return event_interface_; }
  bool Answers(const platform::IID& iid) const;

  // This class's own members and events, in published order.
  const std::vector<Member>& members() const { return members_; }
  const std::vector<EventMember>& events() const { return events_; }
  // The inherited table, or null.
  const MemberTable* Base() const { return base_; }
  // Own members, then the inherited ones not shadowed by an own member of the
  // same name.
  std::vector<const Member*> AllMembers() const;
  // Lookups search own members first, then the inherited table; each table
  // answers from a hash of its names (case-folded) and of its identifiers, so
  // a lookup costs the same whatever the size of the table.
  const Member* Find(std::string_view name) const;  // case-insensitive
  const Member* FindById(DispId id) const;
  const EventMember* FindEvent(std::string_view name) const;

 private:
  std::string class_name_;
  platform::IID default_interface_;
  platform::IID event_interface_{};
  std::vector<platform::IID> also_;
  std::vector<Member> members_;
  std::vector<EventMember> events_;
  // Where each own member and event stands in members_ / events_, by name
  // and by identifier (positions, not pointers: a table is copied and moved
  // while it is built).
  NameMap<std::size_t> member_names_;
  std::unordered_map<DispId, std::size_t> member_ids_;
  NameMap<std::size_t> event_names_;
  const MemberTable* base_ = nullptr;
};

}  // namespace vitrelle::host
