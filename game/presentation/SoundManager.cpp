#include "presentation/SoundManager.h"

#include <array>
#include <cstring>

#include "audio/Audio.h"
#include "core/Random.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"

namespace draug::game {
namespace {

// Every clip, one line each, in the order they are loaded: the field that shows its id, the
// resource it is loaded from and the sound name scripts pass. Two clips under one name are a
// pair, of which each call plays one at random.
struct Clip {
    const char* field;
    const char* resource;
    const char* sound;
};

constexpr Clip kClips[] = {
    {"attackSound", "weapon", "weapon"},
    {"jumpSound", "jump", "jump"},
    {"hitSound", "enemyHit", "hit"},
    {"menuOkSound", "menuOk", "menuOk"},
    {"menuCancelSound", "menuCancel", "menuCancel"},
    {"enemyDeathSound", "enemyDeath", "enemyDeath"},
    {"playerDeathSound", "playerDeath", "playerDeath"},
    {"draugAttSound1", "draugAttack1", "draugAttack"},
    {"draugAttSound2", "draugAttack2", "draugAttack"},
    {"coinSound", "coin", "coinPick"},
    {"healthSound", "health", "healthPick"},
    {"witchAttSound1", "witchAttack1", "witchAttack"},
    {"witchAttSound2", "witchAttack2", "witchAttack"},
    {"shopUpgradeSound", "shopUpgrade", "shopUpgrade"},
    {"shopkeeperSound", "shopkeeper", "shopkeeper"},
    {"draugBossAttSound1", "draugBossAttack1", "draugBossAtt"},
    {"draugBossAttSound2", "draugBossAttack2", "draugBossAtt"},
    {"fallenGodAttackSound", "godAttack", "fallenGodAttack"},
    {"fallenGodDeathSound", "godDeath", "fallenGodDeath"},
    {"godThunderSound", "godThunder", "godThunder"},
    {"demonAttackSound", "demonAttack", "demonAttack"},
    {"fenrirAttackSound", "fenrirAttack", "fenrirAttack"},
};
constexpr size_t kClipCount = std::size(kClips);

// What a world's sound player holds: the clip ids of its device (-1 for a clip that is
// missing), the source of the SoundManager that began last and the last pair draw.
struct SoundBank {
    SoundBank() { ids.fill(-1); }
    std::array<int, kClipCount> ids;
    Ref<AudioSource> source;
    int rnd = 0;
};

}  // namespace

void SoundManager::OnBegin() {
    SoundBank& bank = GetWorld().Extension<SoundBank>();
    AudioDevice& device = GetWorld().Audio();
    for (size_t i = 0; i < kClipCount; ++i) bank.ids[i] = device.LoadClip(kClips[i].resource);
    bank.source = GetEntity().GetComponent<AudioSource>();
}

void SoundManager::PlaySound(World& world, const char* clip) {
    SoundBank& bank = world.Extension<SoundBank>();
    bank.rnd = Random::Range(1, 3);  // 1 or 2
    if (!clip) return;
    for (size_t i = 0; i < kClipCount; ++i) {
        if (std::strcmp(kClips[i].sound, clip) != 0) continue;
        bool pair = i + 1 < kClipCount && std::strcmp(kClips[i + 1].sound, clip) == 0;
        int id = bank.ids[pair && bank.rnd != 1 ? i + 1 : i];
        if (AudioSource* src = bank.source.Get()) src->PlayOneShot(id, 1.0f);
        return;
    }
}

void SoundManager::Reflect(Reflector& r) {
    SoundBank& bank = GetWorld().Extension<SoundBank>();
    for (size_t i = 0; i < kClipCount; ++i) r.Field(kClips[i].field, bank.ids[i]);
    r.Field("audioSrc", bank.source);
    r.Field("rnd", bank.rnd);
}

DRAUG_SCRIPT(SoundManager);

}  // namespace draug::game
