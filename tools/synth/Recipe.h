#pragma once
// JSON form of synth layers, shared by the sound-effect and music recipes.
//
// A layer object may hold: wave ("sine", "square", "saw", "triangle", "noise"), freq, freqEnd,
// linearSweep, duty, start, length, gain, env {a, d, s, r}, filters [{type, cutoff, cutoffEnd,
// q, env}], vibrato {rate, depth}, tremolo {rate, depth}, steps [semitones], stepTime, detune,
// drive, seed. Unknown keys are errors, so a typo in a recipe never goes unnoticed.
#include <nlohmann/json.hpp>
#include <string>

#include "Synth.h"

namespace draug::synth {

// Throws std::runtime_error with `where` (e.g. "sfx.json: clips.jump.layers[0]") in the message.
Layer LayerFromJson(const nlohmann::json& j, const std::string& where);

// Reads and parses a JSON file; errors name the file.
nlohmann::json LoadJsonFile(const std::string& path);

}  // namespace draug::synth
