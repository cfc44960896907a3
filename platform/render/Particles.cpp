/*
 * Simulates, draws and loads particle effects. The loader checks the content into a
 * ParticleSettings and gives it to an emitter. Play only marks a burst as pending; the next
 * Simulate emits it, and later steps stream the rest. ParticleSystem advances the emitters and
 * destroys finished entities, while DrawParticles reads the resulting particle lists without
 * changing them. Particles hold world positions and velocities, so moving the entity affects only
 * those emitted afterwards.
 */
#include "render/Particles.h"

#include <algorithm>
#include <cmath>

#include "content/Content.h"
#include "content/JsonFields.h"
#include "core/Entity.h"
#include "core/Registry.h"
#include "render/Camera.h"
#include "render/Canvas.h"

namespace draug {
using nlohmann::json;

namespace {

// Effects draw from their own generator so that the game's seeded draws do not depend on how
// many particles the content asks for.
float Draw(ParticleSettings::Span s) {
    // One state serves every emitter and starts from a fixed value, so each draw, even from a span
    // of zero width, shifts what later particles get.
    static uint64_t state = 0x9e3779b97f4a7c15ull;
    state += 0x9e3779b97f4a7c15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so u runs from 0 up to but not including 1. A span of 2
    // to 5 with u = 0.5 gives 3.5.
    float u = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    return s.min + (s.max - s.min) * u;
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void ParticleEmitter::Play() {
    // Calling Play twice before a step still gives one burst. played_ stays set, which keeps
    // IsDone false for an emitter that was never started.
    pending_ = true;
    played_ = true;
}

void ParticleEmitter::Emit(int n) {
    const ParticleSettings& s = settings;
    Entity& e = GetEntity();
    // Subtracting the transformed origin cancels the entity's position and leaves its axis, with
    // rotation, mirroring and scale still in it.
    Vec2 right = e.TransformPoint({1, 0}) - e.TransformPoint({0, 0});
    Vec2 up = e.TransformPoint({0, 1}) - e.TransformPoint({0, 0});
    auto unit = [](Vec2 v, Vec2 fallback) {
        float l = v.Length();
        // Normalising removes the scale, so a large entity does not throw its particles faster. An
        // axis scaled to nothing has no direction and falls back to the world axis.
        return l > 1e-6f ? v * (1.0f / l) : fallback;
    };
    right = unit(right, {1, 0});
    up = unit(up, {0, 1});
    const Vec2 origin = e.Position().xy() + right * s.offset.x + up * s.offset.y;
    for (int i = 0; i < n; ++i) {
        Particle p;
        float a = Draw(s.angle) * kDegToRad;
        // 0 degrees gives right and 90 gives up. Both follow the entity, so a mirrored entity
        // mirrors its spray.
        Vec2 dir = right * std::cos(a) + up * std::sin(a);
        p.velocity = dir * Draw(s.speed);
        if (s.radius > 0) {
            float b = Draw({0, 360}) * kDegToRad;
            // The square root spreads particles evenly over the disc's area; a plain draw would
            // crowd them at the centre. A draw of 0.25 lands at half the radius.
            float r = s.radius * std::sqrt(Draw({0, 1}));
            p.position = origin + Vec2{std::cos(b), std::sin(b)} * r;
        } else {
            p.position = origin;
        }
        // The floor keeps life above zero, because DrawParticles divides age by it.
        p.life = std::max(Draw(s.lifetime), 1e-3f);
        p.size = Draw(s.size);
        p.rotation = Draw(s.rotation);
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    const ParticleSettings& s = settings;
    // Clamped so that strong drag stops a particle instead of reversing it: drag 5 with a step of
    // 0.25 would give -0.25 and becomes 0.
    float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (Particle& p : particles_) {
        p.velocity.y -= s.gravity * dt;
        p.velocity = p.velocity * keep;
        p.position = p.position + p.velocity * dt;
        p.age += dt;
    }
    // Dead particles go before anything is emitted, so new ones are first moved and aged on the
    // following step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    // A new burst also restarts the stream from zero, while particles already in flight stay.
    // Returning here means streaming begins on the next step.
    if (pending_) {
        pending_ = false;
        Emit(s.count);
        emitting_ = s.rate > 0 && s.duration > 0;
        clock_ = 0;
        streamed_ = 0;
        return;
    }
    if (emitting_) {
        // Stopping the clock at duration keeps a long last step from emitting extra particles.
        clock_ = std::min(clock_ + dt, s.duration);
        // Counts what should have been streamed since the burst, so fractions carry over between
        // steps. At rate 10 and clock 0.25, 2 are due; if 1 is already out, 1 more is emitted. The
        // small addition covers products that round to just under a whole number.
        int due = static_cast<int>(std::floor(clock_ * s.rate + 1e-4f));
        if (due > streamed_) {
            Emit(due - streamed_);
            streamed_ = due;
        }
        if (clock_ >= s.duration) emitting_ = false;
    }
}

void ParticleSystem::AfterSequences(World& world) {
    float dt = world.DeltaTime();
    for (ParticleEmitter* p : world.ComponentsOf<ParticleEmitter>()) {
        Entity& e = p->GetEntity();
        // Emitters on inactive entities are frozen: their particles neither age nor move until the
        // entity is active again.
        if (!e.ActiveInHierarchy() || e.IsDestroyPending()) continue;
        p->Simulate(dt);
        if (p->settings.destroyWhenDone && p->IsDone()) e.Destroy();
    }
}

void DrawParticles(World& world, Canvas& canvas) {
    Camera* cam = world.MainCamera();
    if (!cam) return;
    std::vector<ParticleEmitter*> emitters;
    for (ParticleEmitter* p : world.ComponentsOf<ParticleEmitter>())
        if (p->GetEntity().ActiveInHierarchy() && !p->GetEntity().IsDestroyPending() && !p->Particles().empty()) emitters.push_back(p);
    // The sort is stable, so emitters equal in layer and order keep the order in which the world
    // listed them.
    std::stable_sort(emitters.begin(), emitters.end(), [](ParticleEmitter* a, ParticleEmitter* b) {
        if (a->settings.sortingLayer != b->settings.sortingLayer) return a->settings.sortingLayer < b->settings.sortingLayer;
        return a->settings.order < b->settings.order;
    });
    float ppu = cam->PixelsPerUnit();
    Vec2 cameraShift = world.DrawOffset(cam->GetEntity());  // the camera as the sprites see it
    for (ParticleEmitter* em : emitters) {
        const ParticleSettings& s = em->settings;
        SpriteSheet* sheet = s.sheet.empty() ? nullptr : SpriteLibrary::Get(s.sheet);
        const SpriteAnimation* anim = sheet && !s.animation.empty() ? sheet->Animation(s.animation) : nullptr;
        // A named sheet that cannot be loaded hides the effect; squares are drawn only when no
        // sheet was named.
        if (!s.sheet.empty() && !sheet) continue;
        for (const auto& p : em->Particles()) {
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            Color c = Lerp(s.color, s.endColor, t);
            if (s.fade) c.a *= 1.0f - t;
            // The size moves linearly from the start size to endScale times it. With endScale 3, a
            // particle halfway through its life is drawn at twice its size.
            float px = p.size * (1.0f + (s.endScale - 1.0f) * t) * ppu;
            // WorldToScreen already subtracts the camera's position, so taking off the shift as
            // well acts like a camera standing at position plus shift.
            Vec2 at = cam->WorldToScreen({p.position.x - cameraShift.x, p.position.y - cameraShift.y, 0});
            if (!sheet) {
                canvas.FillRect({at.x - px * 0.5f, at.y - px * 0.5f, px, px}, c);
                continue;
            }
            const std::string* name = &s.frame;
            if (anim) {
                size_t n = anim->frames.size();
                // Spreads the frames evenly over the life: with 4 frames, t = 0.6 gives index 2.
                // At t = 1 the product equals n, hence the limit to n - 1. ReadSheet refuses empty
                // animations, so n is at least 1.
                name = &anim->frames[std::min(n - 1, static_cast<size_t>(t * static_cast<float>(n)))];
            }
            const SpriteFrame* f = sheet->Frame(*name);
            if (!f) continue;
            // px is the height, and the width follows the frame's proportions: a 32 by 16 frame at
            // px 20 is drawn 40 wide.
            canvas.DrawFrame(*sheet, *f, at, {px * static_cast<float>(f->w) / static_cast<float>(f->h), px}, p.rotation, c);
        }
    }
}

// ------------------------------------------------------------------ content

namespace {

ParticleSettings::Span ReadSpan(const json& j, const char* key, ParticleSettings::Span fallback) {
    jf::Span s = jf::SpanOf(j, key, "", {fallback.min, fallback.max});
    return {s.min, s.max};
}

void LoadParticles(Entity& e, const json& j, LoadContext& ctx) {
    try {
        jf::Keys(j, {"count", "rate", "duration", "speed", "angle", "offset", "radius", "gravity", "drag", "lifetime", "size", "endScale",
                     "rotation", "color", "endColor", "fade", "sheet", "frame", "animation", "sortingLayer", "order",
                     "destroyWhenDone"},
                 "");
        // Filled in as a local and attached at the end, so a part that fails a check leaves the
        // entity without an emitter.
        ParticleSettings s;
        s.count = jf::Int(j, "count", "", s.count);
        if (s.count < 0) jf::Fail("count", "must not be negative");
        s.rate = jf::Num(j, "rate", "", 0.0f);
        s.duration = jf::Num(j, "duration", "", 0.0f);
        if (s.rate < 0) jf::Fail("rate", "must not be negative");
        if (s.duration < 0) jf::Fail("duration", "must not be negative");
        s.speed = ReadSpan(j, "speed", s.speed);
        s.angle = ReadSpan(j, "angle", s.angle);
        s.offset = jf::Vec2Of(j, "offset", "", {});
        s.radius = jf::Num(j, "radius", "", 0.0f);
        if (s.radius < 0) jf::Fail("radius", "must not be negative");
        s.gravity = jf::Num(j, "gravity", "", 0.0f);
        s.drag = jf::Num(j, "drag", "", 0.0f);
        if (s.drag < 0) jf::Fail("drag", "must not be negative");
        s.lifetime = ReadSpan(j, "lifetime", s.lifetime);
        // Written as a negation so that a NaN is refused too.
        if (!(s.lifetime.min > 0)) jf::Fail("lifetime", "must be greater than 0");
        s.size = ReadSpan(j, "size", s.size);
        if (s.size.min < 0) jf::Fail("size", "must not be negative");
        s.endScale = jf::Num(j, "endScale", "", 1.0f);
        if (s.endScale < 0) jf::Fail("endScale", "must not be negative");
        s.rotation = ReadSpan(j, "rotation", s.rotation);
        s.color = jf::ColorOf(j, "color", "", s.color);
        // Falls back to the colour just read, so it must come after "color".
        s.endColor = jf::ColorOf(j, "endColor", "", s.color);
        s.fade = jf::Bool(j, "fade", "", true);
        s.sheet = jf::Str(j, "sheet", "", std::string());
        s.frame = jf::Str(j, "frame", "", std::string());
        s.animation = jf::Str(j, "animation", "", std::string());
        if (s.sheet.empty()) {
            if (!s.frame.empty() || !s.animation.empty()) jf::Fail("sheet", "a frame or an animation needs the sheet it is in");
        } else {
            // Equal emptiness means both or neither were given, and both cases are refused.
            if (s.frame.empty() == s.animation.empty()) jf::Fail("sheet", "give either a 'frame' or an 'animation' of the sheet");
            std::string problem = SpriteLibrary::Check(s.sheet, s.frame);
            // The field to blame is picked from the start of the message, so this prefix must
            // match the wording in SpriteLibrary::Check.
            if (!problem.empty()) jf::Fail(s.frame.empty() || problem.rfind("no sprite sheet", 0) == 0 ? "sheet" : "frame", problem);
            // Get cannot return null here, because Check has just found the sheet.
            if (!s.animation.empty() && !SpriteLibrary::Get(s.sheet)->Animation(s.animation))
                jf::Fail("animation", "sprite sheet '" + s.sheet + "' has no animation '" + s.animation + "'");
        }
        std::string layer = jf::Str(j, "sortingLayer", "", std::string("Effects"));
        if (!SortingLayerFromName(layer, s.sortingLayer))
            jf::Fail("sortingLayer", "expected Background, Far, Default, Characters, Foreground or Effects, got '" + layer + "'");
        s.order = jf::Int(j, "order", "", 0);
        s.destroyWhenDone = jf::Bool(j, "destroyWhenDone", "", true);
        e.AddComponent<ParticleEmitter>()->settings = s;
    } catch (const jf::FieldError& err) {
        ctx.Fail(&e, "particles " + err.text);
    }
}

void DumpParticles(const Entity& e, json& out) {
    auto* p = e.GetComponent<ParticleEmitter>();
    if (!p) return;
    out["particles"] = {{"alive", p->Particles().size()}, {"done", p->IsDone()}};
}

// The lambda runs during static initialisation for its registrations; the bool only gives it
// something to initialise.
const bool kParticles = [] {
    RegisterPart("particles", LoadParticles);
    RegisterDumper(DumpParticles);
    AddSystemFactory([](World&) { return std::make_unique<ParticleSystem>(); });
    return true;
}();

}  // namespace

}  // namespace draug
