/*
 * Renders the published type description, to a type library file, to the output stream, or to both
 * when a path and JSON are both asked for.
 */
#include "app/TypelibCommand.h"

#include "typelib/TypeDescription.h"
#include "typelib/TypeJson.h"
#include "typelib/TypeLibraryFile.h"
#include "typelib/TypeText.h"

namespace vitrelle::app {

void TypelibCommand::Run(const TypelibOptions& options, std::ostream& out) {
  const typelib::LibraryDesc& description = typelib::PublishedDescription();
  if (!options.tlb_path.empty()) {
    typelib::WriteTypeLibraryFiles(description, options.tlb_path);
    if (!options.json) return;
  }
  out << (options.json ? typelib::RenderJson(description) : typelib::RenderText(description));
}

}  // namespace vitrelle::app
