// sfxgen: renders every clip of a sound-effect recipe file to a WAV file.
//
//   sfxgen RECIPE.json OUT_DIR
//
// The recipe is {"clips": {"<name>": CLIP, ...}}; each clip becomes OUT_DIR/<name>.wav
// (16-bit mono, 44.1 kHz). A clip holds "layers" (synth layers, see tools/synth/Recipe.h) and
// optionally "peak" (normalised peak level, default 0.8), "echo" {delay, feedback, mix},
// "reverb" {room, damping, mix} and "tail" (extra silence in seconds before the end fade).
#include <chrono>
#include <cmath>
#include <set>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "Recipe.h"
#include "Synth.h"
#include "Wav.h"

namespace {

using nlohmann::json;
using namespace draug::synth;

std::vector<float> RenderClip(const json& clip, const std::string& where) {
    for (auto it = clip.begin(); it != clip.end(); ++it) {
        static const std::set<std::string> keys = {"layers", "peak", "echo", "reverb", "tail", "comment"};
        if (!keys.count(it.key())) throw std::runtime_error(where + ": unknown key '" + it.key() + "'");
    }
    if (!clip.contains("layers") || !clip["layers"].is_array() || clip["layers"].empty())
        throw std::runtime_error(where + ": needs a non-empty 'layers' array");
    std::vector<float> buf;
    int n = 0;
    for (const json& l : clip["layers"]) {
        RenderLayer(LayerFromJson(l, where + ".layers[" + std::to_string(n) + "]"), buf);
        ++n;
    }
    const double tail = clip.value("tail", 0.0);
    buf.resize(buf.size() + static_cast<size_t>(tail * kSampleRate), 0.0f);
    if (clip.contains("echo")) {
        const json& e = clip["echo"];
        const double delay = e.value("delay", 0.12), fb = e.value("feedback", 0.35);
        // Leave room for the repeats to die away.
        const double ring = delay * std::ceil(std::log(0.01) / std::log(std::max(fb, 0.01)));
        buf.resize(buf.size() + static_cast<size_t>(ring * kSampleRate), 0.0f);
        Echo(buf, delay, fb, e.value("mix", 0.5));
    }
    if (clip.contains("reverb")) {
        const json& r = clip["reverb"];
        buf.resize(buf.size() + static_cast<size_t>(0.6 * kSampleRate), 0.0f);
        Reverb(buf, r.value("room", 0.6), r.value("damping", 0.4), r.value("mix", 0.3), false);
    }
    // Block DC (drive and asymmetric waves leave some), then trim trailing near-silence.
    double prevIn = 0, prevOut = 0;
    for (float& v : buf) {
        const double out = v - prevIn + 0.995 * prevOut;
        prevIn = v;
        prevOut = out;
        v = static_cast<float>(out);
    }
    // Trim trailing near-silence, then fade the very ends so no clip starts or stops on a click.
    size_t end = buf.size();
    while (end > 0 && std::fabs(buf[end - 1]) < 1e-4f) --end;
    buf.resize(std::max<size_t>(end, 1));
    Normalize(buf, clip.value("peak", 0.8));
    FadeEdges(buf, 0.001, 0.01);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxgen RECIPE.json OUT_DIR\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    try {
        const std::string recipe = argv[1], outDir = argv[2];
        const json doc = LoadJsonFile(recipe);
        if (!doc.contains("clips") || !doc["clips"].is_object())
            throw std::runtime_error(recipe + ": needs a 'clips' object");
        std::filesystem::create_directories(outDir);
        for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it) {
            const std::vector<float> clip = RenderClip(it.value(), recipe + ": clips." + it.key());
            WriteWav(outDir + "/" + it.key() + ".wav", clip, 1, kSampleRate);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("sfxgen: %zu clips (%.0f ms)\n", doc["clips"].size(), ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
