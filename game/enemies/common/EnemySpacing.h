#pragma once
// Keeps the enemies on foot of a scene from standing inside each other, in place of the
// physical collisions between them (which a crowd of hundreds turns into a heap of contacts).
// Once a fixed step, before the bodies move, it sorts the body shapes on the layer Enemies by
// the x their centres will have after the step at their present speeds, and walks the
// neighbours in that order: two whose boxes would overlap, side
// by side and at heights that meet, are pushed apart along x until their boxes stand `gap`
// apart, each by the share of the other's mass (a shape with no dynamic body does not move).
// `strength` is the part of the overlap taken away in one step (1: all of it, as a rigid
// contact would). So a draug walking into the back of another is held behind it, or pushes it
// along when it is idle, and a crowd spreads into a queue. Only neighbours in the sorted order
// are looked at: a step costs a sort and one pass, however close the crowd stands.
//
// Put on one entity of a scene whose layer Enemies does not collide with itself.
#include <vector>

#include "content/Reflect.h"

namespace draug {
class Entity;
}  // namespace draug

namespace draug::game {

class EnemySpacing : public Script {
public:
    float gap = 0;
    float strength = 1;

    void OnPhysicsStep() override;
    void Reflect(Reflector& r) override;

private:
    struct Member {
        float x = 0;        // the box's centre after the step
        float halfWidth = 0;
        float lowY = 0, highY = 0;
        float share = 0;    // the inverse mass: 0 for a body that does not move
        Entity* mover = nullptr;  // the entity of the body, if it moves
        size_t order = 0;   // place in the physics list: breaks ties in x the same way each run
    };
    std::vector<Member> members_;  // kept between steps so that a step allocates nothing
};

}  // namespace draug::game
