// A control's published interface, written as the list of its members in
// published order, each placed at its published index:
//
//   PublishedInterface("CleraCheck", kIidCleraCheck, kDiidCleraCheckEvents,
//                      {SharedEvent::kClick, SharedEvent::kKeyDown, ...},
//                      PropertyAt<17>(rows.value),
//                      PropertyAt<19>(SharedProperty::kHwnd).AddFlags(host::kFlagNonBrowsable),
//                      ...
//                      MethodAt<54>(SharedMethod::kRefresh));
//
// The dispatch identifier of each member comes from its index: a property
// has 0x6803 in its high 16 bits and the index in its low 16 bits, a method
// 0x6003; a member with a standard identifier (the about box's) is placed
// with StandardAt. The identifiers are template arguments, so the compiler
// refuses an index of 0 and two members with one identifier. Events are
// numbered 1, 2, 3, ... in the order listed, and published in the event
// interface named by the third argument.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/PropertyRow.h"
#include "core/SharedMembers.h"
#include "host/runtime/MemberTable.h"
#include "platform/Ole.h"

namespace vitrelle::core {

// One member with its dispatch identifier, known to the compiler.
template <host::DispId Id>
class Placed {
 public:
  static constexpr host::DispId kDispId = Id;

  explicit Placed(host::Member member) : member_(std::move(member)) { member_.dispid = Id; }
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
Placed<host::PropertyDispId(Index)> PropertyAt(const PropertyRow& row) {
  static_assert(Index > 0, "published indices start at 1");
  return Placed<host::PropertyDispId(Index)>(row.Member());
}
template <std::uint16_t Index>
Placed<host::PropertyDispId(Index)> PropertyAt(SharedProperty shared) {
  return PropertyAt<Index>(SharedRow(shared));
}
template <std::uint16_t Index>
Placed<host::MethodDispId(Index)> MethodAt(host::Member method) {
  static_assert(Index > 0, "published indices start at 1");
  return Placed<host::MethodDispId(Index)>(std::move(method));
}
template <std::uint16_t Index>
Placed<host::MethodDispId(Index)> MethodAt(SharedMethod shared) {
  return MethodAt<Index>(SharedMethodRow(shared));
}
// A member published under a standard identifier (DISPID_ABOUTBOX).
template <host::DispId Id>
Placed<Id> StandardAt(host::Member member) {
  static_assert(Id < 0, "standard identifiers are negative");
  return Placed<Id>(std::move(member));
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
constexpr bool DistinctIds() {
  constexpr std::array<host::DispId, sizeof...(Rows)> ids{Rows::kDispId...};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      if (ids[i] == ids[j]) return false;
    }
  }
  return true;
}

}  // namespace interface_detail

template <typename... Rows>
host::MemberTable PublishedInterface(std::string class_name, const platform::IID& iid,
                                     const platform::IID& events_iid,
                                     std::initializer_list<EventEntry> events, Rows... rows) {
  static_assert(interface_detail::DistinctIds<Rows...>(),
                "two members share a dispatch identifier");
  host::MemberTable table(std::move(class_name), iid);
  table.SetEventInterface(events_iid);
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
