// Input scripts: timed and recorded commands, and errors that name the file and line.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/InputScript.h"
#include "core/World.h"
#include "input/Input.h"
#include "io/TextFile.h"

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

// The most memory the process has held so far, in bytes.
long PeakMemory() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// The largest script the size limit lets through, all one line of millions of words: it is
// refused for them, naming the line, and reading it takes little more memory than the file
// itself (keeping every word took a gigabyte).
TEST(InputScripts, ALineOfMillionsOfWordsIsRefusedWithoutKeepingThem) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("draug-words-" + std::to_string(::getpid()) + ".input");
    {
        std::ofstream out(file, std::ios::binary);
        out << "at 0 key D down";
        std::string words;
        for (int i = 0; i < 1 << 16; ++i) words += " x";
        for (size_t size = 15; size + words.size() <= kInputScriptLimit; size += words.size()) out << words;
    }
    ASSERT_GT(std::filesystem::file_size(file), kInputScriptLimit - (1u << 17));
    const long before = PeakMemory();
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Load(file.string(), error));
    EXPECT_EQ(error, file.string() + ":1: key takes 2 arguments");
    EXPECT_LT(PeakMemory() - before, 384L << 20) << "the file is 64 MiB";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace draug::test
