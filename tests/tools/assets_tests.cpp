// The generated asset tree: every clip, loop, sheet and font the game loads is there and sane.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "Ogg.h"
#include "Wav.h"

namespace {

// The build has to define DRAUG_ASSETS_DIR as a string; the paths in the tests below all start
// from it.
const std::string kDir = DRAUG_ASSETS_DIR;

// Peak and rms are in sample units, where full scale is 1.
struct Level {
    double seconds, peak, rms;
};
Level Measure(const draug::synth::WavData& w) {
    double peak = 0, sum = 0;
    for (float s : w.samples) peak = std::max(peak, double(std::fabs(s))), sum += double(s) * s;
    // The max keeps an empty clip from dividing by zero: its rms comes out as 0 and fails the
    // loudness checks instead of turning into NaN.
    return {double(w.Frames()) / w.sampleRate, peak, std::sqrt(sum / std::max<size_t>(1, w.samples.size()))};
}

TEST(Assets, EveryEffectClipExistsAndIsAudible) {
    const char* clips[] = {"weapon", "jump", "enemyHit", "menuOk", "menuCancel", "enemyDeath", "playerDeath",
                           "draugAttack1", "draugAttack2", "coin", "health", "witchAttack1", "witchAttack2",
                           "shopUpgrade", "shopkeeper", "draugBossAttack1", "draugBossAttack2", "godAttack",
                           "godDeath", "godThunder", "crowFlap", "crowCaw", "crowDeath", "crowThud", "bombFuse",
                           "bombBurst"};
    // A failed EXPECT does not end the loop, so one run lists the faults of several clips; the
    // clip's name in each message tells them apart.
    for (const char* clip : clips) {
        const auto w = draug::synth::ReadWav(kDir + "/audio/" + clip + ".wav");
        EXPECT_EQ(w.channels, 1) << clip;
        EXPECT_EQ(w.sampleRate, 44100) << clip;
        const Level l = Measure(w);
        EXPECT_GT(l.seconds, 0.05) << clip;
        EXPECT_LT(l.seconds, 4.0) << clip;
        EXPECT_GT(l.peak, 0.3) << clip;
        // The WAV writer clamps samples beyond full scale, so a clip that was too loud reads back
        // with a peak close to 1.
        EXPECT_LT(l.peak, 0.99) << clip << " clips";
        // The peak alone would let through a single spike in silence; the rms asks for sound over
        // the length of the clip.
        EXPECT_GT(l.rms, 0.02) << clip;
        // One-shots start and end at (near) silence, so they never click.
        EXPECT_LT(std::fabs(w.samples.front()), 0.02) << clip;
        EXPECT_LT(std::fabs(w.samples.back()), 0.02) << clip;
    }
}

TEST(Assets, MusicLoopsHaveTheirLengthsAndWrapSeamlessly) {
    // Shortest and longest length allowed, in seconds.
    const std::map<std::string, std::pair<double, double>> songs = {{"regular", {30, 45}}, {"boss", {20, 30}}};
    for (const auto& [name, range] : songs) {
        const auto w = draug::synth::ReadOggVorbis(kDir + "/music/" + name + ".ogg");
        const Level l = Measure(w);
        EXPECT_GE(l.seconds, range.first) << name;
        EXPECT_LE(l.seconds, range.second) << name;
        EXPECT_GT(l.rms, 0.05) << name;
        // The jump across the wrap must look like any other step of the music, not a click:
        // compare it with the typical sample-to-sample step.
        std::vector<float> steps;
        for (size_t i = 0; i + 1 < w.samples.size(); ++i) steps.push_back(std::fabs(w.samples[i + 1] - w.samples[i]));
        // Puts the 99th percentile at its index without a full sort, for example index 990 of 1000
        // steps. The steps are no longer in time order afterwards.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float p99 = steps[steps.size() * 99 / 100];
        // The floor of 0.01 keeps very smooth music, whose steps are tiny, from failing over a
        // jump too small to hear.
        EXPECT_LE(std::fabs(w.samples.back() - w.samples.front()), std::max(p99, 0.01f)) << name;
    }
}

TEST(Assets, SpriteSheetsMatchTheEngineFormatAndHaveTheNamedAnimations) {
    // The least each sheet must have: further animations are allowed. An empty list, as for arena
    // and ui, still has the sheet's image, frames and any animations checked.
    const std::map<std::string, std::vector<std::string>> required = {
        {"player", {"idle", "walk", "jump", "fall", "crouch", "crouch_up", "roll", "attack", "death"}},
        {"draug", {"spawn", "idle", "walk", "attack", "death", "playerdead"}},
        {"witch", {"idle", "walk", "turn", "attack", "cooldown", "death"}},
        {"crow", {"fly", "idle", "walk", "diveattack", "attack", "death", "groundhit"}},
        {"demon", {"idle", "walk", "attack", "death"}},
        {"fenrir", {"idle", "walk", "attack", "death"}},
        {"peikko", {"idle", "walk", "attack", "death"}},
        {"draugboss", {"spawn", "idle", "walk", "attack", "death"}},
        {"fallengod", {"idle", "walk", "attack", "attack1", "attack2", "death"}},
        {"props", {"coin", "health", "bomb", "witchbolt", "explosion", "portal", "godbolt_fall", "godbolt_ground",
                   "hitspark", "dust"}},
        {"hub", {"hearth", "shopkeeper", "exclamation", "hubportal"}},
        {"arena", {}},
        {"ui", {}},
    };
    for (const auto& [sheet, anims] : required) {
        std::ifstream f(kDir + "/sprites/" + sheet + ".json");
        // Fatal, because the parse on the next line would only throw on a missing file and say
        // less about it.
        ASSERT_TRUE(f) << sheet;
        const nlohmann::json j = nlohmann::json::parse(f);
        EXPECT_EQ(j.at("image"), sheet + ".png");
        EXPECT_GT(j.at("pixelsPerUnit").get<int>(), 0);
        SDL_Surface* png = IMG_Load((kDir + "/sprites/" + sheet + ".png").c_str());
        ASSERT_NE(png, nullptr) << sheet << ": " << IMG_GetError();
        for (const auto& [name, fr] : j.at("frames").items()) {
            const int x = fr.at("x"), y = fr.at("y"), w = fr.at("w"), h = fr.at("h");
            // Touching the edge is allowed: on a sheet 64 wide, a frame at x 48 with w 16 just
            // fits.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= png->w && y + h <= png->h) << sheet << ":" << name;
            // The pivot is a fraction of the frame's size, not a pixel position.
            const double px = fr.at("pivot")[0], py = fr.at("pivot")[1];
            EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << sheet << ":" << name;
        }
        SDL_FreeSurface(png);
        for (const auto& [name, a] : j.at("animations").items()) {
            EXPECT_GT(a.at("fps").get<double>(), 0) << sheet << ":" << name;
            EXPECT_TRUE(a.at("loop").is_boolean());
            ASSERT_FALSE(a.at("frames").empty()) << sheet << ":" << name;
            // Animations refer to frames by name, so a frame renamed in one place only is caught
            // here.
            for (const auto& fr : a.at("frames")) EXPECT_TRUE(j.at("frames").contains(fr)) << sheet << ":" << name;
        }
        for (const std::string& anim : anims) EXPECT_TRUE(j.at("animations").contains(anim)) << sheet << " lacks " << anim;
    }
    // The size limit catches an empty or cut-off font; for a missing one file_size throws, which
    // fails the test too.
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        EXPECT_GT(std::filesystem::file_size(kDir + "/fonts/" + font), 10000u) << font;
}

// The launcher and desktop icons: square at each size, the disc opaque, the corners clear.
TEST(Assets, TheIconComesAtEverySizeTheLaunchersAskFor) {
    for (int size : {48, 72, 96, 144, 192, 256, 512}) {
        const std::string path = kDir + "/icons/draugheim-" + std::to_string(size) + ".png";
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
        // IMG_Load keeps a pixel format that suits the file. RGBA32 has the bytes in the order R,
        // G, B, A on any machine, which the alpha lookup below depends on.
        SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, size);
        EXPECT_EQ(png->h, size);
        auto alpha = [&](int x, int y) {
            // Rows are pitch bytes apart, which can be more than 4 * width; the alpha is the
            // fourth byte of the pixel.
            return static_cast<const uint8_t*>(png->pixels)[static_cast<size_t>(y) * png->pitch + 4 * x + 3];
        };
        // Two opposite corners and the centre stand for the whole shape: an icon with a filled
        // background fails here, an empty one at the centre.
        EXPECT_EQ(alpha(0, 0), 0) << size;
        EXPECT_EQ(alpha(size - 1, size - 1), 0) << size;
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
        SDL_FreeSurface(png);
    }
}

}  // namespace
