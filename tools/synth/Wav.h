#pragma once
// 16-bit PCM WAV files: the writer used by the generators and a reader for checks and tests.
#include <string>
#include <vector>

namespace draug::synth {

struct WavData {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;
    std::vector<float> samples;  // interleaved, -1..1
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Writes interleaved float samples as 16-bit PCM (clamped to -1..1). Throws std::runtime_error
// naming the path when the file cannot be written.
void WriteWav(const std::string& path, const std::vector<float>& samples, int channels,
              int sampleRate);

// Reads a 16-bit PCM WAV file. Throws std::runtime_error naming the path and the problem.
WavData ReadWav(const std::string& path);

}  // namespace draug::synth
