// The report that every benchmark program prints: each benchmark runs several times, and each row
// compares one measure with its baseline in the same program as the ratio of the medians and the
// ratio of the fastest runs, with the goal beside it. The machine is shared and noisy, so the
// verdict goes by the median ratio, and only a miss by more than the tolerance fails the program.
#pragma once

#include <string>
#include <vector>

namespace tsbench {

// How far a median ratio may exceed its goal before the program fails: noise, not a regression.
inline constexpr double kTolerance = 1.2;

// One benchmark run: its function and argument text (as Google Benchmark names it, "1000" or
// "band:1"), its time divided by per (to compare times per item).
struct Side {
  std::string function;
  std::string args;
  double per = 1;
};

// A row: ours against the baseline, or, with no baseline function, the median of ours' counter.
struct Row {
  std::string measure;
  std::string size;
  Side ours;
  Side baseline;
  double goal = 0;  // 0: shown without a goal
  std::string counter;
};

// Rows of ours against the baseline at each argument text, each with the goal for it (0: none).
std::vector<Row> RowsBySize(const std::string& measure, const std::string& ours,
                            const std::string& baseline,
                            const std::vector<std::pair<std::string, double>>& sizesAndGoals);

// Runs the benchmarks chosen by the command line (each repeated, repetitions of different
// benchmarks taking turns; flags given win over these defaults), prints the console report and
// then the table of rows. Returns 1 when a median ratio misses its goal by more than the
// tolerance, 2 on bad arguments, 0 otherwise.
int RunAndReport(int argc, char** argv, const std::vector<Row>& rows);

}  // namespace tsbench
