/*
 * Joins the four parts of form file handling and holds no state of its own: the reader's document
 * goes to the loader, and the saver's entries go to the writer or into a document. Errors from
 * these parts pass through untouched.
 */
#include "host/files/FormFile.h"

#include "host/files/FormFileReader.h"
#include "host/files/FormFileWriter.h"
#include "host/files/FormLoader.h"
#include "host/files/FormSaver.h"

namespace vitrelle::host {

Form& FormFile::Load(Application& app, const ControlRegistry& registry, const std::string& path,
                     const InputLimits& limits) {
  // The whole document is read and checked before a loader exists, so a file refused here leaves
  // the application without a new form.
  FormDocument doc = FormFileReader::ReadFile(path, limits);
  return LoadDocument(app, registry, doc, path);
}

Form& FormFile::LoadDocument(Application& app, const ControlRegistry& registry,
                             const FormDocument& doc, const std::string& file_name) {
  return FormLoader(app, registry, file_name).Load(doc);
}

// The text is written as the form is captured, without the document kept.
void FormFile::Save(Form& form, const ControlRegistry& registry, const std::string& path) {
  const FormSaver saver(registry, path);
  FormFileWriter::WriteFile([&](FormEntrySink& sink) { saver.Capture(form, sink); }, path);
}

FormDocument FormFile::Capture(Form& form, const ControlRegistry& registry,
                               const std::string& file_name) {
  return FormSaver(registry, file_name).Capture(form);
}

}  // namespace vitrelle::host
