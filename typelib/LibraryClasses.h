// The library's control classes: the one list the command line, the tests,
// the published type description and self-registration use. Each entry
// names a control class by its programmatic name, its class identifier and
// its published members, registers it with a control registry (so that form
// files and the run-time `add` can make it), and gives what its class entry
// publishes beside the members: its toolbox picture (a bitmap resource,
// ToolboxBitmaps.h) and its miscellaneous status bits. The order is the
// order they are registered and published in. The library's one other class,
// EnumClass, is no control (EnumClass.h).
#pragma once

#include <cstdint>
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
  int toolbox_bitmap;
  std::uint32_t misc_status;  // the OLEMISC bits
};

std::span<const LibraryClass> LibraryClasses();

// A registry of the host's intrinsic controls and every class of the list.
// A class of the list is made as the registry store of the current desktop
// says when it names the class's programmatic name (Activation.h), and by
// the built-in class otherwise.
host::ControlRegistry MakeControlRegistry();

// The classes of the list alone, each made by its built-in class: what the
// class factories make (ClassFactory.h).
const host::ControlRegistry& BuiltInClasses();

}  // namespace vitrelle::typelib
