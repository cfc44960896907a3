// An animation graph as the loader meets it, next to the game's own sprite sheets.
#include "FuzzSupport.h"
#include "anim/AnimationGraph.h"
#include "content/Content.h"
#include "render/Sprite.h"

using namespace draug;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path dir = [] {
        SpriteLibrary::SetAssetsDir(DRAUG_FUZZ_ASSETS_DIR);
        return fuzz::ContentWithFuzzedFolder("anim");
    }();
    fuzz::SilenceLog();
    const fuzz::fs::path file = dir / "anim" / "Fuzz.json";
    std::error_code ec;
    fuzz::fs::remove(file, ec);
    fuzz::WriteFile(file, data, size);
    ClearAnimationGraphs();
    try {
        LoadAnimationGraph(dir, "Fuzz");
    } catch (const ContentError&) {
        // the clear error a bad graph gets
    }
    return 0;
}
