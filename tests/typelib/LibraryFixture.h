// A host for tests of the published classes as a host binds them: a shown,
// active form, the library's controls made through the one list of classes
// (typelib::MakeControlRegistry) and placed new on it, and small helpers to
// call them through the dispatch interface by the identifiers the published
// description gives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/files/ControlRegistry.h"
#include "host/forms/Extender.h"
#include "host/forms/Form.h"
#include "host/forms/HostFixture.h"
#include "host/forms/UserControl.h"
#include "host/runtime/Dispatch.h"
#include "typelib/LibraryClasses.h"
#include "typelib/TypeDescription.h"

namespace vitrelle::typelib::testing {

class LibraryFixture : public host::testing::HostFixture {
 public:
  // A control of the class placed new on the form (or in a container), or
  // fails the test.
  host::UserControl& Place(std::string_view prog_id, const std::string& name,
                           host::Container* in = nullptr) {
    host::ControlRef made = registry_.Create(prog_id);
    auto* control = dynamic_cast<host::UserControl*>(made.get());
    EXPECT_TRUE(control) << prog_id;
    control->SetName(name);
    form().AddControl(made, in);
    control->InitProperties();
    control->Move(240 + 120 * placed_, 240 + 480 * placed_, 2400, 360);
    ++placed_;
    host::testing::LogEvents(*control->Extender(), name, log());
    return *control;
  }

  // The published member of the class by name, or fails the test.
  static const MemberDesc& Published(std::string_view class_name, std::string_view member) {
    const InterfaceDesc* iface =
        PublishedDescription().FindInterface("_" + std::string(class_name));
    EXPECT_TRUE(iface) << class_name;
    for (const MemberDesc& m : iface->members) {
      if (m.name == member) return m;
    }
    ADD_FAILURE() << class_name << " publishes no " << member;
    static const MemberDesc none;
    return none;
  }

  // Invoke with the value named as a property write's value.
  static platform::HRESULT PutById(host::Dispatch& on, host::DispId id, const host::Variant& value,
                                   std::uint16_t flags = host::kDispatchPropertyPut,
                                   host::ExcepInfo* excep = nullptr) {
    host::DispParams params{{value}, {host::DISPID_PROPERTYPUT}};
    return on.Invoke(id, flags, params, nullptr, excep, nullptr);
  }
  static platform::HRESULT GetById(host::Dispatch& on, host::DispId id, host::Variant* out) {
    host::DispParams none;
    return on.Invoke(id, host::kDispatchPropertyGet, none, out, nullptr, nullptr);
  }

  const host::ControlRegistry& registry() const { return registry_; }

 private:
  host::ControlRegistry registry_ = MakeControlRegistry();
  int placed_ = 0;
};

}  // namespace vitrelle::typelib::testing
