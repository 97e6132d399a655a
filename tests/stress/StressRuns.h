// How long the stress tests run and which seeds they take, from the
// environment, so that CI can run them shorter under the sanitizers and a
// failing seed can be run again alone:
//
//   VITRELLE_STRESS_SCALE  each test's count in percent of its full count
//                          (default 100; scripts/sanitize.sh sets a small
//                          one, a long run a large one); every count keeps a
//                          floor of its own
//   VITRELLE_STRESS_SEED   run this one seed only (a replay of a seed a
//                          failure printed)
//
// A randomised test prints every seed it runs with and names it in each
// failure, so that the line to replay it with is in the log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace vitrelle::stress {

inline std::optional<std::int64_t> EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (*end != '\0') {
    ADD_FAILURE() << name << "=" << text << " is not a whole number";
    return std::nullopt;
  }
  return v;
}

// `full` scaled by VITRELLE_STRESS_SCALE, never below `floor`.
inline std::int64_t Scaled(std::int64_t full, std::int64_t floor) {
  const std::int64_t percent =
      std::max<std::int64_t>(EnvNumber("VITRELLE_STRESS_SCALE").value_or(100), 0);
  return std::max(floor, full * percent / 100);
}

// The seeds a randomised test runs: VITRELLE_STRESS_SEED alone when set,
// else first, first + 1, ... (`full` of them, scaled, at least `floor`).
inline std::vector<std::uint32_t> Seeds(std::uint32_t first, std::int64_t full,
                                        std::int64_t floor = 1) {
  if (std::optional<std::int64_t> one = EnvNumber("VITRELLE_STRESS_SEED")) {
    return {static_cast<std::uint32_t>(*one)};
  }
  std::vector<std::uint32_t> seeds;
  const std::int64_t n = Scaled(full, floor);
  for (std::int64_t i = 0; i < n; ++i) seeds.push_back(first + static_cast<std::uint32_t>(i));
  return seeds;
}

// What a failure of a seed says, to replay it.
inline std::string ReplayHint(std::uint32_t seed) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return "seed " + std::to_string(seed) + " (replay: VITRELLE_STRESS_SEED=" + std::to_string(seed) +
         " test_stress --gtest_filter=" + test->test_suite_name() + "." + test->name() + ")";
}

// "12, 15, 1 .. 300 (302)": runs of consecutive seeds.
inline void PrintSeeds(const std::vector<std::uint32_t>& seeds) {
  std::cout << "[ seeds    ] ";
  for (std::size_t i = 0; i < seeds.size();) {
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    std::cout << (i ? ", " : "") << seeds[i];
    if (j > i) std::cout << " .. " << seeds[j];
    i = j + 1;
  }
  std::cout << " (" << seeds.size() << ")\n";
}

}  // namespace vitrelle::stress
