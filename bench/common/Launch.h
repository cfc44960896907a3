#pragma once
// What the process benches share: starting a program and reading how it ran, the frame-time
// files the game writes, and the statistics they print.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// This clock has one origin for all processes on the machine and does not jump when the date is
// set, so a child's own readings of it can be compared with launchedNs.
inline uint64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000ull + static_cast<uint64_t>(t.tv_nsec);
}

struct RunResult {
    // -1 when the program never started, its exit code when it ended by itself, 128 plus the
    // signal number when a signal ended it: 143 for SIGTERM.
    int status = -1;
    uint64_t launchedNs = 0;  // CLOCK_MONOTONIC just before the program was started
    double wallSeconds = 0;
    double cpuSeconds = 0;  // user + system of the program (and its children)
    long peakRssKb = 0;
    bool timedOut = false;  // stopped after the time it was given
};

// Runs argv with the extra environment entries ("NAME=value"), its output to `output`
// (or /dev/null), and waits for it; after `timeout` seconds (when > 0) it is stopped.
inline RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& output = "",
                     double timeout = 0) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        bool replaced = false;
        // The names are compared with their '=' included, so an entry for PATH does not also
        // displace one for PATHS.
        for (auto& x : env) replaced |= s.substr(0, s.find('=') + 1) == x.substr(0, x.find('=') + 1);
        if (!replaced) envStrings.push_back(s);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    // These arrays only point into argv and envStrings, so envStrings must be complete before its
    // pointers are taken: growing it later could move the strings.
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = output.empty() ? "/dev/null" : output;
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open of descriptor 1, since it makes stderr a copy of whatever stdout is
    // by then.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    RunResult r;
    pid_t pid = 0;
    r.launchedNs = MonotonicNs();
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        std::fprintf(stderr, "bench: cannot start %s\n", args[0]);
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // Without a timeout wait4 blocks and the body never runs. With one, WNOHANG returns 0 while
    // the child lives, so it is polled every 20 ms and wallSeconds can be late by about that much.
    while (wait4(pid, &status, timeout > 0 ? WNOHANG : 0, &usage) == 0) {
        if (static_cast<double>(MonotonicNs() - r.launchedNs) / 1e9 > timeout) {
            r.timedOut = true;
            kill(pid, SIGTERM);
            // Collects the stopped child, which also fills in status and usage for the figures
            // below.
            wait4(pid, &status, 0, &usage);
            break;
        }
        usleep(20000);
    }
    r.wallSeconds = static_cast<double>(MonotonicNs() - r.launchedNs) / 1e9;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.peakRssKb = usage.ru_maxrss;
    return r;
}

// A frame-time file of the game (DRAUGHEIM_FRAME_TIMES).
struct FrameTimes {
    uint64_t firstPresentNs = 0;
    std::vector<double> gameTime, cpuUs, wallUs;
};

inline FrameTimes ReadFrameTimes(const std::filesystem::path& file) {
    FrameTimes f;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# first-present-ns ", 0) == 0) f.firstPresentNs = std::stoull(line.substr(19));
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        unsigned long long frame = 0;
        double t = 0, cpu = 0, wall = 0;
        // Only a line with all four numbers is kept, so the three vectors stay equally long and
        // one index means the same frame in each.
        if (s >> frame >> t >> cpu >> wall) {
            f.gameTime.push_back(t);
            f.cpuUs.push_back(cpu);
            f.wallUs.push_back(wall);
        }
    }
    return f;
}

struct Stats {
    size_t count = 0;
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

// Takes its own copy because it sorts.
inline Stats StatsOf(std::vector<double> v) {
    Stats s;
    s.count = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    // Picks the nearest rank without interpolating: of 101 values p99 is index 99 and p50 index
    // 50. With an even count p50 is the upper middle value, so of two it is the larger.
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))]; };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.max = v.back();
    return s;
}

inline double Median(std::vector<double> v) { return StatsOf(std::move(v)).p50; }

// The process id keeps benches running at the same time apart. The caller removes the folder.
inline std::filesystem::path TempDir(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() / ("draug_" + what + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A scratch folder in memory (/dev/shm) where the machine has one, else under the temp folder:
// for data folders thrown away after a run, as scripts/balance_report.py keeps its own, so a
// save's syncs do not wait on a disk.
inline std::filesystem::path RamTempDir(const std::string& what) {
    std::error_code ec;
    std::filesystem::path shm = "/dev/shm";
    if (!std::filesystem::is_directory(shm, ec) || ::access(shm.c_str(), W_OK) != 0) return TempDir(what);
    auto dir = shm / ("draug_" + what + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    if (ec) return TempDir(what);
    return dir;
}

}  // namespace bench
