/*
 * Plays effects and music through SDL_mixer, with the clip, channel and voice tables kept on the
 * game's thread and the decoding of effects on a second one. LoadClip puts an effect's file in
 * toDecode_, DecodeLoop turns it into a chunk in decoded_, and TakeDecoded moves that into clips_;
 * decodeMutex_ guards both lists and stopDecoding_. Clips, voices and channels are named by their
 * index. A voice and its channel point at each other, and a sound counts as the voice's only while
 * both still agree. Open has to succeed first, since it sets the function table the other calls
 * use.
 */
#include "sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "io/SdlThreadData.h"
#include "io/TextFile.h"
#include "log/Log.h"
#include "sdl/SdlMixer.h"

namespace draug {
namespace fs = std::filesystem;

namespace {
// Filled by Open before any device exists; every device's calls go through it.
const SdlMixer* mix = nullptr;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const std::string& assetsDir, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!(mix = SdlMixer::Get(error))) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->Mix_Init(MIX_INIT_OGG);  // the music loops; without it they are silent, not an error
    if (mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. It starts the decoder thread,
    // which needs mix set and the output already open: SDL_mixer converts an effect to the
    // output's format as it loads.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(assetsDir));
    // Sized by what the mixer really gave, which may be fewer than asked for; the loop below stops
    // at that count too.
    device->channels_.resize(static_cast<size_t>(mix->Mix_AllocateChannels(kChannels)));
    for (int i = 0; i < kVoiceChannels && i < device->ChannelCount(); ++i) device->channels_[i].forVoices = true;
    return device;
}

SdlAudioDevice::SdlAudioDevice(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
    // Started in the body, when the members the thread uses have all been constructed.
    decoder_ = std::thread([this] { DecodeLoop(); });
}

// The order matters: the decoder is joined first, so no result can arrive later, then its last
// results go into clips_ to be freed with the rest, and playback halts before the chunks and
// tracks it reads are freed.
SdlAudioDevice::~SdlAudioDevice() {
    {
        std::lock_guard<std::mutex> lock(decodeMutex_);
        stopDecoding_ = true;
        toDecode_.clear();
    }
    decodeWake_.notify_all();
    decoder_.join();
    TakeDecoded();
    mix->Mix_HaltChannel(-1);
    mix->Mix_HaltMusic();
    for (Clip& c : clips_) {
        if (c.chunk) mix->Mix_FreeChunk(c.chunk);
        if (c.music) mix->Mix_FreeMusic(c.music);
        // Closed after its track, which reads from it; it was handed over with a free flag of 0,
        // so SDL_mixer leaves the closing to this class.
        if (c.stream) SDL_RWclose(c.stream);
    }
    mix->Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the decoder thread and holds the lock except while it reads and decodes, so the game's
// thread can queue clips or take results meanwhile. It never touches clips_, only the index and a
// copy of the path.
void SdlAudioDevice::DecodeLoop() {
    FreeSdlThreadData freeOnExit;
    std::unique_lock<std::mutex> lock(decodeMutex_);
    for (;;) {
        decodeWake_.wait(lock, [this] { return stopDecoding_ || !toDecode_.empty(); });
        if (stopDecoding_) return;
        auto [clip, file] = toDecode_.front();
        toDecode_.pop_front();
        lock.unlock();
        Decoded d{clip, nullptr, ""};
        // The file is opened and closed here: SDL_mixer does not always close it on a bad file.
        std::string why;
        if (SDL_RWops* rw = OpenForReading(file, &why)) {
            d.chunk = mix->Mix_LoadWAV_RW(rw, 0);
            if (!d.chunk) d.error = SDL_GetError();
            SDL_RWclose(rw);
        } else {
            // No reason given means the file was not there, although LoadClip had opened it when
            // it queued the clip.
            d.error = why.empty() ? "the file is gone" : why;
        }
        lock.lock();
        // A failure is handed back as well, with a null chunk, so the count of outstanding clips
        // still comes out right and FinishLoading does not wait forever.
        decoded_.push_back(std::move(d));
        decodeDone_.notify_all();
    }
}

void SdlAudioDevice::TakeDecoded() {
    if (undecoded_.load(std::memory_order_acquire) == 0) return;
    std::vector<Decoded> done;
    {
        std::lock_guard<std::mutex> lock(decodeMutex_);
        // Swapped out whole, so the lock is not held while the clips are updated and warnings
        // written.
        done.swap(decoded_);
    }
    for (Decoded& d : done) {
        Clip& c = clips_[d.clip];
        c.decoding = false;
        c.chunk = d.chunk;
        if (!c.chunk) Log::Warning("sound '" + c.name + "': cannot load " + c.file + ": " + d.error);
        undecoded_.fetch_sub(1, std::memory_order_release);
    }
}

void SdlAudioDevice::Poll() {
    if (undecoded_.load(std::memory_order_acquire) == 0) return;
    TakeDecoded();
    for (size_t v = 0; v < voices_.size(); ++v) {
        Voice& voice = voices_[v];
        // A clip that failed is no longer decoding either: its voice stops waiting, and PlayVoice
        // finds no chunk and stays silent.
        if (voice.waitingClip < 0 || clips_[voice.waitingClip].decoding) continue;
        int clip = voice.waitingClip;
        voice.waitingClip = -1;
        PlayVoice(static_cast<int>(v), clip, voice.loop, voice.volume, voice.category);
    }
}

void SdlAudioDevice::FinishLoading() {
    {
        std::unique_lock<std::mutex> lock(decodeMutex_);
        // undecoded_ counts clips queued, in hand and decoded but not taken, and changes only on
        // this thread. With three outstanding and one already in decoded_, this waits for two
        // more; with none it returns at once.
        decodeDone_.wait(lock, [this] { return static_cast<int>(decoded_.size()) >= undecoded_.load(); });
    }
    Poll();
}

// Counted anew because channels change sides and are added, so it can differ from kVoiceChannels.
int SdlAudioDevice::VoiceChannelCount() const {
    int n = 0;
    for (const Channel& c : channels_) n += c.forVoices ? 1 : 0;
    return n;
}

// Tries an idle channel of the right kind, then borrows from the other kind, then grows the mixer;
// -1 when that fails too. With 16 voice channels busy and the 32 others idle, a 17th voice gets
// channel 16.
int SdlAudioDevice::FreeChannel(bool forVoice) {
    int n = ChannelCount();
    for (int i = 0; i < n; ++i)
        if (channels_[i].forVoices == forVoice && !mix->Mix_Playing(i)) return i;
    // Keep a few free channels on the other side; past that, one may change sides.
    int spareOfOther = 0, candidate = -1;
    for (int i = 0; i < n; ++i)
        if (channels_[i].forVoices != forVoice && !mix->Mix_Playing(i)) {
            ++spareOfOther;
            if (candidate < 0) candidate = i;
        }
    // Borrowing needs at least five idle channels on the other side, so four remain there
    // afterwards.
    if (spareOfOther > 4) {
        for (Voice& v : voices_)
            if (v.channel == candidate) v.channel = -1;
        channels_[candidate] = {forVoice, -1, 1, SoundCategory::Effects};
        return candidate;
    }
    int grown = mix->Mix_AllocateChannels(n + 16);
    if (grown <= n) return -1;
    channels_.resize(static_cast<size_t>(grown));
    // The added channels all go to the side that ran out; growing from 48 makes 48 to 63 and
    // returns 48.
    for (int i = n; i < grown; ++i) channels_[i].forVoices = forVoice;
    return n;
}

int SdlAudioDevice::MixVolume(float volume, SoundCategory category) const {
    float v = volume * (category == SoundCategory::Music ? music_ : effects_);
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SdlAudioDevice::LoadClip(const std::string& name) {
    if (name.empty()) return -1;
    // Failed names are stored as -1, so they are neither searched for nor warned about again.
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    int id = -1;
    bool reported = false;
    for (const char* kind : {"audio/.ogg", "audio/.wav", "music/.ogg", "music/.wav"}) {
        std::string k = kind;
        bool music = k[0] == 'm';
        // Both folder names have five letters, so "audio/.ogg" splits into "audio" and ".ogg", and
        // the name "step" gives audio/step.ogg.
        fs::path file = fs::path(assetsDir_) / k.substr(0, 5) / (name + k.substr(6));
        std::string why;
        SDL_RWops* rw = OpenForReading(file, &why);
        if (!rw && !why.empty()) {
            // There, but not a file to read (a pipe, a folder, no permission): told by name.
            Log::Warning("sound '" + name + "': cannot load " + file.string() + ": " + why);
            reported = true;
            break;
        }
        if (!rw) continue;
        Clip clip{name, file.string()};
        if (music) {
            // Only the stream's header is read now; the track stays open while it is kept.
            clip.music = mix->Mix_LoadMUS_RW(rw, 0);
            if (!clip.music) {
                Log::Warning("sound '" + name + "': cannot load " + file.string() + ": " + SDL_GetError());
                SDL_RWclose(rw);
                reported = true;
                break;
            }
            clip.stream = rw;
        } else {
            // Opened only to learn that it can be read; the decoder opens it again by path.
            SDL_RWclose(rw);
            clip.decoding = true;
        }
        clips_.push_back(std::move(clip));
        // Clips are only ever appended, so an id stays valid for the device's life, even for an
        // effect that later fails to decode.
        id = static_cast<int>(clips_.size()) - 1;
        if (!music) {
            undecoded_.fetch_add(1, std::memory_order_release);
            {
                std::lock_guard<std::mutex> lock(decodeMutex_);
                toDecode_.emplace_back(id, file.string());
            }
            decodeWake_.notify_one();
        }
        break;
    }
    if (id < 0 && !reported) Log::Warning("sound '" + name + "' not found in " + assetsDir_ + "/audio or /music");
    ids_[name] = id;
    return id;
}

// The reference points into clips_, so loading a new clip may invalidate it.
const std::string& SdlAudioDevice::ClipName(int clip) const {
    static const std::string none;
    return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip].name : none;
}

void SdlAudioDevice::PlayOneShot(int clip, float volume, SoundCategory category) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    TakeDecoded();
    if (clips_[clip].music) {
        // Voice -1 means no voice owns the track; one that was playing music no longer counts as
        // its owner.
        PlayMusic(-1, clip, false, volume, category);
        return;
    }
    if (!clips_[clip].chunk) return;  // still decoding, or broken
    int ch = FreeChannel(false);
    if (ch < 0) return;
    channels_[ch] = {false, -1, volume, category};
    mix->Mix_Volume(ch, MixVolume(volume, category));
    // Started while paused, the sound is held at once and goes on when SetPaused(false) resumes
    // all channels.
    if (mix->Mix_PlayChannelTimed(ch, clips_[clip].chunk, 0, -1) >= 0 && paused_) mix->Mix_Pause(ch);
}

int SdlAudioDevice::CreateVoice() {
    voices_.push_back({true, -1});
    return static_cast<int>(voices_.size()) - 1;
}

void SdlAudioDevice::DestroyVoice(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    StopVoice(voice);
    // The slot is kept, so ids are not reused and PlayVoice ignores a destroyed voice.
    voices_[voice].alive = false;
}

void SdlAudioDevice::PlayVoice(int voice, int clip, bool loop, float volume, SoundCategory category) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].alive) return;
    // Comes before the clip is checked, so asking for a clip that does not exist still silences
    // the voice and drops a waiting request.
    StopVoice(voice);
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    TakeDecoded();
    if (clips_[clip].music) {
        PlayMusic(voice, clip, loop, volume, category);
        return;
    }
    if (clips_[clip].decoding) {
        voices_[voice].waitingClip = clip;
        voices_[voice].loop = loop;
        voices_[voice].volume = volume;
        voices_[voice].category = category;
        return;
    }
    if (!clips_[clip].chunk) return;
    int ch = FreeChannel(true);
    if (ch < 0) return;
    // A stopped voice that still named this channel loses it.
    for (Voice& v : voices_)
        if (v.channel == ch) v.channel = -1;
    channels_[ch] = {true, voice, volume, category};
    voices_[voice].channel = ch;
    mix->Mix_Volume(ch, MixVolume(volume, category));
    if (mix->Mix_PlayChannelTimed(ch, clips_[clip].chunk, loop ? -1 : 0, -1) >= 0 && paused_) mix->Mix_Pause(ch);
}

void SdlAudioDevice::PlayMusic(int voice, int clip, bool loop, float volume, SoundCategory category) {
    // The voice that had the music loses it.
    musicVoice_ = voice;
    musicVolume_ = volume;
    musicCategory_ = category;
    mix->Mix_VolumeMusic(MixVolume(volume, category));
    // Music counts plays, so 1 is once; a channel counts repeats, so there once is 0. -1 loops
    // endlessly in both.
    if (mix->Mix_PlayMusic(clips_[clip].music, loop ? -1 : 1) == 0 && paused_) mix->Mix_PauseMusic();
}

void SdlAudioDevice::StopVoice(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    voices_[voice].waitingClip = -1;
    if (musicVoice_ == voice) {
        mix->Mix_HaltMusic();
        musicVoice_ = -1;
    }
    int ch = voices_[voice].channel;
    // The channel may have passed to another sound since, so it is halted only while it still
    // names this voice.
    if (ch >= 0 && channels_[ch].voice == voice) {
        mix->Mix_HaltChannel(ch);
        channels_[ch].voice = -1;
    }
    voices_[voice].channel = -1;
}

bool SdlAudioDevice::VoicePlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    if (voices_[voice].waitingClip >= 0) return true;
    if (musicVoice_ == voice) return mix->Mix_PlayingMusic() != 0;
    int ch = voices_[voice].channel;
    // A finished sound leaves both links in place, so the mixer has the last word; a paused one
    // still counts as playing.
    return ch >= 0 && channels_[ch].voice == voice && mix->Mix_Playing(ch);
}

void SdlAudioDevice::SetCategoryVolume(SoundCategory category, float volume) {
    CategoryVolume(category) = std::clamp(volume, 0.0f, 1.0f);
    // Each channel keeps its sound's own volume, so repeated changes do not build up: a sound at
    // 0.5 goes to 32 with its category at 0.5 and back to 64 at 1.
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (channels_[i].category == category && mix->Mix_Playing(i)) mix->Mix_Volume(i, MixVolume(channels_[i].volume, category));
    // A track follows the category it was played under, which may be Effects.
    if (musicCategory_ == category) mix->Mix_VolumeMusic(MixVolume(musicVolume_, category));
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        mix->Mix_Pause(-1);
        mix->Mix_PauseMusic();
    } else {
        mix->Mix_Resume(-1);
        mix->Mix_ResumeMusic();
    }
}

}  // namespace draug
