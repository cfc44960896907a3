#pragma once
// Helpers shared by the flow tests: a world that plays the game's own content with the
// engine's systems (UI, animation, the headless advertising service), frames fed like the
// game's main loop feeds them, and throwaway folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSystem.h"
#include "app/App.h"
#include "audio/Audio.h"
#include "content/Content.h"
#include "core/World.h"
#include "input/Input.h"
#include "store/SettingsStore.h"

namespace draug::test {

constexpr float kFrame = 1.0f / 60.0f;

// A folder under the system's temporary folder, removed with everything in it.
struct TempDir {
    std::filesystem::path dir;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "draug-flow-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Runs one frame the way the game's loop does: a new input frame, whatever `feed` puts into
// it, then the world's frame.
template <class Feed>
void FrameWith(World& w, Feed&& feed, float dt = kFrame) {
    w.GetInput().BeginFrame();
    feed(w.GetInput());
    w.Frame(dt);
}
inline void Frame(World& w, float dt = kFrame) {
    FrameWith(w, [](Input&) {}, dt);
}
inline void Frames(World& w, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(w, dt);
}
inline void PressKey(World& w, Key k) {
    FrameWith(w, [k](Input& in) { in.KeyEvent(k, true); });
    FrameWith(w, [k](Input& in) { in.KeyEvent(k, false); });
}

// A world over the game's content, with a recording audio device, a store and the engine's
// systems as the game makes them.
struct GameWorld {
    ContentLibrary content{DRAUG_GAME_CONTENT_DIR};
    HeadlessAudioDevice audio;
    std::unique_ptr<SettingsStore> store;
    World world;
    std::vector<std::unique_ptr<System>> systems;

    // The profile in `storeFile` (in memory if empty), its file read and written through `files`.
    explicit GameWorld(const std::filesystem::path& storeFile = {}, StoreFileLayer& files = StoreFileLayer::System())
        : store(std::make_unique<SettingsStore>(storeFile, files)) {
        world.SetContent(&content);
        world.SetAudio(&audio);
        world.SetStore(store.get());
        systems = MakeSystems(world);
        systems.push_back(MakeHeadlessAdsSystem(world));
        for (auto& s : systems) world.AddSystem(s.get());
    }
    ~GameWorld() {
        for (auto& s : systems) world.RemoveSystem(s.get());
    }
    Entity* Find(const std::string& name) const { return world.FindEntity(name); }
};

}  // namespace draug::test
