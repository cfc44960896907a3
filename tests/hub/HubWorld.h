#pragma once
// A longhouse in a test, loaded as a scene the way the hub places its pieces: the real
// Shopkeeper and ScoreBoard templates from the game's content, a camera, the sound player on
// a device that remembers what it played, the UI, a profile over the world's own (in-memory)
// store, and a player that the test moves around.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "content/Content.h"
#include "core/World.h"
#include "input/Input.h"
#include "physics/Physics.h"
#include "presentation/SoundManager.h"
#include "progression/GameManagerScript.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "store/SettingsStore.h"
#include "ui/UiSystem.h"
#include "ui/Widgets.h"

namespace draug::test {

// A content folder with the game's templates and animation graphs and a scene of its own.
struct HubContent {
    std::filesystem::path dir;
    explicit HubContent(const std::string& sceneText) {
        namespace fs = std::filesystem;
        static int counter = 0;
        dir = fs::temp_directory_path() / ("draug-hub-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir / "scenes");
        for (const char* sub : {"templates", "anim"}) fs::create_directory_symlink(fs::path(DRAUG_GAME_CONTENT_DIR) / sub, dir / sub);
        std::ofstream(dir / "scenes" / "Hub.json") << sceneText;
    }
    ~HubContent() { std::filesystem::remove_all(dir); }
};

struct HubWorld {
    static constexpr Vec3 kFarAway{20, -3.2f, 0};

    HubContent content;
    ContentLibrary lib{content.dir};
    HeadlessAudioDevice audio;
    UiSystem ui;
    World w;
    bool loaded = false;
    Camera* camera = nullptr;
    Entity* player = nullptr;
    game::GameManagerScript* profile = nullptr;

    // `pieces`: placements as the hub writes them, e.g. {"template": "Shopkeeper", "position": [-14, -3.2]}.
    // `stored`: the profile the store holds before the hub loads; keys left out are absent.
    HubWorld(const std::string& pieces, const std::vector<std::pair<std::string, int>>& stored)
        : content(R"({"scene": "Hub", "entities": [
            {"name": "Main Camera", "position": [-9, 0, -10], "camera": {"halfHeight": 5}},
            {"name": "GameManager", "scripts": [{"class": "GameManagerScript"}]},
            {"name": "SoundManager", "audioSource": {}, "scripts": [{"class": "SoundManager"}]},
            {"name": "Player", "tag": "Player", "position": [20, -3.2], "body": {"type": "dynamic", "gravityScale": 0},
             "colliders": [{"shape": "box", "size": [0.8, 1.8], "offset": [0, 0.9]}]},
            )" + pieces + "]}") {
        SpriteLibrary::SetAssetsDir(DRAUG_GAME_ASSETS_DIR);
        w.SetContent(&lib);
        w.SetAudio(&audio);
        w.AddSystem(&ui);
        for (auto& [key, value] : stored) w.Store().Set(key, value);
        loaded = w.LoadSceneNow("Hub");
        if (!loaded) return;
        camera = w.FindEntity("Main Camera")->GetComponent<Camera>();
        player = w.FindEntity("Player");
        profile = w.FindScript<game::GameManagerScript>();
        Frame();  // everything begins
    }
    ~HubWorld() { w.RemoveSystem(&ui); }

    Input& In() { return w.GetInput(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            In().BeginFrame();
            w.Frame(1.0f / 60.0f);
        }
    }
    // Moves the player and lets the physics report what it entered or left.
    void PlayerTo(Vec3 at) {
        player->SetPosition(at);
        Frame(3);
    }
    Vec2 ScreenOf(Vec2 world) const { return camera->WorldToScreen({world.x, world.y, 0}); }
    void Tap(Vec2 world) {
        In().BeginFrame();
        In().PointerButton(ScreenOf(world), true);
        w.Frame(1.0f / 60.0f);
        In().BeginFrame();
        In().PointerButton(ScreenOf(world), false);
        w.Frame(1.0f / 60.0f);
    }
    void PressButton(const std::string& entityName) {
        In().BeginFrame();
        In().PressUiButton(entityName);
        w.Frame(1.0f / 60.0f);
    }
    void PointerAt(Vec2 world) { In().PointerMoved(ScreenOf(world)); }

    Entity* Piece(const std::string& name) const { return w.FindEntity(name); }
    std::string Text(const std::string& path) const {
        Entity* e = Find(path);
        Label* l = e ? e->GetComponent<Label>() : nullptr;
        return l ? l->Text() : "<no label at " + path + ">";
    }
    bool Shown(const std::string& path) const {
        Entity* e = Find(path);
        return e && e->ActiveInHierarchy();
    }
    // "Root/child/..." from a root of the scene, active or not.
    Entity* Find(const std::string& path) const {
        std::string root = path.substr(0, path.find('/'));
        for (auto& e : w.Entities()) {
            if (e->Parent() || e->Name() != root) continue;
            return path.find('/') == std::string::npos ? e.get() : e->FindChild(path.substr(path.find('/') + 1));
        }
        return nullptr;
    }
    int Played(const std::string& clip) const { return audio.CountOf(clip); }
};

}  // namespace draug::test
