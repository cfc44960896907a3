#pragma once
// The witch's homing lightning bolt. Every frame it moves straight toward the player's current
// position by speed x the frame's game time (landing exactly on it when closer), so it stands
// still while the game is paused. It ends in an explosion when its zone meets the player (who
// is hurt), an entity tagged "Ground" (no harm), the player's swing (DestroyBolt), or when
// flyTime runs out (no harm; that end shows two explosions at one spot). Walls, enemies and
// other bolts are passed through, and a bolt outlives the witch that threw it.
//
// The damage is the amount of the bolt's own EnemyAttackDamage, scaled when the bolt begins;
// a bolt without one takes the first in the scene, and where the scene has none it explodes
// harmlessly with a warning.
#include "content/Reflect.h"
#include "core/Sequence.h"

namespace draug::game {

class WitchLightningBoltScript : public Script {
private:
    Ref<Entity> target;  // the player, found by name when created

public:
    TemplateRef explosionPrefab;
    float speed = 0;    // world units per second of game time
    float flyTime = 0;  // seconds of game time before a bolt that hit nothing explodes

    // Shows the explosion at the bolt and destroys it. Called by the bolt itself and by the
    // player's swing; a bolt that is already ending shows nothing more.
    void DestroyBolt();

    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnZoneEnter(const ZoneEvent& other) override;
    void Reflect(Reflector& r) override;

private:
    void Explode();
    void HurtPlayer();
    Sequence FlyTime();
};

}  // namespace draug::game
