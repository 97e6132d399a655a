#include "host/files/FormFileWriter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/files/AtomicFile.h"
#include "host/files/FormFileError.h"
#include "host/files/ValueCodec.h"
#include "host/runtime/MessageText.h"

namespace vitrelle::host {
namespace {

using Json = nlohmann::ordered_json;

// The paths below are made only where writing can fail: text that is not
// UTF-8, a number that is not finite, an object. Whole numbers, Booleans and
// UTF-8 text are written as they are.
const std::string& Text(const std::string& text, const std::string& path, const char* key) {
  if (IsValidUtf8(text)) return text;
  return ValueCodec::SavedText(text, path + key);
}

Json Value(const Variant& value, const std::string& path, const std::string& key) {
  const VarType type = value.Type();
  const bool cannot_fail = type == VarType::kEmpty || type == VarType::kBoolean ||
                           type == VarType::kInteger || type == VarType::kLong;
  return ValueCodec::ToJson(value, cannot_fail ? std::string() : path + ".Properties." + key);
}

Json ControlJson(const ControlEntry& c);

Json ControlsJson(const std::vector<ControlEntry>& controls) {
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(controls.size());
  for (const ControlEntry& c : controls) out.push_back(ControlJson(c));
  return out;
}

// The entry's keys are each written once, in this order: they go in without
// a search of the members written before.
Json ControlJson(const ControlEntry& c) {
  Json j = Json::object();
  auto& members = j.get_ref<Json::object_t&>();
  members.reserve(13);
  const auto put = [&members](const char* key, Json value) {
    members.emplace_back(key, std::move(value));
  };
  put("Class", Text(c.class_name, c.path, ".Class"));
  put("Name", Text(c.name, c.path, ".Name"));
  if (c.index) put("Index", *c.index);
  if (c.left) put("Left", *c.left);
  if (c.top) put("Top", *c.top);
  if (c.width) put("Width", *c.width);
  if (c.height) put("Height", *c.height);
  if (c.tab_index) put("TabIndex", *c.tab_index);
  put("TabStop", c.tab_stop);
  put("Visible", c.visible);
  Json bag = Json::object();
  if (c.properties) {
    for (const auto& [key, value] : c.properties->entries()) bag[key] = Value(value, c.path, key);
  }
  put("Properties", std::move(bag));
  if (!c.controls.empty()) put("Controls", ControlsJson(c.controls));
  return j;
}

Json FormJson(const FormEntry& f) {
  Json j = Json::object();
  j["Name"] = ValueCodec::SavedText(f.name, "form.Name");
  if (f.caption) j["Caption"] = ValueCodec::SavedText(*f.caption, "form.Caption");
  if (f.client_width) j["ClientWidth"] = *f.client_width;
  if (f.client_height) j["ClientHeight"] = *f.client_height;
  if (f.back_color) j["BackColor"] = *f.back_color;
  if (!f.picture.IsNothing() && !f.picture.IsEmpty()) {
    j["Picture"] = ValueCodec::ToJson(f.picture, "form.Picture");
  }
  if (!f.font.IsNothing() && !f.font.IsEmpty()) j["Font"] = ValueCodec::ToJson(f.font, "form.Font");
  j["Controls"] = ControlsJson(f.controls);
  return j;
}

}  // namespace

std::string FormFileWriter::Format(const FormDocument& doc, const std::string& file_name) {
  try {
    Json root = Json::object();
    root["format"] = FormDocument::kFormat;
    root["version"] = FormDocument::kVersion;
    root["form"] = FormJson(doc.form);
    std::string text = root.dump(2);
    text += '\n';
    return text;
  } catch (const JsonPathError& e) {
    throw FormFileError(file_name, e.path, e.what);
  } catch (const Json::exception&) {
    // Every text was checked above; anything the library still refuses is
    // reported in the format's terms.
    throw FormFileError(file_name, "", "cannot write the form: a value has no JSON form");
  }
}

void FormFileWriter::WriteFile(const FormDocument& doc, const std::string& path) {
  std::string text = Format(doc, path);
  try {
    WriteFileAtomically(path, text);
  } catch (const std::runtime_error& e) {
    // The message names the file already; the error names it once.
    std::string what = e.what();
    if (what.rfind(path + ": ", 0) == 0) what.erase(0, path.size() + 2);
    throw FormFileError(path, "", what);
  }
}

}  // namespace vitrelle::host
