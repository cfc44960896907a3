/*
 * Draws a random whole number and, on a 1, instantiates the pick-up beside this entity.
 */
#include "enemies/common/HealthDropRNGScript.h"

#include "content/Content.h"
#include "core/Random.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"

namespace draug::game {

void HealthDropRNGScript::DropRNG() {
    int r = Random::Range(dropRNGMin, dropRNGMax);
    // The range has to contain 1: limits of 1 and 2 always drop, 2 and 5 never do.
    if (r != 1) return;
    Entity* drop = GetWorld().Content()->Instantiate(GetWorld(), HealthDrop);
    if (drop) drop->SetPosition(GetEntity().Position() + Vec3(0.5f, 0, 0));
}

void HealthDropRNGScript::Reflect(Reflector& r) {
    r.Field("HealthDrop", HealthDrop);
    r.Field("dropRNGMin", dropRNGMin);
    r.Field("dropRNGMax", dropRNGMax);
}

DRAUG_SCRIPT(HealthDropRNGScript);

}  // namespace draug::game
