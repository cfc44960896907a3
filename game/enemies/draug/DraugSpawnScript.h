#pragma once
// The draug's arrival: fires "Spawn" when it begins, counts spawnTime down by game time,
// then enables the draug's controller (held disabled by the template) and removes itself.
#include "content/Reflect.h"

namespace draug {
class Animator;
}

namespace draug::game {

class DraugController;

class DraugSpawnScript : public Script {
private:
    Ref<DraugController> draugController;
    Ref<Animator> animator;

public:
    float spawnTime = 1;

    // Takes the frame's game time off spawnTime once (for content, e.g. an animation event).
    void SpawnTimer();

    void OnBegin() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
