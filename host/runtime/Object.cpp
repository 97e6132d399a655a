// Late binding and events of host objects. A member's row in the class's
// table carries the binding; this file applies the host's rules around it
// (which errors an unknown name, a read-only property or a wrong call raise).
#include "host/runtime/Object.h"

#include <algorithm>
#include <utility>

#include "host/runtime/HostError.h"

namespace vitrelle::host {
namespace {

std::size_t RequiredParams(const Member& m) {
  return static_cast<std::size_t>(
      std::count_if(m.params.begin(), m.params.end(), [](const Param& p) { return !p.optional; }));
}

}  // namespace

bool Object::IsA(std::string_view class_name) const {
  if (NameEquals(ClassName(), class_name)) return true;
  for (const MemberTable* t = &Members(); t; t = t->Base())
    if (NameEquals(t->ClassName(), class_name)) return true;
  return false;
}

// ---- Applying one row -----------------------------------------------------

Variant Object::InvokeGet(const Member& m) {
  if (m.kind == MemberKind::kMethod) {
    std::vector<Variant> none;
    return InvokeCall(m, none);
  }
  if (!m.get) Raise(kErrPropertyIsWriteOnly);
  return m.get(*this);
}

// A write or a call may raise events whose handlers drop the last outside
// reference to the object (unload the control): it stays alive until its
// binding has returned.
void Object::InvokePut(const Member& m, const Variant& value) {
  if (m.kind == MemberKind::kMethod) Raise(kErrWrongNumberOfArguments);
  if (!m.put || (m.flags & kFlagReadOnly)) Raise(kErrPropertyIsReadOnly);
  platform::Ref<Object> keep(this);
  m.put(*this, value);
}

Variant Object::InvokeCall(const Member& m, std::vector<Variant>& args) {
  if (m.kind == MemberKind::kProperty) {
    if (!args.empty()) Raise(kErrWrongNumberOfArguments);
    return InvokeGet(m);
  }
  if (args.size() > m.params.size() || args.size() < RequiredParams(m))
    Raise(kErrWrongNumberOfArguments);
  for (std::size_t i = args.size(); i < m.params.size(); ++i)
    args.push_back(m.params[i].default_value);
  if (!m.call) Raise(kErrObjectDoesntSupport);
  platform::Ref<Object> keep(this);
  return m.call(*this, args);
}

// ---- By name and by identifier ---------------------------------------------

Object::Bound Object::BindName(std::string_view name) { return {this, Members().Find(name)}; }

Object::Bound Object::BindId(DispId id) { return {this, Members().FindById(id)}; }

namespace {

Object::Bound Required(Object::Bound b) {
  if (!b.member) Raise(kErrObjectDoesntSupport);
  return b;
}

}  // namespace

Variant Object::Get(std::string_view name) {
  const Bound b = Required(BindName(name));
  return b.self->InvokeGet(*b.member);
}

void Object::Set(std::string_view name, const Variant& value) {
  const Bound b = Required(BindName(name));
  b.self->InvokePut(*b.member, value);
}

Variant Object::Call(std::string_view name, std::vector<Variant> args) {
  const Bound b = Required(BindName(name));
  return b.self->InvokeCall(*b.member, args);
}

Variant Object::GetById(DispId id) {
  const Bound b = Required(BindId(id));
  return b.self->InvokeGet(*b.member);
}

void Object::SetById(DispId id, const Variant& value) {
  const Bound b = Required(BindId(id));
  b.self->InvokePut(*b.member, value);
}

Variant Object::CallById(DispId id, std::vector<Variant> args) {
  const Bound b = Required(BindId(id));
  return b.self->InvokeCall(*b.member, args);
}

// ---- Events -----------------------------------------------------------------

int Object::Connect(std::string event, EventHandler handler) {
  int id = next_connection_++;
  const std::uint32_t key = Connection::KeyOf(event);
  connections_.push_back(Connection{id, std::move(event),
                                    std::make_shared<const EventHandler>(std::move(handler)),
                                    nullptr, key});
  heard_ |= Connection::BitOf(key);
  return id;
}

int Object::ConnectSink(EventSink sink) {
  int id = next_connection_++;
  const bool hears_all = static_cast<bool>(sink);
  connections_.push_back(
      Connection{id, std::string(), nullptr,
                 sink ? std::make_shared<const EventSink>(std::move(sink)) : nullptr, 0});
  heard_ |= hears_all ? ~std::uint64_t{0} : Connection::BitOf(0);
  return id;
}

// Ids only grow and connections are only appended or erased, so the list
// stays sorted by id and a connection is found by halving it.
std::vector<Object::Connection>::iterator Object::FindConnection(int id) {
  auto it = std::lower_bound(connections_.begin(), connections_.end(), id,
                             [](const Connection& c, int wanted) { return c.id < wanted; });
  return it != connections_.end() && it->id == id ? it : connections_.end();
}

void Object::Disconnect(int id) {
  auto it = FindConnection(id);
  if (it == connections_.end()) return;
  connections_.erase(it);
  heard_ = 0;  // made again from those left: a bit may be shared by other names
  for (const Connection& c : connections_) {
    heard_ |= c.sink ? ~std::uint64_t{0} : Connection::BitOf(c.key);
  }
}

bool Object::HasHandlers(std::string_view event) const {
  const std::uint32_t key = Connection::KeyOf(event);
  if (!(heard_ & Connection::BitOf(key))) return false;
  return std::any_of(connections_.begin(), connections_.end(),
                     [event, key](const Connection& c) { return c.Hears(event, key); });
}

Object::HandlerIds Object::HandlersOf(std::string_view event) const {
  HandlerIds ids;
  const std::uint32_t key = Connection::KeyOf(event);
  if (!(heard_ & Connection::BitOf(key))) return ids;
  for (const Connection& c : connections_) {
    if (c.Hears(event, key)) ids.push_back(c.id);
  }
  return ids;
}

void Object::RaiseEvent(std::string_view event, EventArgs& args) {
  const HandlerIds ids = HandlersOf(event);
  if (!ids.empty()) RunHandlers(event, args, ids);
}

void Object::RunHandlers(std::string_view event, EventArgs& args, const HandlerIds& ids) {
  // Keep the object alive while its handlers run: one of them may drop the
  // last outside reference.
  platform::Ref<Object> keep(this);
  for (int id : ids) {
    if (!RaisesEvents()) break;  // unloaded by an earlier handler
    auto it = FindConnection(id);
    if (it == connections_.end()) continue;  // disconnected meanwhile
    // Held: the handler may connect or disconnect, moving the vector.
    if (it->sink) {
      const std::shared_ptr<const EventSink> sink = it->sink;
      (*sink)(event, args);
    } else {
      const std::shared_ptr<const EventHandler> handler = it->handler;
      (*handler)(args);
    }
  }
}

}  // namespace vitrelle::host
