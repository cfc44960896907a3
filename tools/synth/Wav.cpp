/*
 * Converts between interleaved float samples and 16-bit PCM WAV files. The writer assembles header
 * and samples in one string through the little-endian put helpers, and opens the file only once
 * that string is complete. The reader loads the whole file, then walks its chunks with the
 * matching get helpers until it has decoded the first data chunk.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace draug::synth {
namespace {

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
// Starts at the highest byte so the lowest ends up in the low bits. The unsigned char cast stops
// bytes of 0x80 and above from sign-extending over the others. The caller must ensure four bytes
// exist at `at`.
uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}
uint16_t Get16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

void WriteWav(const std::string& path, const std::vector<float>& samples, int channels,
              int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte preamble: 44 - 8 = 36, so one sample gives 38.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float f : samples) {
        // Clamping first keeps the scaled value within -32767..32767, so the int16_t cast cannot
        // wrap.
        const float c = std::clamp(f, -1.0f, 1.0f);
        const auto v = static_cast<int16_t>(std::lrint(c * 32767.0f));
        Put16(out, static_cast<uint16_t>(v));
    }
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open for writing");
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error(path + ": write failed");
}

WavData ReadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open");
    std::string s((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + ": not a RIFF/WAVE file");
    WavData wav;
    bool haveFmt = false;
    size_t at = 12;
    while (at + 8 <= s.size()) {
        const std::string id = s.substr(at, 4);
        const uint32_t len = Get32(s, at + 4);
        const size_t body = at + 8;
        // The reads below index the chunk unchecked and rely on this bound.
        if (body + len > s.size()) throw std::runtime_error(path + ": chunk '" + id + "' runs past the end");
        if (id == "fmt ") {
            if (len < 16) throw std::runtime_error(path + ": short fmt chunk");
            if (Get16(s, body) != 1) throw std::runtime_error(path + ": not PCM");
            wav.channels = Get16(s, body + 2);
            wav.sampleRate = static_cast<int>(Get32(s, body + 4));
            wav.bitsPerSample = Get16(s, body + 14);
            if (wav.bitsPerSample != 16) throw std::runtime_error(path + ": not 16-bit");
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) throw std::runtime_error(path + ": data before fmt");
            // An odd trailing byte is dropped: 5 bytes give 2 samples.
            wav.samples.resize(len / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(Get16(s, body + 2 * i)) / 32768.0f;
            return wav;
        }
        // Chunks are padded to even length, so a 5-byte body advances by 6; unknown chunks are
        // skipped here too.
        at = body + len + (len & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

}  // namespace draug::synth
