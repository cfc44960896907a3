// The WAV writer and the sequencer's seamless loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Recipe.h"
#include "Sequencer.h"
#include "Synth.h"
#include "Ogg.h"
#include "Wav.h"

namespace draug::synth {
namespace {

TEST(Wav, WritesACanonicalPcmHeaderAndReadsBack) {
    const std::string path = (std::filesystem::temp_directory_path() / "draug_wav_test.wav").string();
    std::vector<float> samples;
    for (int i = 0; i < 1000; ++i) samples.push_back(static_cast<float>(std::sin(i * 0.05) * 0.5));
    samples.push_back(2.0f);  // out of range: clamped, not wrapped
    WriteWav(path, samples, 1, 44100);

    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u);       // PCM
    EXPECT_EQ(u16(22), 1u);       // mono
    EXPECT_EQ(u32(24), 44100u);   // sample rate
    EXPECT_EQ(u32(28), 88200u);   // byte rate
    EXPECT_EQ(u16(32), 2u);       // block align
    EXPECT_EQ(u16(34), 16u);      // bits
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 2 * samples.size());

    const WavData back = ReadWav(path);
    ASSERT_EQ(back.samples.size(), samples.size());
    for (size_t i = 0; i + 1 < samples.size(); ++i) ASSERT_NEAR(back.samples[i], samples[i], 1.0 / 32000) << i;
    EXPECT_NEAR(back.samples.back(), 32767 / 32768.0, 1e-6);
    std::remove(path.c_str());
}

// A one-bar song whose last note rings on past the end of the loop.
Song TailSong() {
    const nlohmann::json instruments = nlohmann::json::parse(R"({
      "organ": {"voice": {"wave": "sine", "freq": 220, "length": 1,
                          "env": {"a": 0.01, "d": 0.01, "s": 1.0, "r": 0.4}}}})");
    const nlohmann::json song = nlohmann::json::parse(R"({
      "bpm": 120, "peak": 0.8,
      "patterns": {"organ": {"a": "A3 . . . . . . . . . . . . . A3 -"}},
      "arrangement": [{"bars": 1, "play": {"organ": "a"}}]})");
    return SongFromJson(song, instruments, "test");
}

// Ogg Vorbis as the music is written: every frame comes back, at its rate, close to what
// went in, in a file far smaller than the WAV; a file that is no Ogg Vorbis is an error.
TEST(Ogg, EncodesAndDecodesBackCloseToTheSourceAndMuchSmaller) {
    const std::string dir = ::testing::TempDir();
    std::vector<float> tone(44100 * 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 2 * 3.14159265f * 220 / 44100);
    draug::synth::WriteOggVorbis(dir + "/tone.ogg", tone, 1, 44100, 0.4f);
    draug::synth::WriteWav(dir + "/tone.wav", tone, 1, 44100);
    const auto back = draug::synth::ReadOggVorbis(dir + "/tone.ogg");
    EXPECT_EQ(back.channels, 1);
    EXPECT_EQ(back.sampleRate, 44100);
    ASSERT_EQ(back.samples.size(), tone.size()) << "every frame, not a block more or less: the loop's length holds";
    double err = 0;
    for (size_t i = 0; i < tone.size(); ++i) err += (back.samples[i] - tone[i]) * (back.samples[i] - tone[i]);
    EXPECT_LT(std::sqrt(err / tone.size()), 0.02);
    EXPECT_LT(std::filesystem::file_size(dir + "/tone.ogg") * 5, std::filesystem::file_size(dir + "/tone.wav"));
    std::ofstream(dir + "/bad.ogg") << "not a sound";
    EXPECT_THROW(draug::synth::ReadOggVorbis(dir + "/bad.ogg"), std::runtime_error);
}

TEST(Sequencer, LoopHasExactLengthAndJoinsWithoutAClick) {
    const Song song = TailSong();
    const std::vector<float> loop = RenderLoop(song);
    // One 4/4 bar at 120 bpm is exactly two seconds.
    ASSERT_EQ(loop.size(), 88200u);
    // The last note's release runs over the end and must continue at the start: the jump from
    // the last sample to the first is no bigger than a step inside a 220 Hz sine at this level.
    const double step = 2 * 3.14159265 * 220 / 44100 * 0.8;
    EXPECT_LT(std::fabs(loop.back() - loop.front()), step * 1.5);
    float early = 0;
    for (size_t i = 0; i < 2000; ++i) early = std::max(early, std::fabs(loop[i]));
    EXPECT_GT(early, 0.05f) << "the tail did not wrap round to the beginning";
    // Deterministic: the same song renders the same samples.
    EXPECT_EQ(RenderLoop(song), loop);
}

TEST(Sequencer, RejectsMalformedPatterns) {
    const nlohmann::json instruments = nlohmann::json::parse(
        R"({"drum": {"pitched": false, "voice": {"wave": "noise", "length": 0.05}},
            "bass": {"voice": {"wave": "saw", "length": 0.2}}})");
    struct Case {
        const char* what;
        const char* patterns;
        const char* message;
    };
    const Case cases[] = {
        {"short bar", R"({"drum": {"a": "x..x"}})", "not a whole number of 16-step bars"},
        {"bad drum step", R"({"drum": {"a": "x..q............"}})", "drum step 'q'"},
        {"bad note", R"({"bass": {"a": "H2 . . . . . . . . . . . . . . ."}})", "'H2' is not a note"},
        {"unknown instrument", R"({"flute": {"a": "x"}})", "unknown instrument 'flute'"},
    };
    for (const Case& c : cases) {
        nlohmann::json song = nlohmann::json::parse(R"({"bpm": 120, "arrangement": [{"bars": 1}]})");
        song["patterns"] = nlohmann::json::parse(c.patterns);
        try {
            SongFromJson(song, instruments, "music.json: songs.s");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("music.json: songs.s", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace draug::synth
