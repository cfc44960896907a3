/*
 * Plays sound clips by handing them to SDL_mixer channels. Clips and voices are known to callers
 * by their index in clips_ and voices_, and channels_ mirrors the mixer's channels index for
 * index. Both kinds of play ask FreeChannel for a silent channel, record the sound's volume and
 * category there, then start it. A voice and its channel name each other, and the link counts only
 * while both sides agree.
 */
#include "sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "io/TextFile.h"
#include "log/Log.h"

namespace draug {
namespace fs = std::filesystem;

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const std::string& assetsDir, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // the music loops; without it they are silent, not an error
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(assetsDir));
    // Sized by the count the mixer really granted, so an index into channels_ is also a mixer
    // channel.
    device->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kChannels)));
    for (int i = 0; i < kVoiceChannels && i < device->ChannelCount(); ++i) device->channels_[i].forVoices = true;
    return device;
}

SdlAudioDevice::SdlAudioDevice(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Order matters: silence the channels, free the chunks they were reading, and only then close
    // the mixer.
    Mix_HaltChannel(-1);
    for (Clip& c : clips_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::VoiceChannelCount() const {
    int n = 0;
    for (const Channel& c : channels_) n += c.forVoices ? 1 : 0;
    return n;
}

// Tries a silent channel of the wanted kind, then borrows one of the other kind, then grows the
// pool. Returns -1 if the mixer adds none, and the caller drops the sound.
int SdlAudioDevice::FreeChannel(bool forVoice) {
    int n = ChannelCount();
    for (int i = 0; i < n; ++i)
        if (channels_[i].forVoices == forVoice && !Mix_Playing(i)) return i;
    // Keep a few free channels on the other side; past that, one may change sides.
    int spareOfOther = 0, candidate = -1;
    for (int i = 0; i < n; ++i)
        if (channels_[i].forVoices != forVoice && !Mix_Playing(i)) {
            ++spareOfOther;
            if (candidate < 0) candidate = i;
        }
    // At least five must be free, so four remain after one changes sides.
    if (spareOfOther > 4) {
        for (Voice& v : voices_)
            if (v.channel == candidate) v.channel = -1;
        channels_[candidate] = {forVoice, -1, 1, SoundCategory::Effects};
        return candidate;
    }
    // With 48 channels this asks for 64 and returns 48, the first new one; the new ones all get
    // the wanted kind.
    int grown = Mix_AllocateChannels(n + 16);
    if (grown <= n) return -1;
    channels_.resize(static_cast<size_t>(grown));
    for (int i = n; i < grown; ++i) channels_[i].forVoices = forVoice;
    return n;
}

// Scales to the mixer's 0 to 128: volume 0.5 in a category at 0.5 gives 32.
int SdlAudioDevice::MixVolume(float volume, SoundCategory category) const {
    float v = volume * (category == SoundCategory::Music ? music_ : effects_);
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SdlAudioDevice::LoadClip(const std::string& name) {
    if (name.empty()) return -1;
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    int id = -1;
    bool reported = false;
    // Characters 0 to 4 are the folder and those from 6 on the extension: "door" is first tried as
    // audio/door.ogg.
    for (const char* kind : {"audio/.ogg", "audio/.wav", "music/.ogg", "music/.wav"}) {
        std::string k = kind;
        fs::path file = fs::path(assetsDir_) / k.substr(0, 5) / (name + k.substr(6));
        // The file is opened and closed here: SDL_mixer does not always close it on a bad file.
        SDL_RWops* rw = OpenForReading(file);
        if (!rw) continue;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
        if (!chunk) {
            Log::Warning("sound '" + name + "': cannot load " + file.string() + ": " + Mix_GetError());
            reported = true;
            // A file that exists but fails to load ends the search; later candidates are not
            // tried.
            break;
        }
        clips_.push_back({name, chunk});
        id = static_cast<int>(clips_.size()) - 1;
        break;
    }
    if (id < 0 && !reported) Log::Warning("sound '" + name + "' not found in " + assetsDir_ + "/audio or /music");
    // Failures are remembered too, so a bad name warns and searches the disk once.
    ids_[name] = id;
    return id;
}

const std::string& SdlAudioDevice::ClipName(int clip) const {
    // Static because a reference to it is returned.
    static const std::string none;
    return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip].name : none;
}

void SdlAudioDevice::PlayOneShot(int clip, float volume, SoundCategory category) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    int ch = FreeChannel(false);
    if (ch < 0) return;
    channels_[ch] = {false, -1, volume, category};
    Mix_Volume(ch, MixVolume(volume, category));
    // A sound started during a pause is held at once, until SetPaused(false) resumes it.
    if (Mix_PlayChannel(ch, clips_[clip].chunk, 0) >= 0 && paused_) Mix_Pause(ch);
}

int SdlAudioDevice::CreateVoice() {
    voices_.push_back({true, -1});
    return static_cast<int>(voices_.size()) - 1;
}

void SdlAudioDevice::DestroyVoice(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    StopVoice(voice);
    // The slot stays, so the other voices' ids remain valid.
    voices_[voice].alive = false;
}

void SdlAudioDevice::PlayVoice(int voice, int clip, bool loop, float volume, SoundCategory category) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].alive) return;
    // Comes before the clip check, so an invalid clip still silences the voice.
    StopVoice(voice);
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    int ch = FreeChannel(true);
    if (ch < 0) return;
    // A stopped voice that still named this channel loses it.
    for (Voice& v : voices_)
        if (v.channel == ch) v.channel = -1;
    channels_[ch] = {true, voice, volume, category};
    voices_[voice].channel = ch;
    Mix_Volume(ch, MixVolume(volume, category));
    if (Mix_PlayChannel(ch, clips_[clip].chunk, loop ? -1 : 0) >= 0 && paused_) Mix_Pause(ch);
}

void SdlAudioDevice::StopVoice(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    int ch = voices_[voice].channel;
    if (ch >= 0 && channels_[ch].voice == voice) {
        Mix_HaltChannel(ch);
        channels_[ch].voice = -1;
    }
    voices_[voice].channel = -1;
}

bool SdlAudioDevice::VoicePlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    int ch = voices_[voice].channel;
    // Mix_Playing ignores pausing, so a paused voice still counts as playing.
    return ch >= 0 && channels_[ch].voice == voice && Mix_Playing(ch);
}

void SdlAudioDevice::SetCategoryVolume(SoundCategory category, float volume) {
    CategoryVolume(category) = std::clamp(volume, 0.0f, 1.0f);
    // Silent channels can be skipped: their volume is set when they next play.
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (channels_[i].category == category && Mix_Playing(i)) Mix_Volume(i, MixVolume(channels_[i].volume, category));
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace draug
