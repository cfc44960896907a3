#include "sdl/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/App.h"
#include "core/Entity.h"
#include "physics/Physics.h"
#include "physics/PhysicsRooms.h"
#include "render/Camera.h"
#include "render/Particles.h"
#include "render/Canvas.h"
#include "render/Sprite.h"
#include "ui/UiFocus.h"
#include "ui/Widgets.h"

namespace draug {

SpriteDrawKey SpriteDrawKey::Of(const Sprite& s) {
    const Entity& e = s.GetEntity();
    return {static_cast<int>(s.sortingLayer), s.order, e.Position().z, s.Serial()};
}

bool SpriteIsDrawn(const Sprite& s) {
    const Entity& e = s.GetEntity();
    return s.visible && e.ActiveInHierarchy() && !e.IsDestroyPending();
}

namespace {

// The camera's mapping from world to screen, read once a frame rather than once a sprite.
struct ScreenMapping {
    Vec2 half;    // the screen's centre, pixels
    Vec2 centre;  // the camera's position, world units
    float ppu;
    explicit ScreenMapping(const Camera& camera) : half(camera.GetWorld().ScreenSize() * 0.5f), ppu(camera.PixelsPerUnit()) {
        Vec3 c = camera.GetEntity().Position();
        centre = {c.x, c.y};
    }
    Vec2 ToScreen(Vec2 world) const { return {half.x + (world.x - centre.x) * ppu, half.y - (world.y - centre.y) * ppu}; }
};

SpritePlacement Place(const Sprite& sprite, const SpriteSheet& sheet, const SpriteFrame& frame, const ScreenMapping& view,
                      Vec2 shift) {
    const Entity& e = sprite.GetEntity();
    // The entity's world transform, read off as where it takes the origin and the unit axes.
    Vec2 o, ax, ay;
    if (!e.Parent() && e.Rotation() == Vec3{}) {
        // Most sprites: a root entity, not turned.
        Vec3 p = e.LocalPosition(), s = e.LocalScale();
        o = {p.x, p.y};
        ax = {s.x, 0};
        ay = {0, s.y};
    } else {
        o = e.TransformPoint({0, 0});
        ax = e.TransformPoint({1, 0}) - o;
        ay = e.TransformPoint({0, 1}) - o;
    }
    o = o + ax * sprite.offset.x + ay * sprite.offset.y;
    float det = ax.x * ay.y - ax.y * ay.x;
    if (sprite.flipX) {
        ax = ax * -1.0f;
        det = -det;
    }
    bool mirrored = det < 0;
    float perPixel = view.ppu / (sheet.pixelsPerUnit > 0 ? sheet.pixelsPerUnit : 1.0f);
    Vec2 at = view.ToScreen({o.x + shift.x, o.y + shift.y});
    // Axes along the screen's and the picture upright, mirrored or not: no turn to work out.
    if (ax.y == 0 && ay.x == 0 && (mirrored ? ax.x < 0 : ax.x > 0)) {
        float w = frame.w * perPixel * std::fabs(ax.x), h = frame.h * perPixel * std::fabs(ay.y);
        return {at, {mirrored ? -w : w, h}, 0};
    }
    // A mirrored transform is a turn times a horizontal mirror: the turn is that of -x.
    float worldDegrees = mirrored ? std::atan2(-ax.y, -ax.x) / kDegToRad : std::atan2(ax.y, ax.x) / kDegToRad;
    float w = frame.w * perPixel * ax.Length();
    float h = frame.h * perPixel * ay.Length();
    float degrees = -worldDegrees;  // the world turns counter-clockwise, y up; the screen clockwise
    if (std::fabs(degrees) < 1e-4f) degrees = 0;
    return {at, {mirrored ? -w : w, h}, degrees};
}

}  // namespace

SpritePlacement PlaceSprite(const Sprite& sprite, const SpriteSheet& sheet, const SpriteFrame& frame, const Camera& camera,
                            Vec2 shift) {
    return Place(sprite, sheet, frame, ScreenMapping(camera), shift);
}

RenderSystem::RenderSystem(Canvas& canvas, std::function<void(Color)> clear) : canvas_(canvas), clear_(std::move(clear)) {}

void RenderSystem::Draw(World& world) {
    auto now = std::chrono::steady_clock::now();
    if (last_.time_since_epoch().count() != 0) {
        double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        frameMs_ = frameMs_ == 0 ? ms : frameMs_ * 0.9 + ms * 0.1;
    }
    last_ = now;
    if (world.GetInput().GetKeyDown(Key::F3)) debug_ = !debug_;
    if (!enabled_) return;

    Camera* camera = world.MainCamera();
    if (clear_) clear_(camera ? camera->background : Color{0, 0, 0, 1});
    drawn_ = 0;
    if (camera) DrawSprites(world, *camera);
    DrawParticles(world, canvas_);
    for (Widget* w : WidgetsInDrawOrder(world)) w->Draw(canvas_);
    // Over every widget: the focused one is in the topmost menu.
    if (const UiFocus& focus = UiFocus::Of(world); focus.Shown()) DrawFocusMark(canvas_, *focus.Focused());
    for (System* s : world.Systems()) s->DrawOverlay(world, canvas_);
    if (debug_) {
        if (camera) DrawColliders(world, *camera);
        DrawFrameTime();
    }
}

void RenderSystem::DrawSprites(World& world, const Camera& camera) {
    items_.clear();
    Vec2 screen = canvas_.Size();
    ScreenMapping view(camera);
    // Everything, the camera included, is drawn where it is between the last two steps.
    Vec2 cameraShift = world.DrawOffset(camera.GetEntity());
    if (spritesOf_ != &world || spritesVersion_ != world.ComponentSetVersion()) {
        sprites_.clear();
        world.ForEachComponent<Sprite>([this](Sprite* s) { sprites_.push_back(s); });
        spritesOf_ = &world;
        spritesVersion_ = world.ComponentSetVersion();
    }
    for (Sprite* s : sprites_) {
        if (!SpriteIsDrawn(*s) || s->tint.a <= 0) continue;
        SpriteSheet* sheet = nullptr;
        const SpriteFrame* frame = s->CurrentFrame(sheet);
        if (!frame || frame->w <= 0 || frame->h <= 0) continue;
        SpritePlacement p = Place(*s, *sheet, *frame, view, world.DrawOffset(s->GetEntity()) - cameraShift);
        // Off the screen by more than its diagonal (whatever the pivot and turn): skip it.
        float reach = std::fabs(p.size.x) + std::fabs(p.size.y);
        if (p.at.x + reach < 0 || p.at.y + reach < 0 || p.at.x - reach > screen.x || p.at.y - reach > screen.y) continue;
        items_.push_back({SpriteDrawKey::Of(*s), {sheet, frame, p.at, p.size, p.degrees, s->tint}});
    }
    // The items come in the same order frame after frame and their keys seldom change, so
    // last frame's order usually still sorts them: checking it costs one pass, sorting anew
    // many. Keys are unique (the serial), so any order that sorts them is the order.
    auto before = [this](uint32_t a, uint32_t b) { return items_[a].key < items_[b].key; };
    if (order_.size() != items_.size() || !std::is_sorted(order_.begin(), order_.end(), before)) {
        order_.resize(items_.size());
        for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::sort(order_.begin(), order_.end(), before);
    }
    draws_.clear();
    for (uint32_t k : order_) draws_.push_back(items_[k].draw);
    canvas_.DrawFrames(draws_.data(), draws_.size());
    drawn_ = items_.size();
}

void RenderSystem::DrawColliders(World& world, const Camera& camera) {
    const Color solidMoving{0.25f, 1.0f, 0.35f, 0.9f};
    const Color solidStatic{0.35f, 0.65f, 1.0f, 0.9f};
    const Color zone{1.0f, 0.75f, 0.1f, 0.9f};
    using Kind = PhysicsRooms::OutlineKind;
    PhysicsRooms::ForEachShapeOutline(world.Physics(), [&](const Vec2* points, int count, Kind kind) {
        Color c = kind == Kind::Zone ? zone : kind == Kind::StaticSolid ? solidStatic : solidMoving;
        auto screen = [&](Vec2 p) { return camera.WorldToScreen({p.x, p.y, 0}); };
        for (int i = 0; i < count; ++i) canvas_.Line(screen(points[i]), screen(points[(i + 1) % count]), c);
    });
}

void RenderSystem::DrawFrameTime() {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f ms  %zu sprites", frameMs_, drawn_);
    Vec2 size = canvas_.MeasureText(text, 18, true);
    canvas_.FillRect({4, 4, size.x + 12, size.y + 6}, {0, 0, 0, 0.6f});
    canvas_.Text(text, {10, 7}, 18, {1, 1, 0.4f, 1}, TextAlign::Left, true);
}

// ------------------------------------------------------------------ taps

void UseDrawOrderForTaps(World& world) {
    world.SetTapOrder([&world](Entity& e) -> float {
        const Sprite* own = e.GetComponentInParent<Sprite>();
        if (!own || !SpriteIsDrawn(*own)) {
            // Below every sprite; among themselves the newest entity wins, as by default.
            return -16777216.0f + static_cast<float>(std::min<uint64_t>(e.Serial(), 16777215));
        }
        SpriteDrawKey key = SpriteDrawKey::Of(*own);
        int below = 0;  // sprites drawn before it
        world.ForEachComponent<Sprite>([&](Sprite* s) {
            if (s != own && SpriteIsDrawn(*s) && SpriteDrawKey::Of(*s) < key) ++below;
        });
        return static_cast<float>(below);
    });
}

namespace {
const bool kTapRule = [] {
    AddSystemFactory([](World& world) -> std::unique_ptr<System> {
        UseDrawOrderForTaps(world);
        return nullptr;
    });
    return true;
}();
}  // namespace

}  // namespace draug
