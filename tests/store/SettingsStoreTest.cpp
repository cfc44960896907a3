#include "store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../RefusingFiles.h"
#include "log/Log.h"

namespace draug {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Values = std::map<std::string, int32_t>;

// Binary mode keeps \r and \n as they are, so contents compare byte for byte. A file that cannot
// be opened yields an empty string, just as an empty file does.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The unnamed stream is closed at the end of the statement, so the
// bytes are written out before the caller's next line.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Goes through the public Keys and Get, and the map sorts the result, so comparisons do not depend
// on the order of Keys.
Values ValuesOf(const SettingsStore& store) {
    Values values;
    for (const auto& key : store.Keys()) values[key] = store.Get(key);
    return values;
}

// Errors are left out: tests that expect an error look at log.Lines() themselves.
std::vector<std::string> Warnings(const LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning) texts.push_back(line.text);
    return texts;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir_ may only be
        // taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "draug-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "settings.txt"; }
    // The first copy set aside has no suffix; when that name is taken, ".1" and then ".2" follow.
    fs::path Damaged(const std::string& suffix = "") const {
        return dir_ / ("settings.txt.damaged" + suffix);
    }

    fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopen) {
    LogCapture log;
    // Both ends of the int32 range, and keys that a careless parser would trip over: one with
    // spaces, one that starts like the header line, one with bytes outside ASCII.
    const Values written = {{"best_time_ms", INT32_MAX},
                            {"debt", INT32_MIN},
                            {"music volume", 0},
                            {"#not a comment", -7},
                            {"runes.\xc3\xa6sir", 12}};
    {
        SettingsStore store(File());
        EXPECT_TRUE(store.Set("music volume", 80));  // overwritten below
        for (const auto& [key, value] : written) EXPECT_TRUE(store.Set(key, value));
    }

    SettingsStore reopened(File());
    EXPECT_EQ(ValuesOf(reopened), written);
    // Keys come back in byte order, not in the order they were set: '#' is 0x23 and sorts before
    // the letters.
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"#not a comment", "best_time_ms", "debt",
                                                         "music volume", "runes.\xc3\xa6sir"}));
    EXPECT_FALSE(reopened.Has("missing"));
    EXPECT_EQ(reopened.Get("missing", 5), 5);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreUntilTheFirstSet) {
    LogCapture log;
    // Two folder levels are missing: opening must not create them, and the first Set must create
    // both.
    const fs::path file = dir_ / "saves" / "slot1" / "settings.txt";

    SettingsStore store(file);
    EXPECT_EQ(store.File(), file);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.Get("volume", 42), 42);
    EXPECT_FALSE(fs::exists(dir_ / "saves"));

    ASSERT_TRUE(store.Set("volume", 7));
    EXPECT_EQ(ReadBytes(file), "# draugheim store 1\nvolume=7\n");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreTest, RejectsKeysThatCannotBeWritten) {
    // A line end in a key would split its line in the file, a carriage return too (it ends a
    // line written on Windows).
    for (const std::string& key : {""s, "a=b"s, "two\nlines"s, "two\rlines"s, "ends\r"s, "\n"s}) {
        SCOPED_TRACE("key '" + key + "'");
        LogCapture log;
        SettingsStore store(File());
        EXPECT_FALSE(store.Set(key, 1));
        EXPECT_FALSE(store.Has(key));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(File().string()));
        EXPECT_FALSE(fs::exists(File()));
    }
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheValueAndTheNextSetRetries) {
    // A regular file stands where a parent folder is needed, so the write fails whatever the
    // user's permissions are, even for root.
    const fs::path blocker = dir_ / "blocker";
    WriteBytes(blocker, "a file where the folder should be");
    const fs::path file = blocker / "settings.txt";
    SettingsStore store(file);

    {
        LogCapture log;
        EXPECT_FALSE(store.Set("volume", 3));
        // Set returned false, yet memory holds the new value: the game can go on with it while the
        // disk lags behind.
        EXPECT_EQ(store.Get("volume"), 3);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(file.string()));
    }

    // Same value again: the disk never got it, so this must not be skipped as a no-op.
    fs::remove(blocker);
    EXPECT_TRUE(store.Set("volume", 3));
    EXPECT_EQ(SettingsStore(file).Get("volume"), 3);
}

TEST_F(SettingsStoreTest, SetManyWritesEveryValueOrNone) {
    LogCapture log;
    SettingsStore store(File());
    // Given as money, health, price but written sorted by key, which keeps the bytes predictable.
    ASSERT_TRUE(store.SetMany({{"money", 30}, {"health", 110}, {"price", 26}}));
    EXPECT_EQ(ReadBytes(File()), "# draugheim store 1\nhealth=110\nmoney=30\nprice=26\n");

    // One unusable key: nothing is set, in memory or on disk.
    EXPECT_FALSE(store.SetMany({{"money", 4}, {"bad=key", 1}}));
    // The valid pair came first in the list, so a store that applied pairs one by one would show 4
    // here.
    EXPECT_EQ(store.Get("money"), 30);
    EXPECT_EQ(ValuesOf(SettingsStore(File())), (Values{{"health", 110}, {"money", 30}, {"price", 26}}));

    // Nothing changed: no write (the file keeps its inode).
    struct stat before {}, after {};
    ::stat(File().c_str(), &before);
    EXPECT_TRUE(store.SetMany({{"money", 30}, {"price", 26}}));
    ::stat(File().c_str(), &after);
    // The inode tells a skipped write from a repeated one only as long as a write puts a new file
    // in place of the old; rewriting in place would keep the inode too.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// Line ends written by another system's tools, and temporaries left by killed writers.
TEST_F(SettingsStoreTest, OpeningCopesWithCrlfAndLeftoverTemporaries) {
    // The \r has to be dropped from the header as well as from the values, or this file would
    // count as damaged.
    WriteBytes(File(), "# draugheim store 1\r\nMoneyAmount=30\r\nHighScore=7\r\n");
    const fs::path dead = dir_ / "settings.txt.tmp-999999999";  // beyond any pid
    const fs::path mine = dir_ / ("settings.txt.tmp-" + std::to_string(::getpid()));
    // The parent process is sure to be another pid that is still running.
    const fs::path living = dir_ / ("settings.txt.tmp-" + std::to_string(::getppid()));
    const fs::path other = dir_ / "other.txt.tmp-999999999";
    for (const auto& f : {dead, mine, living, other}) WriteBytes(f, "# draugheim store 1\nhalf");
    LogCapture log;

    SettingsStore store(File());
    EXPECT_EQ(ValuesOf(store), (Values{{"HighScore", 7}, {"MoneyAmount", 30}}));
    // Warnings(log)[0] is evaluated only when the check fails, and then there is at least one.
    EXPECT_TRUE(Warnings(log).empty()) << Warnings(log)[0];
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(mine)) << "this pid cannot be writing yet: a killed process had it";
    EXPECT_TRUE(fs::exists(living)) << "a running process may still be writing it";
    EXPECT_TRUE(fs::exists(other)) << "another store's file";
}

// One kind of damage: the bytes of the file, the values that must still be read from it, and where
// the warning must point.
struct DamageCase {
    const char* name;
    std::string content;
    Values readable;
    int firstBadLine;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of
// dumping the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreTest : public SettingsStoreTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, KeepsWhatIsReadableAndSetsTheFileAside) {
    const DamageCase& c = GetParam();
    WriteBytes(File(), c.content);
    LogCapture log;

    SettingsStore store(File());
    EXPECT_EQ(ValuesOf(store), c.readable);
    const auto warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(File().string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("line " + std::to_string(c.firstBadLine)), std::string::npos)
        << warnings[0];
    // Reading alone changes nothing on disk.
    EXPECT_EQ(ReadBytes(File()), c.content);
    EXPECT_FALSE(fs::exists(Damaged()));

    // The first write is what moves the damaged file aside; until then the original stays where it
    // was.
    ASSERT_TRUE(store.Set("fresh", 9));
    EXPECT_EQ(ReadBytes(Damaged()), c.content);
    Values expected = c.readable;
    expected["fresh"] = 9;
    // Drops the warning from the first opening, so that only the reopening is judged.
    log.Clear();
    EXPECT_EQ(ValuesOf(SettingsStore(File())), expected);
    EXPECT_TRUE(log.Lines().empty()) << "the rewritten file should read cleanly";

    // The damage was dealt with once; later writes neither warn nor set anything else aside.
    ASSERT_TRUE(store.Set("fresh", 10));
    EXPECT_TRUE(Warnings(log).empty());
    EXPECT_FALSE(fs::exists(Damaged(".1")));
}

const std::string kHead = "# draugheim store 1\n";

INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"GarbageLine", kHead + "alpha=1\nthis is no setting\n=5\nbeta=2\n",
                   {{"alpha", 1}, {"beta", 2}}, 3},
        DamageCase{"BadValue", kHead + "alpha=1\nbeta=two\ngamma=-3\ndelta=4 \n",
                   {{"alpha", 1}, {"gamma", -3}}, 3},
        DamageCase{"OutOfRange",
                   kHead + "min=-2147483648\nmax=2147483647\nover=2147483648\nunder=-2147483649\n",
                   {{"min", INT32_MIN}, {"max", INT32_MAX}}, 4},
        DamageCase{"BinaryJunk", kHead + "alpha=1\n\x89PNG\r\n\x1a\n\0\0\xff=\xfe\nbeta=2\n"s,
                   {{"alpha", 1}, {"beta", 2}}, 3},
        DamageCase{"WrongHeader", "# draugheim store 2\nalpha=1\n", {{"alpha", 1}}, 1},
        DamageCase{"NoHeader", "alpha=1\nbeta=2\n", {{"alpha", 1}, {"beta", 2}}, 1},
        DamageCase{"CutOff", kHead + "alpha=1\nbeta=2", {{"alpha", 1}, {"beta", 2}}, 3},
        DamageCase{"RepeatedKey", kHead + "alpha=1\nalpha=5\n", {{"alpha", 1}}, 3},
        DamageCase{"Empty", "", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, EarlierDamagedCopiesAreNeverOverwritten) {
    WriteBytes(Damaged(), "first");
    WriteBytes(Damaged(".1"), "second");
    // No header and no setting, so this file is damaged and has to be set aside as well.
    WriteBytes(File(), "third\n");
    LogCapture log;

    SettingsStore store(File());
    ASSERT_TRUE(store.Set("volume", 1));
    EXPECT_EQ(ReadBytes(Damaged()), "first");
    EXPECT_EQ(ReadBytes(Damaged(".1")), "second");
    EXPECT_EQ(ReadBytes(Damaged(".2")), "third\n");
}

TEST_F(SettingsStoreTest, UnreadableFileIsReportedAndSetAside) {
    // Each makes a file that exists but cannot be read as a store, and says how to tell that
    // it was set aside whole.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // Called with the path of the damaged copy, after the first Set.
        std::function<void(const fs::path&)> keptAs;
    } cases[] = {
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f);
             WriteBytes(f / "inside", "kept");
         },
         [](const fs::path& d) { EXPECT_EQ(ReadBytes(d / "inside"), "kept"); }},
        {"over the size limit",
         [](const fs::path& f) { WriteBytes(f, kHead + "MoneyAmount=5\n" + std::string(1 << 20, '#') + "\n"); },
         [](const fs::path& d) { EXPECT_GT(fs::file_size(d), 1u << 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left a new store here and its copy under the damaged name; if that copy
        // stayed, this one would land under ".1".
        fs::remove_all(File());
        fs::remove_all(Damaged());
        c.make(File());
        LogCapture log;

        SettingsStore store(File());
        // The oversized file has a valid MoneyAmount=5 near its top, and even that is not taken.
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(Warnings(log).size(), 1u);
        EXPECT_TRUE(log.Contains(File().string()));

        ASSERT_TRUE(store.Set("volume", 1));
        c.keptAs(Damaged());
        EXPECT_EQ(SettingsStore(File()).Get("volume"), 1);
    }
}

// A child process writes as fast as it can and is killed at a random moment. Every key is
// set to the same value in turn, so any store the child ever wrote reads as
// v, ..., v, v-1, ..., v-1 (absent keys read as 0). Finding anything else after the kill
// means a half-written or mixed-up file was left behind.
TEST_F(SettingsStoreTest, KilledWriterLeavesEitherTheOldOrTheNewStore) {
    // The child writes in this order, and the checks below rely on it.
    const std::vector<std::string> keys = {"k0", "k1", "k2", "k3"};
    // A new seed for each run, shown on failure so that the delays can be repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(500, 40000);

    constexpr int kRounds = 100;
    std::vector<int32_t> previous(keys.size(), 0);
    int roundsWithProgress = 0;
    // Taken before the fork: the child compares it with getppid() and stops once the test process
    // is gone.
    const pid_t parent = ::getpid();

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child must leave through _exit and never return, or it would run the rest of the
        // test and remove the folder in TearDown.
        if (child == 0) {
            // With 7,7,6,6 on disk the child starts again at 7 and brings the last two keys up
            // before it moves on to 8. Starting at 8 would pass through 8,7,6,6, which the checks
            // below reject.
            SettingsStore store(File());
            // Finish the sweep a killed writer left half done, then keep counting up.
            for (int32_t v = store.Get(keys[0], 1); ::getppid() == parent; ++v)
                for (const auto& key : keys)
                    if (!store.Set(key, v)) ::_exit(1);
            ::_exit(2);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can write no more, so the file stays still while it is
        // checked.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own; a Set failed";

        LogCapture log;
        SettingsStore store(File());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        for (const auto& key : store.Keys())
            ASSERT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

        std::vector<int32_t> now;
        for (const auto& key : keys) now.push_back(store.Get(key, 0));
        // 5,5,4,4 passes; 5,4,5,4 fails the first check and 5,5,3,3 the second.
        for (size_t i = 1; i < now.size(); ++i) {
            ASSERT_LE(now[i], now[i - 1]) << keys[i];
            ASSERT_GE(now[i], now[0] - 1) << keys[i];
        }
        // Compared key by key with the last round: a store may be unchanged after a kill, but it
        // may never fall back.
        for (size_t i = 0; i < now.size(); ++i)
            ASSERT_GE(now[i], previous[i]) << keys[i] << " went back to an older store";
        if (now != previous) ++roundsWithProgress;
        previous = now;
    }
    // Otherwise the kills all landed before the first write and proved nothing.
    EXPECT_GE(roundsWithProgress, kRounds / 4);
}

// Runs `body` in a child process as the ordinary user "nobody" (the suite may run as root,
// whom no permission stops) and returns what it reported: "" when every check held. Skips
// the test where the user cannot be taken on.
std::string AsOrdinaryUser(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            report = "SKIP";
        else
            report = body();
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died";
    return report;
}

#define SKIP_IF_NO_ORDINARY_USER(report) \
    if ((report) == "SKIP") GTEST_SKIP() << "cannot run as the user 'nobody' here"

// What a child process checks, gathered into the one report it sends back.
struct Checks {
    std::string failed;
    void That(bool ok, const std::string& what) {
        if (!ok) failed += what + "; ";
    }
};

// A store that is there but cannot be read is nobody's damage: it is never set aside or
// written over, the game plays from memory, and a start that can read it finds it whole. The
// file cannot be read for want of permission (as an ordinary user), or because the disk fails
// as it is read (EIO, through the file layer: a failing disk cannot be had on demand).
TEST_F(SettingsStoreTest, UnreadableFileIsLeftAsItIsAndNothingIsWrittenOverIt) {
    const std::string stored = kHead + "MaxHealth=200\nMoneyAmount=100\n";
    // What a store opened on the file must do, given the reason the system gives.
    auto checks = [&](SettingsStore& store, const LogCapture& log, const std::string& reason) {
        Checks check;
        check.That(!store.CanSave(), "it would save");
        check.That(Warnings(log).size() == 1 && log.Contains(File().string()) && log.Contains(reason),
                   "not one warning naming the file and the reason");
        check.That(!store.Set("MoneyAmount", 5), "a Set reported success");
        check.That(store.Get("MoneyAmount") == 5, "the value is not kept in memory");
        check.That(!store.SetAllOrNone({{"MoneyAmount", 0}, {"MaxHealth", 210}}), "a purchase reported saved");
        check.That(!store.Flush(), "a flush reported success");
        return check.failed;
    };
    const struct {
        const char* name;
        std::function<std::string()> run;  // what failed of the checks, "" or "SKIP"
    } cases[] = {
        {"an I/O error",
         [&] {
             test::RefusingFiles disk;
             disk.full = false;  // a write, were one made, would reach the file
             disk.readError = EIO;
             LogCapture log;
             SettingsStore store(File(), disk);
             return checks(store, log, "Input/output error");
         }},
        {"permission denied",
         [&] {
             fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
             fs::permissions(dir_, fs::perms::all);
             return AsOrdinaryUser([&] {
                 LogCapture log;
                 SettingsStore store(File());
                 return checks(store, log, "Permission denied");
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(File(), stored);
        std::string report = c.run();
        if (report == "SKIP") {
            std::printf("%s: skipped, cannot run as the user 'nobody' here\n", c.name);
            continue;
        }
        EXPECT_EQ(report, "");
        EXPECT_EQ(ReadBytes(File()), stored);
        EXPECT_FALSE(fs::exists(Damaged()));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "nothing else was written";
        EXPECT_EQ(ValuesOf(SettingsStore(File())), (Values{{"MaxHealth", 200}, {"MoneyAmount", 100}}));
    }
}

// A pipe in the store's place would block the open until something wrote to it.
TEST_F(SettingsStoreTest, PipeInPlaceOfTheFileIsRefusedAtOnceAndLeftAlone) {
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    ::alarm(20);  // the old way hangs here: fail instead of waiting for the suite's timeout
    LogCapture log;
    SettingsStore store(File());
    ::alarm(0);
    EXPECT_FALSE(store.CanSave());
    ASSERT_EQ(Warnings(log).size(), 1u);
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_TRUE(log.Contains("not a plain file"));
    EXPECT_FALSE(store.Set("volume", 1));
    EXPECT_TRUE(fs::is_fifo(File()));
}

// Folders an ordinary user may meet: one that refuses new files, and one that can be written
// but not listed (the file is saved; only the folder's sync cannot be asked for).
TEST_F(SettingsStoreTest, FolderPermissionsAreReportedAsWhatHappened) {
    WriteBytes(File(), kHead + "MoneyAmount=100\n");
    fs::permissions(File(), fs::perms::all);
    struct Case {
        const char* name;
        fs::perms folder;
        bool saved;
        int32_t onDisk;
        const char* logged;
        LogLevel level;
    } cases[] = {
        {"read-only (0555)", fs::perms(0555), false, 100, "not saved: cannot create", LogLevel::Error},
        {"write-only (0333)", fs::perms(0333), true, 7, "saved, but its folder could not be synced", LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir_, c.folder);
        std::string report = AsOrdinaryUser([&] {
            Checks check;
            LogCapture log;
            SettingsStore store(File());
            check.That(store.Set("MoneyAmount", 6) == c.saved, "the first Set");
            check.That(store.Set("MoneyAmount", 7) == c.saved, "the second Set");
            check.That(log.Lines().size() == 1, std::to_string(log.Lines().size()) + " lines logged, not one");
            check.That(log.Contains(c.logged) && log.Lines()[0].level == c.level, "the line logged");
            check.That(store.Get("MoneyAmount") == 7, "memory lost the value");
            return check.failed;
        });
        fs::permissions(dir_, fs::perms::owner_all);
        SKIP_IF_NO_ORDINARY_USER(report);
        EXPECT_EQ(report, "");
        EXPECT_EQ(SettingsStore(File()).Get("MoneyAmount"), c.onDisk);
    }
}

// A full disk: each failed write is the same failure, told once; values set meanwhile are
// kept, and the first write that works takes them all out.
TEST_F(SettingsStoreTest, FullDiskIsToldOnceAndEverythingGoesOutWhenItClears) {
    test::RefusingFiles disk;
    SettingsStore store(File());
    store.UseFileLayer(disk);
    {
        LogCapture log;
        EXPECT_FALSE(store.Set("MoneyAmount", 1));
        EXPECT_FALSE(store.Set("MoneyAmount", 2));
        EXPECT_FALSE(store.SetAllOrNone({{"MoneyAmount", 0}, {"MaxHealth", 110}}));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("No space left on device"));
        EXPECT_TRUE(store.Unsaved());
        EXPECT_NE(store.Problem(), "");
        EXPECT_EQ(ValuesOf(store), (Values{{"MoneyAmount", 2}})) << "the change not written is not made";
    }
    EXPECT_FALSE(fs::exists(File()));
    disk.full = false;
    EXPECT_TRUE(store.Set("HighScore", 9));
    EXPECT_EQ(store.Problem(), "");
    EXPECT_EQ(ValuesOf(SettingsStore(File())), (Values{{"HighScore", 9}, {"MoneyAmount", 2}}));
}

}  // namespace
}  // namespace draug
