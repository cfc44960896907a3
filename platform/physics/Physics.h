#pragma once
// 2D physics over Box2D 2.4. One world unit is one metre, y up, gravity -9.81.
//
// An entity's colliders belong to the nearest Body at or above it. Solid colliders are added
// to that body as fixtures (they move with it and never collide with each other). Colliders
// with no Body above them are static. A static collider follows a move of its own entity
// only, not of a parent's: an entity that a script moves by its position and whose children
// carry solid colliders wants a kinematic body, which they then follow. A fixed-rotation body
// mirrored by a half turn about y keeps its angle, and its shapes are built against that
// angle, so an offset shape stays where it was. There is no continuous collision between the steps:
// a body must not cross more than the thickness of a wall or the ground in one step (at the
// 0.02 s step, 50 units a second against a 1 unit wall).
//
// Trigger zones are the engine's own and not Box2D's: as every step begins (where Box2D looks
// at its own contacts) each zone is tested against the colliders of the layers its layer meets, and only those (the collision matrix
// is the filter), so a crowd of zones that meet only the player costs as many tests as there
// are zones, not the square of the count. A zone sits where its entity is (on a character it
// moves with the character's body, turns and mirrors with it) and sees every collider of a
// layer it meets, awake or at rest, except that two things that never move (no body or a
// static body on both sides) never meet, and parts of one body never meet each other. A zone
// whose shape changes, or a solid collider rebuilt for a new shape, keeps the pairs that
// still overlap: no exit, no second entry. A dynamic body whose only colliders are zones
// weighs 1 kg (Box2D would not let a body without mass fall).
//
// Zone and contact events are recorded while Box2D steps and handed to the scripts after the
// step, each handle checked again. What a zone reports when things are switched off:
//  - a collider inside a zone that is switched off, deactivated or destroyed reports
//    OnZoneExit to the zone (at once; destruction reports during the end-of-frame cleanup);
//  - a zone that is itself switched off, deactivated or destroyed reports nothing to its own
//    scripts; when it is switched on again, every collider inside it enters anew.
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Services.h"

namespace draug {

class World;
class Entity;
class Collider;

enum class BodyType { Static, Kinematic, Dynamic };

// What Box2D keeps for a body and for a solid collider's fixture: opaque outside physics/,
// which alone looks inside (the game and the other rooms talk only to the types here).
struct NativeBody;
struct NativeFixture;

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
    // Whether physics moves the body now: false while it sleeps at rest (nothing touched it for
    // a while) and while it is not in the world (its entity inactive).
    bool IsAwake() const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsWorld;
    NativeBody* body_ = nullptr;  // first: what a script's every step reaches through
    BodyType type_;
    float gravityScale_ = 1;
    bool fixedRotation_ = true;
    float density_ = 1;
    float linearDamping_ = 0;
    Vec2 pendingVelocity_{};
    bool hasPendingVelocity_ = false;
    size_t slot_ = 0;  // where it is in the physics world's lists of bodies, while in the world
};

enum class ShapeKind { Box, Circle, Capsule };

class Collider : public Component {
public:
    Collider();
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
    bool IsBuilt() const { return fixture_ != nullptr || zoneBuilt_; }
    // Whether a world point lies inside this collider.
    bool ContainsPoint(Vec2 world) const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnTransformShapeChanged() override { MarkDirty(); }
    Entity* HostEntity() const { return host_; }  // entity of the body it is part of

private:
    friend class PhysicsWorld;
    friend class Body;
    // keepZonePairs: rebuilt for a new shape, the zones it is in look again after the step
    // instead of hearing an exit now.
    void Unbuild(bool keepZonePairs = false);
    void MarkDirty();  // to be built again before the next step or query
    struct Zone;  // a zone's shape and where it was placed, in Box2D's terms
    bool enabled_ = true;
    bool registered_ = false;
    bool dirty_ = true;
    NativeFixture* fixture_ = nullptr;
    NativeBody* ownBody_ = nullptr;  // the static body of a solid collider with no Body above it
    Entity* host_ = nullptr;
    Vec2 builtOffset_{};
    Vec2 builtScale_{};
    float builtAngle_ = 0;
    int builtLayer_ = 0;  // the layer list it is in
    uint32_t syncedVersion_ = ~0u;
    // A zone: its shape around its entity's point and where it was placed for the last test
    // (made when it is first built as one), the box around it there (kept here so that the
    // pair test rejects on it without a look into the shape), and whether it rides on a body
    // that moves.
    bool zoneBuilt_ = false;
    bool zoneMoves_ = false;
    std::unique_ptr<Zone> zone_;
    Vec2 zoneLower_{}, zoneUpper_{};
    uint64_t placedVersion_ = 0;  // the transform versions it was placed at (see PlaceZone)
    Vec2 placedOffset_{};
    // The pairs: a zone's inside_ holds, by serial, the colliders it overlaps (solid ones, and
    // zones made after it); each of those has the zone in its holders_.
    std::vector<Collider*> inside_;
    std::vector<Collider*> holders_;
};

// The physics world as scripts use it. The frame steps it as a FramePhysics (core/Services.h);
// the rooms' debug overlay reaches its outlines through physics/PhysicsRooms.h.
class PhysicsWorld final : public FramePhysics {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void SetGravity(Vec2 g);
    Vec2 Gravity() const;

    // The collision matrix: every pair collides until switched off (for the scene: each scene
    // load resets it). Applies to zones too.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    bool ShouldCollide(const Collider* a, const Collider* b) const;

    // Every enabled collider on a layer of the mask that overlaps the circle / holds the point,
    // zones included, each collider on its own (not one per body), in creation order.
    std::vector<Collider*> OverlapCircle(Vec2 center, float radius, LayerMask mask);
    // Whether OverlapCircle would find anything: it stops at the first, and makes no list.
    bool AnyOverlapCircle(Vec2 center, float radius, LayerMask mask);
    std::vector<Collider*> OverlapPoint(Vec2 point, LayerMask mask = LayerMask{~0u});
    // The solid (not trigger) colliders on a layer that are in the world now, enabled and
    // active; the list changes as colliders come and go, so it is read afresh each time.
    const std::vector<Collider*>& SolidsOnLayer(int layer) const { return solidsByLayer_[layer & 31]; }

private:
    // Calls visit(collider) for each enabled collider on a layer of the mask that overlaps the
    // circle, zones last, in no useful order, until visit returns false.
    template <class Visit>
    void VisitCircle(Vec2 center, float radius, LayerMask mask, Visit&& visit);
    friend class Body;
    friend class Collider;
    friend class PhysicsRooms;

    // ---- The frame's steps (FramePhysics)
    // Moves bodies to their entities where scripts moved them, steps, writes positions back.
    void Step(float dt) override;
    // Hands recorded zone and contact events to the scripts.
    void DispatchEvents() override;
    void EntitiesAt(Vec2 point, std::vector<Entity*>& out) override;
    void ResetLayerCollisions() override;  // all pairs on again (a new scene)

    // ---- For PhysicsRooms: the debug overlay's view, every collider's outline as a closed
    // loop of world points (a circle as a polygon), solids where their bodies stand, zones
    // where they were last placed, each with its kind.
    enum class OutlineKind { StaticSolid, MovingSolid, Zone };
    using OutlineFn = std::function<void(const Vec2* points, int count, OutlineKind kind)>;
    void ForEachShapeOutline(const OutlineFn& fn) const;

    // ---- For Body and Collider
    void Track(Collider* c);
    void Untrack(Collider* c);
    void Track(Body* b);
    void Untrack(Body* b);
    void BuildPending();
    NativeBody* CreateNativeBody(BodyType type, Entity& e);
    void DestroyNativeBody(NativeBody* b);

private:
    void Build(Collider* c);
    void BuildZone(Collider* c);  // its shape and place; the pairs it holds stay
    void PlaceZone(Collider& z);  // where its entity is now, and the box around it there
    void UpdateZones();           // as a step begins: the pairs that begin and end
    void DropZonePairs(Collider* c);  // c goes: every pair it is in ends now
    void List(Collider* c, bool add);  // in or out of its layer's list
    void RecordPair(Collider* a, Collider* b, bool begin, bool sensor);
    void RefilterAll();

    struct PendingEvent {
        Ref<Collider> a, b;
        bool begin;
        bool sensor;
        std::string tagA, nameA, tagB, nameB;
    };
    struct Native;  // the Box2D world and the callbacks it calls

    World& owner_;
    std::unique_ptr<Native> native_;
    unsigned matrix_[32];
    std::set<std::pair<const Collider*, const Collider*>> ignoredPairs_;
    std::vector<Collider*> colliders_;  // tracked, in creation order
    std::vector<uint8_t> ownBodies_;    // beside each of colliders_: 1 while it has a static body of its own
    std::vector<Collider*> solidsByLayer_[32];  // built fixtures
    std::vector<Collider*> zonesByLayer_[32];  // built zones
    std::vector<Collider*> zones_;  // built zones, in creation order
    unsigned occupiedLayers_ = 0;   // the layers with a built fixture or zone, one bit each
    std::vector<Collider*> found_;  // scratch of UpdateZones
    // The bodies in the world, in the order they came, and beside each what a step reads of it
    // (its Box2D body, its entity, the entity's transformVersion it was last put at or wrote
    // back), so the passes of a step do not visit the Body objects.
    std::vector<Body*> bodies_;
    std::vector<NativeBody*> bodyNatives_;
    std::vector<Entity*> bodyEntities_;
    std::vector<uint32_t> bodySynced_;
    bool bodyHoles_ = false;  // a body left; its slots are null until CloseBodyHoles
    void CloseBodyHoles();
    std::vector<Entity*> written_;  // scratch of Step: entities whose transform scripts wrote
    std::vector<size_t> moved_;     // scratch of Step: the slots of those entities' bodies
    void SyncMovedBody(size_t slot);  // puts the body where a script moved its entity, if it did
    std::vector<PendingEvent> events_;
    bool dispatching_ = false;
    bool massesChanged_ = false;  // a body or a fixture came or went since the last step
    bool anyDirty_ = false;       // a collider may wait to be built (BuildPending looks)
    void MarkOwnBody(const Collider* c, bool has);
};

}  // namespace draug
