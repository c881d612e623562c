#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// Speed is stated as the ratio of two costs measured in one run, so that a target holds on any machine:
//
//   int main(int argc, char** argv) {
//     return checkRatios(argc, argv, {{"times as fast as a loop", {"loop", loop, kBytes}, {"ours", ours, kBytes},
//                                      atLeast(10)}});
//   }

// Something to time. Its cost is its processor time for each unit. Workloads of one name are measured once.
struct Workload {
  std::string name;
  std::function<void(benchmark::State&)> run;  // calls SkipWithError when its result is wrong
  double units = 1;                            // bytes, calls or the like in one iteration
};

struct Bound {
  double limit = 0;
  bool is_minimum = false;
};
constexpr Bound atLeast(double limit) { return {limit, true}; }
constexpr Bound atMost(double limit) { return {limit, false}; }

// The cost of `numerator` divided by that of `denominator` must keep within `bound`.
struct RatioTarget {
  std::string description;
  Workload numerator;
  Workload denominator;
  Bound bound;
};

// Prints each cost, and each ratio beside its target. Returns the program's exit code: 0 when every target is met.
// The workloads take turns in many short runs, and the best run of each counts, since a busy machine only ever slows
// one down. The arguments are those of Google Benchmark.
[[nodiscard]] int checkRatios(int argc, char** argv, const std::vector<RatioTarget>& targets);
