/*
 * Turns a song written as JSON into the samples of a loop whose end runs on into its start.
 * SongFromJson reads the instruments, has ParsePattern turn each pattern string into steps, and
 * checks the arrangement against them. Sequence lays those steps out over the whole song and reads
 * off notes with a start and a length in steps. RenderLoop synthesises every note into a buffer of
 * exactly the song's length, then applies the effects and sets the level. The later stages rely on
 * SongFromJson's checks: they divide by the tempo and by pattern lengths without testing them
 * again.
 */
#include "Sequencer.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "Recipe.h"

namespace draug::synth {

using nlohmann::json;

// Drum patterns are read character by character, pitched ones as words separated by whitespace. So
// "x.. X" is four steps, while "- ." is a hold and a rest. Drums have no hold sign. `where` only
// serves to start the error messages.
std::vector<Step> ParsePattern(const std::string& text, bool pitched, const std::string& where) {
    std::vector<Step> steps;
    if (!pitched) {
        for (char c : text) {
            Step s;
            switch (c) {
                // `continue` belongs to the for loop, so a space adds no step and can be used to
                // group the others.
                case ' ': continue;
                // Keeps the step as constructed, which therefore has to mean a rest.
                case '.': break;
                case 'x': s.kind = Step::Kind::Hit; s.velocity = 0.8; break;
                case 'X': s.kind = Step::Kind::Hit; s.velocity = 1.0; break;
                case 'o': s.kind = Step::Kind::Hit; s.velocity = 0.45; break;
                default:
                    throw std::runtime_error(where + ": drum step '" + std::string(1, c) + "' is not one of x X o .");
            }
            steps.push_back(s);
        }
        return steps;
    }
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        Step s;
        if (tok == ".") {
            s.kind = Step::Kind::Rest;
        } else if (tok == "-") {
            s.kind = Step::Kind::Hold;
        } else {
            s.kind = Step::Kind::Hit;
            std::string name = tok;
            // A trailing ! or ? sets the loudness and is cut off before the name is parsed;
            // without one, the step's default velocity stays. Calling back() is fine because >>
            // never yields an empty word.
            if (name.back() == '!') s.velocity = 1.0, name.pop_back();
            else if (name.back() == '?') s.velocity = 0.5, name.pop_back();
            if (!ParseNoteName(name, s.midi)) throw std::runtime_error(where + ": '" + tok + "' is not a note");
        }
        steps.push_back(s);
    }
    return steps;
}

int Song::Bars() const {
    int n = 0;
    for (const Section& s : arrangement) n += s.bars;
    return n;
}

size_t Song::Samples(int sampleRate) const { return static_cast<size_t>(std::llround(Seconds() * sampleRate)); }

// The reading order matters: patterns need their instrument, to know which notation applies, and
// the arrangement needs the patterns. Problems found here are thrown as runtime_error with the
// path of the offending entry.
Song SongFromJson(const json& j, const json& sharedInstruments, const std::string& where) {
    Song song;
    song.bpm = j.value("bpm", 120.0);
    song.stepsPerBeat = j.value("stepsPerBeat", 4);
    song.beatsPerBar = j.value("beatsPerBar", 4);
    song.peak = j.value("peak", 0.85);
    // RenderLoop divides by the tempo and by the steps per beat, and the pattern check takes a
    // remainder by the bar length, so zero must not get past this point.
    if (song.bpm <= 0 || song.stepsPerBeat <= 0 || song.beatsPerBar <= 0)
        throw std::runtime_error(where + ": bpm, stepsPerBeat and beatsPerBar must be positive");
    // Without this block Song's own defaults stay. With it, any key left out takes the value given
    // here, so even an empty "reverb" object sets a mix of 0.2.
    if (j.contains("reverb")) {
        song.reverbRoom = j["reverb"].value("room", 0.6);
        song.reverbDamping = j["reverb"].value("damping", 0.4);
        song.reverbMix = j["reverb"].value("mix", 0.2);
    }
    if (j.contains("echo")) {
        song.echoDelay = j["echo"].value("delay", 0.0);
        song.echoFeedback = j["echo"].value("feedback", 0.3);
        song.echoMix = j["echo"].value("mix", 0.2);
    }
    auto addInstruments = [&](const json& src, const std::string& w) {
        for (auto it = src.begin(); it != src.end(); ++it) {
            const std::string iw = w + "." + it.key();
            Instrument ins;
            ins.pitched = it.value().value("pitched", true);
            ins.gain = it.value().value("gain", 1.0);
            ins.legato = it.value().value("legato", 0.9);
            const json& v = it.value();
            // A single 'voice' wins if both forms are given. Either way the instrument ends up
            // with at least one voice, which RenderLoop needs for its front().
            if (v.contains("voice")) {
                ins.voices.push_back(LayerFromJson(v["voice"], iw + ".voice"));
            } else if (v.contains("voices") && v["voices"].is_array() && !v["voices"].empty()) {
                int k = 0;
                for (const json& l : v["voices"])
                    ins.voices.push_back(LayerFromJson(l, iw + ".voices[" + std::to_string(k++) + "]"));
            } else {
                throw std::runtime_error(iw + ": needs a 'voice' or a 'voices' array");
            }
            // Replaces an earlier instrument of the same name as a whole; nothing is merged.
            // Because the shared set is added first, a song can override it.
            song.instruments[it.key()] = ins;
        }
    };
    addInstruments(sharedInstruments, "instruments");
    if (j.contains("instruments")) addInstruments(j["instruments"], where + ".instruments");

    const int perBar = song.StepsPerBar();
    if (!j.contains("patterns")) throw std::runtime_error(where + ": needs 'patterns'");
    for (auto ins = j["patterns"].begin(); ins != j["patterns"].end(); ++ins) {
        auto found = song.instruments.find(ins.key());
        if (found == song.instruments.end())
            throw std::runtime_error(where + ".patterns: unknown instrument '" + ins.key() + "'");
        for (auto p = ins.value().begin(); p != ins.value().end(); ++p) {
            const std::string pw = where + ".patterns." + ins.key() + "." + p.key();
            std::vector<Step> steps = ParsePattern(p.value().get<std::string>(), found->second.pitched, pw);
            // The empty case needs its own test, as 0 is a multiple of everything. With 16 steps
            // to the bar, 32 steps pass and 20 do not.
            if (steps.empty() || steps.size() % perBar != 0)
                throw std::runtime_error(pw + ": has " + std::to_string(steps.size()) + " steps, not a whole number of " +
                                         std::to_string(perBar) + "-step bars");
            song.patterns[ins.key()][p.key()] = std::move(steps);
        }
    }
    if (!j.contains("arrangement") || j["arrangement"].empty())
        throw std::runtime_error(where + ": needs a non-empty 'arrangement'");
    int n = 0;
    for (const json& s : j["arrangement"]) {
        const std::string sw = where + ".arrangement[" + std::to_string(n++) + "]";
        Section sec;
        sec.bars = s.value("bars", 1);
        if (sec.bars <= 0) throw std::runtime_error(sw + ": bars must be positive");
        if (s.contains("play"))
            for (auto it = s["play"].begin(); it != s["play"].end(); ++it) {
                const std::string pat = it.value().get<std::string>();
                auto pi = song.patterns.find(it.key());
                // Checking both names here lets Sequence look them up with at() without it
                // throwing.
                if (pi == song.patterns.end() || !pi->second.count(pat))
                    throw std::runtime_error(sw + ": no pattern '" + pat + "' for instrument '" + it.key() + "'");
                sec.play[it.key()] = pat;
            }
        song.arrangement.push_back(sec);
    }
    return song;
}

// Returns the events grouped by instrument and not sorted by time across the song; RenderLoop adds
// them into one buffer, so it does not need them sorted.
std::vector<NoteEvent> Sequence(const Song& song) {
    const int perBar = song.StepsPerBar();
    const long total = static_cast<long>(song.Bars()) * perBar;
    std::vector<NoteEvent> events;
    for (const auto& [name, ins] : song.instruments) {
        // Lay the instrument's steps out over the whole song, then read notes and holds off it.
        std::vector<Step> line(static_cast<size_t>(total));
        long bar = 0;
        for (const Section& sec : song.arrangement) {
            auto it = sec.play.find(name);
            if (it != sec.play.end()) {
                const std::vector<Step>& pat = song.patterns.at(name).at(it->second);
                const long patBars = static_cast<long>(pat.size()) / perBar;
                // Repeats a pattern shorter than the section and cuts off a longer one: two bars
                // in a five-bar section play as 0, 1, 0, 1, 0.
                for (int b = 0; b < sec.bars; ++b)
                    for (int s = 0; s < perBar; ++s)
                        line[(bar + b) * perBar + s] = pat[((b % patBars) * perBar) + s];
            }
            bar += sec.bars;
        }
        for (long s = 0; s < total; ++s) {
            if (line[s].kind != Step::Kind::Hit) continue;
            // The note starts one step long and grows over each hold that follows, so a hit and
            // two holds last 3 steps. Holds carry across bars and sections but not past the song's
            // end, and a hold with no note before it stays silent.
            NoteEvent e{name, s, 1, line[s].midi, line[s].velocity};
            while (s + e.lengthSteps < total && line[s + e.lengthSteps].kind == Step::Kind::Hold) ++e.lengthSteps;
            events.push_back(e);
        }
    }
    return events;
}

std::vector<float> RenderLoop(const Song& song, int sampleRate) {
    const size_t n = song.Samples(sampleRate);
    std::vector<float> mix(n, 0.0f);
    // Also keeps the `% n` below from dividing by zero.
    if (n == 0) return mix;
    // At 120 bpm with 4 steps to the beat, a step lasts 60 / 120 / 4 = 0.125 seconds.
    const double stepSeconds = 60.0 / song.bpm / song.stepsPerBeat;
    for (const NoteEvent& e : Sequence(song)) {
        const Instrument& ins = song.instruments.at(e.instrument);
        // The first voice is tuned to the note and the others keep their interval to it: voices at
        // 220 and 440 Hz playing a 440 Hz note get a ratio of 2 and sound at 440 and 880.
        const double ratio = ins.pitched ? MidiToHz(e.midi) / ins.voices.front().freq : 1.0;
        for (const Layer& base : ins.voices) {
            Layer voice = base;
            if (ins.pitched && voice.wave != Wave::Noise) {
                voice.freq *= ratio;
                voice.freqEnd *= ratio;
            }
            // A layer's own length acts as a cap (drum hits); the note decides the gate otherwise.
            const double gate = e.lengthSteps * stepSeconds * ins.legato;
            voice.length = std::max(0.01, ins.pitched ? gate : std::min(gate, voice.length));
            voice.gain *= ins.gain * e.velocity;
            // Mixing step and note into the seed gives repeats of a sound different seeds, while
            // the same song still yields the same ones on every run. Unsigned overflow simply
            // wraps.
            voice.seed = voice.seed * 31u + static_cast<uint32_t>(e.step) * 7u + static_cast<uint32_t>(e.midi);
            const std::vector<float> sound = RenderLayerAlone(voice, sampleRate);
            const size_t start =
                (static_cast<size_t>(std::llround(e.step * stepSeconds * sampleRate)) +
                 static_cast<size_t>(std::llround(voice.start * sampleRate))) % n;
            // The buffer is treated as a ring, so a sound that rings past the end continues at the
            // start, where it is heard when the loop comes round.
            for (size_t i = 0; i < sound.size(); ++i) mix[(start + i) % n] += sound[i];
        }
    }
    if (song.echoDelay > 0) {
        // Run the echo over two copies of the loop and keep the second, so repeats wrap around.
        std::vector<float> twice(mix);
        twice.insert(twice.end(), mix.begin(), mix.end());
        Echo(twice, song.echoDelay, song.echoFeedback, song.echoMix, sampleRate);
        std::copy(twice.begin() + static_cast<long>(n), twice.end(), mix.begin());
    }
    if (song.reverbMix > 0) Reverb(mix, song.reverbRoom, song.reverbDamping, song.reverbMix, true, sampleRate);
    // Gentle bus saturation glues the mix and tames stray peaks before normalising.
    for (float& s : mix) s = static_cast<float>(std::tanh(s * 1.2));
    // Comes last because the effects and the saturation all change the peak.
    Normalize(mix, song.peak);
    return mix;
}

}  // namespace draug::synth
