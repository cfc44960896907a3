// What a purchase costs the game thread in store writes: one atomic write of money, statistic
// and price against the three writes it used to take, and against the floor, a bare write of
// the same bytes with its fsyncs. Runs on the build folder's disk (not a memory filesystem);
// five repetitions by default, interleaved, min / median / max; `--check` exits 1 when the one
// write takes more than half the time of the three:
//   build/release/bench/store/store_bench [--check]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Collector.h"
#include "store/SettingsStore.h"

namespace {
using namespace draug;
namespace fs = std::filesystem;

fs::path Folder() {
    static fs::path dir = [] {
        fs::path d = fs::path(DRAUG_BENCH_DIR) / "store-bench";
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// A profile as the game keeps it: six keys.
void Fill(SettingsStore& s) {
    s.SetMany({{"MoneyAmount", 5000}, {"HighScore", 1700}, {"MaxHealth", 130}, {"MaxDamage", 23}, {"HealthPrice", 42}, {"AttackPrice", 26}});
}

void BM_PurchaseOneWrite(benchmark::State& state) {
    SettingsStore s(Folder() / "one.store");
    Fill(s);
    int n = 0;
    for (auto _ : state) {
        ++n;
        s.SetMany({{"MoneyAmount", 5000 - n}, {"MaxHealth", 130 + n}, {"HealthPrice", 42 + n}});
    }
}

void BM_PurchaseThreeWrites(benchmark::State& state) {
    SettingsStore s(Folder() / "three.store");
    Fill(s);
    int n = 0;
    for (auto _ : state) {
        ++n;
        s.Set("MoneyAmount", 5000 - n);
        s.Set("MaxHealth", 130 + n);
        s.Set("HealthPrice", 42 + n);
    }
}

// The floor: the same bytes to a temporary file, fsync, rename, fsync the folder.
void BM_BareAtomicWrite(benchmark::State& state) {
    const std::string text = "# draugheim store 1\nAttackPrice=26\nHealthPrice=42\nHighScore=1700\nMaxDamage=23\nMaxHealth=130\nMoneyAmount=5000\n";
    const fs::path file = Folder() / "bare.store", temp = Folder() / "bare.store.tmp";
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (::write(fd, text.data(), text.size()) < 0) state.SkipWithError("write failed");
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), file.c_str());
        int dir = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(dir);
        ::close(dir);
    }
}

BENCHMARK(BM_PurchaseOneWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PurchaseThreeWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareAtomicWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::Goals goals(argc, argv);
    std::vector<char*> args = bench::WithRepetitions(argc, argv, 5);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    bench::Collector c;
    benchmark::RunSpecifiedBenchmarks(&c);
    if (c.Has("BM_PurchaseOneWrite") && c.Has("BM_PurchaseThreeWrites") && c.Has("BM_BareAtomicWrite")) {
        std::printf("\nA purchase's store writes on the game thread, us:\n");
        std::printf("  one write    %s\n", bench::Describe(c.Real("BM_PurchaseOneWrite", 1e-3), "%.1f").c_str());
        std::printf("  three writes %s\n", bench::Describe(c.Real("BM_PurchaseThreeWrites", 1e-3), "%.1f").c_str());
        std::printf("  bare write   %s\n", bench::Describe(c.Real("BM_BareAtomicWrite", 1e-3), "%.1f").c_str());
        // One write for the purchase, where it used to take three.
        goals.AtMost("one write / three writes", c.Ratio("BM_PurchaseOneWrite", "BM_PurchaseThreeWrites"), 0.5);
        std::printf("  %-58s %s\n", "one write / the bare write and its fsyncs",
                    bench::Describe(c.Ratio("BM_PurchaseOneWrite", "BM_BareAtomicWrite")).c_str());
    }
    fs::remove_all(Folder());
    benchmark::Shutdown();
    return goals.Finish("store_bench");
}
