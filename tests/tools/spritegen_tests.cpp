// The art source parser, the frame composer and the sheet packer.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ArtSource.h"
#include "Compose.h"
#include "Packer.h"
#include "SheetWriter.h"

namespace draug::art {
namespace {

// Runs the sprite tool on in-memory text. A source passes through ParseArtText and then Compose,
// which yields a sheet whose frames and animations are compared with pixels and name lists worked
// out by hand. Malformed sources must end in an ArtError, whose text is matched for position and
// problem. The packer is tested apart from this, on random rectangles. This palette goes in front
// of each source, so adding a line to it shifts the line numbers the error cases expect.
const char* kPalette =
    "palette\n"
    "a #ff0000\n"
    "b #0000ff\n"
    "end\n";

// Both stages run inside the try, so it makes no difference whether the parser or the composer
// finds the problem. If neither throws, the empty result fails the caller's position check.
std::string ErrorOf(const std::string& body) {
    try {
        Compose(ParseArtText(std::string(kPalette) + body, "bad.txt"));
    } catch (const ArtError& e) {
        return e.what();
    }
    return "";
}

TEST(ArtSource, MalformedSourcesNameFileLineAndProblem) {
    struct Case {
        const char* what;
        const char* body;  // starts on line 5 (the palette takes lines 1-4)
        // Counted from 1 over palette and body together: in the first case "frame f" is 5, "aa" 6
        // and "az" 7. A missing end is reported at the line that opened the block, here 5, not
        // where the text stops.
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"unknown palette character", "frame f\naa\naz\nend\n", 7, "unknown palette character 'z' in column 2"},
        {"ragged rows", "part p\naaa\nab\nend\n", 7, "ragged grid: row is 2 wide but the first row (line 6) is 3"},
        {"animation frame missing", "frame f\na\nend\nanim run fps 8 loop f g\n", 8, "animation 'run' refers to unknown frame 'g'"},
        {"animation names a part", "part p\na\nend\nanim run fps 8 loop p\n", 8, "which is a part, not a frame"},
        {"draw of an unknown part", "frame f size 4 4\n  draw nothing 1 1\nend\n", 6, "unknown part or frame 'nothing'"},
        {"unknown command", "frame f size 4 4\n  paint 1 1\nend\n", 6, "unknown command 'paint'"},
        {"generator typo", "frame f size 4 4\n  gen gradient tpo=a\nend\n", 6, "unknown generator parameter 'tpo'"},
        {"grid size against header", "frame f size 3 3\naa\naa\nend\n", 6, "grid is 2x2 but 'f' has size 3x3"},
        {"duplicate name", "part p\na\nend\nframe p\na\nend\n", 8, "'p' is already defined at bad.txt:5"},
        {"missing end", "frame f\na\n", 5, "missing its 'end'"},
    };
    for (const Case& c : cases) {
        const std::string err = ErrorOf(c.body);
        EXPECT_EQ(err.rfind("bad.txt:" + std::to_string(c.line) + ": ", 0), 0u) << c.what << ": " << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    }
}

TEST(Compose, PartsLandOnTheirPivotRotatedAndOutlined) {
    // A 1x3 red bar hanging from its top pixel, drawn at (3,3) turned 90 degrees clockwise:
    // it must point left from the pivot, and get a blue outline around it.
    const Sheet sheet = Compose(ParseArtText(std::string(kPalette) +
                                                 "outline #0000ff\n"
                                                 "part bar pivot 0 0\na\na\na\nend\n"
                                                 "frame f size 7 7\n  draw bar 3 3 rot 90\nend\n"
                                                 "frame g from f\n  flip\nend\n",
                                             "ok.txt"));
    // The part is not a frame of its own, so two frames come out. ASSERT stops here because both
    // are indexed below.
    ASSERT_EQ(sheet.frames.size(), 2u);
    const Image& f = sheet.frames[0].image;
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // With y pointing down, a clockwise quarter turn takes the bar's pixel (0, n) to (-n, 0), so
    // the three land on x = 3, 2 and 1.
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(f.At(x, 3), red) << x;
    EXPECT_EQ(f.At(4, 3), blue);
    EXPECT_EQ(f.At(0, 3), blue);
    EXPECT_EQ(f.At(2, 2), blue);
    EXPECT_EQ(f.At(2, 4), blue);
    EXPECT_EQ(f.At(5, 5).a, 0);
    // The flipped copy mirrors about the frame's centre column.
    const Image& g = sheet.frames[1].image;
    // In a 7-wide frame x goes to 6 - x, so red at 1..3 moves to 5..3.
    for (int x = 3; x <= 5; ++x) EXPECT_EQ(g.At(x, 3), red) << x;
}

TEST(Compose, MacrosLetsAndLoopsExpand) {
    const Sheet sheet = Compose(ParseArtText(std::string(kPalette) +
                                                 "let w 2\n"
                                                 "macro box NAME X\nframe $NAME size {w*3} 3\n  pixel $X 1 a\nend\nendmacro\n"
                                                 "use box left 0\n"
                                                 "frame dot_{i} size {i+1} 1 for i 0 2\n  pixel {i} 0 b\nend\n"
                                                 "anim spin fps 5 loop dot_0..2 left*2\n",
                                             "ok.txt"));
    // One frame from the macro and three from the loop, whose bounds 0 and 2 are both included, in
    // source order.
    ASSERT_EQ(sheet.frames.size(), 4u);
    EXPECT_EQ(sheet.frames[0].image.w, 6);
    EXPECT_EQ(sheet.frames[0].image.At(0, 1).r, 255);
    EXPECT_EQ(sheet.frames[3].name, "dot_2");
    EXPECT_EQ(sheet.frames[3].image.At(2, 0).b, 255);
    // The range dot_0..2 includes its last frame, and left*2 lists the same frame twice.
    const std::vector<std::string> want = {"dot_0", "dot_1", "dot_2", "left", "left"};
    EXPECT_EQ(sheet.anims.at(0).frames, want);
}

TEST(Packer, NeverOverlapsAndKeepsPadding) {
    // The fixed seed gives the same rectangles on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<PackRect> rects;
    for (int i = 0; i < 300; ++i) rects.push_back({1 + int(rng() % 90), 1 + int(rng() % 70)});
    rects.push_back({1500, 20});  // wider than the sheet would otherwise be
    const int pad = 1;
    // Pack writes the positions into rects itself; the result carries the sheet's size.
    const PackResult r = Pack(rects, pad);
    for (size_t i = 0; i < rects.size(); ++i) {
        const PackRect& a = rects[i];
        ASSERT_GE(a.x, pad);
        ASSERT_GE(a.y, pad);
        ASSERT_LE(a.x + a.w + pad, r.width);
        ASSERT_LE(a.y + a.h + pad, r.height);
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const PackRect& b = rects[j];
            // A gap along one axis is enough. With pad 1, a rectangle at x 1 and 10 wide needs its
            // right neighbour at 12 or later.
            const bool apart = a.x + a.w + pad <= b.x || b.x + b.w + pad <= a.x || a.y + a.h + pad <= b.y ||
                               b.y + b.h + pad <= a.y;
            ASSERT_TRUE(apart) << i << " and " << j << " overlap";
        }
    }
}

}  // namespace
}  // namespace draug::art
