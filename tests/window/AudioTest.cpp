// SDL_mixer output on SDL's dummy audio driver: clips by name, channels for voices and
// one-shots, category volumes and pausing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "sdl/SdlAudio.h"

namespace draug {
namespace {
namespace fs = std::filesystem;

// A mono 16-bit tone, long enough to still be playing when a test looks.
void WriteTone(const fs::path& file, float seconds) {
    // Two bytes for each sample: 5 seconds make 110250 samples and 220500 bytes.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the number as it lies in memory, which matches the little-endian order of a WAV file
    // on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts everything after these first 8 bytes: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header, 36 in all, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: plain PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample, in that order.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // Negative samples pass through int16_t first, because converting a negative double straight
    // to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its driver when audio starts, so this has to come before the device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("draug_window_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir / "audio");
        fs::create_directories(dir / "music");
        WriteTone(dir / "audio" / "hit.wav", 5);
        WriteTone(dir / "music" / "song.wav", 5);
        WriteTone(dir / "audio" / "song.wav", 5);  // an effect of the same name wins over music
        // The name is found but the content cannot be decoded, a different failure from a file
        // that is not there.
        std::ofstream(dir / "audio" / "broken.wav") << "not a sound";
        std::string error;
        device = SdlAudioDevice::Open(dir.string(), error);
        ASSERT_NE(device, nullptr) << error;
    }
    void TearDown() override {
        // The device goes first, so its clips are let go while their files still exist.
        device.reset();
        fs::remove_all(dir);
    }
    // Mix_Playing also counts paused channels, so this is the number of channels in use, not of
    // those being heard.
    int PlayingChannels() const {
        int n = 0;
        for (int i = 0; i < device->ChannelCount(); ++i) n += Mix_Playing(i) ? 1 : 0;
        return n;
    }
    fs::path dir;
    std::unique_ptr<SdlAudioDevice> device;
};

// The music loops are Ogg Vorbis: this SDL_mixer must decode the very files the build makes.
TEST_F(AudioFixture, TheGamesOggMusicLoadsAndLoops) {
    for (const char* song : {"regular", "boss", "menu", "longhouse"}) {
        SCOPED_TRACE(song);
        fs::copy_file(fs::path(DRAUG_GAME_ASSETS_DIR) / "music" / (std::string(song) + ".ogg"), dir / "music" / (std::string(song) + ".ogg"));
        int clip = device->LoadClip(song);
        ASSERT_GE(clip, 0);
        int voice = device->CreateVoice();
        device->PlayVoice(voice, clip, true, 1, SoundCategory::Music);
        EXPECT_TRUE(device->VoicePlaying(voice));
    }
}

TEST_F(AudioFixture, ClipsLoadByNameOnceAndMissingOnesAreSilent) {
    int hit = device->LoadClip("hit");
    ASSERT_GE(hit, 0);
    EXPECT_EQ(device->LoadClip("hit"), hit);
    EXPECT_EQ(device->ClipName(hit), "hit");
    int song = device->LoadClip("song");
    EXPECT_GE(song, 0);
    EXPECT_NE(song, hit);
    EXPECT_EQ(device->LoadClip("nothing"), -1);
    EXPECT_EQ(device->LoadClip(""), -1);
    // A broken effect is found out by the decoder: it keeps its name and never sounds.
    int broken = device->LoadClip("broken");
    device->FinishLoading();
    device->PlayOneShot(-1, 1, SoundCategory::Effects);
    device->PlayOneShot(broken, 1, SoundCategory::Effects);
    int v = device->CreateVoice(), w = device->CreateVoice();
    device->PlayVoice(v, -1, true, 1, SoundCategory::Music);
    device->PlayVoice(w, broken, true, 1, SoundCategory::Effects);
    EXPECT_FALSE(device->VoicePlaying(v));
    EXPECT_FALSE(device->VoicePlaying(w));
    EXPECT_EQ(PlayingChannels(), 0);
}

// Effects are decoded off the game's thread: a voice asked to play one before it is ready
// starts once it is, and a voice stopped meanwhile stays silent.
TEST_F(AudioFixture, AVoiceWaitsForItsClipToBeDecoded) {
    int hit = device->LoadClip("hit");
    int waits = device->CreateVoice(), stopped = device->CreateVoice();
    device->PlayVoice(waits, hit, true, 1, SoundCategory::Effects);
    device->PlayVoice(stopped, hit, true, 1, SoundCategory::Effects);
    EXPECT_TRUE(device->VoicePlaying(waits));
    device->StopVoice(stopped);
    device->FinishLoading();
    EXPECT_TRUE(device->VoicePlaying(waits));
    EXPECT_FALSE(device->VoicePlaying(stopped));
    EXPECT_EQ(PlayingChannels(), 1);
}

// Music streams, one track at a time: the voice that starts a track takes the music over.
TEST_F(AudioFixture, MusicStreamsOneTrackAtATime) {
    fs::remove(dir / "audio" / "song.wav");
    WriteTone(dir / "music" / "other.wav", 5);
    int song = device->LoadClip("song"), other = device->LoadClip("other");
    ASSERT_GE(song, 0);
    ASSERT_GE(other, 0);
    int a = device->CreateVoice(), b = device->CreateVoice();
    device->PlayVoice(a, song, true, 0.5f, SoundCategory::Music);
    EXPECT_TRUE(device->VoicePlaying(a));
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    device->SetCategoryVolume(SoundCategory::Music, 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    device->PlayVoice(b, other, true, 1, SoundCategory::Music);
    EXPECT_FALSE(device->VoicePlaying(a));
    EXPECT_TRUE(device->VoicePlaying(b));
    device->SetPaused(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    device->SetPaused(false);
    device->StopVoice(a);  // no longer its track: the music plays on
    EXPECT_TRUE(device->VoicePlaying(b));
    device->StopVoice(b);
    EXPECT_FALSE(device->VoicePlaying(b));
    EXPECT_EQ(PlayingChannels(), 0);
}

TEST_F(AudioFixture, ABusyBattleNeverCutsASoundShort) {
    int hit = device->LoadClip("hit"), song = device->LoadClip("song");
    device->FinishLoading();
    std::vector<int> voices;
    for (int i = 0; i < 3; ++i) {
        voices.push_back(device->CreateVoice());
        device->PlayVoice(voices.back(), song, true, 1, SoundCategory::Music);
    }
    // Far more overlapping one-shots than there are channels at the start.
    for (int i = 0; i < 80; ++i) device->PlayOneShot(hit, 0.5f, SoundCategory::Effects);
    for (int v : voices) EXPECT_TRUE(device->VoicePlaying(v)) << "voice " << v;
    EXPECT_EQ(PlayingChannels(), 83);
    EXPECT_GE(device->ChannelCount(), 83 + SdlAudioDevice::kVoiceChannels - 3);

    // More voices than channels held back for voices: they get channels too, and steal none.
    for (int i = 0; i < SdlAudioDevice::kVoiceChannels + 4; ++i) {
        voices.push_back(device->CreateVoice());
        device->PlayVoice(voices.back(), song, true, 1, SoundCategory::Music);
    }
    for (int v : voices) EXPECT_TRUE(device->VoicePlaying(v)) << "voice " << v;
    EXPECT_EQ(PlayingChannels(), 83 + SdlAudioDevice::kVoiceChannels + 4);

    // Restarting a voice keeps it to one channel; stopping it frees that one.
    device->PlayVoice(voices[0], hit, false, 1, SoundCategory::Effects);
    EXPECT_EQ(PlayingChannels(), 83 + SdlAudioDevice::kVoiceChannels + 4);
    device->StopVoice(voices[0]);
    EXPECT_FALSE(device->VoicePlaying(voices[0]));
    EXPECT_TRUE(device->VoicePlaying(voices[1]));
    EXPECT_EQ(PlayingChannels(), 83 + SdlAudioDevice::kVoiceChannels + 3);
}

TEST_F(AudioFixture, CategoryVolumesScaleWhatPlaysAndWhatStarts) {
    int song = device->LoadClip("song"), hit = device->LoadClip("hit");
    device->FinishLoading();
    int music = device->CreateVoice();
    device->PlayVoice(music, song, true, 0.5f, SoundCategory::Music);
    device->PlayOneShot(hit, 1, SoundCategory::Effects);
    auto volumes = [&] {
        std::vector<int> v;
        for (int i = 0; i < device->ChannelCount(); ++i)
            if (Mix_Playing(i)) v.push_back(Mix_Volume(i, -1));
        return v;
    };
    EXPECT_EQ(volumes(), (std::vector<int>{64, 128}));
    device->SetCategoryVolume(SoundCategory::Music, 0.5f);
    EXPECT_EQ(volumes(), (std::vector<int>{32, 128}));
    device->SetCategoryVolume(SoundCategory::Effects, 0);
    device->PlayOneShot(hit, 1, SoundCategory::Effects);
    EXPECT_EQ(volumes(), (std::vector<int>{32, 0, 0}));
}

TEST_F(AudioFixture, PausingHoldsEverySoundAndTheOnesThatStartMeanwhile) {
    int hit = device->LoadClip("hit");
    device->FinishLoading();
    device->PlayOneShot(hit, 1, SoundCategory::Effects);
    device->SetPaused(true);
    device->PlayOneShot(hit, 1, SoundCategory::Effects);
    EXPECT_EQ(Mix_Paused(-1), 2);
    device->SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(PlayingChannels(), 2);
}

}  // namespace
}  // namespace draug
