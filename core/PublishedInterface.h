// A control's published interface, written as the list of its members in
// published order, each placed at its published index:
//
//   PublishedInterface("CleraCheck", kIidCleraCheck,
//                      {SharedEvent::kClick, SharedEvent::kKeyDown, ...},
//                      PropertyAt<17>(rows.value),
//                      PropertyAt<19>(SharedProperty::kHwnd).AddFlags(host::kFlagNonBrowsable),
//                      ...
//                      MethodAt<54>(SharedMethod::kRefresh));
//
// The dispatch identifier of each member comes from its index: a property
// has 0x6803 in its high 16 bits and the index in its low 16 bits, a method
// 0x6003. The indices are template arguments, so the compiler refuses an
// index of 0 and two members of one kind at the same index. Events are
// numbered 1, 2, 3, ... in the order listed.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/PropertyRow.h"
#include "core/SharedMembers.h"
#include "host/MemberTable.h"
#include "platform/Ole.h"

namespace vitrelle::core {

// One member at its published index.
template <host::MemberKind Kind, std::uint16_t Index>
class Placed {
 public:
  static constexpr host::MemberKind kKind = Kind;
  static constexpr std::uint16_t kIndex = Index;
  static_assert(Index > 0, "published indices start at 1");

  explicit Placed(host::Member member) : member_(std::move(member)) {
    member_.dispid = Kind == host::MemberKind::kProperty ? host::PropertyDispId(Index)
                                                         : host::MethodDispId(Index);
  }
  // Flags this interface publishes beyond the row's own.
  Placed AddFlags(std::uint32_t flags) && {
    member_.flags |= flags;
    return std::move(*this);
  }
  // Published here without the row's help string.
  Placed WithoutHelp() && {
    member_.help.clear();
    return std::move(*this);
  }
  host::Member Take() && { return std::move(member_); }

 private:
  host::Member member_;
};

template <std::uint16_t Index>
Placed<host::MemberKind::kProperty, Index> PropertyAt(const PropertyRow& row) {
  return Placed<host::MemberKind::kProperty, Index>(row.Member());
}
template <std::uint16_t Index>
Placed<host::MemberKind::kProperty, Index> PropertyAt(SharedProperty shared) {
  return PropertyAt<Index>(SharedRow(shared));
}
template <std::uint16_t Index>
Placed<host::MemberKind::kMethod, Index> MethodAt(host::Member method) {
  return Placed<host::MemberKind::kMethod, Index>(std::move(method));
}
template <std::uint16_t Index>
Placed<host::MemberKind::kMethod, Index> MethodAt(SharedMethod shared) {
  return MethodAt<Index>(SharedMethodRow(shared));
}

// An event of the interface: a shared one by name, or the control's own.
class EventEntry {
 public:
  EventEntry(SharedEvent shared) : event_(SharedEventRow(shared)) {}  // NOLINT: a list of names
  EventEntry(host::EventMember own) : event_(std::move(own)) {}       // NOLINT
  const host::EventMember& Event() const { return event_; }

 private:
  host::EventMember event_;
};

namespace interface_detail {

template <typename... Rows>
constexpr bool DistinctIndices() {
  constexpr std::size_t n = sizeof...(Rows);
  constexpr std::array<std::pair<host::MemberKind, std::uint16_t>, n> keys{
      std::pair{Rows::kKind, Rows::kIndex}...};
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (keys[i] == keys[j]) return false;
    }
  }
  return true;
}

}  // namespace interface_detail

template <typename... Rows>
host::MemberTable PublishedInterface(std::string class_name, const platform::IID& iid,
                                     std::initializer_list<EventEntry> events, Rows... rows) {
  static_assert(interface_detail::DistinctIndices<Rows...>(),
                "two members of one kind share a published index");
  host::MemberTable table(std::move(class_name), iid);
  (table.Add(std::move(rows).Take()), ...);
  host::DispId id = 1;
  for (const EventEntry& entry : events) {
    host::EventMember event = entry.Event();
    event.dispid = id++;
    table.AddEvent(std::move(event));
  }
  return table;
}

}  // namespace vitrelle::core
