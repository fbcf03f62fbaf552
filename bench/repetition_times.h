// Every repetition's time per call, by benchmark, as the benchmark programs'
// reporters collect them, and the figures taken from them: the lower
// quartile, which is what the ratios use (on a shared machine other work
// only ever adds time), and the quartiles' spread, which says how far that
// work moved a benchmark's times.  A host that comes and goes can split a
// benchmark's repetitions into two groups about 2x apart; when most of them
// fall in the slower group, the lower quartile is a slow one and the spread
// shows it.
#ifndef DIVSC3_BENCH_REPETITION_TIMES_H
#define DIVSC3_BENCH_REPETITION_TIMES_H
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace divsc3_bench {

class repetition_times {
public:
  // The runs' times per call, from their items per second; aggregates
  // (means, medians) are left out.
  void add(const std::vector<benchmark::BenchmarkReporter::Run> &runs) {
    for (const auto &run : runs) {
      if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate)
        continue;
      const auto items = run.counters.find("items_per_second");
      if (items == run.counters.end()) continue;
      // Kept in order, so that the quartiles are read without a sort.
      std::vector<double> &times = times_[run.run_name.function_name];
      const double time = 1e9 / items->second.value;
      times.insert(std::upper_bound(times.begin(), times.end(), time), time);
    }
  }

  // The benchmark's lower quartile, in ns per call, or 0 when it did not run.
  double lower_quartile(const std::string &name) const {
    return quartile(name, 1);
  }

  std::size_t repetitions(const std::string &name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second.size();
  }

  // Its upper quartile over its lower one, or 1 with fewer than 4 times.
  double spread(const std::string &name) const {
    if (repetitions(name) < 4) return 1;
    return quartile(name, 3) / quartile(name, 1);
  }

  // The benchmark whose quartiles lie farthest apart, and that spread.
  std::pair<std::string, double> widest_spread() const {
    std::pair<std::string, double> widest{"", 1};
    for (const auto &entry : times_) {
      const double s = spread(entry.first);
      if (s > widest.second) widest = {entry.first, s};
    }
    return widest;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto &entry : times_)
      all.push_back(entry.first);
    return all;
  }

private:
  // The quarter-th quartile (1 lower, 3 upper) of the benchmark's times.
  double quartile(const std::string &name, int quarter) const {
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return 0;
    const std::vector<double> &times = it->second;
    return times[quarter * (times.size() - 1) / 4];
  }

  std::map<std::string, std::vector<double>> times_;
};

} // namespace divsc3_bench
#endif
