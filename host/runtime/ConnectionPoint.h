// The connection point of an object's event interface: where a host
// connects a sink that receives the object's events by dispatch identifier.
//
// An object has at most one connection point (Object::FindConnectionPoint
// makes it when first asked for, for the identifier of the class's event
// interface). Each event the object raises reaches every connected sink
// through Invoke(event's identifier, kDispatchMethod, arguments): the event
// identifiers and argument order are those of the class's table, the
// arguments travel last first (Dispatch.h), and what a sink writes into an
// argument declared by reference goes back to the raiser, converted to the
// argument's type (a value that does not convert leaves the argument as it
// was); what it writes into a by-value argument goes nowhere. A sink's
// failure result is ignored: the raise goes on with the next handler.
// Events the class does not publish (no identifier) do not reach sinks.
//
// Sinks are reached in the order of the object's handlers (Object::Connect),
// each connection keeping its sink alive until Unadvise or until the object
// goes. A point that outlives its object refuses new sinks (E_UNEXPECTED).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/runtime/Dispatch.h"
#include "host/runtime/Object.h"
#include "platform/Ole.h"

namespace vitrelle::host {

class ConnectionPoint : public platform::RefCounted {
 public:
  ConnectionPoint(Object& source, const platform::IID& events);

  platform::HRESULT GetConnectionInterface(platform::IID* out) const;
  // Connects the sink; *cookie names the connection for Unadvise. E_POINTER
  // for a null sink or cookie.
  platform::HRESULT Advise(platform::Ref<Dispatch> sink, std::uint32_t* cookie);
  // CONNECT_E_NOCONNECTION for a cookie that names no connection of this point.
  platform::HRESULT Unadvise(std::uint32_t cookie);
  // The connections made and not yet undone, oldest first.
  std::vector<std::uint32_t> Connections() const { return cookies_; }

 private:
  friend class Object;
  ~ConnectionPoint() override = default;
  void Deliver(std::string_view event, EventArgs& args, Dispatch& sink);
  void SourceGone() { source_ = nullptr; }

  Object* source_;  // the object owns its point; null once it is gone
  platform::IID events_;
  std::vector<std::uint32_t> cookies_;
};

}  // namespace vitrelle::host
