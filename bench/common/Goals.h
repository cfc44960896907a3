#pragma once
// What every bench prints about a figure: its min / median / max over the repetitions, and
// for a figure with a goal whether the median meets it. `--check` (taken out of the command
// line by Goals) makes a missed goal the bench's exit status.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

struct Spread {
    size_t count = 0;
    double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
    Spread s;
    s.count = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    size_t mid = v.size() / 2;
    s.median = v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
    return s;
}

// "1.234 (min 1.200, max 1.300, 9 reps)"
inline std::string Describe(const Spread& s, const char* format = "%.3f") {
    if (s.count == 0) return "no figure (every run failed)";
    char m[32], lo[32], hi[32], out[160];
    std::snprintf(m, sizeof m, format, s.median);
    std::snprintf(lo, sizeof lo, format, s.min);
    std::snprintf(hi, sizeof hi, format, s.max);
    std::snprintf(out, sizeof out, "%s (min %s, max %s, %zu reps)", m, lo, hi, s.count);
    return out;
}

class Goals {
public:
    // Removes "--check" from argv.
    Goals(int& argc, char** argv) {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--check") == 0) check_ = true;
            else argv[kept++] = argv[i];
        }
        argc = kept;
        argv[argc] = nullptr;
    }
    bool Checking() const { return check_; }

    // The median at most `limit` (a figure with no runs misses its goal).
    bool AtMost(const std::string& what, const Spread& s, double limit, const char* format = "%.3f") {
        return Report(what, s, limit, "<=", s.count > 0 && s.median <= limit, format);
    }
    bool AtLeast(const std::string& what, const Spread& s, double limit, const char* format = "%.3f") {
        return Report(what, s, limit, ">=", s.count > 0 && s.median >= limit, format);
    }

    // The closing line and the exit status: non-zero with --check when a goal was missed.
    int Finish(const char* bench) const {
        if (missed_ == 0) std::printf("%s: all %d goals met\n", bench, met_);
        else std::printf("%s: %d of %d goals MISSED%s\n", bench, missed_, met_ + missed_, check_ ? "" : " (--check makes that the exit status)");
        return check_ && missed_ > 0 ? 1 : 0;
    }

private:
    bool Report(const std::string& what, const Spread& s, double limit, const char* op, bool ok, const char* format) {
        char goal[32];
        std::snprintf(goal, sizeof goal, format, limit);
        std::printf("  %-58s %s  goal %s %s: %s\n", what.c_str(), Describe(s, format).c_str(), op, goal, ok ? "met" : "MISSED");
        (ok ? met_ : missed_)++;
        return ok;
    }
    bool check_ = false;
    int met_ = 0, missed_ = 0;
};

}  // namespace bench
