// The contents of a form file, typed and checked, before any object exists:
// what the reader produces and the writer consumes. Loading turns it into a
// Form with its controls; saving captures a Form into one.
//
// Positions and sizes are twips in the container's coordinates. A control
// entry with `properties` is loaded from that bag; one without is a control
// placed new, which initialises its defaults. `path` is the entry's JSON path
// (form.Controls[1].Controls[0]) for the messages of later checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/PropertyBag.h"
#include "host/runtime/Variant.h"

namespace vitrelle::host {

struct ControlEntry {
  std::string path;
  std::string class_name;
  std::string name;
  std::optional<int> index;  // only for elements of a control array
  std::optional<int> left, top, width, height;
  std::optional<int> tab_index;  // defaults to the load order
  bool tab_stop = true;
  bool visible = true;
  std::optional<PropertyBag> properties;
  std::vector<ControlEntry> controls;
};

struct FormEntry {
  std::string name = "Form1";
  std::optional<std::string> caption;
  std::optional<int> client_width, client_height;
  std::optional<std::uint32_t> back_color;  // OLE_COLOR
  Variant picture = Variant::Nothing();     // a picture object, or Nothing
  Variant font = Variant::Nothing();        // a font object, or Nothing for the default
  std::vector<ControlEntry> controls;
};

struct FormDocument {
  static constexpr const char* kFormat = "vitrelle-form";
  static constexpr int kVersion = 1;
  FormEntry form;
};

// A document handed on piece by piece, in the order of its text, by a
// capture that does not keep it whole: Begin with the form (its controls
// left out), the number of its own control entries and of all; then each
// control's entry (its controls left out) with the number it contains,
// Enter before those entries and Leave after them; End. The entries are the
// capture's own, filled again for the next control: a sink may take what
// they hold.
class FormEntrySink {
 public:
  virtual ~FormEntrySink() = default;
  virtual void Begin(FormEntry& form, std::size_t own, std::size_t all) = 0;
  virtual void Enter(ControlEntry& entry, std::size_t contained) = 0;
  virtual void Leave(std::size_t contained) = 0;
  virtual void End() = 0;
};

}  // namespace vitrelle::host
