// The battle music: the set-up checks and the switches between the two loops.
#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "core/World.h"
#include "log/Log.h"
#include "presentation/SongManager.h"

namespace draug::game::test {
namespace {

// The trailing space matters: texts are compared exactly, and two missing clips are reported as
// both sentences joined with nothing added between them.
const char* const kRegularMissing = "The Regular Audio Clip has not been initialized in the inspector, please do this now. ";
// The two escapes are the UTF-8 bytes of an acute accent. The second ends at the s, which is not a
// hex digit.
const char* const kBossMissing = "The Bo\xC2\xB4ss Audio Clip has not been initialized in the inspector, please do this now. ";
const char* const kSourceMissing = "AudioSource component missing from this gameobject. Adding one.";

struct Music {
    // Only these two names exist on the device; any other clip counts as missing.
    HeadlessAudioDevice audio{{"regular", "boss"}};  // outlives the world's audio sources
    World w;
    LogCapture log;
    Entity* e = nullptr;
    SongManager* songs = nullptr;
    Music(std::string regular, std::string boss, bool withSource = true) {
        w.SetAudio(&audio);
        e = w.CreateEntity("SongManager");
        if (withSource) e->AddComponent<AudioSource>();
        songs = e->AddScript<SongManager>();
        // Set after AddScript but before the first frame, in which the script checks its clips and
        // starts the music.
        songs->regularMusic = std::move(regular);
        songs->bossMusic = std::move(boss);
        w.Frame(0.02f);
    }
    // Needs at least one sound in the history.
    const HeadlessAudioDevice::Played& Last() const { return audio.History().back(); }
    int Lines(LogLevel level) const {
        int n = 0;
        for (auto& l : log.Lines()) n += l.level == level;
        return n;
    }
};

TEST(SongManager, LoopsTheRegularMusicAndRestartsEachPieceAtEverySwitch) {
    Music m("regular", "boss");
    EXPECT_TRUE(m.log.Lines().empty());
    // Asserted rather than expected, because Last reads the final element.
    ASSERT_EQ(m.audio.History().size(), 1u);
    EXPECT_EQ(m.Last().clip, "regular");
    EXPECT_TRUE(m.Last().loop);
    EXPECT_FALSE(m.Last().oneShot);

    m.songs->PlayBossMusic();
    m.songs->PlayBossMusic();
    EXPECT_EQ(m.audio.CountOf("boss"), 2) << "a second call starts it again from the beginning";
    EXPECT_TRUE(m.Last().loop);
    m.songs->PlayRegularMusic();
    EXPECT_EQ(m.Last().clip, "regular");
    EXPECT_EQ(m.audio.CountOf("regular"), 2);
    EXPECT_TRUE(m.e->GetComponent<AudioSource>()->IsPlaying());
}

TEST(SongManager, ReportsMissingClipsInOneErrorLine) {
    struct Case {
        const char* regular;
        const char* boss;
        std::string line;  // "" for none
    };
    // The last row shows that a name the device does not know is reported just like an empty one.
    const Case cases[] = {
        {"regular", "boss", ""},
        {"", "boss", kRegularMissing},
        {"regular", "", kBossMissing},
        {"", "", std::string(kRegularMissing) + kBossMissing},
        {"regular", "nosuchsong", kBossMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new world for each row keeps one row's log lines out of the next.
        Music m(c.regular, c.boss);
        // Stops the row here if the count is wrong, since the first line is indexed next.
        ASSERT_EQ(m.Lines(LogLevel::Error), c.line.empty() ? 0 : 1);
        if (!c.line.empty()) {
            EXPECT_EQ(m.log.Lines()[0].text, c.line);
        }
        EXPECT_EQ(m.Lines(LogLevel::Warning), 0);
    }
}

TEST(SongManager, WithoutTheBossClipTheBossFightIsSilent) {
    Music m("regular", "");
    EXPECT_EQ(m.Last().clip, "regular");
    auto* source = m.e->GetComponent<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    m.songs->PlayBossMusic();
    // Switching to the missing clip stops the regular loop instead of letting it run on.
    EXPECT_FALSE(source->IsPlaying());
    m.songs->PlayRegularMusic();
    EXPECT_TRUE(source->IsPlaying());
}

TEST(SongManager, AddsAnAudioSourceWhenItsEntityHasNone) {
    Music m("regular", "boss", /*withSource=*/false);
    ASSERT_EQ(m.log.Lines().size(), 1u);
    EXPECT_EQ(m.log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(m.log.Lines()[0].text, kSourceMissing);
    auto* source = m.e->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // The script must hold the very component it added, not a second one.
    EXPECT_EQ(m.songs->audioSource.Get(), source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(m.Last().clip, "regular");
}

}  // namespace
}  // namespace draug::game::test
