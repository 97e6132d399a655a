// The control classes a form file and the run-time `add` can name: a
// programmatic class name ("CheckBox", "Vitrelle.CleraCheck") bound to a
// factory that makes a new, unsited control of that class.
//
// A registry is an ordinary object, not a global: whoever loads forms makes
// one, registers the intrinsic controls (RegisterIntrinsicControls, in
// host/controls/IntrinsicControls.h) and the library's controls (each
// library registers its own through Register), and
// passes it to the loader. Names are matched without regard to case; the
// name as registered is the one saved.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/forms/Control.h"

namespace vitrelle::host {

class ControlRegistry {
 public:
  using Factory = std::function<ControlRef()>;

  // Registering a name twice throws std::logic_error.
  void Register(std::string class_name, Factory factory);
  template <typename T>
  void Register(std::string class_name) {
    by_type_.try_emplace(std::type_index(typeid(T)), class_name);
    Register(std::move(class_name), [] { return ControlRef(platform::Ref<T>::Adopt(new T())); });
  }

  // Makes the class's controls through `route` from now on; the route is
  // given the factory the class was registered with, to fall back on (the
  // library's classes resolve their programmatic names through the
  // registry store this way). Throws std::logic_error for an unknown name.
  using Route = std::function<ControlRef(const Factory& registered)>;
  void SetRoute(std::string_view class_name, Route route);

  bool Has(std::string_view class_name) const;
  // A new control of the class, or null for an unknown name.
  ControlRef Create(std::string_view class_name) const;
  // The name as registered ("CheckBox" for "checkbox"), or empty.
  std::string CanonicalName(std::string_view class_name) const;
  // Every name, in registration order.
  std::vector<std::string> Names() const;

  // The registered name of the control's class (known from Register<T>, or
  // from the first control a factory made of that C++ type); empty for a
  // class the registry does not know. Saving writes this name.
  std::string ClassNameOf(const Control& control) const;

 private:
  struct Entry {
    std::string name;
    Factory factory;
    Route route;  // or empty: the factory alone
  };
  const Entry* Find(std::string_view class_name) const;

  std::vector<Entry> entries_;
  mutable std::map<std::type_index, std::string> by_type_;
};

}  // namespace vitrelle::host
