#pragma once
// Every short sound effect of the game, played by name through one class-wide player:
//   SoundManager::PlaySound("coinPick");
// A SoundManager with an audio source sits on an entity of every scene that plays sounds;
// when it begins it loads all twenty-two clips and takes its entity's audio source, and every
// effect of that scene is played there as an overlapping one-shot. The clips and the source
// are class-wide and keep their values until the next SoundManager begins; the source is
// held as a Ref, so a sound asked for after its scene is gone plays nothing.
#include "content/Reflect.h"
#include "audio/Audio.h"

namespace draug::game {

class SoundManager : public Script {
public:
    // Clip ids of the audio device; -1 for a clip that is missing.
    static int attackSound;
    static int jumpSound;
    static int hitSound;
    static int menuOkSound;
    static int menuCancelSound;
    static int enemyDeathSound;
    static int playerDeathSound;
    static int draugAttSound1, draugAttSound2;
    static int coinSound;
    static int healthSound;
    static int witchAttSound1, witchAttSound2;
    static int shopUpgradeSound;
    static int shopkeeperSound;
    static int draugBossAttSound1, draugBossAttSound2;
    static int fallenGodAttackSound;
    static int fallenGodDeathSound;
    static int godThunderSound;
    static int demonAttackSound;
    static int fenrirAttackSound;

    // Plays the effect of that name. Always takes one draw of the shared random generator;
    // a null name or one that is not a sound name (names match exactly) plays nothing.
    static void PlaySound(const char* clip);
    static void PlaySound(const std::string& clip) { PlaySound(clip.c_str()); }
    // Draws rnd anew: 1 or 2.
    static void RandomizeSound();

    void OnBegin() override;
    void Reflect(Reflector& r) override;

private:
    static Ref<AudioSource> audioSrc;
    static int rnd;
};

}  // namespace draug::game
