#pragma once
// Ogg Vorbis files through Debian's libvorbis: the encoder musicgen writes the music loops
// with, and a decoder for checks and tests.
#include <string>
#include <vector>

#include "Wav.h"

namespace draug::synth {

// Encodes interleaved float samples (-1..1) at a Vorbis quality from -0.1 (smallest) to 1
// (best). Throws std::runtime_error naming the path when it cannot be written.
void WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
                    float quality);

// Decodes a whole Ogg Vorbis file. Throws std::runtime_error naming the path and the problem.
WavData ReadOggVorbis(const std::string& path);

}  // namespace draug::synth
