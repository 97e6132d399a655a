#include "app/DemoCommand.h"

#include <cstdlib>
#include <filesystem>

#include "app/RenderCommand.h"
#include "app/RunCommand.h"

namespace vitrelle::app {

std::string DemoCommand::DemoFormPath() {
  if (const char* dir = std::getenv("VITRELLE_DATA_DIR"); dir && *dir) {
    return (std::filesystem::path(dir) / "demo.vform").string();
  }
  std::filesystem::path source = std::filesystem::path(VITRELLE_DATA_DIR) / "demo.vform";
  if (std::filesystem::exists(source)) return source.string();
  return (std::filesystem::path(VITRELLE_INSTALLED_DATA_DIR) / "demo.vform").string();
}

void DemoCommand::Run(const DemoOptions& options, std::ostream& out) {
  // Live in a window when there is a display and no PNG was asked for.
  if (!options.output_path && RunCommand::LiveAvailable()) {
    RunOptions run;
    run.form_path = DemoFormPath();
    RunCommand::Run(run, out);  // a live run that returns has ended normally
    return;
  }
  RenderOptions render;
  render.form_path = DemoFormPath();
  render.output_path = options.output_path.value_or("demo.png");
  RenderCommand::Run(render);
  out << "demo: wrote " << render.output_path << '\n';
}

}  // namespace vitrelle::app
