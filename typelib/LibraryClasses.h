// The library's classes: the one list the command line, the tests and the
// published type description use. Each entry names a control class by its
// programmatic name, its class identifier and its published members, and
// registers it with a control registry (so that form files and the run-time
// `add` can make it). CleraRadio and CleraSlider join the list
// as they come; the order is the order they are registered and published in.
#pragma once

#include <span>
#include <string_view>

#include "host/files/ControlRegistry.h"
#include "host/runtime/MemberTable.h"
#include "platform/Ole.h"

namespace vitrelle::typelib {

struct LibraryClass {
  std::string_view prog_id;  // "Vitrelle.CleraCheck"
  const platform::GUID* clsid;
  const host::MemberTable& (*members)();
  void (*register_in)(host::ControlRegistry& registry);
};

std::span<const LibraryClass> LibraryClasses();

// A registry of the host's intrinsic controls and every class of the list.
host::ControlRegistry MakeControlRegistry();

}  // namespace vitrelle::typelib
