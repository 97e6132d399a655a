// The README's table of measured figures: the generator run on a fixed sample
// of the benchmarks' JSON output (tests/bench/sample_*), the table it writes,
// its errors, and that it keeps every byte outside the markers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FiguresTable.h"

namespace vitrelle::bench {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, not an error here, so a wrong path shows
// only in what the test does with the text. Binary mode keeps CR LF pairs as they are, which the
// byte for byte comparisons need.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file is replaced whole. The stream is a temporary, closed at the end of the statement, so
// the bytes are written out before Run starts another process to read them.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

const fs::path kData = fs::path(VITRELLE_SOURCE_DIR) / "tests" / "bench";

// The exact bytes the two sample files must give, so a change to either of them has to be matched
// here. An empty cell still keeps its two spaces between the pipes, and the ratio of row 1 is 491
// / 582 = 0.844.
const std::string kSampleTable =
    "| benchmark | measured | floor in the same run | ratio | goal |\n"
    "|---|---|---|---|---|\n"
    "| `BitBlt` of 112 x 17 pixels | 491 ns | `memcpy`, 582 ns | 0.844 |  |\n"
    "| activation of 10 / 1000 boxes, per control | 125 µs / 2.70 ms |  | 4,010 / 86,100 | flat |\n"
    "| live drag | 3,752 frames/s, 13.4 KB a frame | 13.4 KB | 1.00 | 1 |\n";

TEST(FiguresTable, RendersTheSampleRows) {
  const auto rows = ReadFigures(ReadFile(kData / "sample_figures.jsonc"));
  const Results results = ReadResults(ReadFile(kData / "sample_results.json"));
  EXPECT_EQ(RenderTable(rows, results), kSampleTable);
  // Each benchmark in the sample results has to be named by some row; one added there without a
  // row fails here.
  EXPECT_TRUE(UnusedBenchmarks(rows, results).empty());
}

// `value` is in the unit that `format` names; `shown` may be in a larger or smaller one.
struct FormatCase {
  double value;
  const char* format;
  const char* shown;
};

TEST(FiguresTable, FormatsFigures) {
  // Figures keep three significant digits, zeros included, except counts, which round to whole
  // numbers, and a plain 0. The unit is chosen after rounding: 999.6 ns would round to 1000, so it
  // becomes 1.00 µs. 0.519 us steps down to 519 ns, while 0.43 ns has no smaller unit to go to. KB
  // is 1000 bytes: 13440 gives 13.4, where 1024 would give 13.1.
  const FormatCase cases[] = {
      {491.43, "ns", "491 ns"},   {2930, "ns", "2.93 µs"},    {999.6, "ns", "1.00 µs"},
      {0.43, "ns", "0.430 ns"},   {8.04, "us", "8.04 µs"},    {0.519, "us", "519 ns"},
      {1038, "ms", "1.04 s"},     {187.2, "ms", "187 ms"},    {13440, "B", "13.4 KB"},
      {512, "B", "512 B"},        {10000, "count", "10,000"}, {2.4, "count", "2"},
      {9283.4, "x", "9,280"},     {15.43, "", "15.4"},        {0.84423, "x", "0.844"},
      {1234567, "", "1,230,000"}, {-0.0042, "x", "-0.00420"}, {0, "", "0"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatFigure(c.value, c.format), c.shown) << c.value;
  EXPECT_THROW(FormatFigure(1, "kg"), TableError);
}

// The message of the TableError `f` throws ("" when it throws none).
template <typename F>
std::string ErrorOf(F&& f) {
  // Only TableError is turned into text; an exception of another type passes through and fails the
  // test.
  try {
    f();
  } catch (const TableError& e) {
    return e.what();
  }
  return "";
}

// Also used for the marker cases below, where `descriptor` holds a document instead. `message` is
// a fragment to be found in the error, not the whole of it.
struct BadRowCase {
  const char* descriptor;
  const char* message;
};

TEST(FiguresTable, BadDescriptorsNameTheirFault) {
  // Each descriptor has a single fault and is otherwise complete enough to reach the check meant
  // for it: the one with "note" has a valid "what" and "measured". Rows are counted from 1 in the
  // messages.
  const BadRowCase cases[] = {
      {"{", "the descriptor is not JSON"},
      {R"({"rows": []})", "the descriptor has no rows"},
      {R"({"rows": [{"measured": "{A b}"}]})", "row 1 has no \"what\""},
      {R"({"rows": [{"what": "w", "measured": "{A b}", "note": ""}]})",
       "row 1 has an unknown key \"note\""},
      {R"({"rows": [{"what": "w", "measured": "plain"}]})", "row 1 (\"w\") names no benchmark"},
      {R"({"rows": [{"what": "w", "measured": "{A}"}]})", "\"{A}\" is not {BENCHMARK COUNTER}"},
      {R"({"rows": [{"what": "w", "measured": "{A b"}]})", "a '{' without its '}'"},
      {R"({"rows": [{"what": "w", "measured": "{A b:kg}"}]})", "unknown format \"kg\""},
      {R"({"rows": [{"what": "w", "measured": 3}]})", "row 1: \"measured\" is not a string"},
  };
  for (const BadRowCase& c : cases) {
    // When nothing is thrown ErrorOf gives "", in which no fragment is found, so a fault that goes
    // unnoticed fails too. The second call runs only to print a failure.
    EXPECT_NE(ErrorOf([&] { ReadFigures(c.descriptor); }).find(c.message), std::string::npos)
        << c.descriptor << ": " << ErrorOf([&] { ReadFigures(c.descriptor); });
  }
}

TEST(FiguresTable, AMissingBenchmarkOrCounterIsAnErrorNamingIt) {
  Results results = ReadResults(ReadFile(kData / "sample_results.json"));
  const auto rows = ReadFigures(ReadFile(kData / "sample_figures.jsonc"));
  // Row 2 needs both activation runs. With one erased from the parsed results, the message must
  // offer the one that is left, BM_Activation/10.
  results.erase("BM_Activation/1000");
  EXPECT_EQ(
      ErrorOf([&] { RenderTable(rows, results); }),
      "row 2 (\"activation of 10 / 1000 boxes, per control\"): benchmark BM_Activation/1000 is "
      "missing from the results (the output has BM_Activation/10)");
  // Read afresh, so that the missing counter is the only fault.
  results = ReadResults(ReadFile(kData / "sample_results.json"));
  results["BM_BitBltFromScreen"].erase("memcpy_ns");
  EXPECT_NE(ErrorOf([&] { RenderTable(rows, results); })
                .find("row 1 (\"`BitBlt` of 112 x 17 pixels\"): benchmark BM_BitBltFromScreen has "
                      "no counter "
                      "\"memcpy_ns\" (it has bitblt_ns, cpu_time,"),
            std::string::npos);
}

TEST(FiguresTable, ReadsFailedAndRepeatedRuns) {
  EXPECT_EQ(ErrorOf([] {
              ReadResults(R"({"benchmarks": [{"name": "BM_A", "error_occurred": true,
                                              "error_message": "the form did not load"}]})");
            }),
            "benchmark BM_A failed: the form did not load");
  // Two runs of one name with no median leave no single figure to choose, so reading them is an
  // error, not a silent pick.
  EXPECT_EQ(ErrorOf([] { ReadResults(R"({"benchmarks": [{"name": "BM_A"}, {"name": "BM_A"}]})"); }),
            "benchmark BM_A ran 2 times without a median");
  // The four entries have different values of x, so 2 can come only from the median. It must be
  // filed under the run name BM_A, not under BM_A_median, for a descriptor to find it.
  const Results repeated = ReadResults(R"({"benchmarks": [
      {"name": "BM_A", "run_name": "BM_A", "run_type": "iteration", "x": 1},
      {"name": "BM_A", "run_name": "BM_A", "run_type": "iteration", "x": 5},
      {"name": "BM_A_mean", "run_name": "BM_A", "run_type": "aggregate", "aggregate_name": "mean", "x": 3},
      {"name": "BM_A_median", "run_name": "BM_A", "run_type": "aggregate", "aggregate_name": "median", "x": 2}]})");
  EXPECT_EQ(repeated.at("BM_A").at("x"), 2);
  // Figures that are not finite, as the benchmark library writes them: no
  // figure, and the rest of the run (strings that hold the words included).
  const Results odd = ReadResults(R"({"benchmarks": [{"name": "BM_A", "label": "NaN -Infinity",
      "a": NaN, "b": -Infinity, "c": Infinity, "d": -NaN, "x": 4}]})");
  // Only x counts as a figure: the four values that are not finite are dropped, and name and label
  // are strings.
  EXPECT_EQ(odd.at("BM_A").size(), 1u);
  EXPECT_EQ(odd.at("BM_A").at("x"), 4);
  EXPECT_NE(ErrorOf([] { ReadResults(R"({"context": {}})"); }).find("no \"benchmarks\""),
            std::string::npos);
}

TEST(FiguresTable, ReplacesOnlyWhatLiesBetweenTheMarkers) {
  // The text outside mixes CR LF, LF, a pipe, tabs and an unfinished last line, so any tidying of
  // it would show.
  const std::string before = "# Title\r\n\r\nprose | with a pipe\n<!-- bench:begin -->\n";
  const std::string after = "<!-- bench:end -->\n\nMore prose,\ttabs and no final line break";
  const std::string document = before + "| old | table |\n|---|---|\n" + after;
  EXPECT_EQ(ReplaceTable(document, "| new |\n"), before + "| new |\n" + after);
  EXPECT_EQ(ReplaceTable(before + after, ""), before + after);
  // Lines end as the begin marker's line does.
  EXPECT_EQ(ReplaceTable("a\r\n<!-- bench:begin -->\r\nold\r\n<!-- bench:end -->\r\n", "x\ny\n"),
            "a\r\n<!-- bench:begin -->\r\nx\r\ny\r\n<!-- bench:end -->\r\n");
  const BadRowCase cases[] = {
      {"no markers", "lacks the marker <!-- bench:begin -->"},
      {"<!-- bench:begin -->\n", "lacks the marker <!-- bench:end -->"},
      {"<!-- bench:begin -->\n<!-- bench:end -->\n<!-- bench:begin -->\n", "more than once"},
      {"<!-- bench:end -->\n<!-- bench:begin -->\n", "must end its line, before"},
      {"<!-- bench:begin --> <!-- bench:end -->\n", "must end its line, before"},
      {"<!-- bench:begin -->\nx <!-- bench:end -->\n", "must start its line"},
  };
  for (const BadRowCase& c : cases) {
    EXPECT_NE(ErrorOf([&] { ReplaceTable(c.descriptor, ""); }).find(c.message), std::string::npos)
        << c.descriptor;
  }
}

// The descriptor and the README the project checks in: every row reads, and
// the README holds its markers once each.
TEST(FiguresTable, TheCheckedInDescriptorAndReadmeRead) {
  const fs::path root(VITRELLE_SOURCE_DIR);
  EXPECT_EQ(ErrorOf([&] { ReadFigures(ReadFile(root / "bench" / "figures.jsonc")); }), "");
  // The result is discarded and README.md is not written; only its markers are checked.
  EXPECT_EQ(ErrorOf([&] { ReplaceTable(ReadFile(root / "README.md"), ""); }), "");
}

// The program itself on copies of the sample: it writes the table into the
// document, and on an error exits 1 and leaves the document as it was.
class FiguresTableProgram : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time apart. README.md is
  // not made here: each test writes its own before Run.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vitrelle-bench-table-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left; copy_file would fail on a
    // file already there.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(kData / "sample_figures.jsonc", dir_ / "figures.jsonc");
    fs::copy_file(kData / "sample_results.json", dir_ / "results.json");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Arguments go in the order descriptor, results, document, quoted so that a path with spaces
  // stays whole.
  int Run() {
    const std::string command = std::string("'") + VITRELLE_BENCH_TABLE + "' '" +
                                (dir_ / "figures.jsonc").string() + "' '" +
                                (dir_ / "results.json").string() + "' '" +
                                (dir_ / "README.md").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // A program killed by a signal gives a status above 128 through the shell, or -1 here, so a
    // crash is not taken for the orderly exit 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_F(FiguresTableProgram, WritesTheTableBetweenTheMarkers) {
  const std::string before = "## Measured figures\n\nRun them with this.\n<!-- bench:begin -->\n";
  const std::string after = "<!-- bench:end -->\n\nThe paragraphs below stay.\n";
  WriteFile(dir_ / "README.md", before + "| stale |\n" + after);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile(dir_ / "README.md"), before + kSampleTable + after);
  // The descriptor, the results and README.md; a temporary file not removed would be a fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3)
      << "a file left behind";
}

TEST_F(FiguresTableProgram, LeavesTheDocumentAsItWasOnAnError) {
  const std::string document = "<!-- bench:begin -->\n| stale |\n<!-- bench:end -->\n";
  WriteFile(dir_ / "README.md", document);
  std::string results = ReadFile(dir_ / "results.json");
  // Five characters are replaced, so the name becomes BM_XXveDragPresent/real_time and the same
  // search then finds the second occurrence. Were the name absent, replace would throw.
  results.replace(results.find("BM_LiveDragPresent/real_time"), 5,
                  "BM_XX");  // both names of the run
  results.replace(results.find("BM_LiveDragPresent/real_time"), 5, "BM_XX");
  WriteFile(dir_ / "results.json", results);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ReadFile(dir_ / "README.md"), document);
  // Good results again, so that the missing markers are the only fault of the second run.
  WriteFile(dir_ / "results.json", ReadFile(kData / "sample_results.json"));
  WriteFile(dir_ / "README.md", "no markers\n");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ReadFile(dir_ / "README.md"), "no markers\n");
}

}  // namespace
}  // namespace vitrelle::bench
