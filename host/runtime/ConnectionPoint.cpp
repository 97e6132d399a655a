// Events to dispatch sinks: each connection is one of the object's sinks
// (Object::ConnectSink), which turns an event raised by name into a call by
// identifier and carries the by-reference arguments back.
#include "host/runtime/ConnectionPoint.h"

#include <algorithm>
#include <utility>

#include "host/runtime/HostError.h"

namespace vitrelle::host {

using platform::HRESULT;

// source_ is a plain pointer, so the point does not keep its object alive; SourceGone must clear
// it before the object is gone.
ConnectionPoint::ConnectionPoint(Object& source, const platform::IID& events)
    : source_(&source), events_(events) {}

HRESULT ConnectionPoint::GetConnectionInterface(platform::IID* out) const {
  if (!out) return platform::E_POINTER;
  *out = events_;
  return platform::S_OK;
}

HRESULT ConnectionPoint::Advise(platform::Ref<Dispatch> sink, std::uint32_t* cookie) {
  if (!sink || !cookie) return platform::E_POINTER;
  if (!source_) return platform::E_UNEXPECTED;
  const int id = source_->ConnectSink(
      [this, sink](std::string_view event, EventArgs& args) { Deliver(event, args, *sink); });
  *cookie = static_cast<std::uint32_t>(id);
  cookies_.push_back(*cookie);
  return platform::S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
  // Only cookies issued by this point are accepted, so the identifier of a handler connected to
  // the object some other way cannot be disconnected here.
  auto it = std::find(cookies_.begin(), cookies_.end(), cookie);
  if (it == cookies_.end() || !source_) return platform::CONNECT_E_NOCONNECTION;
  cookies_.erase(it);
  source_->Disconnect(static_cast<int>(cookie));
  return platform::S_OK;
}

void ConnectionPoint::Deliver(std::string_view event, EventArgs& args, Dispatch& sink) {
  if (!source_) return;
  const EventMember* e = source_->Members().FindEvent(event);
  if (!e || e->dispid == DISPID_UNKNOWN) return;
  DispParams params;
  // Reversed into dispatch order: an event raised with (a, b, c) reaches the sink as c, b, a.
  params.args.assign(args.rbegin(), args.rend());
  ExcepInfo excep;
  unsigned arg_err = 0;
  platform::Ref<Dispatch> keep(&sink);  // the sink may be let go while it runs
  sink.Invoke(e->dispid, kDispatchMethod, params, nullptr, &excep, &arg_err);
  // The sink gets params by reference and may resize its arguments, and the raiser may pass fewer
  // than the table declares; the smallest count keeps all three index ranges valid.
  const std::size_t n = std::min({args.size(), params.args.size(), e->params.size()});
  for (std::size_t i = 0; i < n; ++i) {
    if (!e->params[i].by_ref) continue;
    // Caught for each argument, so one failed conversion does not stop the later ones from being
    // copied back. With three arguments, parameter 0 is read from place 2.
    try {
      args[i] = params.args[params.args.size() - 1 - i].ConvertTo(e->params[i].type.var);
    } catch (const HostError&) {
    }
  }
}

// ---- Object's connection point ------------------------------------------------

Object::Object() = default;

Object::~Object() {
  // A host may still hold the point after this. With source_ null, Advise gives E_UNEXPECTED,
  // Unadvise CONNECT_E_NOCONNECTION, and Deliver returns at once.
  if (connection_point_) connection_point_->SourceGone();
}

HRESULT Object::FindConnectionPoint(const platform::IID& iid, platform::Ref<ConnectionPoint>* out) {
  if (!out) return platform::E_POINTER;
  const platform::IID& events = Members().EventInterface();
  // A class whose event interface is the default IID has no connection point, even when the caller
  // asks for that same value.
  if (events == platform::IID{} || !(iid == events)) {
    *out = nullptr;
    return platform::CONNECT_E_NOCONNECTION;
  }
  // Made once and then shared, so a cookie from one request can be undone through the point
  // returned by another.
  if (!connection_point_)
    connection_point_ = platform::Ref<ConnectionPoint>::Adopt(new ConnectionPoint(*this, events));
  *out = connection_point_;
  return platform::S_OK;
}

}  // namespace vitrelle::host
