#pragma once
// The crow's flight. It enters on a 45-degree descent from wherever its template puts it,
// levels off from the first frame in which it is below height 2.1, and flies back and forth
// at that height, turning at every wall it touches (then ignoring walls for 1 s). Whenever
// its x is within 1 unit of the player's (both ends included, heights not compared) it dives
// and drops a bomb 0.2 s later; one drop attack lasts 1.2 s, so a crow that stays over the
// player bombs every 1.2 s. Once its EnemyHealth is dead it falls at (0.5 x direction, -2)
// with gravity scale 2 and never attacks again; touching the ground's layer (6), dead or
// alive, plays its ground hit, stops its sliding and removes this controller, leaving the
// body to physics.
//
// It does not watch the player's death: it keeps flying and bombing until it dies.
// The velocity is set in every physics step, so gravity never builds up on a living crow.
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug {
class Animator;
class Body;
}  // namespace draug

namespace draug::game {

class CrowControllerScript : public Script {
public:
    // Below this height the entry descent is over.
    static constexpr float kLevelHeight = 2.1f;
    // Half the width of the window around the player's x in which the crow drops a bomb.
    static constexpr float kDropReach = 1.0f;

    float moveSpeed = 0;  // set to 0.5 when the crow dies

private:
    int movementDirection = 1;  // +1 right, -1 left
    Ref<Entity> target;
    Ref<Animator> animator;

public:
    TemplateRef dropPrefab;
    Ref<Entity> dropPoint;
    bool attaking = false;  // from the start of a drop attack until 1 s after its bomb

private:
    bool wallTouch = false;      // for 1 s after a wall contact: walls are ignored meanwhile
    bool deathAnim = false;      // the death has been handled
    bool SpawnmoveBool = false;  // the entry descent runs
    bool entryLogged = false;    // its start has been written to the log
    Ref<Body> rb;
    void LogHeight(const char* what) const;

public:
    // Starts a drop attack unless one runs. Called by the crow's own OnFrame.
    void DropAttack();
    // Holds wallTouch for 1 s. Started by the crow's own OnContact.
    Sequence WallTouch();

    int MovementDirection() const { return movementDirection; }
    bool WallTouched() const { return wallTouch; }
    bool DeathHandled() const { return deathAnim; }
    bool Entering() const { return SpawnmoveBool; }

    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnContact(const ContactEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    void SpawntMove();
    void Move();
    void DeathMove();
    Sequence DropAttackCo();
};

}  // namespace draug::game
