#include "app/TypelibCommand.h"

#include "typelib/TypeDescription.h"
#include "typelib/TypeJson.h"
#include "typelib/TypeText.h"

namespace vitrelle::app {

void TypelibCommand::Run(const TypelibOptions& options, std::ostream& out) {
  const typelib::LibraryDesc& description = typelib::PublishedDescription();
  out << (options.json ? typelib::RenderJson(description) : typelib::RenderText(description));
}

}  // namespace vitrelle::app
