#pragma once
// The game's physics layers, each named once: scripts use the constants, content writes the
// names (registered with the engine from Layers.cpp), and which pairs meet is each scene's
// "layerCollisionsOff".
namespace draug::game {

enum Layer : int {
    kLayerDefault = 0,      // "Default": the walls' sensors, the zones of most enemies
    kLayerGround = 6,       // "Ground"
    kLayerPlayer = 7,       // "Player"
    kLayerEnemies = 8,      // "Enemies": enemies on foot, which the player walks through (and, in the battle, each other)
    kLayerBolts = 9,        // "Bolts": the witches' bolts, which meet the player and the ground
    kLayerCrows = 10,       // "Crows": through the player and over the enemies on foot
    kLayerDraugZones = 11,  // "DraugZones": the draugs' zones, which meet only the player
    kLayerWallChecks = 12,  // "WallChecks": the draugs' wall checks, which meet only layer 0
};

struct LayerName {
    const char* name;
    Layer layer;
};
inline constexpr LayerName kLayerNames[] = {
    {"Default", kLayerDefault}, {"Ground", kLayerGround},         {"Player", kLayerPlayer},
    {"Enemies", kLayerEnemies}, {"Bolts", kLayerBolts},           {"Crows", kLayerCrows},
    {"DraugZones", kLayerDraugZones}, {"WallChecks", kLayerWallChecks},
};

}  // namespace draug::game
