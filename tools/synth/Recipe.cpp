/*
 * Turns parsed JSON into Layer values and rejects what it does not recognise. LayerFromJson checks
 * the keys of an object first, then reads its fields over the defaults a fresh Layer already has,
 * and handles envelope, filters, vibrato and tremolo as nested objects. A location string is
 * extended on the way down, so a message can point at the faulty part.
 */
#include "Recipe.h"

#include <fstream>
#include <set>
#include <stdexcept>

namespace draug::synth {
namespace {

using nlohmann::json;

// The object test comes first because the key loop makes sense just for objects. Lookup is by
// exact spelling, so "Freq" is refused where "freq" is allowed.
void CheckKeys(const json& j, const std::set<std::string>& allowed, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) throw std::runtime_error(where + ": unknown key '" + it.key() + "'");
}

// Only a missing key yields the fallback. A key that is present with null or a string such as
// "440" is an error.
double Num(const json& j, const char* key, double fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw std::runtime_error(where + ": '" + key + "' must be a number");
    return j[key].get<double>();
}

Wave ParseWave(const std::string& s, const std::string& where) {
    if (s == "sine") return Wave::Sine;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "triangle") return Wave::Triangle;
    if (s == "noise") return Wave::Noise;
    throw std::runtime_error(where + ": unknown wave '" + s + "'");
}

}  // namespace

Layer LayerFromJson(const json& j, const std::string& where) {
    CheckKeys(j,
              {"wave", "freq", "freqEnd", "linearSweep", "duty", "start", "length", "gain", "env",
               "filters", "vibrato", "tremolo", "steps", "stepTime", "detune", "drive", "seed",
               "comment"},
              where);
    // Passing the current field as the fallback keeps the default values in the Layer type, so
    // changing one there needs no change here.
    Layer l;
    if (j.contains("wave")) l.wave = ParseWave(j["wave"].get<std::string>(), where);
    l.freq = Num(j, "freq", l.freq, where);
    l.freqEnd = Num(j, "freqEnd", l.freqEnd, where);
    l.linearSweep = j.value("linearSweep", false);
    l.duty = Num(j, "duty", l.duty, where);
    l.start = Num(j, "start", l.start, where);
    l.length = Num(j, "length", l.length, where);
    l.gain = Num(j, "gain", l.gain, where);
    l.stepTime = Num(j, "stepTime", l.stepTime, where);
    l.detune = Num(j, "detune", l.detune, where);
    l.drive = Num(j, "drive", l.drive, where);
    l.seed = static_cast<uint32_t>(Num(j, "seed", l.seed, where));
    if (j.contains("env")) {
        const json& e = j["env"];
        const std::string w = where + ".env";
        CheckKeys(e, {"a", "d", "s", "r"}, w);
        l.env.attack = Num(e, "a", l.env.attack, w);
        l.env.decay = Num(e, "d", l.env.decay, w);
        l.env.sustain = Num(e, "s", l.env.sustain, w);
        l.env.release = Num(e, "r", l.env.release, w);
    }
    if (j.contains("filters")) {
        // The counter exists for messages: a bad second filter is reported under ".filters[1]".
        int n = 0;
        for (const json& f : j["filters"]) {
            const std::string w = where + ".filters[" + std::to_string(n++) + "]";
            CheckKeys(f, {"type", "cutoff", "cutoffEnd", "q", "env"}, w);
            Filter flt;
            // A filter without a type is a lowpass.
            const std::string type = f.value("type", "lowpass");
            if (type == "lowpass") flt.type = Filter::Type::Lowpass;
            else if (type == "highpass") flt.type = Filter::Type::Highpass;
            else if (type == "bandpass") flt.type = Filter::Type::Bandpass;
            else throw std::runtime_error(w + ": unknown filter type '" + type + "'");
            flt.cutoff = Num(f, "cutoff", flt.cutoff, w);
            flt.cutoffEnd = Num(f, "cutoffEnd", flt.cutoffEnd, w);
            flt.q = Num(f, "q", flt.q, w);
            flt.envAmount = Num(f, "env", flt.envAmount, w);
            // Filters are stored in the order of the JSON array, and rendering runs them in series
            // in that order, so reordering a recipe's list can change the sound.
            l.filters.push_back(flt);
        }
    }
    if (j.contains("vibrato")) {
        CheckKeys(j["vibrato"], {"rate", "depth"}, where + ".vibrato");
        // A missing rate or depth becomes 0, and the renderer skips vibrato when either is 0, so a
        // recipe has to give both to hear it.
        l.vibratoRate = Num(j["vibrato"], "rate", 0, where);
        l.vibratoDepth = Num(j["vibrato"], "depth", 0, where);
    }
    if (j.contains("tremolo")) {
        CheckKeys(j["tremolo"], {"rate", "depth"}, where + ".tremolo");
        l.tremoloRate = Num(j["tremolo"], "rate", 0, where);
        l.tremoloDepth = Num(j["tremolo"], "depth", 0, where);
    }
    if (j.contains("steps")) l.steps = j["steps"].get<std::vector<double>>();
    // The test runs on the final value, so it covers an explicit 0 or negative length as well as
    // the default.
    if (l.length <= 0) throw std::runtime_error(where + ": 'length' must be positive");
    return l;
}

json LoadJsonFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error(path + ": cannot open");
    try {
        return json::parse(f, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace draug::synth
