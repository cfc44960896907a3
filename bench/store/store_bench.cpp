// What a purchase costs the game thread in store writes: one atomic write of money, statistic
// and price against the three writes it used to take, and against the floor, a bare write of
// the same bytes with its fsyncs. Runs on the build folder's disk (not a memory filesystem):
//   build/release/bench/store/store_bench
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
    benchmark::Initialize(&argc, argv);
    bench::Collector c;
    benchmark::RunSpecifiedBenchmarks(&c);
    auto us = [&](const char* name) { return c.perIteration[name] / 1000; };
    double one = us("BM_PurchaseOneWrite"), three = us("BM_PurchaseThreeWrites"), bare = us("BM_BareAtomicWrite");
    if (one > 0 && three > 0 && bare > 0) {
        std::printf("\nA purchase's store writes on the game thread:\n");
        std::printf("  one write   %8.1f us\n  three writes %7.1f us  (one write takes %.2f of it)\n", one, three, one / three);
        std::printf("  bare write  %8.1f us  (one write is %.2f times the bare write and its fsyncs)\n", bare, one / bare);
    }
    fs::remove_all(Folder());
    benchmark::Shutdown();
    return 0;
}
