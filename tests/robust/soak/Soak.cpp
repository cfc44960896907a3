// The soak: the headless battle played for a long time by a soak player (random input unless
// told otherwise), restarting after each game over, with the entity count and the resident
// memory sampled as it goes. With --check it fails unless both stay flat after the warm-up.
// Minutes and seconds are the game's (frames of 1/60 s), not the clock's: a loaded machine
// runs the same soak, only slower. Nothing is cleared along the way, so what grows shows.
//
//   draug_soak [--minutes M | --seconds S] [--player random|beginner|average|good] [--seed N] [--sample S] [--check]
//              [--rss-limit PERCENT] [--content DIR]
//
// Prints "sample WALL_S GAME_S FRAMES ENTITIES RSS_KB" lines and a closing summary.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "SoakPlayer.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "log/Log.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {
using namespace draug;
namespace fs = std::filesystem;

long RssKb() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
    double wall, game;
    int64_t frames;
    size_t entities;
    long rss;
    std::string scene;  // the battle and the longhouse hold very different numbers of entities
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "draug_soak: %s\nusage: draug_soak [--minutes M | --seconds S] [--player random|beginner|average|good] [--seed N] [--sample S] [--check] [--rss-limit PERCENT] [--content DIR]\n",
                 why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double gameSeconds = 60, sampleEvery = 5, rssLimit = 5;
    uint64_t seed = 1;
    std::string playerName = "random";
    bool check = false;
    std::string contentDir = DRAUG_GAME_CONTENT_DIR;  // another for a long run beside a changing tree
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        double d = 0;
        if (a == "--minutes" && ParseDouble(next(), d) && d > 0) gameSeconds = d * 60;
        else if (a == "--seconds" && ParseDouble(next(), d) && d > 0) gameSeconds = d;
        else if (a == "--rss-limit" && ParseDouble(next(), d) && d > 0) rssLimit = d;
        else if (a == "--sample" && ParseDouble(next(), d) && d > 0) sampleEvery = d;
        else if (a == "--seed" && ParseUint64(next(), seed)) {}
        else if (a == "--player") playerName = next();
        else if (a == "--check") check = true;
        else if (a == "--content") contentDir = next();
        else return Usage("bad option '" + a + "'");
    }
    auto player = MakeSoakPlayer(playerName, seed);
    if (!player) return Usage("no soak player named '" + playerName + "'");

    // The battle logs every hit and video; only errors matter here, and they are counted.
    int errors = 0;
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level != LogLevel::Error) return;
        if (++errors <= 5) std::fprintf(stderr, "ERROR: %.*s\n", static_cast<int>(text.size()), text.data());
    });

    std::string dir = (fs::temp_directory_path() / "draug-soak-XXXXXX").string();
    if (!::mkdtemp(dir.data())) return Usage("cannot make a temporary folder");
    struct RemoveAtEnd {
        std::string dir;
        ~RemoveAtEnd() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } removeAtEnd{dir};
    int result = 0;
    {
        HeadlessGame game(contentDir, fs::path(dir) / "profile.store");
        World& world = game.world;
        Random::Seed(seed);
        if (!world.LoadSceneNow("SampleScene")) return Usage("the battle does not load");

        std::vector<Sample> samples;
        const auto start = std::chrono::steady_clock::now();
        auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        int64_t frame = 0;
        double nextSample = 0;
        int battles = 1;
        size_t secondBattleAt = 0;  // the first sample taken once the second battle began
        bool over = false;
        // Each battle is a fresh load of the scene: right after it, before anything has begun,
        // the world holds the scene and what is kept across scenes, the same every time. More
        // there means something outlived what came before. (A newly loaded profile copy is
        // already marked for destruction: not counted.)
        auto live = [&] {
            return static_cast<size_t>(std::count_if(world.Entities().begin(), world.Entities().end(),
                                                     [](const auto& e) { return !e->IsDestroyPending(); }));
        };
        Ref<Entity> levelManager = world.FindEntity("LevelManager");
        std::vector<size_t> atStart = {live()};
        auto played = [&] { return static_cast<double>(frame) / 60.0; };
        while (played() < gameSeconds) {
            world.GetInput().BeginFrame();
            player->Play(world, frame);
            world.Frame(1.0f / 60.0f);
            ++frame;
            if (!levelManager) {
                levelManager = world.FindEntity("LevelManager");
                if (levelManager) atStart.push_back(live());
            }
            Entity* screen = world.FindEntity("GameOverScreen");
            bool nowOver = screen && screen->ActiveInHierarchy();
            if (over && !nowOver && ++battles == 2) secondBattleAt = samples.size();
            over = nowOver;
            if (played() >= nextSample) {
                samples.push_back({wall(), world.RealTime(), frame, world.Entities().size(), RssKb(), world.ActiveSceneName()});
                const Sample& s = samples.back();
                std::printf("sample %.1f %.1f %lld %zu %ld\n", s.wall, s.game, static_cast<long long>(s.frames), s.entities, s.rss);
                std::fflush(stdout);
                nextSample += sampleEvery;
            }
        }

        // Warm-up: the first fifth of the run (first scene loads, pools, caches, allocator), and
        // at least the whole first battle, its game over and the next battle's load: the heap
        // reaches its high-water mark at a battle's busiest moment and the first reload, and
        // what comes after must stay within the limit of that.
        size_t warm = std::max<size_t>({1, samples.size() / 5, secondBattleAt});
        if (samples.size() < warm + 4) return Usage("too short a run to judge: " + std::to_string(samples.size()) + " samples");
        long rssBase = samples[warm].rss, rssMax = 0;
        // The most entities in each half, per scene: a sample that happens to fall in the
        // longhouse must not read as growth of the battle.
        std::map<std::string, std::pair<size_t, size_t>> most;
        const size_t half = warm + (samples.size() - warm) / 2;
        for (size_t i = warm; i < samples.size(); ++i) {
            rssMax = std::max(rssMax, samples[i].rss);
            auto& [first, last] = most[samples[i].scene];
            (i < half ? first : last) = std::max(i < half ? first : last, samples[i].entities);
        }
        std::string grownScene;
        size_t entFirst = most["SampleScene"].first, entLast = most["SampleScene"].second;
        for (const auto& [scene, m] : most) {
            if (m.first == 0 || m.second == 0) continue;  // seen in one half only
            if (m.second > m.first + m.first / 2 + 10) {
                grownScene = scene;
                entFirst = m.first;
                entLast = m.second;
            }
        }
        double rssGrowth = 100.0 * (rssMax - rssBase) / rssBase;
        const auto [fewestAtStart, mostAtStart] = std::minmax_element(atStart.begin(), atStart.end());
        std::printf("soak: %.0f s wall, %.0f s game, %lld frames, %d battles (%zu loads), player %s, seed %llu; after warm-up RSS "
                    "%ld..%ld KB (%+.1f %%), entities at each battle's start %zu..%zu, most %zu in the first half, %zu in the "
                    "second (battle, or the scene that grew); %d errors logged\n",
                    samples.back().wall, samples.back().game, static_cast<long long>(frame), battles, atStart.size(),
                    playerName.c_str(), static_cast<unsigned long long>(seed), rssBase, rssMax, rssGrowth, *fewestAtStart,
                    *mostAtStart, entFirst, entLast, errors);
        if (check) {
            if (battles < 2) result = 1, std::printf("FAIL: the battle never ended and began again\n");
            // Flat: memory within the limit (5 % unless told) of where the warm-up left it; every battle starts with as
            // many entities as the first; and the peaks within a scene (waves and bosses vary
            // them widely) do not run away late in the run.
            // AddressSanitizer holds freed memory in quarantine and never hands it back, so
            // its RSS climbs by design: there the leak checker at exit stands in for this.
            if (kSanitized) std::printf("RSS not judged: AddressSanitizer build\n");
            else if (rssGrowth > rssLimit) result = 1, std::printf("FAIL: RSS grew %.1f %% after the warm-up\n", rssGrowth);
            if (*mostAtStart != atStart.front())
                result = 1, std::printf("FAIL: a battle started with %zu entities, the first with %zu\n", *mostAtStart, atStart.front());
            if (!grownScene.empty())
                result = 1, std::printf("FAIL: entities in %s grew from %zu to %zu\n", grownScene.c_str(), entFirst, entLast);
            if (errors > 0) result = 1, std::printf("FAIL: %d errors logged\n", errors);
        }
    }
    return result;
}
