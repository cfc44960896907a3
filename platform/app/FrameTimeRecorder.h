#pragma once
// Writes what every frame of a session cost, for profiling a real game: one line a frame with
// the frame's index, the game time after it, the main thread's CPU time and the wall time of
// the whole loop iteration (input, the world's frame, drawing and present), in microseconds.
// Switched on by the environment variable DRAUGHEIM_FRAME_TIMES=FILE.
//
// The second line gives the moment of the first present on CLOCK_MONOTONIC, so a launcher
// can measure the start-up of the process to its first picture.
#include <cstdint>
#include <cstdio>
#include <string>

namespace draug {

class FrameTimeRecorder {
public:
    FrameTimeRecorder() = default;
    ~FrameTimeRecorder() { Close(); }
    FrameTimeRecorder(const FrameTimeRecorder&) = delete;
    FrameTimeRecorder& operator=(const FrameTimeRecorder&) = delete;

    // Opens FILE; false (and nothing recorded) when it cannot be written.
    bool Open(const std::string& file);
    bool IsOpen() const { return out_ != nullptr; }
    void BeginFrame();
    // After the frame was presented; gameTime is the world's time after the frame.
    void EndFrame(double gameTime);
    void Close();

    static uint64_t MonotonicNs();
    static uint64_t ThreadCpuNs();

private:
    std::FILE* out_ = nullptr;
    uint64_t frame_ = 0;
    uint64_t cpuStart_ = 0, wallStart_ = 0;
};

}  // namespace draug
