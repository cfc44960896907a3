#pragma once
// Every short sound effect of the game, played by name through the world's sound player:
//   SoundManager::PlaySound(GetWorld(), "coinPick");
// A SoundManager with an audio source sits on an entity of every scene that plays sounds;
// when it begins it loads all twenty-two clips and takes its entity's audio source, and every
// effect of its world is played there as an overlapping one-shot. The clips and the source
// belong to the world: they keep their values until the next SoundManager of that world
// begins; the source is held as a Ref, so a sound asked for after its scene is gone plays
// nothing. Two worlds alive at once each play through their own.
#include <string>

#include "content/Reflect.h"

namespace draug::game {

class SoundManager : public Script {
public:
    // Plays the effect of that name in `world`. Always takes one draw of the shared random
    // generator; a null name or one that is not a sound name (names match exactly) plays
    // nothing.
    static void PlaySound(World& world, const char* clip);
    static void PlaySound(World& world, const std::string& clip) { PlaySound(world, clip.c_str()); }

    void OnBegin() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
