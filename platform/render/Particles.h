#pragma once
// Short particle effects: hit sparks, explosions, dust, arrival flashes. An emitter bursts when
// its entity becomes active (a template instance: at the first frame after it was created, at
// wherever the caller has moved it by then), optionally keeps emitting for a while, and its
// particles fly in world space under gravity and drag, in game time. With destroyWhenDone (the
// default) the entity is destroyed once every particle has died, so a template with only this
// part is a self-removing effect.
//
// Content: "particles": {
//   "count": 12,                 particles of the burst
//   "rate": 0, "duration": 0,    then `rate` per second for `duration` seconds
//   "speed": [2, 5],             world units per second (a number or [min, max])
//   "angle": [0, 360],           degrees, 0 = the entity's right, 90 = up; mirrored with the entity
//   "offset": [0, 0],            where particles start, from the entity, along its own axes
//                                (mirrored and turned with it, not scaled)
//   "radius": 0,                 particles start anywhere within this distance of that point
//   "gravity": 9.8,              world units per second squared, pulling down
//   "drag": 0,                   velocity lost per second, as a fraction
//   "lifetime": [0.3, 0.6],      seconds
//   "size": [0.1, 0.2],          world units: the square's edge, or the frame's height
//   "endScale": 1,               size at the end of life, as a fraction of the start size
//   "rotation": 0,               degrees, turns frames (not squares)
//   "color": [1, 1, 1, 1], "endColor": (default: color), "fade": true (alpha to 0 over life),
//   "sheet": "props", "frame": "hitspark_0"  or  "animation": "hitspark" (played over the life);
//       without a sheet each particle is a square of its colour,
//   "sortingLayer": "Effects", "order": 0,   order among the particle effects
//   "destroyWhenDone": true}
#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/World.h"
#include "render/Sprite.h"

namespace draug {

class Canvas;

struct ParticleSettings {
    struct Span {
        float min = 0, max = 0;
    };
    int count = 10;
    float rate = 0, duration = 0;
    Span speed{1, 3};
    Span angle{0, 360};
    Vec2 offset{};
    float radius = 0;
    float gravity = 0;
    float drag = 0;
    Span lifetime{0.5f, 1.0f};
    Span size{0.1f, 0.2f};
    float endScale = 1;
    Span rotation{0, 0};
    Color color = Color::White();
    Color endColor = Color::White();
    bool fade = true;
    std::string sheet, frame, animation;
    SortingLayer sortingLayer = SortingLayer::Effects;
    int order = 0;
    bool destroyWhenDone = true;
};

class ParticleEmitter : public Component {
public:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1, size = 0.1f, rotation = 0;
    };

    ParticleSettings settings;

    void Play();  // bursts again at the next step (activation calls it)
    // One step of game time: moves and ages the particles, then emits what is due.
    void Simulate(float dt);
    // Played, nothing left to emit, every particle gone.
    bool IsDone() const { return played_ && !pending_ && !emitting_ && particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void OnActivated() override { Play(); }

private:
    void Emit(int n);
    std::vector<Particle> particles_;
    bool pending_ = false, played_ = false, emitting_ = false;
    float clock_ = 0;
    int streamed_ = 0;
};

// Steps every emitter of an active entity after the sequences; destroys finished effects.
class ParticleSystem : public System {
public:
    void AfterSequences(World& world) override;
};

// Draws every live particle through the main camera; the renderer calls it after the world's
// sprites. Emitters are drawn by sorting layer, then order, then creation.
void DrawParticles(World& world, Canvas& canvas);

}  // namespace draug
