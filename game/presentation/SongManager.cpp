/*
 * Starts and switches looping music on one audio source. OnBegin reports missing clips, makes sure
 * there is a source and starts the regular piece; both play methods go through PlayLooping.
 */
#include "presentation/SongManager.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "log/Log.h"

namespace draug::game {

bool SongManager::Missing(const std::string& clip) const {
    // An empty name counts as missing without asking the device; a negative id means the clip
    // could not be loaded.
    return clip.empty() || GetWorld().Audio().LoadClip(clip) < 0;
}

void SongManager::OnBegin() {
    std::string problem;
    if (Missing(regularMusic))
        problem += "The Regular Audio Clip has not been initialized in the inspector, please do this now. ";
    if (Missing(bossMusic))
        problem += "The Bo\u00B4ss Audio Clip has not been initialized in the inspector, please do this now. ";
    // Both findings go out as one error, and the set-up carries on regardless.
    if (!problem.empty()) Log::Error(problem);

    audioSource = GetEntity().GetComponent<AudioSource>();
    if (!audioSource) {
        Log::Warning("AudioSource component missing from this gameobject. Adding one.");
        AudioSource* added = GetEntity().AddComponent<AudioSource>();
        // Set only on a source added here; one already on the entity keeps its own category.
        added->category = SoundCategory::Music;
        audioSource = added;
    }
    // Must come after the source is settled, since PlayLooping does nothing without one.
    PlayRegularMusic();
}

void SongManager::PlayLooping(const std::string& clip) {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    source->Stop();
    source->loop = true;
    source->clip = clip;
    source->Play();
}

void SongManager::PlayRegularMusic() { PlayLooping(regularMusic); }

void SongManager::PlayBossMusic() { PlayLooping(bossMusic); }

void SongManager::Reflect(Reflector& r) {
    r.Field("regularMusic", regularMusic);
    r.Field("bossMusic", bossMusic);
    r.Field("audioSource", audioSource);
    r.Operation("PlayRegularMusic", [this] { PlayRegularMusic(); });
    r.Operation("PlayBossMusic", [this] { PlayBossMusic(); });
}

DRAUG_SCRIPT(SongManager);

}  // namespace draug::game
