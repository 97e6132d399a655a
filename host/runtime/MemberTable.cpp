// A class's member table: own members in published order, then (through
// Inherit) a base table searched after them. Names are unique within one
// table, ignoring case; so are dispatch identifiers other than
// DISPID_UNKNOWN. Tables are small (tens of rows), so lookups scan.
#include "host/runtime/MemberTable.h"

#include <stdexcept>
#include <utility>

namespace vitrelle::host {

bool NameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

MemberTable::MemberTable(std::string class_name, platform::IID default_interface)
    : class_name_(std::move(class_name)), default_interface_(default_interface) {}

MemberTable& MemberTable::Add(Member m) {
  for (const Member& own : members_) {
    if (NameEquals(own.name, m.name))
      throw std::logic_error(class_name_ + ": member declared twice: " + m.name);
    if (m.dispid != DISPID_UNKNOWN && own.dispid == m.dispid)
      throw std::logic_error(class_name_ + ": dispatch identifier of " + m.name +
                             " already used by " + own.name);
  }
  members_.push_back(std::move(m));
  return *this;
}

MemberTable& MemberTable::AddEvent(EventMember e) {
  for (const EventMember& own : events_) {
    if (NameEquals(own.name, e.name))
      throw std::logic_error(class_name_ + ": event declared twice: " + e.name);
    if (e.dispid != DISPID_UNKNOWN && own.dispid == e.dispid)
      throw std::logic_error(class_name_ + ": dispatch identifier of event " + e.name +
                             " already used by " + own.name);
  }
  events_.push_back(std::move(e));
  return *this;
}

MemberTable& MemberTable::AlsoAnswers(const platform::IID& iid) {
  also_.push_back(iid);
  return *this;
}

MemberTable& MemberTable::SetEventInterface(const platform::IID& iid) {
  event_interface_ = iid;
  return *this;
}

MemberTable& MemberTable::Inherit(const MemberTable& base) {
  if (&base == this) throw std::logic_error(class_name_ + ": a table cannot inherit itself");
  base_ = &base;
  return *this;
}

bool MemberTable::Answers(const platform::IID& iid) const {
  if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch) return true;
  if (iid == default_interface_ && !(iid == platform::IID{})) return true;
  for (const platform::IID& also : also_)
    if (also == iid) return true;
  return false;
}

std::vector<const Member*> MemberTable::AllMembers() const {
  std::vector<const Member*> all;
  for (const MemberTable* t = this; t; t = t->base_) {
    for (const Member& m : t->members_) {
      bool shadowed = false;
      for (const Member* seen : all) shadowed = shadowed || NameEquals(seen->name, m.name);
      if (!shadowed) all.push_back(&m);
    }
  }
  return all;
}

const Member* MemberTable::Find(std::string_view name) const {
  for (const MemberTable* t = this; t; t = t->base_)
    for (const Member& m : t->members_)
      if (NameEquals(m.name, name)) return &m;
  return nullptr;
}

const Member* MemberTable::FindById(DispId id) const {
  if (id == DISPID_UNKNOWN) return nullptr;
  for (const MemberTable* t = this; t; t = t->base_)
    for (const Member& m : t->members_)
      if (m.dispid == id) return &m;
  return nullptr;
}

const EventMember* MemberTable::FindEvent(std::string_view name) const {
  for (const MemberTable* t = this; t; t = t->base_)
    for (const EventMember& e : t->events_)
      if (NameEquals(e.name, name)) return &e;
  return nullptr;
}

}  // namespace vitrelle::host
