#pragma once
// Sound output. A device loads clips by resource name and plays them: one-shots that overlap
// freely, and voices (one per AudioSource) that can loop, stop and restart. Playing a clip
// that is missing is silent. Backends: SDL_mixer for the game, a recording device for tests
// and --headless.
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Component.h"

namespace draug {

enum class SoundCategory { Effects, Music };

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a clip id, or -1 if no clip of that name exists (never an error at load).
    virtual int LoadClip(const std::string& name) = 0;
    virtual void PlayOneShot(int clip, float volume, SoundCategory category) = 0;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual void PlayVoice(int voice, int clip, bool loop, float volume, SoundCategory category) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual bool VoicePlaying(int voice) const = 0;
    virtual void SetCategoryVolume(SoundCategory category, float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual const std::string& ClipName(int clip) const = 0;
};

// Plays nothing; remembers which clips exist so that ids stay stable. Tests can tell it
// which clip names to treat as present and read back what was played: the last plays in
// order (History, at most kHistoryKept of them, so a run of any length stays flat) and a
// count per clip of every play since the start or the last ClearHistory.
class HeadlessAudioDevice : public AudioDevice {
public:
    struct Played {
        std::string clip;
        bool loop;
        bool oneShot;
    };
    // With no list of known clips every name loads; otherwise only the listed ones do.
    HeadlessAudioDevice() = default;
    explicit HeadlessAudioDevice(std::vector<std::string> knownClips);

    int LoadClip(const std::string& name) override;
    void PlayOneShot(int clip, float volume, SoundCategory category) override;
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void PlayVoice(int voice, int clip, bool loop, float volume, SoundCategory category) override;
    void StopVoice(int voice) override;
    bool VoicePlaying(int voice) const override;
    void SetCategoryVolume(SoundCategory, float) override {}
    void SetPaused(bool) override {}
    const std::string& ClipName(int clip) const override;

    static constexpr size_t kHistoryKept = 1024;
    // The last plays, oldest first; never more than kHistoryKept.
    const std::deque<Played>& History() const { return history_; }
    void ClearHistory();
    int CountOf(const std::string& clip) const;
    // The clip a voice is looping or playing now ("" if none).
    std::string VoiceClip(int voice) const;

private:
    bool restricted_ = false;
    std::vector<std::string> known_;
    std::vector<std::string> clips_;
    std::unordered_map<std::string, int> ids_;
    struct Voice {
        int clip = -1;
        bool playing = false;
        bool loop = false;
    };
    std::vector<Voice> voices_;
    void Remember(int clip, bool loop, bool oneShot);
    std::deque<Played> history_;
    std::vector<int> playCounts_;  // by clip id
};

class SilentAudioDevice : public HeadlessAudioDevice {};

// An entity's audio source: plays one-shots and one voice that may loop.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::string clip;  // the clip Play() uses
    bool loop = false;
    bool playOnBegin = false;
    float volume = 1;
    SoundCategory category = SoundCategory::Effects;

    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void PlayOneShot(int clipId, float volumeScale = 1);
    void Play();  // (re)starts `clip` from its beginning on this source's voice
    void Stop();
    bool IsPlaying() const;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    int voice_ = -1;
    bool started_ = false;
};

}  // namespace draug
