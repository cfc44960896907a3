/*
 * Finds a character's solid shape by skipping triggers, and makes two such shapes ignore each
 * other.
 */
#include "enemies/common/SolidCollider.h"

#include "core/Entity.h"
#include "core/World.h"
#include "physics/Physics.h"

namespace draug::game {

Collider* SolidCollider(const Entity& e) {
    for (Collider* c : e.GetComponents<Collider>())
        if (!c->trigger) return c;
    return nullptr;
}

void PassThroughPlayer(Entity& self) {
    Entity* player = self.GetWorld().FindEntity("Player");
    if (!player) return;
    Collider* theirs = SolidCollider(*player);
    Collider* mine = SolidCollider(self);
    // Only this pair is switched off; if either shape is missing, nothing changes.
    if (theirs && mine) self.GetWorld().Physics().IgnoreCollision(theirs, mine);
}

}  // namespace draug::game
