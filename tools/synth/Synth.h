#pragma once
// A small offline synthesiser shared by sfxgen and musicgen.
//
// A sound is a sum of layers. Each layer is one oscillator (or noise source) with a pitch sweep,
// optional arpeggio steps, vibrato and tremolo, an ADSR envelope, a chain of resonant filters
// (whose cutoffs may sweep too) and a soft-clip drive. Everything is deterministic: noise comes
// from a seeded xorshift generator, never from the clock.
#include <cstdint>
#include <string>
#include <vector>

namespace draug::synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    double attack = 0.005;  // seconds from 0 to full level
    double decay = 0.1;     // seconds from full level down to `sustain`
    double sustain = 0.0;   // level held while the gate is open
    double release = 0.05;  // seconds from the level at gate close down to 0

    // Level at time t (seconds since the note began) for a gate open for `gate` seconds.
    double At(double t, double gate) const;
};

struct Filter {
    enum class Type { Lowpass, Highpass, Bandpass };
    Type type = Type::Lowpass;
    double cutoff = 1000;    // Hz at the start of the layer
    double cutoffEnd = 0;    // Hz at the end of the gate; 0 keeps `cutoff`
    double q = 0.707;        // resonance
    double envAmount = 0;    // extra cutoff multiplier following the envelope: cutoff * (1 + env*amount)
};

struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440;       // Hz at the start (for noise: the sample-and-hold rate, 0 = white)
    double freqEnd = 0;      // Hz at the end of the gate; 0 keeps `freq`
    bool linearSweep = false;  // sweep pitch linearly in Hz instead of exponentially
    double duty = 0.5;       // pulse width of the square wave
    double start = 0;        // seconds into the clip
    double length = 0.2;     // gate length in seconds (the release comes after it)
    double gain = 1;
    Envelope env;
    std::vector<Filter> filters;
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones
    double tremoloRate = 0;   // Hz
    double tremoloDepth = 0;  // 0..1
    std::vector<double> steps;  // arpeggio: semitone offsets, one per `stepTime`
    double stepTime = 0.05;
    double detune = 0;        // cents; adds a second, detuned oscillator when non-zero
    double drive = 0;         // 0 = clean; larger values push through tanh
    uint32_t seed = 1;        // noise seed

    // Seconds from the layer's start until it falls silent.
    double Duration() const { return length + env.release; }
};

// Renders one layer and adds it into `out` (mono), growing `out` when needed. The layer's
// `start` is an offset from index 0 of `out`.
void RenderLayer(const Layer& layer, std::vector<float>& out, int sampleRate = kSampleRate);

// Renders one layer into a fresh buffer that begins at the layer's own start (start is ignored).
std::vector<float> RenderLayerAlone(const Layer& layer, int sampleRate = kSampleRate);

// Multi-tap feedback echo, in place.
void Echo(std::vector<float>& buf, double delaySeconds, double feedback, double mix,
          int sampleRate = kSampleRate);

// A small Schroeder reverb (four combs, two all-passes), in place. When `circular` is set the
// buffer is treated as a loop: the effect runs over it twice and keeps the second pass, so the
// tail of the end rings on into the beginning and the wrap stays seamless.
void Reverb(std::vector<float>& buf, double roomSize, double damping, double mix, bool circular,
            int sampleRate = kSampleRate);

// Scales the buffer so that its largest absolute sample equals `peak` (a silent buffer is left
// alone).
void Normalize(std::vector<float>& buf, double peak);

// Short linear fades at both ends (for one-shot clips, never for loops).
void FadeEdges(std::vector<float>& buf, double fadeInSeconds, double fadeOutSeconds,
               int sampleRate = kSampleRate);

double MidiToHz(double note);
// Parses a note name such as "C4", "F#2" or "Bb3" into a MIDI note number (C4 = 60).
// Returns false for anything else.
bool ParseNoteName(const std::string& name, int& midi);

}  // namespace draug::synth
