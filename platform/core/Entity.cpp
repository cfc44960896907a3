/*
 * Places entities in the 2D world, keeps the tree of parents and children consistent, and passes
 * changes on to components, scripts and the owning World. World transforms are not cached:
 * matrices are rebuilt from local position, rotation and scale up the parent chain on each query.
 * Position writes also note where the entity stood before and after the last physics step, and
 * transform writes raise transformVersion and may list the entity with the World. Activity, by
 * contrast, is cached in activeInHierarchy_ and pushed down the tree when a flag or parent
 * changes.
 */
#include "core/Entity.h"

#include <algorithm>
#include <cmath>

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "log/Log.h"

namespace draug {
namespace {

// 2D affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyLinear(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    Vec2 ApplyInverse(Vec2 p) const {
        float det = a * d - b * c;
        // A scale of 0 on either axis, here or on an ancestor, cannot be undone; such a point maps
        // to the local origin instead of dividing by zero.
        if (std::fabs(det) < 1e-12f) return {0, 0};
        float x = p.x - tx, y = p.y - ty;
        return {(d * x - c * y) / det, (-b * x + a * y) / det};
    }
};

// Reduces a turn about x or y to a flip without foreshortening: 60 degrees gives 1, 180 gives -1.
float MirrorOf(float degrees) { return std::cos(degrees * kDegToRad) < 0 ? -1.0f : 1.0f; }

// A turn about y flips the x column and one about x flips the y column, both before the turn about
// z. For {0, 180, 0} the result has a = -1 and d = 1, a horizontal mirror.
Affine RotationPart(Vec3 rot) {
    // Most entities are not turned at all (the characters face left and right by their x
    // scale): the same matrix as below, without its four calls of cos and sin.
    if (rot.x == 0 && rot.y == 0 && rot.z == 0) return Affine{1, 0, -0.0f, 1, 0, 0};
    float cz = std::cos(rot.z * kDegToRad), sz = std::sin(rot.z * kDegToRad);
    float mx = MirrorOf(rot.y), my = MirrorOf(rot.x);
    return Affine{cz * mx, sz * mx, -sz * my, cz * my, 0, 0};
}

// Scales first, then rotates, then moves. The position can be written straight into the product
// because neither factor has a translation.
Affine LocalAffine(Vec3 pos, Vec3 rot, Vec3 scale) {
    Affine r = RotationPart(rot);
    Affine s{scale.x, 0, 0, scale.y, 0, 0};
    Affine m = r * s;
    m.tx = pos.x;
    m.ty = pos.y;
    return m;
}

// Ancestors multiply from the left, nearest first. With a parent at x = 10 scaled by 2, a child at
// x = 3 lands at 16.
Affine WorldAffine(const Entity* e) {
    Affine m = LocalAffine(e->LocalPosition(), e->Rotation(), e->LocalScale());
    for (const Entity* p = e->Parent(); p; p = p->Parent())
        m = LocalAffine(p->LocalPosition(), p->Rotation(), p->LocalScale()) * m;
    return m;
}

// Leaves scales out, so a negative scale does not turn Right() or Up() around, while a 180 degree
// turn about y does reverse Right().
Affine WorldRotation(const Entity* e) {
    Affine m = RotationPart(e->Rotation());
    for (const Entity* p = e->Parent(); p; p = p->Parent()) m = RotationPart(p->Rotation()) * m;
    return m;
}

Vec2 Normalized(Vec2 v) {
    float l = v.Length();
    return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{1, 0};
}

}  // namespace

Entity::Entity(World& world, std::string name, uint64_t serial)
    : world_(&world), name_(std::move(name)), serial_(serial) {}

Entity::~Entity() = default;

World& Component::GetWorld() const { return entity_->GetWorld(); }

void Entity::SetName(std::string name) {
    if (name == name_) return;
    // The old name is kept because the world's name index needs both names to move the entry.
    std::string old = std::move(name_);
    name_ = std::move(name);
    world_->RenameIndexed(this, old, name_);
}

void Entity::SetLayer(int layer) {
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    NotifyShapeChanged();
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Callbacks run only where the effective state flips; under an inactive parent, SetActive changes
// just the entity's own flag. The cached flag is set before the callbacks, so they already read
// the new state.
void Entity::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        world_->RefreshLiveOf(*this);
        if (now) {
            for (auto& c : components_) c->OnActivated();
            for (auto& s : scripts_) world_->QueueBegin(s.get());
        } else {
            for (auto& s : scripts_) world_->EndSequencesOf(s.get());
            for (auto& c : components_) c->OnDeactivated();
        }
    }
    for (Entity* child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

void Entity::Destroy() { world_->Destroy(this); }

// The first write within a step saves the starting point, and the first write after that step
// saves where it ended. If a step moves x from 1 to 2 to 3 and a script then sets 5 and 6,
// stepFrom_ holds 1 and stepTo_ holds 3.
void Entity::SetLocalPosition(Vec3 p) {
    const World& w = *world_;
    if (w.stepping_) {
        if (fromStep_ != w.stepSerial_) {
            fromStep_ = w.stepSerial_;
            stepFrom_ = localPosition_.xy();
        }
    } else if (fromStep_ == w.stepSerial_ && toStep_ != w.stepSerial_) {
        toStep_ = w.stepSerial_;
        stepTo_ = localPosition_.xy();
    }
    localPosition_ = p;
    NoteTransformWrite();
}

void Entity::SetPositionFromStep(Vec2 p, const World& w) {
    // Only a root's local position equals its world position, so a child goes through the
    // conversion in SetPosition.
    if (parent_ || !w.stepping_) {
        Vec3 cur = Position();
        if (cur.x != p.x || cur.y != p.y) SetPosition({p.x, p.y, cur.z});
        return;
    }
    if (localPosition_.x == p.x && localPosition_.y == p.y) return;
    // As SetLocalPosition within a step.
    if (fromStep_ != w.stepSerial_) {
        fromStep_ = w.stepSerial_;
        stepFrom_ = localPosition_.xy();
    }
    localPosition_.x = p.x;
    localPosition_.y = p.y;
    // Does the work of NoteTransformWrite through the passed world, so that world_, which lies
    // beyond the first cache line, is not read.
    ++transformVersion;
    if (transformWatched_ && !transformListed_ && !w.transformWatchPaused_) NoteListed();
}

// Depth is a plain sum up the chain, untouched by scale or rotation.
Vec3 Entity::Position() const {
    if (!parent_) return localPosition_;
    Vec2 w = parent_->TransformPoint(localPosition_.xy());
    return {w.x, w.y, parent_->Position().z + localPosition_.z};
}

void Entity::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vec2 l = parent_->InverseTransformPoint(world.xy());
    SetLocalPosition({l.x, l.y, world.z - parent_->Position().z});
}

void Entity::SetRotation(Vec3 euler) {
    rotation_ = euler;
    NoteTransformWrite();
    NotifyShapeChanged();
}

void Entity::SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    NoteTransformWrite();
    NotifyShapeChanged();
}

// Rotations are not read, so a mirror shows in the sign only when it comes from a negative scale.
Vec3 Entity::WorldScale() const {
    Vec3 s = localScale_;
    for (const Entity* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

Vec2 Entity::Right() const { return Normalized(WorldRotation(this).ApplyLinear({1, 0})); }
Vec2 Entity::Up() const { return Normalized(WorldRotation(this).ApplyLinear({0, 1})); }

Vec2 Entity::TransformPoint(Vec2 local) const { return WorldAffine(this).Apply(local); }
Vec2 Entity::InverseTransformPoint(Vec2 world) const { return WorldAffine(this).ApplyInverse(world); }

// keepWorldPosition preserves the position only; rotation and scale stay local values and take
// effect under the new parent. A null parent makes the entity a root.
void Entity::SetParent(Entity* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    for (Entity* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Must be read before the links change, since it depends on the old parent. SetPosition below
    // then converts it through the new one: world x 16 under a parent at 10 scaled by 2 becomes
    // local 3.
    Vec3 world = Position();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) SetPosition(world);
    NoteTransformWrite();
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    NotifyShapeChanged();
}

void Entity::NoteTransformWrite() {
    ++transformVersion;
    // transformListed_ keeps an entity from being listed twice. While watching is paused the
    // version still rises, but nothing is listed.
    if (transformWatched_ && !transformListed_ && !world_->transformWatchPaused_) NoteListed();
}

void Entity::NoteListed() {
    transformListed_ = true;
    world_->writtenTransforms_.push_back(this);
}

// Descendants are told too, because their world shape depends on this entity's transform.
void Entity::NotifyShapeChanged() {
    for (auto& c : components_) c->OnTransformShapeChanged();
    for (Entity* child : children_) child->NotifyShapeChanged();
}

// Empty parts are skipped, so "/a//b/" finds the same entity as "a/b", and an empty path returns
// this entity. Among children of the same name the first wins, with no return to try the others.
Entity* Entity::FindChild(const std::string& path) const {
    const Entity* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) {
            if (slash == std::string::npos) break;
            start = slash + 1;
            continue;
        }
        const Entity* next = nullptr;
        for (Entity* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Entity*>(cur);
}

std::string Entity::Path() const {
    std::string p = name_;
    for (const Entity* e = parent_; e; e = e->parent_) p = e->name_ + "/" + p;
    return p;
}

Entity* Entity::Root() {
    Entity* e = this;
    while (e->parent_) e = e->parent_;
    return e;
}

// The owner and serial are set before Register and OnActivated, which may rely on them. On an
// inactive entity, OnActivated waits for RefreshActiveInHierarchy.
void Entity::AttachComponent(std::unique_ptr<Component> c) {
    c->entity_ = this;
    c->serial_ = world_->NextSerial();
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->Register(raw, typeid(*raw), raw->serial_);
    if (activeInHierarchy_) raw->OnActivated();
}

void Entity::AttachScript(std::unique_ptr<Script> s, bool enabled) {
    Script* raw = s.get();
    raw->entity_ = this;
    raw->enabled_ = enabled;
    raw->serial_ = world_->NextSerial();
    // typeid of the object gives its most derived type; a type without a registered name falls
    // back to the compiler's own type name.
    if (const std::string* n = ScriptRegistry::NameOf(typeid(*raw))) raw->GetRare().className = *n;
    else raw->GetRare().className = typeid(*raw).name();
    scripts_.push_back(std::move(s));
    // Comes last, so the world sees a script that has its owner, serial and class name and is
    // already in scripts_.
    world_->OnScriptAttached(raw);
}

Script* Entity::AddScriptByName(const std::string& className, bool enabled) {
    auto s = ScriptRegistry::Create(className);
    if (!s) return nullptr;
    Script* raw = s.get();
    AttachScript(std::move(s), enabled);
    return raw;
}

Script* Entity::GetScriptByName(const std::string& className) const {
    for (auto& s : scripts_)
        if (!s->removed_ && s->ClassName() == className) return s.get();
    return nullptr;
}

bool Entity::IsRemoved(const Script* s) { return s->removed_; }

void Entity::RemoveScript(Script* script) {
    // Null, another entity's script and a repeated removal are all ignored. The script stays in
    // scripts_ here, which is why lookups test removed_.
    if (!script || script->entity_ != this || script->removed_) return;
    world_->OnScriptRemoved(script);
}

}  // namespace draug
