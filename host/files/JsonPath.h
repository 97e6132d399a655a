// Walking a JSON document with the path of each entry at hand, for messages
// such as "form.Controls[2].Left: expected an integer, got a string".
//
// A path is dotted keys and [index] elements from the document's top; the
// top itself is the empty path. A key too long to quote is cut (Abbreviate),
// so a path stays fit for a message. Faults are thrown as JsonPathError (see
// FormFileError.h), which the form-file reader turns into a FormFileError.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vitrelle::host {

std::string JoinPath(const std::string& base, std::string_view key);
std::string ElementPath(const std::string& base, std::size_t index);
[[noreturn]] void FailAt(const std::string& path, std::string what);

// What a value is, for messages: "an array", "a string", "true", ...
std::string KindOf(const nlohmann::ordered_json& json);
// A value as a message quotes it: a scalar as its JSON text, cut when long
// (Abbreviate); an array or an object by its kind, never its contents.
std::string Quoted(const nlohmann::ordered_json& json);

// Fails at the first key of the object that is not one of those allowed.
void CheckKeys(const nlohmann::ordered_json& object, const std::string& path,
               std::initializer_list<std::string_view> allowed);

}  // namespace vitrelle::host
