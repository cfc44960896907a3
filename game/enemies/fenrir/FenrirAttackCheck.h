#pragma once
// Fenrir's attack check, on a child: a trigger zone (the player by tag inside it makes Fenrir
// lunge) and a solid box, the bite, switched on only while the player is inside. A bite is the
// box touching the entity named "Player": it hurts through Fenrir's EnemyAttackDamage and
// starts the recovery.
#include "content/Reflect.h"

namespace draug::game {

class FenrirAttackCheck : public Script {
  public:
    // Destroys the check's own entity (Fenrir's death).
    void DestroyThis();

    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void OnContact(const ContactEvent& other) override;
    void Reflect(Reflector& r) override;

  private:
    void SetBite(bool on);
};

}  // namespace draug::game
