#pragma once
// The area the Peikko's blow hits: the player entering it is hurt by the Peikko's
// EnemyAttackDamage, once per entry, as every enemy damage area does. The strike animation
// switches the area on and off.
#include "enemies/common/DamageAreaCheck.h"

namespace draug::game {

class PeikkoDamageAreaScript : public DamageAreaCheck {};

}  // namespace draug::game
