#pragma once
// What the engine's rooms reach of a physics world and its scripts do not (Physics.h keeps it
// private): the debug overlay's view of every collider. Included by the rooms' sources only;
// the game's scripts see Physics.h alone.
#include "physics/Physics.h"

namespace draug {

class PhysicsRooms {
public:
    // Every collider's outline as a closed loop of world points (a circle as a polygon),
    // solids where their bodies stand, zones where they were last placed, each with its kind.
    using OutlineKind = PhysicsWorld::OutlineKind;
    using OutlineFn = PhysicsWorld::OutlineFn;
    static void ForEachShapeOutline(const PhysicsWorld& physics, const OutlineFn& fn) { physics.ForEachShapeOutline(fn); }
};

}  // namespace draug
