// An input script is parsed, and one that parses is played: every command it holds runs
// against a world, frame by frame, without a fault.
#include <algorithm>

#include "FuzzSupport.h"
#include "app/InputScript.h"
#include "content/Content.h"
#include "core/World.h"
#include "input/Input.h"

using namespace draug;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path empty = fuzz::ScratchDir("input");
    fuzz::SilenceLog();
    InputScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.input", error)) return 0;

    ContentLibrary content(empty);  // a "scene" command finds nothing to load
    World world;
    world.SetContent(&content);
    const auto& deltas = script.FrameDeltas();
    // Enough frames to reach the timed commands of a short script; recorded frames as written.
    const double timed = std::min(600.0, script.EndTime() * 60 + 2);
    const int frames = std::min(600, std::max(static_cast<int>(deltas.size()), static_cast<int>(timed)));
    for (int f = 0; f < frames; ++f) {
        world.GetInput().BeginFrame();
        script.Apply(world, world.RealTime(), f);
        world.Frame(f < static_cast<int>(deltas.size()) ? deltas[f] : 1.0f / 60.0f);
    }
    return 0;
}
