#include "physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "core/Entity.h"
#include "core/Prefetch.h"
#include "core/Script.h"
#include "core/World.h"
#include "log/Log.h"

namespace draug {
namespace {

// The engine's opaque handles are Box2D's own objects; nothing outside this file looks inside.
b2Body* B2(NativeBody* b) { return reinterpret_cast<b2Body*>(b); }
b2Fixture* B2(NativeFixture* f) { return reinterpret_cast<b2Fixture*>(f); }
NativeBody* Wrap(b2Body* b) { return reinterpret_cast<NativeBody*>(b); }
NativeFixture* Wrap(b2Fixture* f) { return reinterpret_cast<NativeFixture*>(f); }

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

}  // namespace

struct Collider::Zone {
    b2PolygonShape poly;
    b2CircleShape circle;
    b2Transform at;
    const b2Shape& Shape(ShapeKind kind) const {
        if (kind == ShapeKind::Circle) return circle;
        return poly;
    }
};

struct PhysicsWorld::Native {
    class Listener : public b2ContactListener {
    public:
        explicit Listener(PhysicsWorld& p) : p_(p) {}
        void BeginContact(b2Contact* c) override { Record(c, true); }
        void EndContact(b2Contact* c) override { Record(c, false); }
        void Record(b2Contact* c, bool begin) {
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            Collider* a = ColliderOf(fa);
            Collider* b = ColliderOf(fb);
            if (a && b) p_.RecordPair(a, b, begin, fa->IsSensor() || fb->IsSensor());
        }

    private:
        PhysicsWorld& p_;
    };
    class Filter : public b2ContactFilter {
    public:
        explicit Filter(PhysicsWorld& p) : p_(p) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    private:
        PhysicsWorld& p_;
    };
    explicit Native(PhysicsWorld& p) : world(b2Vec2(0, -9.81f)), listener(p), filter(p) {}
    b2World world;
    Listener listener;
    Filter filter;
};

namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

// The nearest Body at or above the entity, or null.
Body* HostBody(Entity& e) { return e.GetComponentInParent<Body>(); }

// Whether neither the entity nor any entity above it is turned: most are not (characters
// face left and right by their x scale), and then their angle is 0 and they are not mirrored
// by a turn, without the trigonometry below (which gives exactly those for them).
bool Unturned(const Entity& e) {
    for (const Entity* p = &e; p; p = p->Parent())
        if (!(p->Rotation() == Vec3{0, 0, 0})) return false;
    return true;
}

float AngleOf(const Entity& e) {
    if (Unturned(e)) return 0;
    Vec2 r = e.Right();
    return std::atan2(r.y, r.x);
}

// Whether the entity is mirrored by a half turn about x or y rather than turned in the plane:
// its x and y axes then make a left-handed pair.
bool MirroredByRotation(const Entity& e) {
    if (Unturned(e)) return false;
    Vec2 r = e.Right(), u = e.Up();
    return r.x * u.y - r.y * u.x < 0;
}

// A world point in the frame of the body that sits on `host` (its position and turn, no scale),
// from the entities' transforms, so it is right even before the body was moved to its entity.
// The turn is the one the body keeps: a fixed-rotation body mirrored by a half turn about y
// keeps the angle it has (see Step), so its shapes are built against that angle, not a half turn.
Vec2 BodyLocal(const Entity& host, Vec2 world, const b2Body* body, bool fixedRotation) {
    Vec3 p = host.Position();
    const bool keepAngle = body && fixedRotation && MirroredByRotation(host);
    float a = -(keepAngle ? body->GetAngle() : AngleOf(host));
    float dx = world.x - p.x, dy = world.y - p.y;
    return {std::cos(a) * dx - std::sin(a) * dy, std::sin(a) * dx + std::cos(a) * dy};
}

// The collider's shape at `scale`, centred at `off` and turned by `angle` in the frame it is
// built in; poly or circle holds it.
b2Shape* MakeShape(const Collider& c, Vec2 scale, b2Vec2 off, float angle, b2PolygonShape& poly, b2CircleShape& circle) {
    float hw = std::max(0.005f, c.size.x * scale.x * 0.5f), hh = std::max(0.005f, c.size.y * scale.y * 0.5f);
    if (c.shape == ShapeKind::Box) {
        poly.SetAsBox(hw, hh, off, angle);
        return &poly;
    }
    if (c.shape == ShapeKind::Circle) {
        circle.m_radius = std::max(0.005f, c.radius * std::max(scale.x, scale.y));
        circle.m_p = off;
        return &circle;
    }
    // A capsule as a rounded box: a polygon with its corners cut, close enough for feet.
    float r = std::min(hw, hh);
    b2Vec2 v[8];
    float ix = hw - r * 0.3f, iy = hh - r * 0.3f;
    v[0].Set(-ix, -hh);
    v[1].Set(ix, -hh);
    v[2].Set(hw, -iy);
    v[3].Set(hw, iy);
    v[4].Set(ix, hh);
    v[5].Set(-ix, hh);
    v[6].Set(-hw, iy);
    v[7].Set(-hw, -iy);
    float ca = std::cos(angle), sa = std::sin(angle);
    for (auto& p : v) p = b2Vec2(ca * p.x - sa * p.y + off.x, sa * p.x + ca * p.y + off.y);
    poly.Set(v, 8);
    return &poly;
}

bool BySerial(const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); }

void Erase(std::vector<Collider*>& v, const Collider* c) { v.erase(std::remove(v.begin(), v.end(), c), v.end()); }

// Calls fn(layer) for every layer of the mask.
template <class Fn>
void ForEachLayer(unsigned mask, Fn&& fn) {
    for (; mask; mask &= mask - 1) fn(__builtin_ctz(mask));
}

}  // namespace

// ------------------------------------------------------------------ Box2D callbacks

bool PhysicsWorld::Native::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return p_.ShouldCollide(ColliderOf(a), ColliderOf(b));
}

// ------------------------------------------------------------------ Body

Body::~Body() { OnDeactivated(); }

Vec2 Body::Velocity() const {
    if (body_) {
        b2Vec2 v = B2(body_)->GetLinearVelocity();
        return {v.x, v.y};
    }
    return pendingVelocity_;
}

void Body::SetVelocity(Vec2 v) {
    // In the world the Box2D body holds it (and no velocity waits): every step's call
    // writes only there.
    if (body_) {
        B2(body_)->SetLinearVelocity(ToB2(v));
        return;
    }
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

void Body::SetGravityScale(float g) {
    gravityScale_ = g;
    if (body_) B2(body_)->SetGravityScale(g);
}

void Body::SetFixedRotation(bool f) {
    fixedRotation_ = f;
    if (body_) B2(body_)->SetFixedRotation(f);
}

void Body::SetLinearDamping(float d) {
    linearDamping_ = d;
    if (body_) B2(body_)->SetLinearDamping(d);
}

float Body::Mass() const { return body_ ? B2(body_)->GetMass() : 0.0f; }

bool Body::IsAwake() const { return body_ && B2(body_)->IsAwake(); }

void Body::AddForce(Vec2 force) {
    if (body_) B2(body_)->ApplyForceToCenter(ToB2(force), true);
}

void Body::AddImpulse(Vec2 impulse) {
    if (body_) B2(body_)->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void Body::OnActivated() {
    if (body_) return;
    PhysicsWorld& pw = GetWorld().Physics();
    body_ = pw.CreateNativeBody(type_, GetEntity());
    b2Body* body = B2(body_);
    body->SetGravityScale(gravityScale_);
    body->SetFixedRotation(fixedRotation_);
    body->SetLinearDamping(linearDamping_);
    if (hasPendingVelocity_) body->SetLinearVelocity(ToB2(pendingVelocity_));
    hasPendingVelocity_ = false;
    GetEntity().WatchTransform();
    pw.Track(this);
    pw.massesChanged_ = true;
    // Colliders at or below this entity now belong to this body.
    std::vector<Entity*> stack{&GetEntity()};
    while (!stack.empty()) {
        Entity* e = stack.back();
        stack.pop_back();
        for (Collider* c : e->GetComponents<Collider>()) c->OnTransformShapeChanged();
        for (Entity* ch : e->Children()) stack.push_back(ch);
    }
}

void Body::OnDeactivated() {
    if (!body_) return;
    PhysicsWorld& pw = GetWorld().Physics();
    // Fixtures of colliders hosted here go with the body: unbuild them first so their
    // zone exits are reported with live handles.
    for (b2Fixture* f = B2(body_)->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        ColliderOf(f)->Unbuild();
        f = next;
    }
    pendingVelocity_ = Velocity();
    pw.Untrack(this);
    pw.DestroyNativeBody(body_);
    body_ = nullptr;
}

// ------------------------------------------------------------------ Collider

Collider::Collider() = default;
Collider::~Collider() { OnDeactivated(); }

void Collider::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!registered_) return;
    if (!e) Unbuild();  // colliders inside a zone report their exit at once
    else MarkDirty();
}

void Collider::MarkDirty() {
    dirty_ = true;
    GetWorld().Physics().anyDirty_ = true;
}

void Collider::OnActivated() {
    if (registered_) return;
    registered_ = true;
    MarkDirty();
    GetWorld().Physics().Track(this);
}

void Collider::OnDeactivated() {
    if (!registered_) return;
    Unbuild();
    registered_ = false;
    GetWorld().Physics().Untrack(this);
}

void Collider::Unbuild(bool keepZonePairs) {
    PhysicsWorld& pw = GetWorld().Physics();
    if (!keepZonePairs) pw.DropZonePairs(this);
    if (fixture_) {
        pw.List(this, false);
        b2Fixture* f = B2(fixture_);
        b2Body* body = f->GetBody();
        fixture_ = nullptr;
        body->DestroyFixture(f);  // Box2D reports EndContact for every touching pair
        pw.massesChanged_ = true;
    }
    if (zoneBuilt_) {
        pw.List(this, false);
        Erase(pw.zones_, this);
        zoneBuilt_ = false;
    }
    if (ownBody_) {
        pw.DestroyNativeBody(ownBody_);
        ownBody_ = nullptr;
        pw.MarkOwnBody(this, false);
    }
    host_ = nullptr;
    MarkDirty();
}

namespace {
// Where a zone's entity puts it now.
b2Transform ZonePlace(const Collider& c) {
    const Entity& e = c.GetEntity();
    b2Transform at;
    at.Set(ToB2(e.TransformPoint(c.offset)), AngleOf(e));
    return at;
}
}  // namespace

// Queries see a zone where the last step left it, as they see every body.
bool Collider::ContainsPoint(Vec2 p) const {
    if (zoneBuilt_) return zone_->Shape(shape).TestPoint(zone_->at, ToB2(p));
    return fixture_ && B2(fixture_)->TestPoint(ToB2(p));
}

// ------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(World& owner) : owner_(owner), native_(std::make_unique<Native>(*this)) {
    b2World& world = native_->world;
    world.SetContactListener(&native_->listener);
    world.SetContactFilter(&native_->filter);
    // No sweeps for impacts between steps: Box2D's costs its contacts times the impacts found,
    // which a crowd pressing against the ground and the walls makes grow with the square of
    // the crowd. The game's bodies are slow for their size and its ground and walls thick, so
    // nothing passes through them in one step.
    world.SetContinuousPhysics(false);
    std::fill(std::begin(matrix_), std::end(matrix_), ~0u);
}

PhysicsWorld::~PhysicsWorld() {
    native_->world.SetContactListener(nullptr);
    native_->world.SetContactFilter(nullptr);
}

void PhysicsWorld::SetGravity(Vec2 g) { native_->world.SetGravity(ToB2(g)); }
Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = native_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    bool was = LayersCollide(a, b);
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
    if (was != collide) RefilterAll();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (matrix_[a] >> b) & 1u;
}

void PhysicsWorld::ResetLayerCollisions() {
    std::fill(std::begin(matrix_), std::end(matrix_), ~0u);
    ignoredPairs_.clear();
    RefilterAll();
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) return;
    auto key = std::minmax<const Collider*>(a, b);
    if (ignore) ignoredPairs_.insert(key);
    else ignoredPairs_.erase(key);
    if (a->fixture_) B2(a->fixture_)->Refilter();
    if (b->fixture_) B2(b->fixture_)->Refilter();
}

bool PhysicsWorld::ShouldCollide(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    // Parts of one body never touch each other (a zone on a child of a character included).
    if (a->host_ && a->host_ == b->host_) return false;
    if (!LayersCollide(a->GetEntity().Layer(), b->GetEntity().Layer())) return false;
    if (!ignoredPairs_.empty() && ignoredPairs_.count(std::minmax<const Collider*>(a, b))) return false;
    return true;
}

void PhysicsWorld::RefilterAll() {
    for (b2Body* b = native_->world.GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        if (b->GetType() != b2_staticBody) b->SetAwake(true);  // sleeping pairs would never be looked at again
    }
}

void PhysicsWorld::Track(Collider* c) {
    colliders_.push_back(c);
    ownBodies_.push_back(0);
}

void PhysicsWorld::Untrack(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it == colliders_.end()) return;
    ownBodies_.erase(ownBodies_.begin() + (it - colliders_.begin()));
    colliders_.erase(it);
}

void PhysicsWorld::MarkOwnBody(const Collider* c, bool has) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) ownBodies_[it - colliders_.begin()] = has;
}
void PhysicsWorld::Track(Body* b) {
    b->slot_ = bodies_.size();
    bodies_.push_back(b);
    bodyNatives_.push_back(b->body_);
    bodyEntities_.push_back(&b->GetEntity());
    bodySynced_.push_back(b->GetEntity().transformVersion);
}

// A body that goes leaves a hole, closed as the next step begins: a crowd destroyed at once
// then costs one pass over the list, not one a body.
void PhysicsWorld::Untrack(Body* b) {
    size_t i = b->slot_;
    if (i >= bodies_.size() || bodies_[i] != b) return;
    bodies_[i] = nullptr;
    bodyNatives_[i] = nullptr;
    bodyEntities_[i] = nullptr;
    bodyHoles_ = true;
}

void PhysicsWorld::CloseBodyHoles() {
    if (!bodyHoles_) return;
    bodyHoles_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i]) continue;
        bodies_[kept] = bodies_[i];
        bodies_[kept]->slot_ = kept;
        bodyNatives_[kept] = bodyNatives_[i];
        bodyEntities_[kept] = bodyEntities_[i];
        bodySynced_[kept++] = bodySynced_[i];
    }
    bodies_.resize(kept);
    bodyNatives_.resize(kept);
    bodyEntities_.resize(kept);
    bodySynced_.resize(kept);
}

NativeBody* PhysicsWorld::CreateNativeBody(BodyType type, Entity& e) {
    b2BodyDef def;
    def.type = type == BodyType::Dynamic ? b2_dynamicBody : type == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
    Vec3 p = e.Position();
    def.position.Set(p.x, p.y);
    def.angle = AngleOf(e);
    return Wrap(native_->world.CreateBody(&def));
}

void PhysicsWorld::DestroyNativeBody(NativeBody* b) { native_->world.DestroyBody(B2(b)); }

void PhysicsWorld::Build(Collider* c) {
    if (c->trigger) {
        BuildZone(c);
        return;
    }
    Entity& e = c->GetEntity();
    c->dirty_ = false;
    if (!c->enabled_ || !e.ActiveInHierarchy()) return;
    Body* host = HostBody(e);
    b2Body* body = nullptr;
    Vec3 ws = e.WorldScale();
    Vec2 scale{std::fabs(ws.x), std::fabs(ws.y)};
    // The collider's offset and centre in the space of the body it joins.
    Vec2 centreWorld = e.TransformPoint(c->offset);
    float angle = 0;
    if (host && host->body_) {
        body = B2(host->body_);
        c->builtOffset_ = BodyLocal(host->GetEntity(), centreWorld, body, host->fixedRotation_);
        angle = AngleOf(e) - AngleOf(host->GetEntity());
    } else {
        // Without a body above it a collider is static, on a body of its own.
        c->ownBody_ = CreateNativeBody(BodyType::Static, e);
        MarkOwnBody(c, true);
        body = B2(c->ownBody_);
        body->SetTransform(ToB2(centreWorld), AngleOf(e));
        c->builtOffset_ = {0, 0};
    }
    c->host_ = host ? &host->GetEntity() : &e;
    c->builtScale_ = scale;
    c->builtAngle_ = angle;
    c->syncedVersion_ = e.transformVersion;

    b2PolygonShape poly;
    b2CircleShape circle;
    b2FixtureDef fd;
    fd.shape = MakeShape(*c, scale, ToB2(c->builtOffset_), angle, poly, circle);
    fd.friction = c->friction;
    fd.restitution = c->bounciness;
    fd.density = host && host->body_ == Wrap(body) ? host->density_ : 1.0f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = Wrap(body->CreateFixture(&fd));
    massesChanged_ = true;
    c->builtLayer_ = e.Layer();
    List(c, true);
}

void PhysicsWorld::BuildZone(Collider* c) {
    Entity& e = c->GetEntity();
    c->dirty_ = false;
    if (!c->enabled_ || !e.ActiveInHierarchy()) return;
    Body* host = HostBody(e);
    c->host_ = host ? &host->GetEntity() : &e;
    c->zoneMoves_ = host && host->type_ != BodyType::Static;
    Vec3 ws = e.WorldScale();
    c->builtScale_ = {std::fabs(ws.x), std::fabs(ws.y)};
    if (!c->zone_) c->zone_ = std::make_unique<Collider::Zone>();
    Collider::Zone& zone = *c->zone_;
    MakeShape(*c, c->builtScale_, {0, 0}, 0, zone.poly, zone.circle);
    if (!c->zoneBuilt_) {
        c->zoneBuilt_ = true;
        zones_.insert(std::upper_bound(zones_.begin(), zones_.end(), c, BySerial), c);
        c->builtLayer_ = e.Layer();
        List(c, true);
    } else if (c->builtLayer_ != e.Layer()) {
        List(c, false);
        c->builtLayer_ = e.Layer();
        List(c, true);
    }
    PlaceZone(*c);
}

namespace {
// The transform versions of an entity and of everything above it, summed: each only grows, and
// a new parent anywhere above rebuilds the zone (which places it anew), so while the sum stays
// the zone stays where it was placed.
uint64_t ChainVersion(const Entity& e) {
    uint64_t v = 0;
    for (const Entity* p = &e; p; p = p->Parent()) v += p->transformVersion;
    return v;
}
}  // namespace

void PhysicsWorld::PlaceZone(Collider& z) {
    Collider::Zone& zone = *z.zone_;
    zone.at = ZonePlace(z);
    z.placedVersion_ = ChainVersion(z.GetEntity());
    z.placedOffset_ = z.offset;
    b2AABB box;
    zone.Shape(z.shape).ComputeAABB(&box, zone.at, 0);
    z.zoneLower_ = {box.lowerBound.x, box.lowerBound.y};
    z.zoneUpper_ = {box.upperBound.x, box.upperBound.y};
}

void PhysicsWorld::List(Collider* c, bool add) {
    const int layer = c->builtLayer_;
    auto& list = (c->trigger ? zonesByLayer_ : solidsByLayer_)[layer];
    if (add) list.push_back(c);
    else Erase(list, c);
    if (solidsByLayer_[layer].empty() && zonesByLayer_[layer].empty()) occupiedLayers_ &= ~(1u << layer);
    else occupiedLayers_ |= 1u << layer;
}

void PhysicsWorld::DropZonePairs(Collider* c) {
    for (Collider* zone : c->holders_) {
        Erase(zone->inside_, c);
        RecordPair(zone, c, false, true);
    }
    c->holders_.clear();
    for (Collider* other : c->inside_) {
        Erase(other->holders_, c);
        RecordPair(c, other, false, true);
    }
    c->inside_.clear();
}

void PhysicsWorld::UpdateZones() {
    // A zone at rest (nothing above it moved since it was placed: a crowd standing, a wall's
    // sensor) keeps its place and box.
    // A crowd's zones lie all over the heap, each read over four lines, and their entities
    // too: ask for the zones ahead, and for the entity of one half as far ahead (its zone's
    // first line, which holds the entity, has come by then).
    const size_t count = zones_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) Prefetch(zones_[i + kPrefetchAhead], 4);
        if (i + kPrefetchAhead / 2 < count) Prefetch(&zones_[i + kPrefetchAhead / 2]->GetEntity(), 2);
        Collider* z = zones_[i];
        if (ChainVersion(z->GetEntity()) != z->placedVersion_ || !(z->offset == z->placedOffset_)) PlaceZone(*z);
    }
    auto meets = [this](const Collider* z, const Collider* c, bool cMoves) {
        if (z->host_ && z->host_ == c->host_) return false;  // parts of one body
        if (!z->zoneMoves_ && !cMoves) return false;          // neither ever moves
        return ignoredPairs_.empty() || !ignoredPairs_.count(std::minmax<const Collider*>(z, c));
    };
    auto boxesMeet = [](const Collider* a, const Collider* b) {
        return a->zoneLower_.x <= b->zoneUpper_.x && b->zoneLower_.x <= a->zoneUpper_.x &&
               a->zoneLower_.y <= b->zoneUpper_.y && b->zoneLower_.y <= a->zoneUpper_.y;
    };
    for (size_t at = 0; at < count; ++at) {
        if (at + kPrefetchAhead < count) Prefetch(zones_[at + kPrefetchAhead], 4);
        Collider* z = zones_[at];
        found_.clear();
        const Collider::Zone& zone = *z->zone_;
        const b2Shape& shape = zone.Shape(z->shape);
        b2AABB zoneBox;
        zoneBox.lowerBound.Set(z->zoneLower_.x, z->zoneLower_.y);
        zoneBox.upperBound.Set(z->zoneUpper_.x, z->zoneUpper_.y);
        ForEachLayer(matrix_[z->builtLayer_] & occupiedLayers_, [&](int layer) {
            for (Collider* c : solidsByLayer_[layer]) {
                b2Fixture* f = B2(c->fixture_);
                if (!b2TestOverlap(zoneBox, f->GetAABB(0))) continue;
                if (!meets(z, c, f->GetBody()->GetType() != b2_staticBody)) continue;
                if (b2TestOverlap(&shape, 0, f->GetShape(), 0, zone.at, f->GetBody()->GetTransform())) found_.push_back(c);
            }
            // A pair of zones is looked at by the older one.
            for (Collider* c : zonesByLayer_[layer]) {
                if (c->Serial() <= z->Serial() || !boxesMeet(z, c) || !meets(z, c, c->zoneMoves_)) continue;
                if (b2TestOverlap(&shape, 0, &c->zone_->Shape(c->shape), 0, zone.at, c->zone_->at)) found_.push_back(c);
            }
        });
        std::sort(found_.begin(), found_.end(), BySerial);
        // What is found and was not inside enters; what was inside and is not found leaves.
        auto& was = z->inside_;
        size_t i = 0, j = 0;
        while (i < found_.size() || j < was.size()) {
            if (j == was.size() || (i < found_.size() && BySerial(found_[i], was[j]))) {
                found_[i]->holders_.push_back(z);
                RecordPair(z, found_[i++], true, true);
            } else if (i == found_.size() || BySerial(was[j], found_[i])) {
                Erase(was[j]->holders_, z);
                RecordPair(z, was[j++], false, true);
            } else {
                ++i, ++j;
            }
        }
        was.assign(found_.begin(), found_.end());
    }
}

void PhysicsWorld::BuildPending() {
    // Nothing was marked since the last look, which built all it could: nothing to look at.
    if (!anyDirty_) return;
    anyDirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c->enabled_ || !c->dirty_) continue;
        Entity& e = c->GetEntity();
        if (c->trigger) {
            BuildZone(c);
            continue;
        }
        if (c->fixture_) {
            // Rebuild only when the geometry really changed; a layer change only refilters.
            Body* host = HostBody(e);
            bool sameHost = (c->ownBody_ != nullptr) == !(host && host->body_);
            Vec3 ws = e.WorldScale();
            Vec2 scale{std::fabs(ws.x), std::fabs(ws.y)};
            bool same = sameHost && scale == c->builtScale_;
            if (same && !c->ownBody_ && host && host->body_) {
                Vec2 local = BodyLocal(host->GetEntity(), e.TransformPoint(c->offset), B2(host->body_), host->fixedRotation_);
                same = std::fabs(local.x - c->builtOffset_.x) < 1e-4f && std::fabs(local.y - c->builtOffset_.y) < 1e-4f;
            }
            if (same) {
                c->dirty_ = false;
                if (c->builtLayer_ != e.Layer()) {
                    List(c, false);
                    c->builtLayer_ = e.Layer();
                    List(c, true);
                }
                b2Fixture* f = B2(c->fixture_);
                f->Refilter();
                f->GetBody()->SetAwake(true);
                continue;
            }
            c->Unbuild(e.ActiveInHierarchy());  // the zones it is in look again after the step
        }
        Build(c);
    }
}

void PhysicsWorld::SyncMovedBody(size_t slot) {
    Entity& e = *bodyEntities_[slot];
    if (bodySynced_[slot] == e.transformVersion) return;
    const Body* b = bodies_[slot];
    b2Body* body = B2(bodyNatives_[slot]);
    Vec3 p = e.Position();
    // A script may turn a body that physics does not turn (a bolt set along the ground);
    // a mirror by a half turn about y is no turn in the plane and keeps the body's.
    const bool keepAngle = b->fixedRotation_ && MirroredByRotation(e);
    body->SetTransform(ToB2(p.xy()), keepAngle ? body->GetAngle() : AngleOf(e));
    body->SetAwake(true);
    bodySynced_[slot] = e.transformVersion;
}

void PhysicsWorld::Step(float dt) {
    CloseBodyHoles();
    BuildPending();
    // Bodies whose entity a script moved are put where the entity is, in the order the bodies
    // came (the order Box2D hears of the moves decides the order of its new contacts).
    owner_.TakeWrittenTransforms(written_);
    if (massesChanged_) {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            // A body whose only colliders are zones has no fixture to give it a mass, and Box2D
            // moves a massless dynamic body under no force, not even its weight: it weighs 1 kg.
            b2Body* body = B2(bodyNatives_[i]);
            if (bodies_[i]->type_ == BodyType::Dynamic && body->GetMass() == 0) {
                b2MassData one{1, {0, 0}, 0};
                body->SetMassData(&one);
            }
            SyncMovedBody(i);
        }
        massesChanged_ = false;
    } else if (!written_.empty()) {
        moved_.clear();
        for (Entity* e : written_)
            for (auto& c : e->Components())
                if (auto* b = As<Body>(c.get()); b && b->body_) moved_.push_back(b->slot_);
        std::sort(moved_.begin(), moved_.end());
        for (size_t slot : moved_) SyncMovedBody(slot);
    }
    // Static colliders of their own follow their entities when a script moves them.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (!ownBodies_[i]) continue;
        Collider* c = colliders_[i];
        Entity& e = c->GetEntity();
        if (c->syncedVersion_ != e.transformVersion) {
            B2(c->ownBody_)->SetTransform(ToB2(e.TransformPoint(c->offset)), AngleOf(e));
            c->syncedVersion_ = e.transformVersion;
        }
    }
    // Zones look where everything stands as the step begins, as Box2D's own contacts do.
    UpdateZones();
    native_->world.Step(dt, 8, 3);
    // Where the bodies went, written back to their entities (not as a script's move).
    owner_.PauseTransformWatch(true);
    const size_t n = bodies_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) {
            Prefetch(bodyNatives_[i + kPrefetchAhead], 2);
            Prefetch(bodyEntities_[i + kPrefetchAhead]);
        }
        const b2Body* body = B2(bodyNatives_[i]);
        if (body->GetType() == b2_staticBody) continue;
        Entity& e = *bodyEntities_[i];
        b2Vec2 p = body->GetPosition();
        e.SetPositionFromStep({p.x, p.y}, owner_);
        if (!body->IsFixedRotation()) {
            Vec3 r = e.Rotation();
            e.SetRotation({r.x, r.y, body->GetAngle() / kDegToRad});
        }
        bodySynced_[i] = e.transformVersion;
    }
    owner_.PauseTransformWatch(false);
}

void PhysicsWorld::RecordPair(Collider* a, Collider* b, bool begin, bool sensor) {
    PendingEvent ev;
    ev.a = a;
    ev.b = b;
    ev.begin = begin;
    ev.sensor = sensor;
    ev.tagA = a->GetEntity().Tag();
    ev.nameA = a->GetEntity().Name();
    ev.tagB = b->GetEntity().Tag();
    ev.nameB = b->GetEntity().Name();
    events_.push_back(std::move(ev));
}

void PhysicsWorld::DispatchEvents() {
    if (dispatching_) return;  // events raised while dispatching wait for the next round
    dispatching_ = true;
    for (int round = 0; round < 8 && !events_.empty(); ++round) {
        std::vector<PendingEvent> events;
        events.swap(events_);
        for (auto& ev : events) {
            for (int side = 0; side < 2; ++side) {
                Collider* self = side == 0 ? ev.a.Get() : ev.b.Get();
                const Ref<Collider>& otherRef = side == 0 ? ev.b : ev.a;
                if (!self) continue;
                Entity& e = self->GetEntity();
                if (!e.ActiveInHierarchy() || e.IsDestroyPending()) continue;
                Collider* other = otherRef.Get();
                // What both kinds of event say of the other side.
                auto describe = [&](auto& event) {
                    event.collider = otherRef;
                    event.entity = other ? &other->GetEntity() : nullptr;
                    event.tag = side == 0 ? ev.tagB : ev.tagA;
                    event.name = side == 0 ? ev.nameB : ev.nameA;
                };
                // Runs a hook on each script of the entity, while the entity lives.
                auto tell = [&](const char* hook, auto call) {
                    Ref<Entity> guard = &e;
                    size_t n = e.Scripts().size();
                    for (size_t i = 0; i < n && guard; ++i) {
                        Script* s = e.Scripts()[i].get();
                        owner_.RunHook(s, hook, [s, &call] { call(*s); });
                    }
                };
                if (ev.sensor) {
                    // Only a zone hears of things entering or leaving it, and only while it is on.
                    if (!self->trigger || !self->enabled_) continue;
                    ZoneEvent z;
                    describe(z);
                    z.zone = self;
                    if (ev.begin) tell("OnZoneEnter", [&z](Script& s) { s.OnZoneEnter(z); });
                    else tell("OnZoneExit", [&z](Script& s) { s.OnZoneExit(z); });
                } else if (ev.begin) {
                    ContactEvent ce;
                    describe(ce);
                    ce.own = self;
                    tell("OnContact", [&ce](Script& s) { s.OnContact(ce); });
                }
            }
        }
    }
    dispatching_ = false;
}

namespace {
// Every fixture whose box overlaps the box, in no useful order.
std::vector<b2Fixture*> FixturesInBox(b2World& world, Vec2 lower, Vec2 upper) {
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } q;
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    world.QueryAABB(&q, box);
    return std::move(q.found);
}

// Box2D's tree order depends on history; creation order is stable for a given run.
void SortByCreation(std::vector<Collider*>& v) {
    std::sort(v.begin(), v.end(), [](Collider* a, Collider* b) { return a->Serial() < b->Serial(); });
}
}  // namespace

template <class Visit>
void PhysicsWorld::VisitCircle(Vec2 center, float radius, LayerMask mask, Visit&& visit) {
    BuildPending();
    struct Query : b2QueryCallback {
        b2CircleShape circle;
        b2Transform at;
        LayerMask mask;
        Visit& visit;
        bool going = true;
        explicit Query(Visit& v) : visit(v) {}
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!c || !c->enabled_ || !mask.Has(c->GetEntity().Layer())) return true;
            bool hit = false;
            for (int child = 0; child < f->GetShape()->GetChildCount() && !hit; ++child)
                hit = b2TestOverlap(&circle, 0, f->GetShape(), child, at, f->GetBody()->GetTransform());
            if (hit) going = visit(c);
            return going;
        }
    } q(visit);
    q.circle.m_radius = radius;
    q.at.Set(ToB2(center), 0);
    q.mask = mask;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    native_->world.QueryAABB(&q, box);
    ForEachLayer(mask.bits, [&](int layer) {
        for (Collider* z : zonesByLayer_[layer])
            if (q.going && z->enabled_ && b2TestOverlap(&q.circle, 0, &z->zone_->Shape(z->shape), 0, q.at, z->zone_->at))
                q.going = visit(z);
    });
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    VisitCircle(center, radius, mask, [&out](Collider* c) {
        out.push_back(c);
        return true;
    });
    SortByCreation(out);
    return out;
}

bool PhysicsWorld::AnyOverlapCircle(Vec2 center, float radius, LayerMask mask) {
    bool any = false;
    VisitCircle(center, radius, mask, [&any](Collider*) {
        any = true;
        return false;  // the first hit ends the search
    });
    return any;
}

void PhysicsWorld::EntitiesAt(Vec2 point, std::vector<Entity*>& out) {
    for (Collider* c : OverlapPoint(point)) out.push_back(&c->GetEntity());
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) {
    BuildPending();
    std::vector<Collider*> out;
    for (b2Fixture* f : FixturesInBox(native_->world, {point.x - 0.001f, point.y - 0.001f}, {point.x + 0.001f, point.y + 0.001f})) {
        Collider* c = ColliderOf(f);
        if (c && c->enabled_ && mask.Has(c->GetEntity().Layer()) && f->TestPoint(ToB2(point))) out.push_back(c);
    }
    ForEachLayer(mask.bits, [&](int layer) {
        for (Collider* z : zonesByLayer_[layer])
            if (z->enabled_ && z->ContainsPoint(point)) out.push_back(z);
    });
    SortByCreation(out);
    return out;
}

void PhysicsWorld::ForEachShapeOutline(const OutlineFn& fn) const {
    std::vector<Vec2> points;
    auto outline = [&](const b2Shape& shape, const b2Transform& at, OutlineKind kind) {
        points.clear();
        if (shape.GetType() == b2Shape::e_circle) {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            constexpr int kSegments = 24;
            for (int i = 0; i < kSegments; ++i) {
                float a = 2 * b2_pi * i / kSegments;
                b2Vec2 p = b2Mul(at, circle.m_p + circle.m_radius * b2Vec2(std::cos(a), std::sin(a)));
                points.push_back({p.x, p.y});
            }
        } else if (shape.GetType() == b2Shape::e_polygon) {
            const auto& poly = static_cast<const b2PolygonShape&>(shape);
            for (int i = 0; i < poly.m_count; ++i) {
                b2Vec2 p = b2Mul(at, poly.m_vertices[i]);
                points.push_back({p.x, p.y});
            }
        }
        if (!points.empty()) fn(points.data(), static_cast<int>(points.size()), kind);
    };
    for (const b2Body* b = native_->world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        OutlineKind kind = b->GetType() == b2_staticBody ? OutlineKind::StaticSolid : OutlineKind::MovingSolid;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) outline(*f->GetShape(), b->GetTransform(), kind);
    }
    for (const Collider* z : zones_) outline(z->zone_->Shape(z->shape), z->zone_->at, OutlineKind::Zone);
}

}  // namespace draug
