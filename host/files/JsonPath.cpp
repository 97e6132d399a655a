/*
 * Builds the paths and value descriptions used in form-file messages, and throws them. CheckKeys
 * shows the parts together: it joins the bad key to the object's path with JoinPath and hands the
 * result to FailAt, which throws it as a JsonPathError.
 */
#include "host/files/JsonPath.h"

#include <fmt/format.h>

#include "host/files/FormFileError.h"
#include "host/runtime/MessageText.h"

namespace vitrelle::host {

std::string JoinPath(const std::string& base, std::string_view key) {
  std::string shown = Abbreviate(key);
  // The empty top path adds no dot: key Left gives "Left" at the top and "form.Left" under "form".
  return base.empty() ? shown : base + "." + shown;
}

std::string ElementPath(const std::string& base, std::size_t index) {
  return fmt::format("{}[{}]", base, index);
}

void FailAt(const std::string& path, std::string what) {
  throw JsonPathError{path, std::move(what)};
}

std::string KindOf(const nlohmann::ordered_json& j) {
  using T = nlohmann::ordered_json::value_t;
  switch (j.type()) {
    case T::null:
      return "null";
    case T::boolean:
      return j.get<bool>() ? "true" : "false";
    case T::number_integer:
    case T::number_unsigned:
      return "an integer";
    case T::number_float:
      return "a number with a fraction";
    case T::string:
      return "a string";
    case T::array:
      return "an array";
    case T::object:
      return "an object";
    default:
      return "a value of another kind";
  }
}

std::string Quoted(const nlohmann::ordered_json& j) {
  if (j.is_structured()) return KindOf(j);
  return Abbreviate(j.dump());
}

void CheckKeys(const nlohmann::ordered_json& object, const std::string& path,
               std::initializer_list<std::string_view> allowed) {
  // Keys are tried in document order, so the first unknown one is reported. A missing key passes
  // here; callers test for those themselves.
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (known) continue;
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    FailAt(JoinPath(path, key), fmt::format("unknown key (expected one of {})", list));
  }
}

}  // namespace vitrelle::host
