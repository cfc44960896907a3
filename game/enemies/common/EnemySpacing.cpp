#include "enemies/common/EnemySpacing.h"

#include <algorithm>
#include <cmath>

#include "common/Layers.h"
#include "core/Entity.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "physics/Physics.h"

namespace draug::game {

void EnemySpacing::OnPhysicsStep() {
    const std::vector<Collider*>& solids = GetWorld().Physics().SolidsOnLayer(kLayerEnemies);
    members_.clear();
    const float step = FixedDeltaTime();
    for (size_t i = 0; i < solids.size(); ++i) {
        const Collider* c = solids[i];
        // A shape with no body above it stands still, as a solid one would have.
        Entity* host = c->HostEntity();
        const Body* body = host ? host->GetComponent<Body>() : nullptr;
        const Entity& shapeOwner = c->GetEntity();
        const Vec3 scale = shapeOwner.WorldScale();
        const Vec2 size = c->shape == ShapeKind::Circle ? Vec2{2 * c->radius, 2 * c->radius} : c->size;
        const Vec3 at = shapeOwner.Position();
        Member m;
        // Where this step will carry it at its last speed: walkers keep theirs from step to
        // step, so neighbours end the step `gap` apart rather than a step's walk into each other.
        m.x = at.x + c->offset.x * scale.x + (body ? body->Velocity().x * step : 0.0f);
        const float y = at.y + c->offset.y * scale.y;
        m.halfWidth = 0.5f * size.x * std::fabs(scale.x);
        const float halfHeight = 0.5f * size.y * std::fabs(scale.y);
        m.lowY = y - halfHeight;
        m.highY = y + halfHeight;
        const float mass = body && body->Type() == BodyType::Dynamic ? body->Mass() : 0.0f;
        m.share = mass > 0 ? 1 / mass : 0;
        m.mover = m.share > 0 ? host : nullptr;
        m.order = i;
        members_.push_back(m);
    }
    std::sort(members_.begin(), members_.end(),
              [](const Member& a, const Member& b) { return a.x != b.x ? a.x < b.x : a.order < b.order; });
    for (size_t i = 0; i + 1 < members_.size(); ++i) {
        Member& a = members_[i];
        Member& b = members_[i + 1];
        const float shares = a.share + b.share;
        if (shares <= 0 || (a.mover && a.mover == b.mover)) continue;
        if (a.highY <= b.lowY || b.highY <= a.lowY) continue;  // one above the other
        const float overlap = a.halfWidth + b.halfWidth + gap - (b.x - a.x);
        if (overlap <= 0) continue;
        const float push = overlap * strength;
        const float backA = push * a.share / shares, onB = push * b.share / shares;
        a.x -= backA;
        b.x += onB;
        if (backA != 0) {
            Vec3 p = a.mover->Position();
            a.mover->SetPosition({p.x - backA, p.y, p.z});
        }
        if (onB != 0) {
            Vec3 p = b.mover->Position();
            b.mover->SetPosition({p.x + onB, p.y, p.z});
        }
    }
}

void EnemySpacing::Reflect(Reflector& r) {
    r.Field("gap", gap);
    r.Field("strength", strength);
}

DRAUG_SCRIPT(EnemySpacing);

}  // namespace draug::game
