#pragma once
// A console reporter that also keeps every repetition of every benchmark (ns per iteration,
// wall and CPU, in the order of their repetition index), so a bench's main can print its
// figures beside the baseline's as min / median / max and pair the repetitions of two
// benchmarks that were interleaved. The console shows the aggregates only when repeated.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "common/Goals.h"

namespace bench {

class Collector : public benchmark::ConsoleReporter {
public:
    struct Reps {
        std::vector<double> real, cpu;  // ns per iteration, one entry a repetition
    };
    std::map<std::string, Reps> runs;

    void ReportRuns(const std::vector<Run>& batch) override {
        std::vector<Run> shown;
        for (const Run& r : batch) {
            if (r.run_type == Run::RT_Iteration) {
                double unit = r.time_unit == benchmark::kMicrosecond ? 1e3 : r.time_unit == benchmark::kMillisecond ? 1e6 : 1.0;
                // By function and arguments ("BM_EngineFrame/100"), without options such as min_time.
                Reps& reps = runs[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)];
                size_t at = r.repetition_index < 0 ? reps.real.size() : static_cast<size_t>(r.repetition_index);
                if (reps.real.size() <= at) reps.real.resize(at + 1), reps.cpu.resize(at + 1);
                reps.real[at] = r.GetAdjustedRealTime() * unit;
                reps.cpu[at] = r.GetAdjustedCPUTime() * unit;
            }
            if (r.run_type != Run::RT_Iteration || r.repetitions <= 1) shown.push_back(r);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    bool Has(const std::string& name) const { return runs.count(name) > 0; }
    bench::Spread Real(const std::string& name, double scale = 1) const { return Scaled(name, false, scale); }
    bench::Spread Cpu(const std::string& name, double scale = 1) const { return Scaled(name, true, scale); }
    // a / b repetition by repetition (the two were interleaved, so each pair shared the
    // machine's state of the moment).
    bench::Spread Ratio(const std::string& a, const std::string& b, bool cpu = false) const {
        std::vector<double> r;
        auto ia = runs.find(a), ib = runs.find(b);
        if (ia == runs.end() || ib == runs.end()) return {};
        const auto& va = cpu ? ia->second.cpu : ia->second.real;
        const auto& vb = cpu ? ib->second.cpu : ib->second.real;
        for (size_t i = 0; i < va.size() && i < vb.size(); ++i)
            if (vb[i] > 0) r.push_back(va[i] / vb[i]);
        return bench::SpreadOf(r);
    }

private:
    bench::Spread Scaled(const std::string& name, bool cpu, double scale) const {
        auto it = runs.find(name);
        if (it == runs.end()) return {};
        std::vector<double> v = cpu ? it->second.cpu : it->second.real;
        for (double& x : v) x *= scale;
        return bench::SpreadOf(v);
    }
};

// The command line with the bench's defaults when it gives no --benchmark options of its
// own: `reps` repetitions, interleaved at random.
inline std::vector<char*> WithRepetitions(int argc, char** argv, int reps) {
    static std::string repArg;
    static char mix[] = "--benchmark_enable_random_interleaving=true";
    repArg = "--benchmark_repetitions=" + std::to_string(reps);
    std::vector<char*> args(argv, argv + argc);
    bool own = false;
    for (int i = 1; i < argc; ++i) own |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!own) args.insert(args.end(), {repArg.data(), mix});
    args.push_back(nullptr);
    return args;
}

}  // namespace bench
