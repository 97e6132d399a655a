// A class's member table: own members in published order, then (through
// Inherit) a base table searched after them. Names are unique within one
// table, ignoring case; so are dispatch identifiers other than
// DISPID_UNKNOWN. Each table hashes its own names (folded as NameEquals
// folds them) and identifiers; a lookup asks each table of the chain in turn.
#include "host/runtime/MemberTable.h"

#include <stdexcept>
#include <utility>

namespace vitrelle::host {

namespace {

// Folds ASCII capitals alone, without consulting the locale: 'Q' becomes 'q', while digits,
// punctuation and bytes from 0x80 up come back unchanged. NameEquals and NameHash must both go
// through it, or equal names could land in different buckets.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool NameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

// FNV-1a over the folded bytes.
std::size_t NameHash::operator()(std::string_view name) const {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : name) {
    // The cast stops a negative char from sign-extending into the upper bits of h; FNV-1a mixes in
    // one byte at a time.
    h ^= static_cast<unsigned char>(Folded(c));
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

MemberTable::MemberTable(std::string class_name, platform::IID default_interface)
    : class_name_(std::move(class_name)), default_interface_(default_interface) {}

MemberTable& MemberTable::Add(Member m) {
  // Both duplicate checks come before the first insertion, so a rejected member leaves the table
  // and its indexes as they were.
  if (member_names_.count(m.name))
    throw std::logic_error(class_name_ + ": member declared twice: " + m.name);
  if (m.dispid != DISPID_UNKNOWN) {
    if (auto it = member_ids_.find(m.dispid); it != member_ids_.end()) {
      throw std::logic_error(class_name_ + ": dispatch identifier of " + m.name +
                             " already used by " + members_[it->second].name);
    }
    member_ids_.emplace(m.dispid, members_.size());
  }
  // The size before push_back is the position the member is about to take: the third member gets
  // 2. This must precede the move below, which may empty m.name.
  member_names_.emplace(m.name, members_.size());
  members_.push_back(std::move(m));
  return *this;
}

MemberTable& MemberTable::AddEvent(EventMember e) {
  if (event_names_.count(e.name))
    throw std::logic_error(class_name_ + ": event declared twice: " + e.name);
  if (e.dispid != DISPID_UNKNOWN) {
    // Events have no identifier index, so this scans them. Only events are compared, so an event
    // may share an identifier with a member.
    for (const EventMember& own : events_) {
      if (own.dispid == e.dispid)
        throw std::logic_error(class_name_ + ": dispatch identifier of event " + e.name +
                               " already used by " + own.name);
    }
  }
  event_names_.emplace(e.name, events_.size());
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
  // Only the address is kept: base must outlive this table, and members added to it later are
  // found too. A second call replaces the first base.
  base_ = &base;
  return *this;
}

bool MemberTable::Answers(const platform::IID& iid) const {
  if (iid == platform::IID_IUnknown || iid == platform::IID_IDispatch) return true;
  // A table built without a default interface holds IID{}, which must not count as a match.
  if (iid == default_interface_ && !(iid == platform::IID{})) return true;
  for (const platform::IID& also : also_)
    if (also == iid) return true;
  return false;
}

std::vector<const Member*> MemberTable::AllMembers() const {
  std::vector<const Member*> all;
  for (const MemberTable* t = this; t; t = t->base_) {
    for (const Member& m : t->members_) {
      // Shadowed: a table before t in the chain has a member of that name.
      bool shadowed = false;
      // For own members the loop ends at once, so all are kept. In a chain A, B, C, a member of C
      // is checked against A and B.
      for (const MemberTable* before = this; before != t && !shadowed; before = before->base_)
        shadowed = before->member_names_.count(m.name) != 0;
      if (!shadowed) all.push_back(&m);
    }
  }
  return all;
}

// The result points into a table's vector, so a later Add to that table may invalidate it.
const Member* MemberTable::Find(std::string_view name) const {
  for (const MemberTable* t = this; t; t = t->base_) {
    if (auto it = t->member_names_.find(name); it != t->member_names_.end())
      return &t->members_[it->second];
  }
  return nullptr;
}

const Member* MemberTable::FindById(DispId id) const {
  // Add never indexes this value, which several members may share, so no single member could be
  // the answer.
  if (id == DISPID_UNKNOWN) return nullptr;
  for (const MemberTable* t = this; t; t = t->base_) {
    if (auto it = t->member_ids_.find(id); it != t->member_ids_.end())
      return &t->members_[it->second];
  }
  return nullptr;
}

// The nearest table wins, so an own event hides an inherited one of the same name.
const EventMember* MemberTable::FindEvent(std::string_view name) const {
  for (const MemberTable* t = this; t; t = t->base_) {
    if (auto it = t->event_names_.find(name); it != t->event_names_.end())
      return &t->events_[it->second];
  }
  return nullptr;
}

}  // namespace vitrelle::host
