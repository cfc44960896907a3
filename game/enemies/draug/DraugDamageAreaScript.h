#pragma once
// The damage area of the draug's blow: the player entering it is hurt by the draug's
// EnemyAttackDamage, once per entry, as every enemy's DamageAreaCheck does; its own name is
// the one the draug's content gives it.
#include "enemies/common/DamageAreaCheck.h"

namespace draug::game {

class DraugDamageAreaScript : public DamageAreaCheck {};

}  // namespace draug::game
