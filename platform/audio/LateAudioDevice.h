#pragma once
// A sound device that can be handed out before the real one is open, so the audio output
// opens after the first picture is on screen instead of before it. Until Open: clip names
// are noted (every non-empty name gets an id), voices are kept with the looping clip they
// should play, volumes and pause are kept, and one-shots are dropped (nothing can be heard
// yet). Open hands it all to the real device, and from then on every call goes there.
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"

namespace draug {

class LateAudioDevice : public AudioDevice {
public:
    // The real device (null: none could be opened, the game stays silent).
    void Open(std::unique_ptr<AudioDevice> real);
    bool IsOpen() const { return opened_; }
    void Close() { real_.reset(); }  // the real device goes (before its library shuts down)
    AudioDevice* Real() const { return real_.get(); }

    int LoadClip(const std::string& name) override;
    void PlayOneShot(int clip, float volume, SoundCategory category) override;
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void PlayVoice(int voice, int clip, bool loop, float volume, SoundCategory category) override;
    void StopVoice(int voice) override;
    bool VoicePlaying(int voice) const override;
    void SetCategoryVolume(SoundCategory category, float volume) override;
    void SetPaused(bool paused) override;
    const std::string& ClipName(int clip) const override;

private:
    int RealClip(int clip) const { return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip].real : -1; }
    int RealVoice(int voice) const { return voice >= 0 && voice < static_cast<int>(voices_.size()) ? voices_[voice].real : -1; }

    struct Clip {
        std::string name;
        int real = -1;
    };
    struct Voice {
        bool alive = true;
        int real = -1;
        // Before Open: the looping clip it is to play (-1: none), and how.
        int loopClip = -1;
        float volume = 1;
        SoundCategory category = SoundCategory::Effects;
    };
    std::unique_ptr<AudioDevice> real_;
    bool opened_ = false;
    std::vector<Clip> clips_;
    std::vector<Voice> voices_;
    float effects_ = 1, music_ = 1;
    bool paused_ = false;
};

}  // namespace draug
