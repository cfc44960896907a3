// startup_bench: how long the game takes to its first picture, and the memory of a windowed
// battle, each beside a bare SDL program (bare_window, with the game's SDL libraries) and the
// start-up beside a bare C program linking SDL alone (bare_c_window), measured in the same
// run, interleaved, each program first in turn. The goal: the game's start-up at most 1.3
// times the bare C program's.
//
//   startup_bench [--reps R] [--seconds S] [--game EXE] [--check]   (EXE: another build of the game)
// Start-up: from the moment the program is started to its first SDL_RenderPresent (the game
// says when through DRAUGHEIM_FRAME_TIMES, the bare program on its output); the game shows
// its start menu. Memory: peak resident size of the game's battle for S seconds against the
// bare program holding the same pictures, sounds and fonts for S seconds.
// Uses the display in DISPLAY (e.g. under xvfb-run) or SDL's dummy video driver, and SDL's
// own choice of audio driver (set SDL_AUDIODRIVER to choose).
#include <cstring>

#include "../common/Goals.h"
#include "../common/Launch.h"

namespace {
namespace fs = std::filesystem;

uint64_t BareFirstPresent(const fs::path& out) {
    std::ifstream in(out);
    std::string word;
    unsigned long long ns = 0;
    in >> word >> ns;
    return word == "first-present-ns" ? ns : 0;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Goals goals(argc, argv);
    int reps = 10;
    double seconds = 3;
    std::string gameExe = DRAUG_GAME_EXE;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--game" && i + 1 < argc) {
            gameExe = argv[++i];
            continue;
        }
        if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: startup_bench [--reps R] [--seconds S] [--game EXE] [--check]\n");
            return 2;
        }
    }
    fs::path root = bench::TempDir("startup_bench");
    bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    std::vector<std::string> env;
    if (!display) env.push_back("SDL_VIDEODRIVER=dummy");

    std::vector<double> game, bare, bareC, ratio, ratioC;
    std::vector<double> gameRss, bareRss, rssRatio;
    fs::path data = root / "data", times = root / "frames.txt", out = root / "bare.txt";
    for (int r = 0; r < reps; ++r) {
        fs::remove_all(data);
        fs::create_directories(data);
        std::vector<std::string> genv = env;
        genv.push_back("DRAUGHEIM_FRAME_TIMES=" + times.string());
        bench::RunResult g, b, c;
        uint64_t gFirst = 0, bFirst = 0, cFirst = 0;
        // Each program in turn goes first: one started just after another's exit pays for the
        // display server still tidying up that one, so a fixed order favours one of them.
        for (int k = 0; k < 3; ++k) switch ((r + k) % 3) {
                case 0:
                    fs::remove(times);
                    g = bench::Run({gameExe, "--seconds", "0", "--data-dir", data.string()}, genv);
                    gFirst = bench::ReadFrameTimes(times).firstPresentNs;
                    break;
                case 1:
                    b = bench::Run({DRAUG_BARE_EXE}, env, out.string());
                    bFirst = BareFirstPresent(out);
                    break;
                default:
                    c = bench::Run({DRAUG_BARE_C_EXE}, env, out.string());
                    cFirst = BareFirstPresent(out);
                    break;
            }
        if (g.status != 0 || b.status != 0 || c.status != 0 || !gFirst || !bFirst || !cFirst) {
            std::fprintf(stderr, "startup_bench: a start-up run failed (game %d, bare %d, bare C %d)\n", g.status, b.status, c.status);
            continue;
        }
        double gs = (gFirst - g.launchedNs) / 1e6, bs = (bFirst - b.launchedNs) / 1e6, cs = (cFirst - c.launchedNs) / 1e6;
        game.push_back(gs);
        bare.push_back(bs);
        bareC.push_back(cs);
        ratio.push_back(gs / bs);
        ratioC.push_back(gs / cs);
        std::fprintf(stderr, "  rep %d  start-up: game %.1f ms, bare %.1f ms, bare C %.1f ms\n", r + 1, gs, bs, cs);
    }
    int memReps = std::max(1, reps / 3);
    for (int r = 0; r < memReps && seconds > 0; ++r) {
        fs::remove_all(data);
        fs::create_directories(data);
        bench::RunResult g = bench::Run({gameExe, "--scene", "SampleScene", "--seconds", std::to_string(seconds), "--data-dir",
                                         data.string()},
                                        env);
        bench::RunResult b = bench::Run({DRAUG_BARE_EXE, "--assets", DRAUG_ASSETS, "--seconds", std::to_string(seconds)}, env);
        if (g.status != 0 || b.status != 0) {
            std::fprintf(stderr, "startup_bench: a memory run failed (game %d, bare %d)\n", g.status, b.status);
            continue;
        }
        gameRss.push_back(g.peakRssKb / 1024.0);
        bareRss.push_back(b.peakRssKb / 1024.0);
        rssRatio.push_back(static_cast<double>(g.peakRssKb) / static_cast<double>(b.peakRssKb));
        std::fprintf(stderr, "  rep %d  peak RSS: game %.1f MB, bare %.1f MB\n", r + 1, gameRss.back(), bareRss.back());
    }
    std::printf("\nStart-up to the first present, ms (game, bare, bare C interleaved):\n");
    std::printf("  game                                   %s\n", bench::Describe(bench::SpreadOf(game), "%.1f").c_str());
    std::printf("  bare SDL program with the game's SDL libraries %s\n", bench::Describe(bench::SpreadOf(bare), "%.1f").c_str());
    std::printf("  bare C program linking SDL alone       %s\n", bench::Describe(bench::SpreadOf(bareC), "%.1f").c_str());
    std::printf("  %-58s %s\n", "game / bare SDL program", bench::Describe(bench::SpreadOf(ratio), "%.2f").c_str());
    goals.AtMost("game / bare C program (run by run)", bench::SpreadOf(ratioC), 1.3, "%.2f");
    if (!rssRatio.empty())
        std::printf("Peak RSS, windowed battle for %.0f s: game %.1f MB, bare SDL with the same assets %.1f MB; ratio %.2f\n", seconds,
                    bench::Median(gameRss), bench::Median(bareRss), bench::Median(rssRatio));
    std::printf("(%s)\n", display ? "on the display" : "on SDL's dummy video driver");
    fs::remove_all(root);
    return goals.Finish("startup_bench");
}
