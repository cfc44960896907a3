// The player's options: kept across a restart, applied to the sound volumes and the window,
// and edited by option sliders and toggle buttons.
#include <gtest/gtest.h>

#include <map>

#include "UiTestSupport.h"
#include "audio/Audio.h"
#include "log/Log.h"
#include "store/SettingsStore.h"
#include "ui/PlayerOptions.h"

namespace draug::test {
namespace {
namespace fs = std::filesystem;

// Keeps the last volume sent for each category so a test can read it back. A category that was
// never sent reads as 0 through operator[], which matches none of the volumes expected below.
class VolumeDevice : public HeadlessAudioDevice {
public:
    std::map<SoundCategory, float> volume;
    void SetCategoryVolume(SoundCategory c, float v) override { volume[c] = v; }
};

TEST(PlayerOptions, AreAppliedToTheVolumesAndKeptAcrossAReopen) {
    TempContent dir;
    fs::path file = dir.dir / "options.store";
    VolumeDevice audio;
    World w;
    {
        // The inner scope destroys these options before the next block opens the same file, so the
        // values checked there come from the file and not from memory.
        PlayerOptions o(file);
        o.UseIn(w);
        EXPECT_EQ(PlayerOptions::Of(w), &o);
        o.AttachAudio(&audio);
        // Attaching sends the current values at once, as fractions: the default of 80 arrives as
        // 80 / 100 = 0.8.
        EXPECT_FLOAT_EQ(audio.volume[SoundCategory::Music], 0.8f);
        EXPECT_FLOAT_EQ(audio.volume[SoundCategory::Effects], 1.0f);
        EXPECT_FALSE(o.Fullscreen());
        EXPECT_FALSE(fs::exists(file)) << "nothing is written until something changes";

        EXPECT_TRUE(o.Set("MusicVolume", 25));
        EXPECT_FLOAT_EQ(audio.volume[SoundCategory::Music], 0.25f);
        o.Set("EffectsVolume", 140);  // clamped
        EXPECT_EQ(o.EffectsVolume(), 100);
        // A list rather than a flag, so that it counts the calls too: setting the handler calls
        // nothing, and one toggle calls it once.
        std::vector<bool> window;
        o.SetFullscreenHandler([&](bool on) { window.push_back(on); });
        EXPECT_TRUE(o.Toggle("Fullscreen"));
        EXPECT_EQ(window, std::vector<bool>{true});
        EXPECT_FALSE(o.Toggle("MusicVolume"));
    }
    // The world outlives its options here, so the lookup must not hand out a pointer to the
    // destroyed object.
    EXPECT_EQ(PlayerOptions::Of(w), nullptr) << "options that are gone read as none";
    {
        PlayerOptions o(file);
        o.AttachAudio(&audio);
        EXPECT_EQ(o.MusicVolume(), 25);
        EXPECT_FLOAT_EQ(audio.volume[SoundCategory::Music], 0.25f);
        EXPECT_TRUE(o.Fullscreen());
    }
    // The fallback of -1 is outside the option's range, so a missing key cannot pass for a stored
    // value.
    EXPECT_EQ(SettingsStore(file).Get("MusicVolume", -1), 25) << "an ordinary store file, beside the profile";
}

TEST(PlayerOptions, ValuesOutOfRangeInTheFileAreClampedWithAWarning) {
    TempContent dir;
    fs::path file = dir.dir / "options.store";
    {
        SettingsStore s(file);
        s.Set("MusicVolume", 900);
        s.Set("Fullscreen", -3);
    }
    // Capturing starts before the options are built, so a warning given while the file is loaded
    // is caught.
    LogCapture log;
    PlayerOptions o(file);
    EXPECT_EQ(o.MusicVolume(), 100);
    // -3 is clamped to 0 and so reads as off, although it is not zero in the file.
    EXPECT_FALSE(o.Fullscreen());
    EXPECT_EQ(o.EffectsVolume(), 100);
    EXPECT_TRUE(log.Contains("option MusicVolume = 900 is out of range"));
}

TEST(PlayerOptions, SlidersAndToggleButtonsEditThem) {
    TempContent dir;
    fs::path file = dir.dir / "options.store";
    PlayerOptions options(file);
    VolumeDevice audio;
    options.AttachAudio(&audio);
    bool window = false;
    options.SetFullscreenHandler([&](bool on) { window = on; });
    // Music slider: (440, 340) to (840, 380); the toggle below it.
    UiWorld u(R"({"name": "Music", "ui": {"type": "slider", "option": "MusicVolume", "size": [400, 40], "offset": [0, 0]}},
                 {"name": "Full", "ui": {"type": "button", "text": "Fullscreen", "offset": [0, 120], "size": [300, 80],
                                         "onClick": {"option": "Fullscreen", "action": "toggle"}}})",
              &options);
    ASSERT_TRUE(u.loaded);
    auto* slider = u.Widget<Slider>("Music");
    EXPECT_FLOAT_EQ(slider->value, 80);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 100);

    // The value follows the finger's x along the 400 px track: (640 - 440) / 400 gives 50, and 540
    // gives 25. Lifting at 400, left of the track, clamps to 0.
    u.Frame([](Input& in) { in.FingerDown(1, {640, 360}); });
    EXPECT_EQ(options.MusicVolume(), 50);
    u.Frame([](Input& in) { in.FingerMove(1, {540, 365}); });
    EXPECT_EQ(options.MusicVolume(), 25);
    EXPECT_FLOAT_EQ(audio.volume[SoundCategory::Music], 0.25f) << "heard while dragging";
    // A fresh store is opened for each check, so it sees what has reached the file, not what the
    // options hold in memory.
    EXPECT_FALSE(SettingsStore(file).Has("MusicVolume")) << "written when let go";
    u.Frame([](Input& in) { in.FingerUp(1, {400, 365}); });  // past the left end
    EXPECT_EQ(options.MusicVolume(), 0);
    EXPECT_EQ(SettingsStore(file).Get("MusicVolume", -1), 0);

    options.Set("MusicVolume", 70);  // changed elsewhere: the slider follows
    u.Frame();
    EXPECT_FLOAT_EQ(slider->value, 70);

    u.Frame([](Input& in) { in.PointerButton({640, 480}, true); });
    EXPECT_TRUE(window);
    EXPECT_EQ(SettingsStore(file).Get("Fullscreen", -1), 1);
}

}  // namespace
}  // namespace draug::test
