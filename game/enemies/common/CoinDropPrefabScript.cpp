/*
 * Instantiates the coin template and moves the new entity to this one's position; when no entity
 * comes back, nothing is placed.
 */
#include "enemies/common/CoinDropPrefabScript.h"

#include "content/Content.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"

namespace draug::game {

void CoinDropPrefabScript::CoinDrop() {
    Entity* coin = GetWorld().Content()->Instantiate(GetWorld(), coinDropPrefab);
    if (coin) coin->SetPosition(GetEntity().Position());
}

void CoinDropPrefabScript::Reflect(Reflector& r) { r.Field("coinDropPrefab", coinDropPrefab); }

DRAUG_SCRIPT(CoinDropPrefabScript);

}  // namespace draug::game
