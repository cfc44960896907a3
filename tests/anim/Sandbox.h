#pragma once
// A throwaway content folder and assets folder with one small sprite sheet, a World with the
// animation and particle systems, and helpers that load one entity through a scene file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "anim/AnimationSystem.h"
#include "anim/Animator.h"
#include "content/Content.h"
#include "content/Reflect.h"
#include "core/World.h"
#include "render/Particles.h"
#include "render/Sprite.h"

namespace draug::test {

namespace fs = std::filesystem;

// The start of a PNG file of w x h pixels: the signature and the header chunk, which is all the
// sheet loader reads (nothing here decodes the picture).
inline std::string PngHeader(uint32_t w, uint32_t h) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    return bytes + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

// "hero": a_0..a_3 loop4 (looping), b_0..b_1 two (looping), c_0..c_2 once3 (not looping); 10 fps.
inline const char* kHeroSheet = R"({"image": "hero.png", "pixelsPerUnit": 10,
  "frames": {"a_0": {"x": 0, "y": 0, "w": 10, "h": 20}, "a_1": {"x": 10, "y": 0, "w": 10, "h": 20},
             "a_2": {"x": 20, "y": 0, "w": 10, "h": 20}, "a_3": {"x": 30, "y": 0, "w": 10, "h": 20},
             "b_0": {"x": 0, "y": 20, "w": 10, "h": 20}, "b_1": {"x": 10, "y": 20, "w": 10, "h": 20},
             "c_0": {"x": 0, "y": 40, "w": 10, "h": 20, "pivot": [0.5, 0.5]}, "c_1": {"x": 10, "y": 40, "w": 10, "h": 20},
             "c_2": {"x": 20, "y": 40, "w": 10, "h": 20}},
  "animations": {"loop4": {"frames": ["a_0", "a_1", "a_2", "a_3"], "fps": 10, "loop": true},
                 "two": {"frames": ["b_0", "b_1"], "fps": 10, "loop": true},
                 "once3": {"frames": ["c_0", "c_1", "c_2"], "fps": 10, "loop": false}}})";

struct TempDirs {
    fs::path root, content, assets;
    TempDirs() {
        root = fs::temp_directory_path() / ("draug-anim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        content = root / "content";
        assets = root / "assets";
        for (const char* d : {"anim", "scenes", "templates"}) fs::create_directories(content / d);
        fs::create_directories(assets / "sprites");
    }
    ~TempDirs() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static inline int counter = 0;
};

class Sandbox : public TempDirs {
public:
    static constexpr float kFrame = 0.1f;  // one sprite frame at 10 fps

    AnimationSystem animation;
    ParticleSystem particles;
    ContentLibrary lib{content};
    World world;

    Sandbox() : previousAssets_(SpriteLibrary::AssetsDir()) {
        WriteAsset("sprites/hero.json", kHeroSheet);
        WriteAsset("sprites/hero.png", PngHeader(32, 32));  // only its header is read
        SpriteLibrary::SetAssetsDir(assets.string());
        world.SetContent(&lib);
        world.AddSystem(&animation);
        world.AddSystem(&particles);
    }
    ~Sandbox() { SpriteLibrary::SetAssetsDir(previousAssets_); }

    void WriteContent(const std::string& rel, const std::string& text) { std::ofstream(content / rel) << text; }
    void WriteAsset(const std::string& rel, const std::string& text) { std::ofstream(assets / rel) << text; }
    void WriteGraph(const std::string& name, const std::string& text) { WriteContent("anim/" + name + ".json", text); }

    // Writes a scene holding the given entities (a JSON list's inside) and returns its name.
    std::string Scene(const std::string& entities) {
        std::string name = "S" + std::to_string(scenes_++);
        WriteContent("scenes/" + name + ".json", R"({"scene": ")" + name + R"(", "entities": [)" + entities + "]}");
        return name;
    }
    // Loads the entities; null when the load failed.
    Entity* Load(const std::string& entities, const std::string& find) {
        if (!world.LoadSceneNow(Scene(entities))) return nullptr;
        return world.FindEntity(find);
    }
    // "" when the entities load, else the error.
    std::string Check(const std::string& entities) { return lib.CheckScene(Scene(entities)); }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

private:
    std::string previousAssets_;
    int scenes_ = 0;
};

}  // namespace draug::test
