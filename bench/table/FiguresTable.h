// The README's table of measured figures, made from the benchmarks' JSON
// output (vitrelle_bench --benchmark_format=json) and the descriptor of its
// rows (bench/figures.jsonc, whose top describes the format).
//
// Every function throws TableError on bad input, with a message naming the
// row, the benchmark or the counter at fault; none of them writes anything, so
// a failed run leaves the README as it was.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vitrelle::bench {

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One row of the table as the descriptor gives it: cell templates, in which
// {BENCHMARK COUNTER} or {BENCHMARK COUNTER:FORMAT} stands for a figure.
struct FigureRow {
  std::string what, measured, floor, ratio, goal;
};

// The numeric fields of each benchmark run (its counters, real_time, cpu_time,
// iterations), by the run's name as the output spells it.
using Results = std::map<std::string, std::map<std::string, double>, std::less<>>;

std::vector<FigureRow> ReadFigures(std::string_view descriptor);
Results ReadResults(std::string_view json);

// `value` as a cell shows it. FORMAT: ns, us, ms, s (a time in that unit,
// shown in the unit that suits it); B (bytes, shown in B, KB or MB); count (a
// whole number); x or nothing (a plain number). Three significant figures,
// thousands separated by commas.
std::string FormatFigure(double value, std::string_view format);

// The Markdown table, header first, one line per row.
std::string RenderTable(const std::vector<FigureRow>& rows, const Results& results);

// The benchmarks in `results` that no row names (a new benchmark waiting for
// its row).
std::vector<std::string> UnusedBenchmarks(const std::vector<FigureRow>& rows,
                                          const Results& results);

inline constexpr std::string_view kBeginMarker = "<!-- bench:begin -->";
inline constexpr std::string_view kEndMarker = "<!-- bench:end -->";

// `document` with what lies between its one begin marker's line and its one
// end marker replaced by `table`; every byte outside stays as it was.
std::string ReplaceTable(std::string_view document, std::string_view table);

}  // namespace vitrelle::bench
