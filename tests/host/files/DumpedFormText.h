// The text of a FormDocument as the JSON library writes it: the document
// built as an ordered_json tree, key by key in the form file's order, and
// dumped with two spaces of indentation and a final newline. The form file
// writer streams its text without a tree; its output must be these bytes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/files/FormDocument.h"
#include "host/files/ValueCodec.h"

namespace vitrelle::host::test_support {

using DumpJson = nlohmann::ordered_json;

inline DumpJson ControlTree(const ControlEntry& c);

inline DumpJson ControlsTree(const std::vector<ControlEntry>& controls) {
  DumpJson out = DumpJson::array();
  for (const ControlEntry& c : controls) out.push_back(ControlTree(c));
  return out;
}

inline DumpJson ControlTree(const ControlEntry& c) {
  DumpJson j = DumpJson::object();
  j["Class"] = c.class_name;
  j["Name"] = c.name;
  if (c.index) j["Index"] = *c.index;
  if (c.left) j["Left"] = *c.left;
  if (c.top) j["Top"] = *c.top;
  if (c.width) j["Width"] = *c.width;
  if (c.height) j["Height"] = *c.height;
  if (c.tab_index) j["TabIndex"] = *c.tab_index;
  j["TabStop"] = c.tab_stop;
  j["Visible"] = c.visible;
  DumpJson bag = DumpJson::object();
  if (c.properties) {
    for (const auto& [key, value] : c.properties->entries())
      bag[key] = ValueCodec::ToJson(value, c.path + ".Properties." + key);
  }
  j["Properties"] = std::move(bag);
  if (!c.controls.empty()) j["Controls"] = ControlsTree(c.controls);
  return j;
}

// Throws what the JSON library throws for a value without a JSON form.
inline std::string DumpedFormText(const FormDocument& doc) {
  const FormEntry& f = doc.form;
  DumpJson form = DumpJson::object();
  form["Name"] = f.name;
  if (f.caption) form["Caption"] = *f.caption;
  if (f.client_width) form["ClientWidth"] = *f.client_width;
  if (f.client_height) form["ClientHeight"] = *f.client_height;
  if (f.back_color) form["BackColor"] = *f.back_color;
  if (!f.picture.IsNothing() && !f.picture.IsEmpty())
    form["Picture"] = ValueCodec::ToJson(f.picture, "form.Picture");
  if (!f.font.IsNothing() && !f.font.IsEmpty())
    form["Font"] = ValueCodec::ToJson(f.font, "form.Font");
  form["Controls"] = ControlsTree(f.controls);
  DumpJson root = DumpJson::object();
  root["format"] = FormDocument::kFormat;
  root["version"] = FormDocument::kVersion;
  root["form"] = std::move(form);
  return root.dump(2) + "\n";
}

}  // namespace vitrelle::host::test_support
