// battle_bench: the real battle with N live enemies, run by the game itself.
//
// For every N a content override (a copy of content/ in a temporary folder) raises the
// spawner's limit to N, spawns one draug a frame, and makes the draugs harmless (their blow
// does no damage and their damage zone has no script, so the player is never hit and the
// game never slows for a hit), so all N stay alive. The game runs with DRAUGHEIM_FRAME_TIMES and the bench reads back the main
// thread's CPU time of every frame once all N are spawned and have settled. Runs of the
// sizes and modes are interleaved, repetition by repetition, so a drift of the machine's
// speed touches them all alike. Then the shipped battle is fought headless for 300 game
// seconds by the five-minute input script, for the game-seconds per wall-second.
//
//   battle_bench [--reps R] [--sizes 3,30,100,300] [--seconds S] [--headless-only] [--no-speed]
//                [--timeout SECONDS] [--check] [--game EXE --content DIR]...
// Goals (for the first build; --check exits 1 when one is missed): each windowed run's p99
// with 300 draugs at most half the 120 Hz frame, the cost per added draug from 100 to 300 at
// most twice that from 3 to 30, and headless at least 2000 game seconds per wall second for
// the fought battle and 1500 for the battle played by the bot.
// Each --game (with the --content that follows it, by default the one of this source tree)
// adds a build to compare, e.g. one of an older commit: their runs are interleaved too and
// their tables printed one under the other. Windowed runs use the display in DISPLAY (e.g. under xvfb-run) or SDL's dummy video driver.
#include <nlohmann/json.hpp>

#include <cstring>
#include <map>
#include <tuple>

#include "../common/Goals.h"
#include "../common/Launch.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kBudgetMs = 1000.0 / 120.0;

json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, true, true);
}

void WriteJson(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(1); }

json* ScriptFields(json& entity, const std::string& cls) {
    for (auto& s : entity["scripts"])
        if (s.value("class", "") == cls) return &s["fields"];
    return nullptr;
}

// A copy of the game's content whose battle holds `n` harmless draugs.
fs::path MakeContent(const fs::path& from, const fs::path& root, int n) {
    fs::path dir = root / ("content_" + std::to_string(n));
    fs::remove_all(dir);
    fs::create_directories(root);
    fs::copy(from, dir, fs::copy_options::recursive);
    fs::path scene = dir / "scenes" / "SampleScene.json";
    json s = ReadJson(scene);
    for (auto& e : s["entities"])
        if (e.value("name", "") == "EnemySpawner")
            if (json* f = ScriptFields(e, "EnemySpawnerScript")) {
                (*f)["draugLimit"] = n;
                (*f)["draugSapawnTimeMin"] = 0.001;
                (*f)["draugSpawnTimeMax"] = 0.001;
                (*f)["bossLevelTrigger"] = 1000000;
                (*f)["witchLimit"] = 0;  // N draugs and nothing else
                (*f)["crowLimit"] = 0;
            }
    WriteJson(scene, s);
    fs::path draug = dir / "templates" / "EnemyDraug.json";
    json t = ReadJson(draug);
    if (json* f = ScriptFields(t["entity"], "EnemyAttackDamage")) (*f)["damageAmount"] = 0;
    for (auto& child : t["entity"]["children"])
        if (child.value("name", "") == "DamageArea") child.erase("scripts");
    WriteJson(draug, t);
    return dir;
}

struct Sample {
    std::vector<double> cpuMs;
    std::vector<double> runP50, runP99;  // each run's own
    size_t runs = 0, failed = 0, timedOut = 0;
};

// The frames after all n draugs were spawned (one a frame) and two game seconds passed,
// for `seconds` of game time.
// A run stopped for taking too long gives the frames it had after the spawning.
std::vector<double> SteadyFrames(const bench::FrameTimes& f, int n, double seconds, bool timedOut) {
    std::vector<double> out;
    size_t spawned = static_cast<size_t>(n) + 10;
    if (f.gameTime.size() <= spawned) return out;
    double from = timedOut ? f.gameTime[spawned] : f.gameTime[spawned] + 2.0, to = from + seconds;
    for (size_t i = spawned; i < f.gameTime.size(); ++i)
        if (f.gameTime[i] >= from && f.gameTime[i] <= to) out.push_back(f.cpuUs[i] / 1000.0);
    return out;
}

std::vector<int> ParseSizes(const char* s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(std::atoi(part.c_str()));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Goals goals(argc, argv);
    int reps = 3;
    double seconds = 3, timeout = 120;
    std::vector<int> sizes{3, 30, 100, 300};
    bool windowed = true, speed = true;
    struct Build {
        std::string exe, content, label;
    };
    std::vector<Build> builds;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--game" && i + 1 < argc) {
            builds.push_back({argv[++i], DRAUG_GAME_CONTENT_DIR, ""});
            continue;
        }
        if (a == "--content" && i + 1 < argc && !builds.empty()) {
            builds.back().content = argv[++i];
            continue;
        }
        if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--sizes" && i + 1 < argc) sizes = ParseSizes(argv[++i]);
        else if (a == "--seconds" && i + 1 < argc) seconds = std::max(0.5, std::atof(argv[++i]));
        else if (a == "--timeout" && i + 1 < argc) timeout = std::atof(argv[++i]);
        else if (a == "--headless-only") windowed = false;
        else if (a == "--no-speed") speed = false;
        else {
            std::fprintf(stderr, "usage: battle_bench [--reps R] [--sizes 3,30,100,300] [--seconds S] [--headless-only] [--no-speed] "
                                 "[--timeout SECONDS] [--check] [--game EXE [--content DIR]]...\n");
            return 2;
        }
    }
    if (builds.empty()) builds.push_back({DRAUG_GAME_EXE, DRAUG_GAME_CONTENT_DIR, ""});
    for (size_t b = 0; b < builds.size(); ++b) builds[b].label = builds.size() == 1 ? "" : "build " + std::to_string(b + 1);
    fs::path root = bench::TempDir("battle_bench");
    // The data folders are thrown away after each run, as the balance report's are; like the
    // report's they live in memory where the machine has it (a coin's save syncs to disk).
    fs::path ram = bench::RamTempDir("battle_bench");
    std::map<std::pair<size_t, int>, fs::path> content;
    for (size_t b = 0; b < builds.size(); ++b)
        for (int n : sizes) content[{b, n}] = MakeContent(builds[b].content, root / std::to_string(b), n);
    bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    std::vector<std::string> modes{"headless"};
    if (windowed) modes.push_back("windowed");

    std::map<std::tuple<size_t, std::string, int>, Sample> samples;
    std::map<size_t, std::vector<double>> speeds, botSpeeds;
    for (int r = 0; r < reps; ++r) {
        for (int n : sizes)
            for (const std::string& mode : modes)
                for (size_t b = 0; b < builds.size(); ++b) {
                fs::path times = root / "frames.txt", data = root / "data";
                fs::remove_all(data);
                fs::create_directories(data);
                // Headless frames are 1/60 s of game time; a windowed frame may be up to 0.1 s
                // (the clamp), and one draug spawns a frame.
                double total = (n + 10) * (mode == "headless" ? 1 / 60.0 : 0.1) + 2.0 + seconds + 0.5;
                std::vector<std::string> args{builds[b].exe, "--scene", "SampleScene", "--seed", std::to_string(r + 1),
                                              "--seconds", std::to_string(total), "--content", content[{b, n}].string(),
                                              "--data-dir", data.string()};
                if (mode == "headless") args.push_back("--headless");
                std::vector<std::string> env{"DRAUGHEIM_FRAME_TIMES=" + times.string(), "SDL_AUDIODRIVER=dummy"};
                if (mode == "windowed" && !display) env.push_back("SDL_VIDEODRIVER=dummy");
                bench::RunResult run = bench::Run(args, env, "", timeout);
                Sample& s = samples[{b, mode, n}];
                ++s.runs;
                std::vector<double> frames = SteadyFrames(bench::ReadFrameTimes(times), n, seconds, run.timedOut);
                s.timedOut += run.timedOut ? 1 : 0;
                if ((run.status != 0 && !run.timedOut) || frames.empty()) {
                    ++s.failed;
                    std::fprintf(stderr, "battle_bench: %s run with %d draugs: exit %d, %zu steady frames\n", mode.c_str(), n,
                                 run.status, frames.size());
                }
                s.cpuMs.insert(s.cpuMs.end(), frames.begin(), frames.end());
                if (!frames.empty()) {
                    bench::Stats one = bench::StatsOf(frames);
                    s.runP50.push_back(one.p50);
                    s.runP99.push_back(one.p99);
                }
                std::fprintf(stderr, "  rep %d %s %-8s %4d draugs: %zu frames, %.1f s\n", r + 1, builds[b].label.c_str(), mode.c_str(), n,
                             frames.size(), run.wallSeconds);
            }
        for (size_t b = 0; b < builds.size() && speed; ++b) {
            fs::path data = ram / "data";
            fs::remove_all(data);
            fs::create_directories(data);
            bench::RunResult run = bench::Run({builds[b].exe, "--headless", "--scene", "SampleScene", "--seed", "2", "--seconds", "300",
                                               "--content", builds[b].content, "--input", DRAUG_BATTLE_INPUT, "--data-dir", data.string()},
                                              {"SDL_AUDIODRIVER=dummy"});
            if (run.status == 0) speeds[b].push_back(300.0 / run.wallSeconds);
            std::fprintf(stderr, "  rep %d %s 300-second fought battle headless: %.2f s\n", r + 1, builds[b].label.c_str(), run.wallSeconds);
            // The same battle played by the bot, as the balance report plays hundreds.
            fs::remove_all(data);
            fs::create_directories(data);
            bench::RunResult bot = bench::Run({builds[b].exe, "--headless", "--scene", "SampleScene", "--seed", std::to_string(r + 1), "--seconds",
                                               "300", "--content", builds[b].content, "--bot", "average", "--data-dir", data.string()},
                                              {"SDL_AUDIODRIVER=dummy"});
            if (bot.status == 0) botSpeeds[b].push_back(300.0 / bot.wallSeconds);
            std::fprintf(stderr, "  rep %d %s 300-second battle played by the bot, headless: %.2f s\n", r + 1, builds[b].label.c_str(),
                         bot.wallSeconds);
        }
    }

    std::printf("\nThe battle with N live draugs: main-thread CPU per frame, ms (budget %.2f ms = 120 Hz), %d repetitions\n",
                kBudgetMs, reps);
    // Per added draug: what a frame's p50 grew by from the size before, per draug added; a
    // cost that is flat per enemy keeps this column level as N grows.
    std::printf("%-9s %5s %7s %8s %8s %8s %8s %10s %14s %9s\n", "mode", "N", "frames", "mean", "p50", "p99", "max", "p99/budget",
                "us/added draug", "vs first");
    for (size_t b = 0; b < builds.size(); ++b)
    for (const std::string& mode : modes) {
        if (builds.size() > 1 && mode == modes.front()) std::printf("%s: %s\n", builds[b].label.c_str(), builds[b].exe.c_str());
        double firstMarginal = 0, prevP50 = 0;
        int prevN = 0;
        for (int n : sizes) {
            Sample& s = samples[{b, mode, n}];
            bench::Stats st = bench::StatsOf(s.cpuMs);
            std::printf("%-9s %5d %7zu %8.3f %8.3f %8.3f %8.3f %10.3f", mode.c_str(), n, st.count, st.mean, st.p50, st.p99, st.max,
                        st.p99 / kBudgetMs);
            // A size with no frames (every run failed) has no p50: it gets no figure, and the
            // next size is measured against the last one that had frames.
            if (prevN > 0 && n > prevN && st.count > 0) {
                double marginal = (st.p50 - prevP50) * 1000.0 / (n - prevN);
                if (firstMarginal == 0) firstMarginal = marginal;
                std::printf(" %14.2f %9.2f", marginal, firstMarginal != 0 ? marginal / firstMarginal : 0.0);
            } else {
                std::printf(" %14s %9s", "-", "-");
            }
            std::printf("%s%s\n", s.failed ? "  (some runs failed)" : "",
                        s.timedOut ? "  (stopped after the time limit: frames after the spawning)" : "");
            if (st.count > 0) {
                prevN = n;
                prevP50 = st.p50;
            }
        }
    }
    // The goals, for the first build: each run's p99 as min / median / max, the per-draug cost
    // from 100 to 300 against that from 3 to 30 (from the p50 of all frames), the headless speeds.
    std::printf("\nGoals%s:\n", builds.size() > 1 ? " (build 1)" : "");
    if (windowed) goals.AtMost("windowed p99 with 300 draugs, ms (each run's)", bench::SpreadOf(samples[{0, "windowed", 300}].runP99), kBudgetMs / 2);
    auto p50 = [&](int n) { return bench::StatsOf(samples[{0, "headless", n}].cpuMs).p50; };
    if (!samples[{0, "headless", 3}].cpuMs.empty() && !samples[{0, "headless", 30}].cpuMs.empty() &&
        !samples[{0, "headless", 100}].cpuMs.empty() && !samples[{0, "headless", 300}].cpuMs.empty()) {
        double low = (p50(30) - p50(3)) / 27, high = (p50(300) - p50(100)) / 200;
        std::printf("  per added draug, headless: %.2f us from 3 to 30, %.2f us from 100 to 300\n", low * 1000, high * 1000);
        goals.AtMost("per-draug cost 100->300 / 3->30 (p50 of all frames)", bench::SpreadOf({low > 0 ? high / low : 1e9}), 2.0, "%.2f");
    }
    for (auto& [b, v] : speeds)
        if (b == 0) goals.AtLeast("fought 300-s battle, headless, game s per wall s", bench::SpreadOf(v), 2000, "%.0f");
    for (auto& [b, v] : botSpeeds)
        if (b == 0) goals.AtLeast("300-s battle played by the bot, headless, game s per wall s", bench::SpreadOf(v), 1500, "%.0f");
    for (size_t b = 1; b < builds.size(); ++b) {
        if (!speeds[b].empty() && !speeds[0].empty())
            std::printf("  %s: fought battle %s game s per wall s (%.2f times build 1)\n", builds[b].label.c_str(),
                        bench::Describe(bench::SpreadOf(speeds[b]), "%.0f").c_str(), bench::Median(speeds[b]) / bench::Median(speeds[0]));
        if (!botSpeeds[b].empty())
            std::printf("  %s: bot battle %s game s per wall s\n", builds[b].label.c_str(), bench::Describe(bench::SpreadOf(botSpeeds[b]), "%.0f").c_str());
    }
    if (speed) std::printf("(the 300-s battles' data folders: %s)\n", ram.parent_path().c_str());
    std::printf("(%s)\n", windowed ? (display ? "windowed runs on the display" : "windowed runs on SDL's dummy video driver")
                                   : "headless only");
    fs::remove_all(root);
    if (ram != root) fs::remove_all(ram);
    return goals.Finish("battle_bench");
}
