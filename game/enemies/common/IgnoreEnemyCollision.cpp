/*
 * Sets one layer rule on the world's physics at begin; nothing here restores it.
 */
#include "enemies/common/IgnoreEnemyCollision.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "physics/Physics.h"

namespace draug::game {

void IgnoreEnemyCollision::OnBegin() { GetWorld().Physics().SetLayerCollision(7, 8, false); }

DRAUG_SCRIPT(IgnoreEnemyCollision);

}  // namespace draug::game
