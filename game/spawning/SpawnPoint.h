#pragma once
// Where a draug or a witch portal appears, given the x drawn between the spawn-limit markers:
// at least `clearance` from the player (measured in three dimensions from the point at height
// y) and between the markers, so nothing ever appears on top of the player.
//
// A drawn point far enough away stays. One too near moves `clearance` further out on its own
// side of the player (a point right at the player goes toward the marker farther from it),
// stopping at the marker; if that side has no room clear of the player, it goes to the same
// distance on the other side; if neither side has room, it lands on the marker farther from
// the player.
#include "core/Math.h"

namespace draug::game {

float SpawnPointClearOf(float drawnX, float y, Vec3 player, Vec3 leftMarker, Vec3 rightMarker, float clearance);

}  // namespace draug::game
