#include "host/files/FormFileWriter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/files/AtomicFile.h"
#include "host/files/FormFileError.h"
#include "host/files/ValueCodec.h"

namespace vitrelle::host {
namespace {

using Json = nlohmann::ordered_json;

Json ControlJson(const ControlEntry& c);

Json ControlsJson(const std::vector<ControlEntry>& controls) {
  Json out = Json::array();
  for (const ControlEntry& c : controls) out.push_back(ControlJson(c));
  return out;
}

Json ControlJson(const ControlEntry& c) {
  Json j = Json::object();
  j["Class"] = ValueCodec::SavedText(c.class_name, c.path + ".Class");
  j["Name"] = ValueCodec::SavedText(c.name, c.path + ".Name");
  if (c.index) j["Index"] = *c.index;
  if (c.left) j["Left"] = *c.left;
  if (c.top) j["Top"] = *c.top;
  if (c.width) j["Width"] = *c.width;
  if (c.height) j["Height"] = *c.height;
  if (c.tab_index) j["TabIndex"] = *c.tab_index;
  j["TabStop"] = c.tab_stop;
  j["Visible"] = c.visible;
  Json bag = Json::object();
  if (c.properties) {
    for (const auto& [key, value] : c.properties->entries()) {
      bag[key] = ValueCodec::ToJson(value, c.path + ".Properties." + key);
    }
  }
  j["Properties"] = std::move(bag);
  if (!c.controls.empty()) j["Controls"] = ControlsJson(c.controls);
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
    return root.dump(2) + "\n";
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
