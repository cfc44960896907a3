#pragma once
// Sprites and sprite sheets.
//
// A sheet is assets/sprites/NAME.png with NAME.json beside it (written by tools/spritegen):
//   {"image": "NAME.png", "pixelsPerUnit": 32,
//    "frames": {"idle_0": {"x": 0, "y": 0, "w": 32, "h": 48, "pivot": [0.5, 0.0]}},
//    "animations": {"idle": {"frames": ["idle_0", "idle_1"], "fps": 8, "loop": true}}}
// pivot is a fraction of the frame, (0, 0) bottom-left, y up; it sits on the entity's position.
//
// Content: "sprite": {"sheet": "player", "frame": "idle_0", "sortingLayer": "Characters",
//                     "order": 0, "tint": [1, 1, 1, 1], "flipX": false, "visible": true,
//                     "offset": [0, 0]}
// offset moves the frame's pivot away from the entity's position, in the entity's own units
// (it scales, mirrors and turns with the entity): art drawn beside the point the game moves.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace draug {

struct SpriteFrame {
    int x = 0, y = 0, w = 0, h = 0;  // pixels in the sheet's image, y down
    Vec2 pivot{0.5f, 0.0f};
};

struct SpriteAnimation {
    std::vector<std::string> frames;
    float fps = 10;
    bool loop = true;
};

struct SpriteSheet {
    std::string name;
    std::string imageFile;  // full path of the PNG
    float pixelsPerUnit = 32;
    std::map<std::string, SpriteFrame> frames;
    std::map<std::string, SpriteAnimation> animations;
    int texture = -1;  // the backend's texture id, -1 until a drawing backend loaded it
    const SpriteFrame* Frame(const std::string& n) const {
        auto it = frames.find(n);
        return it == frames.end() ? nullptr : &it->second;
    }
    const SpriteAnimation* Animation(const std::string& n) const {
        auto it = animations.find(n);
        return it == animations.end() ? nullptr : &it->second;
    }
};

// Every sheet of the game, loaded on first use from the assets folder.
class SpriteLibrary {
public:
    static void SetAssetsDir(const std::string& dir);
    static const std::string& AssetsDir();
    // The sheet, or null (with one logged error naming the file) if it is missing or bad.
    static SpriteSheet* Get(const std::string& name);
    // For content checks: "" when the sheet (and frame, if given) exist, else the problem.
    static std::string Check(const std::string& sheet, const std::string& frame = "");
    static void Clear();
};

// Sorting layers, back to front.
enum class SortingLayer { Background = 0, Far = 1, Default = 2, Characters = 3, Foreground = 4, Effects = 5 };
bool SortingLayerFromName(const std::string& n, SortingLayer& out);
const char* SortingLayerName(SortingLayer l);

class Sprite : public Component {
public:
    std::string sheet;
    std::string frame;
    SortingLayer sortingLayer = SortingLayer::Default;
    int order = 0;
    Color tint = Color::White();
    bool flipX = false;  // mirrors on top of a negative x scale
    bool visible = true;
    Vec2 offset{};  // where the pivot sits, in the entity's local units

    void SetColor(Color c) { tint = c; }
    Color GetColor() const { return tint; }
    SpriteSheet* Sheet() const;               // cached lookup
    const SpriteFrame* CurrentFrame() const;  // cached too: drawing asks every frame
    // The same, and the sheet it is in (null with it when the frame is not found).
    const SpriteFrame* CurrentFrame(SpriteSheet*& sheetOut) const;

private:
    mutable SpriteSheet* cached_ = nullptr;
    mutable std::string cachedName_;
    mutable uint64_t cachedGeneration_ = 0;
    // The frame found for cachedFrameName_ in cachedFrameSheet_ (a sheet never loses frames
    // while it is in the library; a reload is a new sheet).
    mutable const SpriteFrame* cachedFrame_ = nullptr;
    mutable const SpriteSheet* cachedFrameSheet_ = nullptr;
    mutable std::string cachedFrameName_;
};

}  // namespace draug
