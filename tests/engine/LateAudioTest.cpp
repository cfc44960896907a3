// The sound device handed out before the audio output opens: what is asked of it before
// Open reaches the real device as it should sound then, and everything after goes through.
#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "audio/LateAudioDevice.h"

namespace draug::test {
namespace {

// Each voice stands for one fate before opening: still looping, played once, destroyed, or
// stopped. Only the state that still holds at Open is passed on, not the list of calls that led
// there.
TEST(LateAudio, WhatWasAskedBeforeOpenSoundsOnceOpenAndLaterCallsGoThrough) {
    LateAudioDevice late;
    int music = late.LoadClip("music"), hit = late.LoadClip("hit"), missing = late.LoadClip("missing");
    // Asking for the same name again gives the same id, and an empty name gives -1 instead of an
    // id.
    EXPECT_EQ(late.LoadClip("music"), music);
    EXPECT_EQ(late.LoadClip(""), -1);
    int song = late.CreateVoice(), blow = late.CreateVoice(), gone = late.CreateVoice(), stopped = late.CreateVoice();
    late.PlayVoice(song, music, true, 0.5f, SoundCategory::Music);
    late.PlayVoice(blow, hit, false, 1, SoundCategory::Effects);  // over before anyone could hear it
    late.PlayVoice(gone, music, true, 1, SoundCategory::Music);
    late.DestroyVoice(gone);
    late.PlayVoice(stopped, music, true, 1, SoundCategory::Music);
    late.StopVoice(stopped);
    late.PlayOneShot(hit, 1, SoundCategory::Effects);
    late.SetPaused(true);
    EXPECT_TRUE(late.VoicePlaying(song)) << "a loop asked for counts as playing, so nobody restarts it";
    EXPECT_FALSE(late.VoicePlaying(blow));
    EXPECT_EQ(late.ClipName(hit), "hit");

    // This device knows two clips. "missing" got an id from the late device all the same, because
    // names cannot be checked before opening.
    auto real = std::make_unique<HeadlessAudioDevice>(std::vector<std::string>{"music", "hit"});
    HeadlessAudioDevice* device = real.get();
    late.Open(std::move(real));
    ASSERT_TRUE(late.IsOpen());
    ASSERT_EQ(device->History().size(), 1u) << "only the song that loops is started";
    EXPECT_EQ(device->History()[0].clip, "music");
    EXPECT_TRUE(device->History()[0].loop);
    EXPECT_TRUE(late.VoicePlaying(song));
    EXPECT_FALSE(late.VoicePlaying(stopped));

    // The history grows from one to three: the one-shot becomes entry 1 and blow entry 2. The
    // missing clip adds nothing, and neither does stopping the song.
    late.PlayOneShot(hit, 1, SoundCategory::Effects);
    late.PlayOneShot(missing, 1, SoundCategory::Effects);
    late.PlayVoice(blow, hit, false, 1, SoundCategory::Effects);
    late.StopVoice(song);
    ASSERT_EQ(device->History().size(), 3u);
    EXPECT_TRUE(device->History()[1].oneShot);
    EXPECT_EQ(device->History()[2].clip, "hit");
    EXPECT_FALSE(late.VoicePlaying(song));
    EXPECT_TRUE(late.VoicePlaying(blow));
}

// Opening with null counts as open, but no voice plays, not even a loop that was asked for
// earlier.
TEST(LateAudio, WithoutADeviceTheGameStaysSilent) {
    LateAudioDevice late;
    int voice = late.CreateVoice();
    late.PlayVoice(voice, late.LoadClip("music"), true, 1, SoundCategory::Music);
    late.Open(nullptr);
    EXPECT_TRUE(late.IsOpen());
    EXPECT_FALSE(late.VoicePlaying(voice));
    late.PlayOneShot(late.LoadClip("hit"), 1, SoundCategory::Effects);  // nothing to reach: no fault
}

// The headless device of a long run: its memory of what played stays the same size however
// long the run, while the counts still cover every play.
TEST(HeadlessAudio, AHundredThousandPlaysKeepTheLastOnesAndCountThemAll) {
    HeadlessAudioDevice device;
    int hit = device.LoadClip("hit"), coin = device.LoadClip("coin"), voice = device.CreateVoice();
    for (int i = 0; i < 100000; ++i) device.PlayOneShot(i % 4 == 0 ? coin : hit, 1, SoundCategory::Effects);
    device.PlayVoice(voice, coin, true, 1, SoundCategory::Music);
    EXPECT_EQ(device.History().size(), 1024u);
    EXPECT_EQ(device.History().back().clip, "coin");
    EXPECT_TRUE(device.History().back().loop);
    EXPECT_EQ(device.History().front().clip, "hit") << "the oldest kept is play 98977, a hit";
    EXPECT_EQ(device.CountOf("hit"), 75000);
    EXPECT_EQ(device.CountOf("coin"), 25001);
    EXPECT_EQ(device.CountOf("never"), 0);
    device.ClearHistory();
    EXPECT_TRUE(device.History().empty());
    EXPECT_EQ(device.CountOf("hit"), 0);
}

}  // namespace
}  // namespace draug::test
