#include "spawning/SpawnPoint.h"

#include <algorithm>
#include <cmath>

namespace draug::game {

float SpawnPointClearOf(float drawnX, float y, Vec3 player, Vec3 leftMarker, Vec3 rightMarker, float clearance) {
    if (Distance({drawnX, y, 0}, player) >= clearance) return drawnX;
    const float lo = std::min(leftMarker.x, rightMarker.x);
    const float hi = std::max(leftMarker.x, rightMarker.x);
    // Along the line y the points nearer than `clearance` to the player lie within `reach`
    // of its x.
    const float dy = y - player.y;
    const float reach = std::sqrt(std::max(0.0f, clearance * clearance - dy * dy - player.z * player.z));
    const float rightFrom = player.x + reach;
    const float leftTo = player.x - reach;

    float side = drawnX > player.x ? 1.0f : drawnX < player.x ? -1.0f : 0.0f;
    if (side == 0) side = Distance(player, leftMarker) < Distance(player, rightMarker) ? 1.0f : -1.0f;
    const float wanted = drawnX + side * clearance;
    // The point on that side nearest to x, if the side has room.
    auto onSide = [&](float s, float x, float& out) {
        if (s > 0 ? rightFrom > hi : leftTo < lo) return false;
        out = s > 0 ? std::clamp(x, rightFrom, hi) : std::clamp(x, lo, leftTo);
        return true;
    };
    float x = 0;
    if (onSide(side, wanted, x)) return x;
    if (onSide(-side, 2 * player.x - wanted, x)) return x;
    return std::fabs(lo - player.x) >= std::fabs(hi - player.x) ? lo : hi;
}

}  // namespace draug::game
