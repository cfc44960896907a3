#pragma once
// The body shape of a character: the first collider of the entity itself that is not a
// trigger zone (its zones sit on children or come later). Null when it has none.
namespace draug {
class Collider;
class Entity;
}  // namespace draug

namespace draug::game {

Collider* SolidCollider(const Entity& e);

// Switches off collisions between the body shapes of the entity named "Player" and of `self`
// (an enemy at its death or the player's): the player passes through it from now on.
void PassThroughPlayer(Entity& self);

}  // namespace draug::game
