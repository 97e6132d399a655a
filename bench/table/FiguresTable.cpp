/*
 * Turns a descriptor of table rows and a benchmark run's JSON output into a Markdown table, then
 * splices that table into a document between two markers. ReadFigures checks the row templates
 * before a result is needed, and ReadResults reduces the output to one set of numbers per
 * benchmark name. RenderTable joins the two by filling each template through FormatFigure. One
 * template walker serves the checking, the filling and the search for unused benchmarks, so all
 * three agree on what a placeholder is. Bad input ends in a TableError, which the row-level
 * callers catch and rethrow with the row's number and label in front.
 */
#include "FiguresTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace vitrelle::bench {
namespace {

using nlohmann::json;

json Parse(std::string_view text, std::string_view what, bool comments) {
  try {
    return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, comments);
  } catch (const json::parse_error& e) {
    throw TableError(fmt::format("{} is not JSON: {}", what, e.what()));
  }
}

// A placeholder of a cell template: {BENCHMARK COUNTER[:FORMAT]}.
struct Placeholder {
  // "{BM_Draw/64 real_time:ns}" gives benchmark "BM_Draw/64", counter "real_time" and format "ns";
  // without a colon the format stays empty.
  std::string benchmark, counter, format;
};

// Calls `literal(text)` and `figure(placeholder)` for the parts of `cell` in
// order.
template <typename Literal, typename Figure>
void WalkTemplate(std::string_view cell, Literal&& literal, Figure&& figure) {
  size_t at = 0;
  while (at < cell.size()) {
    // Looking for either brace finds a stray '}' before the next '{' instead of passing it on as
    // literal text.
    const size_t open = cell.find_first_of("{}", at);
    if (open == std::string_view::npos) {
      literal(cell.substr(at));
      return;
    }
    if (cell[open] == '}') throw TableError(fmt::format("a '}}' without its '{{' in \"{}\"", cell));
    // The text may be empty, as when a cell starts with a placeholder or two of them touch.
    literal(cell.substr(at, open - at));
    // Either brace again: in "{a {b c}" the search stops at the second '{', so an unclosed
    // placeholder cannot swallow the next one.
    const size_t close = cell.find_first_of("{}", open + 1);
    if (close == std::string_view::npos || cell[close] != '}') {
      throw TableError(fmt::format("a '{{' without its '}}' in \"{}\"", cell));
    }
    const std::string_view inside = cell.substr(open + 1, close - open - 1);
    // Exactly one space, neither first nor last, must separate the two names, so neither a
    // benchmark nor a counter containing a space can be named.
    const size_t space = inside.find(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 == inside.size() ||
        inside.find(' ', space + 1) != std::string_view::npos) {
      throw TableError(fmt::format(
          "\"{{{}}}\" is not {{BENCHMARK COUNTER}} or {{BENCHMARK COUNTER:FORMAT}}", inside));
    }
    Placeholder p{std::string(inside.substr(0, space)), std::string(inside.substr(space + 1)), ""};
    // Only the part after the space is searched, so a colon in the benchmark's name is left alone.
    // The last colon splits, so a counter whose own name holds a colon needs a format after it.
    if (const size_t colon = p.counter.rfind(':'); colon != std::string::npos) {
      p.format = p.counter.substr(colon + 1);
      p.counter.resize(colon);
    }
    FormatFigure(1, p.format);  // an unknown format is the descriptor's fault, found now
    figure(p);
    at = close + 1;
  }
}

// Joined so that a single walk sees every placeholder of the row. This relies on each cell having
// balanced braces by itself, which ReadFigures has checked; otherwise a '{' in one cell could pair
// with a '}' in the next.
std::string Cells(const FigureRow& row) {
  return row.what + row.measured + row.floor + row.ratio + row.goal;
}

// The names of the runs whose first part (before any '/') is `name`'s.
std::string Neighbours(const Results& results, std::string_view name) {
  // Without a '/', find gives npos and the whole name is the family.
  const std::string_view family = name.substr(0, name.find('/'));
  std::string out;
  for (const auto& [run, _] : results) {
    if (std::string_view(run).substr(0, run.find('/')) == family)
      out += (out.empty() ? "" : ", ") + run;
  }
  return out.empty() ? "" : fmt::format(" (the output has {})", out);
}

std::string Fill(std::string_view cell, const Results& results) {
  std::string out;
  WalkTemplate(
      cell, [&](std::string_view text) { out += text; },
      [&](const Placeholder& p) {
        const auto run = results.find(p.benchmark);
        if (run == results.end()) {
          throw TableError(fmt::format("benchmark {} is missing from the results{}", p.benchmark,
                                       Neighbours(results, p.benchmark)));
        }
        // A counter written as null is dropped by ReadResults, so it ends up here as a missing
        // one.
        const auto counter = run->second.find(p.counter);
        if (counter == run->second.end()) {
          std::string names;
          for (const auto& [name, _] : run->second) names += (names.empty() ? "" : ", ") + name;
          throw TableError(fmt::format("benchmark {} has no counter \"{}\" (it has {})",
                                       p.benchmark, p.counter, names));
        }
        out += FormatFigure(counter->second, p.format);
      });
  // A Markdown table row is a single line, so a line break would cut the table in two. The filled
  // text is checked, which covers the literal parts of the template.
  if (out.find('\n') != std::string::npos)
    throw TableError(fmt::format("a line break in \"{}\"", cell));
  return out;
}

// `value` with `decimals` decimals, its whole part in groups of three.
std::string Grouped(double value, int decimals) {
  const std::string text = fmt::format("{:.{}f}", value, decimals);
  const size_t sign = text[0] == '-' ? 1 : 0;
  // With no '.', find gives npos and min turns it into the text's length, so the whole text counts
  // as the whole part.
  const size_t whole_end = std::min(text.find('.'), text.size());
  std::string out = text.substr(0, sign);
  for (size_t i = sign; i < text.size(); ++i) {
    // For "1234567" whole_end is 7, so commas go in before indexes 1 and 4: "1,234,567". Starting
    // after the sign keeps "-123" from becoming "-,123".
    if (i > sign && i < whole_end && (whole_end - i) % 3 == 0) out += ',';
    out += text[i];
  }
  return out;
}

// Three significant figures (all the whole part of a larger number).
std::string Significant(double value) {
  // Zero and non-finite values have no usable base-10 magnitude: the logarithm would be infinite
  // or NaN, which cannot be converted to int.
  if (value == 0 || !std::isfinite(value)) return Grouped(value, 0);
  auto magnitude = [](double v) { return static_cast<int>(std::floor(std::log10(std::fabs(v)))); };
  // The step is the place of the third figure: 12.345 has magnitude 1, so the step is 0.1 and the
  // result "12.3". For 1234.5 it is 10, giving "1,230".
  const double step = std::pow(10, magnitude(value) - 2);
  const double rounded = std::round(value / step) * step;  // 999.6 becomes 1,000 here
  // The magnitude is taken again because rounding can add a digit: 9.996 rounds to 10, which needs
  // one decimal, "10.0", not two.
  return Grouped(rounded, std::max(0, 2 - magnitude(rounded)));
}

// `value` in the largest of `units` (each 1000 times the one before) in which
// it shows at least 1.00.
std::string Scaled(double value, const std::array<const char*, 4>& list, size_t first) {
  size_t unit = first;
  // The limit is 999.5 rather than 1000 because Significant would round anything from there up to
  // 1,000: 999.6 ns becomes 0.9996 µs and shows as "1.00 µs".
  while (unit + 1 < list.size() && std::fabs(value) >= 999.5) {
    value /= 1000;
    ++unit;
  }
  // 0.9995 is the same limit one unit down, so a value just moved up is not moved back. Zero would
  // never reach it and keeps its given unit; a value too small for the first unit stays there.
  while (unit > 0 && std::fabs(value) < 0.9995 && value != 0) {
    value *= 1000;
    --unit;
  }
  return Significant(value) + " " + list[unit];
}

}  // namespace

std::string FormatFigure(double value, std::string_view format) {
  static constexpr std::array<const char*, 4> kTimes = {"ns", "µs", "ms", "s"};
  static constexpr std::array<const char*, 4> kBytes = {"B", "KB", "MB", "GB"};
  // The last argument is the index of the unit the value is measured in, not the one it will be
  // shown in: 0.25 with "ms" starts at index 2 and comes out as "250 µs".
  if (format == "ns") return Scaled(value, kTimes, 0);
  if (format == "us") return Scaled(value, kTimes, 1);
  if (format == "ms") return Scaled(value, kTimes, 2);
  if (format == "s") return Scaled(value, kTimes, 3);
  if (format == "B") return Scaled(value, kBytes, 0);
  // Rounded first so that halves go away from zero: 2.5 gives 3, where formatting alone would give
  // 2.
  if (format == "count") return Grouped(std::round(value), 0);
  if (format == "x" || format.empty()) return Significant(value);
  throw TableError(fmt::format("unknown format \"{}\" (ns, us, ms, s, B, count or x)", format));
}

std::vector<FigureRow> ReadFigures(std::string_view descriptor) {
  const json doc = Parse(descriptor, "the descriptor", /*comments=*/true);
  if (!doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array()) {
    throw TableError("the descriptor has no \"rows\" array");
  }
  std::vector<FigureRow> rows;
  for (const json& item : doc["rows"]) {
    // Counted from 1. Each item before this one was either stored or ended the read, so the size
    // gives the item's position.
    const size_t number = rows.size() + 1;
    if (!item.is_object()) throw TableError(fmt::format("row {} is not an object", number));
    auto text = [&](const char* key, bool required) -> std::string {
      if (!item.contains(key)) {
        if (required) throw TableError(fmt::format("row {} has no \"{}\"", number, key));
        return "";
      }
      if (!item[key].is_string())
        throw TableError(fmt::format("row {}: \"{}\" is not a string", number, key));
      return item[key].get<std::string>();
    };
    // Refusing unknown keys keeps a misspelt optional key from quietly leaving its cell blank. It
    // runs before the required keys are looked up, so a misspelt "measured" is reported under the
    // spelling used.
    for (const auto& [key, _] : item.items()) {
      if (key != "what" && key != "measured" && key != "floor" && key != "ratio" && key != "goal") {
        throw TableError(fmt::format("row {} has an unknown key \"{}\"", number, key));
      }
    }
    FigureRow row{text("what", true), text("measured", true), text("floor", false),
                  text("ratio", false), text("goal", false)};
    bool figures = false;
    for (const std::string* cell : {&row.what, &row.measured, &row.floor, &row.ratio, &row.goal}) {
      try {
        // Walked for its checks alone: syntax and format errors surface here, before any results
        // are read.
        WalkTemplate(
            *cell, [](std::string_view) {}, [&](const Placeholder&) { figures = true; });
      } catch (const TableError& e) {
        throw TableError(fmt::format("row {} (\"{}\"): {}", number, row.what, e.what()));
      }
    }
    if (!figures)
      throw TableError(fmt::format("row {} (\"{}\") names no benchmark", number, row.what));
    rows.push_back(std::move(row));
  }
  if (rows.empty()) throw TableError("the descriptor has no rows");
  return rows;
}

// Google Benchmark writes a figure that is not finite (the spread of a
// counter that is 0 in every repetition, say) as a bare NaN, Infinity or
// -Infinity, which JSON has no word for: null stands in for it here, and a
// row naming such a counter finds no figure.
std::string NonFiniteAsNull(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      out += c;
      // An escaped character is copied together with its backslash, so \" does not end the string
      // and words inside strings stay untouched.
      if (c == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') in_string = true;
    // The word is looked for after an optional minus, so "-Infinity" is replaced as a whole, sign
    // included. A minus before a digit matches neither word and is copied as it is. For a minus at
    // the very end, word equals the text's size, which substr accepts.
    const size_t word = i + (c == '-' ? 1 : 0);
    bool replaced = false;
    for (std::string_view w : {std::string_view("NaN"), std::string_view("Infinity")}) {
      if (text.substr(word, w.size()) == w) {
        out += "null";
        // Left on the word's last letter; the loop's increment then steps past it.
        i = word + w.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += c;
  }
  return out;
}

Results ReadResults(std::string_view text) {
  const json doc = Parse(NonFiniteAsNull(text), "the benchmark results", /*comments=*/false);
  if (!doc.is_object() || !doc.contains("benchmarks") || !doc["benchmarks"].is_array()) {
    throw TableError("the benchmark results have no \"benchmarks\" array");
  }
  // A run repeated (--benchmark_repetitions) counts by its median.
  Results iterations, medians;
  std::map<std::string, int, std::less<>> runs;
  for (const json& run : doc["benchmarks"]) {
    if (!run.is_object() || !run.contains("name") || !run["name"].is_string()) {
      throw TableError("a benchmark result without a name");
    }
    // Google Benchmark adds the aggregate's name to "name" ("BM_A_median") but not to "run_name",
    // so the latter files a median under the same key as its repetitions.
    const std::string name = run.value("run_name", run["name"].get<std::string>());
    if (run.value("error_occurred", false)) {
      throw TableError(
          fmt::format("benchmark {} failed: {}", name, run.value("error_message", "")));
    }
    std::map<std::string, double> fields;
    for (const auto& [key, value] : run.items()) {
      // Strings, booleans and the nulls put in for non-finite figures are left out, so they read
      // as absent counters.
      if (value.is_number()) fields[key] = value.get<double>();
    }
    if (run.value("run_type", "iteration") == "aggregate") {
      if (run.value("aggregate_name", "") == "median") medians[name] = std::move(fields);
    } else {
      ++runs[name];
      // A later repetition overwrites an earlier one. That does not show in the result: a repeated
      // run is either replaced by its median or refused below.
      iterations[name] = std::move(fields);
    }
  }
  // Only the fields are moved out; the names stay in medians, and the check below still depends on
  // them.
  for (auto& [name, fields] : medians) iterations[name] = std::move(fields);
  for (const auto& [name, count] : runs) {
    if (count > 1 && !medians.contains(name)) {
      throw TableError(fmt::format("benchmark {} ran {} times without a median", name, count));
    }
  }
  return iterations;
}

std::string RenderTable(const std::vector<FigureRow>& rows, const Results& results) {
  std::string out =
      "| benchmark | measured | floor in the same run | ratio | goal |\n|---|---|---|---|---|\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    const FigureRow& row = rows[i];
    try {
      out += fmt::format("| {} | {} | {} | {} | {} |\n", Fill(row.what, results),
                         Fill(row.measured, results), Fill(row.floor, results),
                         Fill(row.ratio, results), Fill(row.goal, results));
    } catch (const TableError& e) {
      throw TableError(fmt::format("row {} (\"{}\"): {}", i + 1, row.what, e.what()));
    }
  }
  return out;
}

std::vector<std::string> UnusedBenchmarks(const std::vector<FigureRow>& rows,
                                          const Results& results) {
  // A set, since several rows or cells may name the same benchmark. Names must match in full: a
  // row for "BM_A/8" does not cover "BM_A/64".
  std::set<std::string, std::less<>> named;
  for (const FigureRow& row : rows) {
    WalkTemplate(
        Cells(row), [](std::string_view) {},
        [&](const Placeholder& p) { named.insert(p.benchmark); });
  }
  std::vector<std::string> unused;
  for (const auto& [name, _] : results) {
    if (!named.contains(name)) unused.push_back(name);
  }
  return unused;
}

std::string ReplaceTable(std::string_view document, std::string_view table) {
  const size_t begin = document.find(kBeginMarker);
  const size_t end = document.find(kEndMarker);
  if (begin == std::string_view::npos || end == std::string_view::npos) {
    throw TableError(fmt::format("the document lacks the marker {}",
                                 begin == std::string_view::npos ? kBeginMarker : kEndMarker));
  }
  // Searching from one past the first hit finds a second copy, which would make the span to
  // replace ambiguous.
  if (document.find(kBeginMarker, begin + 1) != std::string_view::npos ||
      document.find(kEndMarker, end + 1) != std::string_view::npos) {
    throw TableError(
        fmt::format("the document holds {} or {} more than once", kBeginMarker, kEndMarker));
  }
  // Also catches markers in the wrong order: if the end marker comes first, the line break after
  // the begin marker lies beyond it and line_end >= end holds.
  const size_t line_end = document.find('\n', begin);
  if (line_end == std::string_view::npos || line_end >= end) {
    throw TableError(fmt::format("{} must end its line, before {}", kBeginMarker, kEndMarker));
  }
  if (end > 0 && document[end - 1] != '\n') {
    throw TableError(fmt::format("{} must start its line", kEndMarker));
  }
  // The table's lines end as the marker's line does.
  const bool crlf = line_end > 0 && document[line_end - 1] == '\r';
  std::string lines;
  for (const char c : table) {
    // The table is expected to use bare '\n', as RenderTable writes it; a '\r' already there would
    // be doubled.
    if (c == '\n' && crlf) lines += '\r';
    lines += c;
  }
  // Both marker lines are kept, so the result can be fed in again. The table must end in a line
  // break, or the end marker would no longer start its line and the next call would refuse the
  // document.
  std::string out(document.substr(0, line_end + 1));
  out += lines;
  out += document.substr(end);
  return out;
}

}  // namespace vitrelle::bench
