#pragma once
// The battle's background music: the regular piece from the start, the boss piece during a
// boss fight, each looping on the entity's audio source from its beginning at every switch.
// The spawner does the switching; the music player only checks its set-up when it begins.
// The clips are music resources named at design time ("regular", "boss").
#include <string>

#include "audio/Audio.h"
#include "content/Reflect.h"

namespace draug::game {

class SongManager : public Script {
public:
    std::string regularMusic;
    std::string bossMusic;
    Ref<AudioSource> audioSource;

    void PlayRegularMusic();
    void PlayBossMusic();

    void OnBegin() override;
    void Reflect(Reflector& r) override;

private:
    bool Missing(const std::string& clip) const;
    void PlayLooping(const std::string& clip);
};

}  // namespace draug::game
