#pragma once
// Draws the world once a frame, after every script has had its say:
//  1. the main camera's background;
//  2. every visible sprite of an active entity, back to front by sorting layer, then order,
//     then depth (the entity's z: larger is further back, drawn first), then creation;
//  3. every widget, in the UI's drawing order;
//  4. every system's full-screen overlay;
//  5. the debug view (F3 toggles it): collider outlines, zones in their own colour, and the
//     frame time.
//
// A sprite's picture: its frame's pixels over the sheet's pixels per unit, times the entity's
// world scale, times the camera's pixels per unit; mirrored when the entity's transform
// mirrors (negative x scale or a half turn about y) XOR flipX; turned by the entity's
// rotation in the plane. The pivot of the frame sits on the entity's position.
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Math.h"
#include "core/World.h"
#include "render/Canvas.h"

namespace draug {

class Canvas;
class Camera;
class Sprite;
struct SpriteSheet;
struct SpriteFrame;

// Where a sprite stands in the drawing order. Smaller draws first (further back).
struct SpriteDrawKey {
    int layer = 0;
    int order = 0;
    float z = 0;
    uint64_t serial = 0;
    static SpriteDrawKey Of(const Sprite& s);
    bool operator<(const SpriteDrawKey& o) const {
        if (layer != o.layer) return layer < o.layer;
        if (order != o.order) return order < o.order;
        if (z != o.z) return z > o.z;
        return serial < o.serial;
    }
};

// Whether a sprite takes part in drawing: visible, its entity active and not being destroyed.
bool SpriteIsDrawn(const Sprite& s);

// How a sprite lands on the screen through a camera.
struct SpritePlacement {
    Vec2 at;        // the pivot, logical pixels
    Vec2 size;      // pixels; negative width when mirrored
    float degrees;  // clockwise on screen
};
// `shift`: world units to move the sprite by (drawing between the physics steps).
SpritePlacement PlaceSprite(const Sprite& sprite, const SpriteSheet& sheet, const SpriteFrame& frame, const Camera& camera,
                            Vec2 shift = {});

class RenderSystem : public System {
public:
    // `clear` fills the whole picture with a colour (the canvas has no notion of it).
    RenderSystem(Canvas& canvas, std::function<void(Color)> clear);

    void Draw(World& world) override;
    int Order() const override { return 100; }  // draws last, on top of what the others changed

    // Off while the window is in the background: nothing is drawn.
    void SetEnabled(bool on) { enabled_ = on; }
    bool DebugView() const { return debug_; }
    void SetDebugView(bool on) { debug_ = on; }
    size_t SpritesDrawn() const { return drawn_; }

private:
    struct Item {
        SpriteDrawKey key;
        FrameDraw draw;
    };
    void DrawSprites(World& world, const Camera& camera);
    void DrawColliders(World& world, const Camera& camera);
    void DrawFrameTime();

    Canvas& canvas_;
    std::function<void(Color)> clear_;
    // Every sprite of the world, in creation order, as of the world's component set version
    // below: walked every frame instead of the world's index, and made again when a component
    // or script came or went (a removed sprite is never read through it).
    std::vector<Sprite*> sprites_;
    const World* spritesOf_ = nullptr;
    uint64_t spritesVersion_ = 0;
    std::vector<Item> items_;      // reused every frame
    std::vector<uint32_t> order_;  // items_ in drawing order, kept from the last frame
    std::vector<FrameDraw> draws_;  // this frame's, in that order
    bool enabled_ = true;
    bool debug_ = false;
    size_t drawn_ = 0;
    std::chrono::steady_clock::time_point last_{};
    double frameMs_ = 0;
};

// Makes a tap pick, among the colliders under it, the one whose entity's sprite (its own, else
// its nearest ancestor's) draws on top; colliders without a sprite lose to every sprite and
// fall back to the newest entity. Installed for every run, windowed or headless, so a
// recorded session replays to the same taps.
void UseDrawOrderForTaps(World& world);

}  // namespace draug
