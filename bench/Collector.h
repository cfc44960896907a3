#pragma once
// A console reporter that also keeps every benchmark's time per iteration (ns; the median when
// repeated), so that a benchmark's main can print its figures beside the baseline's.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace draug::bench {

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;  // ns
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs)
            if ((r.run_type == Run::RT_Iteration && r.repetitions <= 1) || r.aggregate_name == "median")
                perIteration[r.run_name.str()] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1000.0 : 1.0);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace draug::bench
