#pragma once
// 2D physics over Box2D 2.4. One world unit is one metre, y up, gravity -9.81.
//
// An entity's colliders belong to the nearest Body at or above it. Solid colliders are added
// to that body as fixtures (they move with it and never collide with each other). A trigger
// zone on a child entity gets a light body of its own that follows the entity every step, so
// zones on moving characters see everything a zone should. Colliders with no Body above them
// are static.
//
// Zone and contact events are recorded while Box2D steps and handed to the scripts after the
// step, each handle checked again. What a zone reports when things are switched off:
//  - a collider inside a zone that is switched off, deactivated or destroyed reports
//    OnZoneExit to the zone (at once; destruction reports during the end-of-frame cleanup);
//  - a zone that is itself switched off, deactivated or destroyed reports nothing to its own
//    scripts; when it is switched on again, every collider inside it enters anew.
#include <box2d/box2d.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace draug {

class World;
class Entity;
class Collider;

enum class BodyType { Static, Kinematic, Dynamic };

class Body : public Component {
public:
    explicit Body(BodyType type = BodyType::Dynamic) : type_(type) {}
    ~Body() override;

    BodyType Type() const { return type_; }
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool f);
    float Mass() const;
    void SetDensity(float d) { density_ = d; }
    float Density() const { return density_; }
    void SetLinearDamping(float d);
    float LinearDamping() const { return linearDamping_; }
    // Continuous force, applied over the next physics step; impulse, applied at once.
    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);

    void OnActivated() override;
    void OnDeactivated() override;
    b2Body* Raw() const { return body_; }

private:
    friend class PhysicsWorld;
    BodyType type_;
    float gravityScale_ = 1;
    bool fixedRotation_ = true;
    float density_ = 1;
    float linearDamping_ = 0;
    Vec2 pendingVelocity_{};
    bool hasPendingVelocity_ = false;
    b2Body* body_ = nullptr;
    uint32_t syncedVersion_ = ~0u;
};

enum class ShapeKind { Box, Circle, Capsule };

class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    ShapeKind shape = ShapeKind::Box;
    Vec2 size{1, 1};  // box and capsule: full width and height, local units
    float radius = 0.5f;  // circle
    Vec2 offset{};
    bool trigger = false;
    float friction = 0.0f;
    float bounciness = 0.0f;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool IsTrigger() const { return trigger; }
    bool IsBuilt() const { return fixture_ != nullptr; }
    // Whether a world point lies inside this collider.
    bool ContainsPoint(Vec2 world) const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnTransformShapeChanged() override { dirty_ = true; }
    Entity* HostEntity() const { return host_; }  // entity of the body it is part of

private:
    friend class PhysicsWorld;
    friend class Body;
    void Unbuild();
    bool enabled_ = true;
    bool registered_ = false;
    bool dirty_ = true;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // a static or follower body that only this collider uses
    bool follower_ = false;
    Entity* host_ = nullptr;
    Vec2 builtOffset_{};
    Vec2 builtScale_{};
    float builtAngle_ = 0;
    uint32_t syncedVersion_ = ~0u;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();

    void SetGravity(Vec2 g);
    Vec2 Gravity() const;

    // The collision matrix: every pair collides until switched off. Applies to zones too.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void ResetLayerCollisions();  // all pairs on again (a new scene)
    void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool ShouldCollide(const Collider* a, const Collider* b) const;

    // Every enabled collider on a layer of the mask that overlaps the circle / holds the point.
    std::vector<Collider*> OverlapCircle(Vec2 center, float radius, LayerMask mask);
    std::vector<Collider*> OverlapPoint(Vec2 point, LayerMask mask = LayerMask{~0u});

    // Moves bodies to their entities where scripts moved them, steps, writes positions back.
    void Step(float dt);
    // Hands recorded zone and contact events to the scripts.
    void DispatchEvents();

    b2World& Raw() { return *world_; }
    size_t BodyCount() const { return world_->GetBodyCount(); }

    // Internal.
    void Track(Collider* c);
    void Untrack(Collider* c);
    void Track(Body* b);
    void Untrack(Body* b);
    void BuildPending();
    b2Body* CreateRawBody(BodyType type, Entity& e);
    void DestroyRawBody(b2Body* b);
    void RecordContact(b2Fixture* a, b2Fixture* b, bool begin);

private:
    void Build(Collider* c);
    void WakeBodiesUnder(b2Fixture* zone);
    void RefilterAll();

    struct PendingEvent {
        Ref<Collider> a, b;
        bool begin;
        bool sensor;
        std::string tagA, nameA, tagB, nameB;
    };
    class Listener;
    class Filter;

    World& owner_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    unsigned matrix_[32];
    std::set<std::pair<const Collider*, const Collider*>> ignoredPairs_;
    std::vector<Collider*> colliders_;  // tracked, in creation order
    std::vector<Body*> bodies_;
    std::vector<PendingEvent> events_;
    bool dispatching_ = false;
};

}  // namespace draug
