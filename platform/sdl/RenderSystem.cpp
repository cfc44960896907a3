#include "sdl/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/App.h"
#include "core/Entity.h"
#include "physics/Physics.h"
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

SpritePlacement PlaceSprite(const Sprite& sprite, const SpriteSheet& sheet, const SpriteFrame& frame, const Camera& camera,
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
    // A mirrored transform is a turn times a horizontal mirror: the turn is that of -x.
    float worldDegrees = mirrored ? std::atan2(-ax.y, -ax.x) / kDegToRad : std::atan2(ax.y, ax.x) / kDegToRad;
    float ppu = camera.PixelsPerUnit();
    float perPixel = ppu / (sheet.pixelsPerUnit > 0 ? sheet.pixelsPerUnit : 1.0f);
    float w = frame.w * perPixel * ax.Length();
    float h = frame.h * perPixel * ay.Length();
    Vec2 at = camera.WorldToScreen({o.x + shift.x, o.y + shift.y, 0});
    float degrees = -worldDegrees;  // the world turns counter-clockwise, y up; the screen clockwise
    if (std::fabs(degrees) < 1e-4f) degrees = 0;
    return {at, {mirrored ? -w : w, h}, degrees};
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
    // Everything, the camera included, is drawn where it is between the last two steps.
    Vec2 cameraShift = world.DrawOffset(camera.GetEntity());
    world.ForEachComponent<Sprite>([&](Sprite* s) {
        if (!SpriteIsDrawn(*s) || s->tint.a <= 0) return;
        SpriteSheet* sheet = s->Sheet();
        if (!sheet) return;
        const SpriteFrame* frame = s->CurrentFrame();
        if (!frame || frame->w <= 0 || frame->h <= 0) return;
        SpritePlacement p = PlaceSprite(*s, *sheet, *frame, camera, world.DrawOffset(s->GetEntity()) - cameraShift);
        // Off the screen by more than its diagonal (whatever the pivot and turn): skip it.
        float reach = std::fabs(p.size.x) + std::fabs(p.size.y);
        if (p.at.x + reach < 0 || p.at.y + reach < 0 || p.at.x - reach > screen.x || p.at.y - reach > screen.y) return;
        items_.push_back({SpriteDrawKey::Of(*s), sheet, frame, p, s->tint});
    });
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    for (const Item& i : items_) canvas_.DrawFrame(*i.sheet, *i.frame, i.place.at, i.place.size, i.place.degrees, i.tint);
    drawn_ = items_.size();
}

void RenderSystem::DrawColliders(World& world, const Camera& camera) {
    const Color solidMoving{0.25f, 1.0f, 0.35f, 0.9f};
    const Color solidStatic{0.35f, 0.65f, 1.0f, 0.9f};
    const Color zone{1.0f, 0.75f, 0.1f, 0.9f};
    using Kind = PhysicsWorld::OutlineKind;
    world.Physics().ForEachShapeOutline([&](const Vec2* points, int count, Kind kind) {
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
