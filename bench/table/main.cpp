// vitrelle_bench_table FIGURES RESULTS DOCUMENT
//
// Writes the table of measured figures into DOCUMENT (the README) between its
// markers, from the row descriptor FIGURES (bench/figures.jsonc) and the
// benchmarks' JSON output RESULTS. On any error it names the row, benchmark or
// counter at fault, exits 1 and leaves DOCUMENT as it was.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "FiguresTable.h"
#include "platform/AtomicFile.h"

namespace {

using vitrelle::bench::TableError;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TableError(fmt::format("cannot read {}", path));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr, "usage: {} FIGURES RESULTS DOCUMENT\n", argv[0]);
    return 2;
  }
  try {
    namespace b = vitrelle::bench;
    const auto rows = b::ReadFigures(ReadAll(argv[1]));
    const b::Results results = b::ReadResults(ReadAll(argv[2]));
    const std::string document = b::ReplaceTable(ReadAll(argv[3]), b::RenderTable(rows, results));
    for (const std::string& name : b::UnusedBenchmarks(rows, results)) {
      fmt::print(stderr, "note: benchmark {} has no row in {}\n", name, argv[1]);
    }
    vitrelle::platform::WriteFileAtomically(argv[3], document);
    fmt::print("{}: {} rows of figures written\n", argv[3], rows.size());
    return 0;
  } catch (const std::exception& e) {
    fmt::print(stderr, "{}: {}\n", argv[0], e.what());
    return 1;
  }
}
