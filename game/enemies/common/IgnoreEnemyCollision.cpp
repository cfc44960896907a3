/*
 * Clears one layer-pair flag in the world's physics as the script begins, so no enemy needs its
 * own exception.
 */
#include "enemies/common/IgnoreEnemyCollision.h"

#include "common/Layers.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "physics/Physics.h"

namespace draug::game {

void IgnoreEnemyCollision::OnBegin() { GetWorld().Physics().SetLayerCollision(kLayerPlayer, kLayerEnemies, false); }

DRAUG_SCRIPT(IgnoreEnemyCollision);

}  // namespace draug::game
