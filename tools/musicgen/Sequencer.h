#pragma once
// A step sequencer on top of the synth: songs made of per-instrument patterns, arranged in bars,
// rendered as an exact-length loop. Notes (and echo/reverb tails) that run past the end of the
// loop are wrapped around to its beginning, so the loop repeats without a seam.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Synth.h"

namespace draug::synth {

struct Instrument {
    std::vector<Layer> voices;  // layers of the note's sound; pitched layers follow the note
                                // (a layer's freq is scaled so the first layer plays the note)
    bool pitched = true;   // drums ignore note names and play the voice as it is
    double gain = 1.0;
    double legato = 0.9;   // share of the note's steps that the gate stays open
};

// One step of a pattern.
struct Step {
    enum class Kind { Rest, Hit, Hold };
    Kind kind = Kind::Rest;
    int midi = 0;           // pitched hits
    double velocity = 0.8;  // 0..1
};

// Parses a pattern. Pitched patterns are space-separated tokens, one per step: a note name
// ("D3", "F#2", "Bb4", optionally suffixed '!' for an accent or '?' for a soft note), '-' to
// hold the previous note, '.' for a rest. Drum patterns are one character per step (spaces are
// ignored): 'x' hit, 'X' accent, 'o' ghost, '.' rest. Throws std::runtime_error naming `where`.
std::vector<Step> ParsePattern(const std::string& text, bool pitched, const std::string& where);

struct Section {
    int bars = 1;
    std::map<std::string, std::string> play;  // instrument -> pattern name
};

struct Song {
    double bpm = 120;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    double peak = 0.85;
    double reverbRoom = 0, reverbDamping = 0.4, reverbMix = 0;
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, std::map<std::string, std::vector<Step>>> patterns;  // instrument -> name -> steps
    std::vector<Section> arrangement;

    int StepsPerBar() const { return stepsPerBeat * beatsPerBar; }
    int Bars() const;
    double Seconds() const { return Bars() * beatsPerBar * 60.0 / bpm; }
    size_t Samples(int sampleRate = kSampleRate) const;
};

// Builds a song from its JSON description; `instruments` holds shared instruments that the song
// may use alongside its own.
Song SongFromJson(const nlohmann::json& song, const nlohmann::json& instruments, const std::string& where);

struct NoteEvent {
    std::string instrument;
    long step = 0;     // absolute step from the start of the song
    int lengthSteps = 1;
    int midi = 0;
    double velocity = 0.8;
};

// Flattens the arrangement into note events, in time order per instrument.
std::vector<NoteEvent> Sequence(const Song& song);

// Renders the whole song as one seamless mono loop of exactly song.Samples() samples.
std::vector<float> RenderLoop(const Song& song, int sampleRate = kSampleRate);

}  // namespace draug::synth
