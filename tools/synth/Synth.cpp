/*
 * Renders layer descriptions to one channel of float samples and processes finished buffers in
 * place. For each sample, RenderLayerAlone works out the pitch from sweep, steps and vibrato, runs
 * the oscillators, then the filters and drive, and scales by envelope, gain and tremolo.
 * RenderLayer adds the result to a buffer that several layers can share. Noise, oscillators and
 * filters carry state from one sample to the next, so samples must be computed in order.
 */
#include "Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace draug::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Xorshift32: small, fast and the same on every machine.
struct Noise {
    uint32_t state;
    // A zero state would stay zero for ever under shifts and XOR, so seed 0 is replaced by a fixed
    // non-zero one.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
};

// Band-limited step correction for saw and square (polyBLEP).
double PolyBlep(double t, double dt) {
    // t is the phase (0 to 1) and dt its step per sample. The correction is -1 right at the wrap,
    // fades to 0 one step later, and rises towards 1 in the step before it. Subtracted from the
    // saw, it makes the jump from 1 to -1 pass through 0. With dt = 0 neither branch is taken, so
    // nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Oscillator {
    Wave wave;
    double duty;
    double phase = 0;
    double Next(double freq, int sampleRate, Noise& noise, double& held) {
        double dt = freq / sampleRate;
        // A step of at most half a cycle means one subtraction is enough to bring the phase back
        // below 1.
        dt = std::clamp(dt, 0.0, 0.5);
        double out = 0;
        switch (wave) {
            case Wave::Sine:
                out = std::sin(2 * kPi * phase);
                break;
            case Wave::Saw:
                out = 2 * phase - 1 - PolyBlep(phase, dt);
                break;
            case Wave::Square: {
                out = phase < duty ? 1.0 : -1.0;
                out += PolyBlep(phase, dt);
                // Shifts the phase so that the falling edge sits at 0, where PolyBlep expects it:
                // with duty 0.25, phase 0.25 becomes 0 and phase 0.2 becomes 0.95.
                double shifted = std::fmod(phase + 1.0 - duty, 1.0);
                out -= PolyBlep(shifted, dt);
                break;
            }
            case Wave::Triangle:
                out = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                break;
            case Wave::Noise:
                // Without a frequency, noise is fresh for every sample. Otherwise a value is held
                // for one cycle, so 1000 Hz at 44100 Hz changes it about every 44 samples. The
                // held value belongs to the caller and is shared by both oscillators.
                if (freq <= 0) return noise.Next();
                out = held;
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            if (wave == Wave::Noise) held = noise.Next();
        }
        return out;
    }
};

// Topology-preserving state-variable filter (stable under fast cutoff sweeps).
struct Svf {
    double ic1 = 0, ic2 = 0;
    double Process(double v0, const Filter& f, double cutoff, int sampleRate) {
        // The tangent below grows without bound at half the sample rate, so the cutoff stops short
        // of it.
        cutoff = std::clamp(cutoff, 10.0, sampleRate * 0.45);
        double g = std::tan(kPi * cutoff / sampleRate);
        double k = 1.0 / std::max(f.q, 0.05);
        double a1 = 1.0 / (1.0 + g * (g + k));
        double a2 = g * a1;
        double a3 = g * a2;
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The two integrator states are updated after v1 and v2 have been computed from the old
        // ones; swapping the order would change the filter.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (f.type) {
            case Filter::Type::Lowpass: return v2;
            case Filter::Type::Bandpass: return v1;
            case Filter::Type::Highpass: return v0 - k * v1 - v2;
        }
        return v2;
    }
};

double Sweep(double from, double to, double u, bool linear) {
    // A target of 0 or less means no sweep. The exponential form needs two positive ends: from 100
    // to 400 it gives 200 halfway, where the linear one gives 250.
    if (to <= 0 || to == from) return from;
    u = std::clamp(u, 0.0, 1.0);
    if (linear || from <= 0) return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

}  // namespace

double Envelope::At(double t, double gate) const {
    // Level while the note is held: a linear attack, then a squared fall to sustain. With sustain
    // 0.5, halfway through the decay gives 0.5 + 0.5 * 0.25 = 0.625. A zero attack or decay skips
    // its branch and with it the division.
    auto held = [this](double x) {
        if (x < 0) return 0.0;
        if (x < attack) return x / attack;
        x -= attack;
        if (x < decay) {
            double r = 1.0 - x / decay;
            return sustain + (1.0 - sustain) * r * r;
        }
        return sustain;
    };
    if (t < gate) return held(t);
    // Release starts from the level reached at the gate, so a note let go halfway through its
    // attack fades from 0.5 without a jump.
    double level = held(gate);
    double x = t - gate;
    if (release <= 0 || x >= release) return 0.0;
    double r = 1.0 - x / release;
    return level * r * r;
}

std::vector<float> RenderLayerAlone(const Layer& layer, int sampleRate) {
    const int total = static_cast<int>(std::ceil(layer.Duration() * sampleRate));
    std::vector<float> out(std::max(total, 0));
    Noise noise(layer.seed);
    double held = noise.Next();
    Oscillator osc{layer.wave, std::clamp(layer.duty, 0.01, 0.99)};
    Oscillator osc2{layer.wave, std::clamp(layer.duty, 0.01, 0.99)};
    osc2.phase = 0.37;
    // Detune is in cents, 1200 to the octave.
    const double detuneRatio = std::pow(2.0, layer.detune / 1200.0);
    std::vector<Svf> svfs(layer.filters.size());
    // Dividing by this keeps an input of 1 at exactly 1 after the tanh, whatever the drive.
    const double driveNorm = layer.drive > 0 ? std::tanh(1.0 + layer.drive) : 1.0;
    const double gate = std::max(layer.length, 1e-4);

    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // u passes 1 during the release; Sweep clamps it, so pitch and cutoff stay at their end
        // values.
        const double u = t / gate;
        double f = Sweep(layer.freq, layer.freqEnd, u, layer.linearSweep);
        if (!layer.steps.empty()) {
            size_t s = static_cast<size_t>(t / std::max(layer.stepTime, 1e-4));
            // The last step is held: with steps 0, 4, 7 of 0.1 s, time 0.25 picks 7 and so does
            // any later time.
            s = std::min(s, layer.steps.size() - 1);
            f *= std::pow(2.0, layer.steps[s] / 12.0);
        }
        if (layer.vibratoDepth != 0 && layer.vibratoRate > 0)
            f *= std::pow(2.0, layer.vibratoDepth * std::sin(2 * kPi * layer.vibratoRate * t) / 12.0);
        double v = osc.Next(f, sampleRate, noise, held);
        if (layer.detune != 0) v = 0.5 * (v + osc2.Next(f * detuneRatio, sampleRate, noise, held));
        const double env = layer.env.At(t, layer.length);
        for (size_t k = 0; k < svfs.size(); ++k) {
            const Filter& flt = layer.filters[k];
            // The envelope opens the filter in proportion: cutoff 1000 with amount 2 at level 0.5
            // gives 2000.
            double c = Sweep(flt.cutoff, flt.cutoffEnd, u, false) * (1.0 + env * flt.envAmount);
            v = svfs[k].Process(v, flt, c, sampleRate);
        }
        if (layer.drive > 0) v = std::tanh(v * (1.0 + layer.drive)) / driveNorm;
        double amp = env * layer.gain;
        if (layer.tremoloDepth > 0)
            amp *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 + std::sin(2 * kPi * layer.tremoloRate * t));
        out[i] = static_cast<float>(v * amp);
    }
    return out;
}

void RenderLayer(const Layer& layer, std::vector<float>& out, int sampleRate) {
    std::vector<float> sound = RenderLayerAlone(layer, sampleRate);
    const size_t offset = static_cast<size_t>(std::llround(std::max(layer.start, 0.0) * sampleRate));
    // The buffer grows when needed and is never cut, and samples are added, so overlapping layers
    // mix.
    if (out.size() < offset + sound.size()) out.resize(offset + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i) out[offset + i] += sound[i];
}

void Echo(std::vector<float>& buf, double delaySeconds, double feedback, double mix,
          int sampleRate) {
    const size_t d = static_cast<size_t>(std::max(1.0, delaySeconds * sampleRate));
    std::vector<float> wet(buf.size(), 0.0f);
    // Reading wet as well as buf makes the echoes repeat: with feedback 0.5 an impulse returns at
    // 0.5, 0.25 and 0.125, d samples apart. The delay is at least 1 so that a sample never feeds
    // itself. Echoes beyond the end of the buffer are dropped.
    for (size_t i = d; i < buf.size(); ++i) wet[i] = static_cast<float>((buf[i - d] + wet[i - d]) * feedback);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += static_cast<float>(wet[i] * mix);
}

void Reverb(std::vector<float>& buf, double roomSize, double damping, double mix, bool circular,
            int sampleRate) {
    if (buf.empty()) return;
    // Delay lengths are given for 44100 Hz and scaled to keep their duration: at 48000 Hz and room
    // size 1, 1116 becomes 1214.
    const double scale = sampleRate / 44100.0 * std::clamp(roomSize, 0.2, 2.0);
    const int combLen[4] = {1116, 1188, 1277, 1356};
    const int apLen[2] = {556, 441};
    struct Comb {
        std::vector<double> line;
        size_t pos = 0;
        double store = 0;
    };
    std::vector<Comb> combs(4);
    for (int c = 0; c < 4; ++c) combs[c].line.assign(std::max(1, int(combLen[c] * scale)), 0.0);
    std::vector<std::vector<double>> aps(2);
    std::vector<size_t> apPos(2, 0);
    for (int a = 0; a < 2; ++a) aps[a].assign(std::max(1, int(apLen[a] * scale)), 0.0);
    const double fb = 0.80 + 0.04 * std::clamp(roomSize, 0.0, 1.0);

    std::vector<float> dry = buf;
    // For a loop, the first pass just fills the delay lines, and the second starts with the tail
    // of the end still ringing, so it carries over the seam.
    const int passes = circular ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < dry.size(); ++i) {
            double in = dry[i] * 0.25;
            double acc = 0;
            for (Comb& c : combs) {
                double y = c.line[c.pos];
                // A one-pole lowpass inside the feedback path: higher damping makes the treble die
                // away sooner than the bass.
                c.store = y * (1.0 - damping) + c.store * damping;
                c.line[c.pos] = in + c.store * fb;
                c.pos = (c.pos + 1) % c.line.size();
                acc += y;
            }
            for (int a = 0; a < 2; ++a) {
                double y = aps[a][apPos[a]];
                double x = acc;
                aps[a][apPos[a]] = x + y * 0.5;
                acc = y - x * 0.5;
                apPos[a] = (apPos[a] + 1) % aps[a].size();
            }
            if (pass == passes - 1) buf[i] = static_cast<float>(dry[i] + acc * mix);
        }
    }
}

void Normalize(std::vector<float>& buf, double peak) {
    float m = 0;
    for (float s : buf) m = std::max(m, std::fabs(s));
    // Silence is left alone, which also avoids dividing by zero. Otherwise the gain can go either
    // way: a maximum of 0.3 with peak 0.9 is tripled.
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& s : buf) s *= k;
}

void FadeEdges(std::vector<float>& buf, double fadeInSeconds, double fadeOutSeconds,
               int sampleRate) {
    const size_t in = std::min(buf.size(), static_cast<size_t>(fadeInSeconds * sampleRate));
    const size_t out = std::min(buf.size(), static_cast<size_t>(fadeOutSeconds * sampleRate));
    // The ramp starts at exactly 0: four samples get 0, 0.25, 0.5 and 0.75. The second loop
    // mirrors it from the last sample back. A length of 0 skips its loop, so there is no division
    // by it.
    for (size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / out;
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

bool ParseNoteName(const std::string& name, int& midi) {
    if (name.size() < 2) return false;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    // An accidental may push n outside 0 to 11, which carries into the next octave by itself: Cb4
    // gives 60 - 1 = 59.
    int n = base[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    if (i >= name.size()) return false;
    bool neg = false;
    if (name[i] == '-') {
        neg = true;
        ++i;
    }
    // Exactly one octave digit must remain, so "C10" and "C4x" fail. midi is left unchanged on
    // failure.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    int octave = name[i] - '0';
    if (neg) octave = -octave;
    // Octave -1 starts at 0, so C4 is 60 and A4 is 69, the note MidiToHz maps to 440 Hz.
    midi = (octave + 1) * 12 + n;
    return true;
}

}  // namespace draug::synth
