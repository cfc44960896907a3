// A scene or a template (the first byte chooses) as the game's loader meets it: loaded next
// to the game's own templates, graphs and sheets, and when it loads, run for a few frames.
#include "FuzzSupport.h"
#include "HeadlessGame.h"
#include "render/Sprite.h"

using namespace draug;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path dir = [] {
        SpriteLibrary::SetAssetsDir(DRAUG_FUZZ_ASSETS_DIR);
        return fuzz::ContentWithFuzzedFolder("content");
    }();
    fuzz::SilenceLog();
    if (size == 0) return 0;
    const bool scene = data[0] % 2 == 0;
    const fuzz::fs::path file = dir / (scene ? "scenes" : "templates") / "Fuzz.json";
    std::error_code ec;
    fuzz::fs::remove(file, ec);
    fuzz::WriteFile(file, data + 1, size - 1);

    HeadlessGame game(dir, "");
    World& world = game.world;
    bool loaded = scene ? world.LoadSceneNow("Fuzz") : game.content.Instantiate(world, "Fuzz") != nullptr;
    if (loaded)
        for (int f = 0; f < 3; ++f) {
            world.GetInput().BeginFrame();
            world.Frame(1.0f / 60.0f);
        }
    return 0;
}
