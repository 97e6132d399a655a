// Late-bound objects. Every form, extender, user control, constituent and
// intrinsic control is an Object whose members are read, written and called
// by name (case-insensitive) or by dispatch identifier, and which raises
// events to the handlers connected to it.
//
// Each class declares its members once, in a MemberTable (see MemberTable.h);
// late binding, the published type description and its renderings all come
// from that table. A missing member raises 438.
//
// Every object is also a dispatch interface (Dispatch.h, implemented in
// Dispatch.cpp): a host binds a name to its identifier with GetIDsOfNames
// and calls Invoke, which answers with the standard result codes instead of
// raising; QueryInterface is the type test by interface identifier; and
// FindConnectionPoint gives the connection point of the class's event
// interface, where a sink receives the events by identifier
// (ConnectionPoint.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/Dispatch.h"
#include "host/runtime/MemberTable.h"
#include "host/runtime/SmallList.h"
#include "host/runtime/Variant.h"
#include "platform/Ole.h"

namespace vitrelle::host {

class ConnectionPoint;

// Arguments of a raised event, in declared order. Handlers may change an
// argument passed by reference; the raiser reads the changed value back.
using EventArgs = std::vector<Variant>;
using EventHandler = std::function<void(EventArgs& args)>;
// A handler for every event of a source: name, then the arguments.
using EventSink = std::function<void(std::string_view event, EventArgs& args)>;

class Object : public Dispatch {
 public:
  // The class's one declaration of its members.
  virtual const MemberTable& Members() const = 0;
  // The class name, as a type test and the trace print it ("CleraCheck", "Form").
  virtual std::string ClassName() const { return Members().ClassName(); }
  // Whether the object answers to the interface (its default interface, and
  // any other the class lists in its table).
  virtual bool Answers(const platform::IID& iid) const { return Members().Answers(iid); }
  // Whether the class, or a class whose table it inherits, has that name.
  bool IsA(std::string_view class_name) const;

  // The row that answers a name or a dispatch identifier, with the object
  // it belongs to: a row of this object's table, or, for an object that
  // passes members on (the extender to its control), the other object's. A
  // null member: no such member. Every binding below goes through these.
  struct Bound {
    Object* self = nullptr;
    const Member* member = nullptr;
  };
  virtual Bound BindName(std::string_view name);
  virtual Bound BindId(DispId id);

  // Late binding by name (the form overrides Get, for its controls by name).
  //   Get: 438 for an unknown name, 394 for a property without a reader; a
  //        method is called without arguments (450 if it needs some).
  //   Set: 438 unknown, 450 for a method, 383 for a read-only property.
  //   Call: a property called without arguments is read; with arguments, 450.
  //        A method gets 450 for more arguments than it declares or fewer
  //        than its required ones; left-out optional arguments are filled
  //        with their declared defaults before the binding runs.
  virtual Variant Get(std::string_view name);
  virtual void Set(std::string_view name, const Variant& value);
  virtual Variant Call(std::string_view name, std::vector<Variant> args = {});
  // By dispatch identifier, with the same errors.
  Variant GetById(DispId id);
  void SetById(DispId id, const Variant& value);
  Variant CallById(DispId id, std::vector<Variant> args = {});

  // The dispatch interface: names and identifiers bound as above, failures
  // as result codes (Dispatch.h).
  platform::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                  std::span<DispId> ids) override;
  platform::HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                           ExcepInfo* excep, unsigned* arg_err) override;
  // The type test by interface identifier: S_OK and this object in *out,
  // with a reference added, for an interface the object answers to;
  // E_NOINTERFACE (and null) otherwise; E_POINTER for a null out.
  platform::HRESULT QueryInterface(const platform::IID& iid, void** out);
  // The connection point of the class's event interface (the table's
  // EventInterface()); CONNECT_E_NOCONNECTION for any other identifier. The
  // extender gives its control's.
  virtual platform::HRESULT FindConnectionPoint(const platform::IID& iid,
                                                platform::Ref<ConnectionPoint>* out);

  // The rules above applied to one row of a table; forwarding objects (the
  // extender) use these with the row they found. The row must belong to this
  // object's class (or a base of it).
  Variant InvokeGet(const Member& m);
  void InvokePut(const Member& m, const Variant& value);
  Variant InvokeCall(const Member& m, std::vector<Variant>& args);

  // Events. Connect returns an id for Disconnect (event names match without
  // regard to case; a sink receives every event). Handlers may connect and
  // disconnect while an event is being raised: a raise runs the handlers
  // connected when it started, skipping those disconnected meanwhile.
  // Disconnecting an unknown id does nothing.
  int Connect(std::string event, EventHandler handler);
  int ConnectSink(EventSink sink);
  void Disconnect(int id);
  // Runs the connected handlers synchronously, in connection order, before
  // returning; args carry the by-reference changes back. Once RaisesEvents()
  // is false (a handler unloaded the control) the handlers left are skipped.
  virtual void RaiseEvent(std::string_view event, EventArgs& args);
  void RaiseEvent(std::string_view event) {
    EventArgs none;
    RaiseEvent(event, none);
  }
  // Whether a raise of the event would find a handler now (one connected to
  // that event, or a sink). A raise that finds none returns at once.
  bool HasHandlers(std::string_view event) const;
  // Whether the object still raises events: always, but for a control that
  // has left its form (and its extender).
  virtual bool RaisesEvents() const { return true; }

 protected:
  // A raise in two steps, for an override that holds things only while
  // handlers run: the ids of the connections that hear the event now, in
  // connection order (empty when none does; nothing allocated for up to
  // four), then those handlers run as RaiseEvent runs them.
  using HandlerIds = SmallList<int, 4>;
  HandlerIds HandlersOf(std::string_view event) const;
  void RunHandlers(std::string_view event, EventArgs& args, const HandlerIds& ids);

  // Out of line: the connection point is only declared here.
  Object();
  ~Object() override;  // lets go of its connection point

 private:
  // A raise holds the handler it runs by a reference of its own (a handler
  // may disconnect itself, or connect others and move the list): shared,
  // so that holding it copies no closure.
  struct Connection {
    int id;
    std::string event;  // empty for a sink
    std::shared_ptr<const EventHandler> handler;
    std::shared_ptr<const EventSink> sink;  // null unless a sink was given
    // Whether a raise of that event reaches this connection (the length
    // first: most names differ in it; then the first letter without case,
    // which tells most names of one length apart (MouseDown, LostFocus);
    // then the bytes, since a raise mostly spells the name as its handler
    // was connected; then without case).
    // name_key is KeyOf(name), worked out once for a walk of the list.
    bool Hears(std::string_view name, std::uint32_t name_key) const {
      if (sink) return true;
      if (key != name_key) return false;
      return std::string_view(event) == name || NameEquals(event, name);
    }
    // What two names that match without case share: the length and the
    // first letter, folded (A to Z only, as names compare).
    static std::uint32_t KeyOf(std::string_view name) {
      if (name.empty()) return 0;
      const char first = name[0] >= 'A' && name[0] <= 'Z' ? name[0] - 'A' + 'a' : name[0];
      return static_cast<std::uint32_t>(name.size() << 8) | static_cast<unsigned char>(first);
    }
    // The key's place among the 64 bits of Object::heard_.
    static std::uint64_t BitOf(std::uint32_t key) {
      return std::uint64_t{1} << (((key >> 8) * 7 + (key & 0xFF)) & 63);
    }
    std::uint32_t key = 0;  // KeyOf(event)
  };
  // The connection with that id, or end(): a binary search, since the list
  // is kept in the order of its ids (connection order).
  std::vector<Connection>::iterator FindConnection(int id);

  std::vector<Connection> connections_;  // by id, ascending
  // The bits (BitOf) of the keys of every connected event name, every bit
  // once a sink is connected: a raise of a name whose bit is clear finds no
  // handler without walking the list (most raises find none).
  std::uint64_t heard_ = 0;
  int next_connection_ = 1;
  platform::Ref<ConnectionPoint> connection_point_;  // made when first asked for
};

}  // namespace vitrelle::host
