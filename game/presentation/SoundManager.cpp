/*
 * Turns a sound name into a one-shot on a shared audio source. Two constant tables carry the
 * wiring: one ties each clip id to the resource it is loaded from, the other ties each name a
 * caller may pass to one or two of those ids. OnBegin fills the ids and takes the source;
 * PlaySound then draws a number, looks the name up and plays the clip. A call before the first
 * OnBegin finds no source and stays silent.
 */
#include "presentation/SoundManager.h"

#include <cstring>

#include "core/Random.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"

namespace draug::game {

// Until the first OnBegin the ids hold -1, the same value as for a missing clip.
int SoundManager::attackSound = -1;
int SoundManager::jumpSound = -1;
int SoundManager::hitSound = -1;
int SoundManager::menuOkSound = -1;
int SoundManager::menuCancelSound = -1;
int SoundManager::enemyDeathSound = -1;
int SoundManager::playerDeathSound = -1;
int SoundManager::draugAttSound1 = -1;
int SoundManager::draugAttSound2 = -1;
int SoundManager::coinSound = -1;
int SoundManager::healthSound = -1;
int SoundManager::witchAttSound1 = -1;
int SoundManager::witchAttSound2 = -1;
int SoundManager::shopUpgradeSound = -1;
int SoundManager::shopkeeperSound = -1;
int SoundManager::draugBossAttSound1 = -1;
int SoundManager::draugBossAttSound2 = -1;
int SoundManager::fallenGodAttackSound = -1;
int SoundManager::fallenGodDeathSound = -1;
int SoundManager::godThunderSound = -1;
int SoundManager::demonAttackSound = -1;
int SoundManager::fenrirAttackSound = -1;
Ref<AudioSource> SoundManager::audioSrc;
int SoundManager::rnd = 0;

namespace {

// The sound names scripts pass, and the clip (or pair of clips) each plays.
struct SoundName {
    const char* name;
    // A pointer to the id, not its value: the table is set up while the ids are still -1, and
    // PlaySound must read what OnBegin has loaded since.
    int* first;
    int* second;  // null for a name with one clip
};

// A new sound needs a static id, a row here and a row in kClips; without the latter its id stays
// -1. Keep the names unique, as the search stops at the first match.
const SoundName kSounds[] = {
    {"weapon", &SoundManager::attackSound, nullptr},
    {"jump", &SoundManager::jumpSound, nullptr},
    {"hit", &SoundManager::hitSound, nullptr},
    {"menuOk", &SoundManager::menuOkSound, nullptr},
    {"menuCancel", &SoundManager::menuCancelSound, nullptr},
    {"enemyDeath", &SoundManager::enemyDeathSound, nullptr},
    {"playerDeath", &SoundManager::playerDeathSound, nullptr},
    {"draugAttack", &SoundManager::draugAttSound1, &SoundManager::draugAttSound2},
    {"coinPick", &SoundManager::coinSound, nullptr},
    {"healthPick", &SoundManager::healthSound, nullptr},
    {"witchAttack", &SoundManager::witchAttSound1, &SoundManager::witchAttSound2},
    {"shopUpgrade", &SoundManager::shopUpgradeSound, nullptr},
    {"shopkeeper", &SoundManager::shopkeeperSound, nullptr},
    {"draugBossAtt", &SoundManager::draugBossAttSound1, &SoundManager::draugBossAttSound2},
    {"fallenGodAttack", &SoundManager::fallenGodAttackSound, nullptr},
    {"fallenGodDeath", &SoundManager::fallenGodDeathSound, nullptr},
    {"godThunder", &SoundManager::godThunderSound, nullptr},
    {"demonAttack", &SoundManager::demonAttackSound, nullptr},
    {"fenrirAttack", &SoundManager::fenrirAttackSound, nullptr},
};

// The clips in the order they are loaded, with their resource names.
struct ClipResource {
    // Where OnBegin writes the loaded id; kSounds points at the same variable and so sees it.
    int* clip;
    const char* resource;
};

// The resource name may differ from the name played: "hit" goes through hitSound to the resource
// "enemyHit", and "coinPick" through coinSound to "coin".
const ClipResource kClips[] = {
    {&SoundManager::attackSound, "weapon"},
    {&SoundManager::jumpSound, "jump"},
    {&SoundManager::hitSound, "enemyHit"},
    {&SoundManager::menuOkSound, "menuOk"},
    {&SoundManager::menuCancelSound, "menuCancel"},
    {&SoundManager::enemyDeathSound, "enemyDeath"},
    {&SoundManager::playerDeathSound, "playerDeath"},
    {&SoundManager::draugAttSound1, "draugAttack1"},
    {&SoundManager::draugAttSound2, "draugAttack2"},
    {&SoundManager::coinSound, "coin"},
    {&SoundManager::healthSound, "health"},
    {&SoundManager::witchAttSound1, "witchAttack1"},
    {&SoundManager::witchAttSound2, "witchAttack2"},
    {&SoundManager::shopUpgradeSound, "shopUpgrade"},
    {&SoundManager::shopkeeperSound, "shopkeeper"},
    {&SoundManager::draugBossAttSound1, "draugBossAttack1"},
    {&SoundManager::draugBossAttSound2, "draugBossAttack2"},
    {&SoundManager::fallenGodAttackSound, "godAttack"},
    {&SoundManager::fallenGodDeathSound, "godDeath"},
    {&SoundManager::godThunderSound, "godThunder"},
    {&SoundManager::demonAttackSound, "demonAttack"},
    {&SoundManager::fenrirAttackSound, "fenrirAttack"},
};

}  // namespace

void SoundManager::OnBegin() {
    AudioDevice& device = GetWorld().Audio();
    // Done again by each SoundManager that begins, so the ids come from the audio device of its
    // own world.
    for (const ClipResource& c : kClips) *c.clip = device.LoadClip(c.resource);
    audioSrc = GetEntity().GetComponent<AudioSource>();
}

// The upper bound 3 is excluded, which leaves an even choice between the clips of a pair.
void SoundManager::RandomizeSound() { rnd = Random::Range(1, 3); }

void SoundManager::PlaySound(const char* clip) {
    // Drawn before the name is looked at; moving it below the null test would change the numbers
    // that later users of the shared generator get.
    RandomizeSound();
    if (!clip) return;
    for (const SoundName& s : kSounds) {
        if (std::strcmp(s.name, clip) != 0) continue;
        // For "draugAttack", rnd 1 plays draugAttSound1 and rnd 2 plays draugAttSound2; for
        // "jump", second is null, so the draw has no effect.
        int id = (s.second && rnd != 1) ? *s.second : *s.first;
        if (AudioSource* src = audioSrc.Get()) src->PlayOneShot(id, 1.0f);
        return;
    }
}

void SoundManager::Reflect(Reflector& r) {
    r.Field("attackSound", attackSound);
    r.Field("jumpSound", jumpSound);
    r.Field("hitSound", hitSound);
    r.Field("menuOkSound", menuOkSound);
    r.Field("menuCancelSound", menuCancelSound);
    r.Field("enemyDeathSound", enemyDeathSound);
    r.Field("playerDeathSound", playerDeathSound);
    r.Field("draugAttSound1", draugAttSound1);
    r.Field("draugAttSound2", draugAttSound2);
    r.Field("coinSound", coinSound);
    r.Field("healthSound", healthSound);
    r.Field("witchAttSound1", witchAttSound1);
    r.Field("witchAttSound2", witchAttSound2);
    r.Field("shopUpgradeSound", shopUpgradeSound);
    r.Field("shopkeeperSound", shopkeeperSound);
    r.Field("draugBossAttSound1", draugBossAttSound1);
    r.Field("draugBossAttSound2", draugBossAttSound2);
    r.Field("fallenGodAttackSound", fallenGodAttackSound);
    r.Field("fallenGodDeathSound", fallenGodDeathSound);
    r.Field("godThunderSound", godThunderSound);
    r.Field("demonAttackSound", demonAttackSound);
    r.Field("fenrirAttackSound", fenrirAttackSound);
    r.Field("audioSrc", audioSrc);
    r.Field("rnd", rnd);
}

DRAUG_SCRIPT(SoundManager);

}  // namespace draug::game
