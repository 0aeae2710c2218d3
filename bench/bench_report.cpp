/*
 * Runs the registered benchmarks with a reporter that collects samples, then turns those samples
 * into a table of ratios and an exit code. RunAndReport puts its default flags before the caller's
 * and hands Reporter to the library, which calls ReportRuns as results come in. Samples gather
 * under function name and argument text, the same pair that a Side holds, so PrintTable can look
 * up each row's figures once the runs are over. Verdict judges the median alone; the fastest run
 * is printed for information.
 */
#include "bench_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

namespace tsbench {

namespace {

// Takes a copy because sorting reorders it. The list must not be empty: with an even count the two
// middle values are averaged, so 1, 2, 3, 4 gives 2.5, and a size of 0 would index before the
// start.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Keeps the time and counters of every repetition, and shows only the aggregates on the console.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregates are computed from the repetitions, so keeping them would count the same
      // measurements twice.
      if (run.error_occurred || run.run_type == Run::RT_Aggregate) continue;
      Samples& samples = samples_[{run.run_name.function_name, run.run_name.args}];
      // This is time per iteration in the benchmark's own unit, so both sides of a row need the
      // same unit for their ratio to mean anything.
      samples.times.push_back(run.GetAdjustedRealTime());
      for (const auto& [name, counter] : run.counters) samples.counters[name].push_back(counter);
    }
    // The console shows repeated benchmarks by their aggregates only.
    std::vector<Run> shown;
    for (const Run& run : runs) {
      // Failed runs stay in so that their error is shown, and a benchmark run once stays in
      // because it has no aggregates to stand for it.
      if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
      shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  struct Figures {
    double median, min;
  };

  // Gives nullopt when the side has no successful run. Dividing by per makes sizes comparable: a
  // median of 5000 for 10000 items becomes 0.5 per item.
  std::optional<Figures> Time(const Side& side) const {
    const auto found = samples_.find({side.function, side.args});
    if (found == samples_.end() || found->second.times.empty()) return std::nullopt;
    const std::vector<double>& times = found->second.times;
    return Figures{Median(times) / side.per,
                   *std::min_element(times.begin(), times.end()) / side.per};
  }

  std::optional<Figures> Counter(const Side& side, const std::string& name) const {
    const auto found = samples_.find({side.function, side.args});
    if (found == samples_.end()) return std::nullopt;
    const auto counter = found->second.counters.find(name);
    if (counter == found->second.counters.end() || counter->second.empty()) return std::nullopt;
    const std::vector<double>& values = counter->second;
    return Figures{Median(values), *std::min_element(values.begin(), values.end())};
  }

 private:
  struct Samples {
    std::vector<double> times;
    std::map<std::string, std::vector<double>> counters;
  };
  std::map<std::pair<std::string, std::string>, Samples> samples_;
};

// With a goal of 2.0 and a tolerance of 1.2, 1.9 passes, 2.3 is near, and 2.5 fails because it
// exceeds 2.4.
const char* Verdict(double value, double goal) {
  if (goal <= 0) return "-";
  if (value <= goal) return "pass";
  return value <= goal * kTolerance ? "near" : "FAIL";
}

// Prints the table; true when no row fails.
bool PrintTable(const Reporter& reporter, const std::vector<Row>& rows) {
  std::printf("\n== ratios ==\n%-40s %8s %8s %8s %6s  %s\n", "measure", "size", "median", "min",
              "goal", "verdict");
  bool passed = true;
  for (const Row& row : rows) {
    std::optional<Reporter::Figures> figures;
    if (row.baseline.function.empty()) {
      figures = reporter.Counter(row.ours, row.counter);
    } else if (const auto ours = reporter.Time(row.ours), base = reporter.Time(row.baseline);
               ours && base) {
      // The second figure divides fastest run by fastest run; it is not the smallest ratio of
      // paired runs.
      figures = Reporter::Figures{ours->median / base->median, ours->min / base->min};
    }
    if (!figures) continue;  // left out by a filter
    const char* verdict = Verdict(figures->median, row.goal);
    // The conversion to std::string compares the text; comparing two char pointers would compare
    // addresses.
    passed = passed && std::string(verdict) != "FAIL";
    char goal[16] = "-";
    if (row.goal > 0) std::snprintf(goal, sizeof goal, "%.2f", row.goal);
    std::printf("%-40s %8s %8.2f %8.2f %6s  %s\n", row.measure.c_str(), row.size.c_str(),
                figures->median, figures->min, goal, verdict);
  }
  return passed;
}

}  // namespace

std::vector<Row> RowsBySize(const std::string& measure, const std::string& ours,
                            const std::string& baseline,
                            const std::vector<std::pair<std::string, double>>& sizesAndGoals) {
  std::vector<Row> rows;
  for (const auto& [size, goal] : sizesAndGoals) {
    // The size text doubles as the argument text of both sides, so it must match the benchmark's
    // argument exactly.
    rows.push_back({measure, size, {ours, size}, {baseline, size}, goal, {}});
  }
  return rows;
}

int RunAndReport(int argc, char** argv, const std::vector<Row>& rows) {
  std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                          const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  // Initialize removes the flags it knows and lowers count, so whatever remains after the program
  // name is unrecognised.
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return PrintTable(reporter, rows) ? 0 : 1;
}

}  // namespace tsbench
