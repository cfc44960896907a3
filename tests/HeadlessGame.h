#pragma once
// A world over a content folder as the headless game makes it: a headless audio device, a
// store (in memory for an empty path) and the engine's systems, taken down in order. For the
// programs that drive the game from outside its main loop (the soak, the fuzz targets).
#include <filesystem>
#include <memory>
#include <vector>

#include "ads/AdsSystem.h"
#include "app/App.h"
#include "audio/Audio.h"
#include "content/Content.h"
#include "core/World.h"
#include "input/Input.h"
#include "store/SettingsStore.h"

namespace draug {

struct HeadlessGame {
    ContentLibrary content;
    HeadlessAudioDevice audio;
    SettingsStore store;
    World world;
    std::vector<std::unique_ptr<System>> systems;

    HeadlessGame(const std::filesystem::path& contentDir, const std::filesystem::path& storeFile)
        : content(contentDir), store(storeFile) {
        world.SetContent(&content);
        world.SetAudio(&audio);
        world.SetStore(&store);
        systems = MakeSystems(world);
        systems.push_back(MakeHeadlessAdsSystem(world));
        for (auto& s : systems) world.AddSystem(s.get());
    }
    ~HeadlessGame() {
        for (auto& s : systems) world.RemoveSystem(s.get());
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
};

}  // namespace draug
