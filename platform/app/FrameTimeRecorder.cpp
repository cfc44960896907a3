/*
 * Times a stretch of work between BeginFrame and EndFrame on two clocks and appends one text line
 * for it. BeginFrame stores the clock readings and EndFrame subtracts them, so the calls must come
 * in pairs on the same thread, as the CPU clock is per thread. With no file open both return at
 * once.
 */
#include "app/FrameTimeRecorder.h"

#include <ctime>

namespace draug {

uint64_t FrameTimeRecorder::MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000ull + static_cast<uint64_t>(t.tv_nsec);
}

uint64_t FrameTimeRecorder::ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000ull + static_cast<uint64_t>(t.tv_nsec);
}

bool FrameTimeRecorder::Open(const std::string& file) {
    Close();
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) return false;
    std::fputs("# draugheim frame times: frame game_seconds cpu_us wall_us\n", out_);
    frame_ = 0;
    return true;
}

void FrameTimeRecorder::BeginFrame() {
    if (!out_) return;
    cpuStart_ = ThreadCpuNs();
    wallStart_ = MonotonicNs();
}

void FrameTimeRecorder::EndFrame(double gameTime) {
    if (!out_) return;
    uint64_t cpu = ThreadCpuNs() - cpuStart_, now = MonotonicNs(), wall = now - wallStart_;
    if (frame_ == 0) std::fprintf(out_, "# first-present-ns %llu\n", static_cast<unsigned long long>(now));
    // Nanoseconds divided by 1000.0 give microseconds: 16666700 ns prints as 16666.7.
    std::fprintf(out_, "%llu %.4f %.1f %.1f\n", static_cast<unsigned long long>(frame_), gameTime, cpu / 1000.0, wall / 1000.0);
    // Now and then to the file, so a session that is killed keeps most of its frames.
    if (++frame_ % 64 == 0) std::fflush(out_);
}

// May be called repeatedly: the null pointer marks the file as already closed.
void FrameTimeRecorder::Close() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
}

}  // namespace draug
