/*
 * Registers each workload name once, runs the whole set for 25 short rounds, and keeps the lowest
 * processor time of each. Measurements are keyed by workload name: measure fills the map, the
 * reporter updates it after each run, and checkRatios then looks up both sides of each target. One
 * missed target or one failed workload turns the exit code to failure.
 */
#include "support/ratio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace {

constexpr int kRounds = 25;
constexpr double kSecondsPerRun = 0.01;

struct Measurement {
  double units = 1;
  double best_ns = std::numeric_limits<double>::infinity();  // for one iteration
  std::string error = {};

  bool isValid() const { return error.empty() && best_ns < std::numeric_limits<double>::infinity(); }
  double cost() const { return best_ns / units; }
};

using Measurements = std::map<std::string, Measurement>;

class BestRunReporter : public benchmark::BenchmarkReporter {
 public:
  explicit BestRunReporter(Measurements& measurements) : measurements_(measurements) {}

  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // function_name is the name as registered, without the suffix that MinTime adds to the full
      // name, so this finds the entry that measure made.
      Measurement& measurement = measurements_[run.run_name.function_name];
      if (run.error_occurred) {
        // An error stays for good: later rounds that succeed do not make the measurement valid
        // again.
        measurement.error = run.error_message;
      } else if (run.run_type == Run::RT_Iteration) {
        measurement.best_ns = std::min(measurement.best_ns, run.GetAdjustedCPUTime());
      }
    }
  }

 private:
  Measurements& measurements_;
};

Measurements measure(const std::vector<RatioTarget>& targets) {
  Measurements measurements;
  for (const RatioTarget& target : targets) {
    for (const Workload* workload : {&target.numerator, &target.denominator}) {
      // A name seen before is skipped, so a baseline shared by two targets is registered and timed
      // once a round.
      if (!measurements.emplace(workload->name, Measurement{workload->units}).second) continue;
      benchmark::RegisterBenchmark(workload->name.c_str(), workload->run)->MinTime(kSecondsPerRun);
    }
  }
  BestRunReporter reporter(measurements);
  for (int round = 0; round < kRounds; ++round) benchmark::RunSpecifiedBenchmarks(&reporter);
  return measurements;
}

void print(const std::string& name, const Measurement& measurement) {
  if (measurement.isValid()) {
    std::printf("  %-40s %14.1f ns %12.3f ns/unit\n", name.c_str(), measurement.best_ns, measurement.cost());
  } else {
    std::printf("  %-40s not measured: %s\n", name.c_str(), measurement.error.c_str());
  }
}

bool check(const RatioTarget& target, const Measurement& numerator, const Measurement& denominator) {
  const auto [limit, is_minimum] = target.bound;
  // With 80 ns against 5 ns a unit the ratio is 16, which meets atLeast(10). A side without a
  // valid measurement misses the target whatever the ratio says.
  const double ratio = numerator.cost() / denominator.cost();
  const bool met = numerator.isValid() && denominator.isValid() && (is_minimum ? ratio >= limit : ratio <= limit);
  std::printf("%-6s %8.2f (at %s %g)  %s\n", met ? "met" : "MISSED", ratio, is_minimum ? "least" : "most", limit,
              target.description.c_str());
  return met;
}

}  // namespace

int checkRatios(int argc, char** argv, const std::vector<RatioTarget>& targets) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;

  const Measurements measurements = measure(targets);
  for (const auto& [name, measurement] : measurements) print(name, measurement);

  bool all_met = true;
  for (const RatioTarget& target : targets) {
    // Using &= rather than && keeps check running, and printing, after a miss.
    all_met &= check(target, measurements.at(target.numerator.name), measurements.at(target.denominator.name));
  }
  return all_met ? EXIT_SUCCESS : EXIT_FAILURE;
}
