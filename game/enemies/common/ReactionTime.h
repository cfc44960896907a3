#pragma once
// The least time between an attack showing on screen (a swing or cast beginning, a thrown
// thing appearing) and its hurting the player: a player who watches can always react.
namespace draug::game {

inline constexpr float kReactionTime = 0.4f;

}  // namespace draug::game
