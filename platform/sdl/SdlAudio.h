#pragma once
// Sound through SDL_mixer (loaded when the device opens: sdl/SdlMixer.h). Clips are Ogg
// Vorbis or WAV files found by resource name, in assets/audio/ then assets/music/ (NAME.ogg
// before NAME.wav).
//
// An effect (audio/) is decoded whole, once, on a thread of its own, so asking for the clips
// costs the game's thread nothing: a one-shot of a clip still being decoded is not heard,
// and a voice asked to play one starts when it is ready (and counts as playing meanwhile).
// Music (music/) is not decoded ahead: the file is streamed as it plays, one track at a
// time, so a voice that starts a track takes the music over from the voice that played it.
//
// Channels: 48 mixing channels to begin with, 16 of them set aside for voices (an
// AudioSource's own, possibly looping, sound), so a one-shot can never take a voice's
// channel; one-shots play on any other free channel. When the channels of either kind are
// all busy, a free channel of the other kind changes sides or more channels are added:
// nothing that plays is ever cut short to make room. Volume is the sound's own volume
// times its category's (effects or music), and a category change reaches sounds already
// playing.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "audio/Audio.h"

namespace draug {

class SdlAudioDevice : public AudioDevice {
public:
    // Opens the audio output. Null (with the reason in `error`) when there is no sound device.
    static std::unique_ptr<SdlAudioDevice> Open(const std::string& assetsDir, std::string& error);
    ~SdlAudioDevice() override;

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

    // Once a frame: voices whose clip has been decoded since start playing.
    void Poll();
    // Waits until every clip asked for so far is decoded (or found broken), and polls.
    void FinishLoading();

    bool Paused() const { return paused_; }
    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    int VoiceChannelCount() const;

    static constexpr int kChannels = 48;
    static constexpr int kVoiceChannels = 16;

private:
    explicit SdlAudioDevice(std::string assetsDir);
    struct Clip {
        std::string name;
        std::string file;
        Mix_Chunk* chunk = nullptr;  // an effect, once decoded
        Mix_Music* music = nullptr;  // a streamed track
        SDL_RWops* stream = nullptr; // the track's open file
        bool decoding = false;
    };
    struct Channel {
        bool forVoices = false;
        int voice = -1;  // the voice that owns it (voice channels only)
        float volume = 1;
        SoundCategory category = SoundCategory::Effects;
    };
    struct Voice {
        bool alive = false;
        int channel = -1;
        // Waiting for its clip to be decoded: what to play then (-1: nothing waits).
        int waitingClip = -1;
        bool loop = false;
        float volume = 1;
        SoundCategory category = SoundCategory::Effects;
    };
    struct Decoded {
        int clip;
        Mix_Chunk* chunk;
        std::string error;
    };
    void DecodeLoop();
    void TakeDecoded();  // the decoder's results into clips_
    void PlayMusic(int voice, int clip, bool loop, float volume, SoundCategory category);
    // A channel that plays nothing now, for a voice or for one-shots; adds channels if needed.
    int FreeChannel(bool forVoice);
    int MixVolume(float volume, SoundCategory category) const;
    float& CategoryVolume(SoundCategory c) { return c == SoundCategory::Music ? music_ : effects_; }

    std::string assetsDir_;
    std::vector<Clip> clips_;
    std::unordered_map<std::string, int> ids_;  // -1 for names that were looked for and are missing
    std::vector<Channel> channels_;
    std::vector<Voice> voices_;
    float effects_ = 1, music_ = 1;
    bool paused_ = false;
    // The music stream: the voice playing it (-1: a one-shot or nothing), its volume.
    int musicVoice_ = -1;
    float musicVolume_ = 1;
    SoundCategory musicCategory_ = SoundCategory::Music;

    // The decoder thread and what passes between it and the game's thread.
    std::mutex decodeMutex_;
    std::condition_variable decodeWake_, decodeDone_;
    std::deque<std::pair<int, std::string>> toDecode_;
    std::vector<Decoded> decoded_;
    std::atomic<int> undecoded_{0};  // clips asked for and not yet taken back
    bool stopDecoding_ = false;
    std::thread decoder_;
};

}  // namespace draug
