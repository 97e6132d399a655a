// A host for CleraRadio tests: a desktop and an application (run mode), Form1
// with the check tests' background picture, option buttons placed as a form
// file places them (named, listed on the form or in a container, read from a
// bag, then moved), intrinsic controls beside them, and an event spy on each
// (log(): one "Name.Event args" line an event).
//
// The form is not shown until the test says so (ShowForm), so that the first
// activation and its Timer1 tick happen under the test's eyes.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../check/CheckFixture.h"
#include "host/controls/Label.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/runtime/PropertyBag.h"
#include "host/runtime/Variant.h"
#include "radio/CleraRadio.h"
#include "radio/RadioButton.h"

namespace vitrelle::radio::testing {

using check::testing::Bag;
using check::testing::Entries;
using check::testing::Hidden;
using check::testing::Placement;
using check::testing::Saved;
using host::Variant;

inline host::Object& Ext(CleraRadio& control) { return *control.Extender(); }

// Where and how a control is placed.
struct Where {
  Placement at = {};
  host::Container* in = nullptr;  // the form when null
  std::optional<int> index;       // an element of a control array
  std::optional<int> tab_index;
};

class RadioFixture : public check::testing::CheckFixture {
 public:
  explicit RadioFixture(const host::testing::HostOptions& options = Hidden())
      : CheckFixture(options) {}

  // An option button read from saved properties.
  CleraRadio& Load(const std::string& name, const host::PropertyBag& bag, const Where& where = {}) {
    CleraRadioRef control = CleraRadio::Create();
    control->SetName(name);
    control->SetIndex(where.index);
    host::Object& listed = form().AddControl(control, where.in);
    if (where.tab_index) control->SetTabIndex(*where.tab_index);
    host::PropertyBag copy = bag;
    control->ReadProperties(copy);
    const Placement& at = where.at;
    control->Move(at.left, at.top, at.width, at.height);
    host::testing::LogEvents(listed, Label(name, where.index), log());
    return *control;
  }

  // An intrinsic control, named and placed.
  template <typename T>
  T& Intrinsic(const std::string& name, const Where& where) {
    platform::Ref<T> control = platform::Ref<T>::Adopt(new T());
    control->SetName(name);
    control->SetIndex(where.index);
    host::Object& listed = form().AddControl(control, where.in);
    if (where.tab_index) control->SetTabIndex(*where.tab_index);
    const Placement& at = where.at;
    control->Move(at.left, at.top, at.width, at.height);
    host::testing::LogEvents(listed, Label(name, where.index), log());
    return *control;
  }

  // A point on a part of a control, in form pixels: its middle.
  static platform::Point Middle(const host::Control& part) {
    const platform::Rect r = RectOnForm(part);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void ClickOn(const host::Control& part) {
    const platform::Point p = Middle(part);
    Click(p.x, p.y);
  }

  // The "Name.Click" lines of the spy, for every control.
  std::vector<std::string> Clicks() const {
    std::vector<std::string> out;
    for (const std::string& line : log().lines()) {
      if (line.size() > 6 && line.compare(line.size() - 6, 6, ".Click") == 0) out.push_back(line);
    }
    return out;
  }

 private:
  static std::string Label(const std::string& name, std::optional<int> index) {
    return index ? name + "(" + std::to_string(*index) + ")" : name;
  }
};

class RadioTest : public ::testing::Test, public RadioFixture {};

}  // namespace vitrelle::radio::testing
