// Input scripts: timed and recorded commands, and errors that name the file and line.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "core/World.h"
#include "input/Input.h"

namespace draug::test {
namespace {

// A recorded session with a timed command added by hand: the timed one still waits for its
// time, and the recorded frames are not held up behind it.
TEST(InputScripts, TimedCommandsDoNotHoldUpRecordedFrames) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("frame 0.1\nkey D down\nat 0.25 key Space down\nframe 0.1\nframe 0.1\nkey D up\nframe 0.1\n", "rec.txt", error))
        << error;
    World w;
    Input& in = w.GetInput();
    const bool dHeld[] = {true, true, false, false};
    const bool spaceHeld[] = {false, false, false, true};
    for (int f = 0; f < 4; ++f) {
        in.BeginFrame();
        script.Apply(w, w.RealTime(), f);
        EXPECT_EQ(in.GetKey(Key::D), dHeld[f]) << "frame " << f;
        EXPECT_EQ(in.GetKey(Key::Space), spaceHeld[f]) << "frame " << f;
        w.Frame(script.FrameDeltas()[f]);
    }
    EXPECT_TRUE(script.Finished(w.RealTime(), 3));

    EXPECT_FALSE(script.Parse("at x key D down\n", "bad.txt", error));
    EXPECT_EQ(error.rfind("bad.txt:1:", 0), 0u) << error;
}

}  // namespace
}  // namespace draug::test
