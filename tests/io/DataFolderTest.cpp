/*
 * Checks where the game keeps and finds its folders, using real files in scratch folders. The
 * first tests fill an old data folder, let it be moved, and compare both folders byte for byte,
 * once directly and once through the game's own lookup with a stored profile. The others lay out
 * folders around a pretend executable and check which content folder is found, and what the log
 * says when the build tree's file is of no use. Each case starts from an emptied folder, so cases
 * do not depend on one another.
 */
#include "io/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "log/Log.h"
#include "store/SettingsStore.h"

namespace draug {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// File names with their bytes. Errors go into `ec` instead of being thrown, so a folder that does
// not exist gives an empty map, just like an empty one. Whether a folder is really gone therefore
// needs a check of its own.
Files FilesIn(const fs::path& folder) {
    Files out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::ifstream in(it->path(), std::ios::binary);
        out[it->path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return out;
}

// Makes the folder even when `files` is empty, so a caller that wants it absent must not call
// this.
void Fill(const fs::path& folder, const Files& files) {
    fs::create_directories(folder);
    for (auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Clears what an earlier run left behind and returns the path without creating it.
fs::path Scratch(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("data-" + name);
    fs::remove_all(dir);
    return dir;
}

TEST(DataFolder, AnOldStoreMovesOnceAndNothingIsOverwritten) {
    struct Case {
        const char* name;
        Files oldFiles, newFiles;
        Files oldAfter, newAfter;
        // Whether the upper "Draugheim" folder is gone too, not just the inner one that held the
        // files.
        bool oldFolderGone;
    } cases[] = {
        {"both stores move", {{"profile.store", "P"}, {"options.store", "O"}}, {}, {}, {{"profile.store", "P"}, {"options.store", "O"}}, true},
        {"the new folder's store stays in use, the old one is kept beside it",
         {{"profile.store", "old P"}, {"options.store", "O"}},
         {{"profile.store", "new P"}},
         {},
         {{"profile.store", "new P"}, {"profile.store.old", "old P"}, {"options.store", "O"}},
         true},
        {"nothing is overwritten, even an earlier .old",
         {{"profile.store", "old P"}},
         {{"profile.store", "new P"}, {"profile.store.old", "older P"}},
         {{"profile.store", "old P"}},
         {{"profile.store", "new P"}, {"profile.store.old", "older P"}},
         false},
        {"a set-aside damaged store moves too", {{"profile.store.damaged", "D"}}, {}, {}, {{"profile.store.damaged", "D"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path base = Scratch("move");
        fs::path to = base / kDataOrganisation / kDataAppName;
        // The slash at the end imitates SDL's pref path, which ends in a separator; the old folder
        // must be worked out correctly from that form as well.
        fs::path from = OldDataFolderFor(fs::path(to.string() + "/"));
        ASSERT_EQ(from, base / "Draugheim" / "Draugheim");
        Fill(from, c.oldFiles);
        // With no files given, the new folder stays absent, so the move also has to work when it
        // must create its target.
        if (!c.newFiles.empty()) Fill(to, c.newFiles);

        // In the second case "old P" finds its name taken by "new P" and lands as
        // profile.store.old, while "O" keeps its name. In the third that spare name is taken as
        // well, so "old P" stays where it was and its folder with it.
        MoveOldDataFolder(from, to);
        EXPECT_EQ(FilesIn(to), c.newAfter);
        EXPECT_EQ(FilesIn(from), c.oldAfter);
        EXPECT_EQ(!fs::exists(base / "Draugheim"), c.oldFolderGone);
        // Once is enough: a second start changes nothing.
        EXPECT_TRUE(MoveOldDataFolder(from, to).empty());
        EXPECT_EQ(FilesIn(to), c.newAfter);
    }
}

TEST(DataFolder, TheGameFindsItsOldProfileInTheNewFolder) {
    // SDL's pref path on Linux follows XDG_DATA_HOME.
    fs::path base = Scratch("xdg");
    {
        // The inner block ends the store's life before the folder is moved, so no open store is
        // left on the old path.
        SettingsStore old(base / "Draugheim" / "Draugheim" / "profile.store");
        ASSERT_TRUE(old.Set("MoneyAmount", 1234));
    }
    const char* saved = getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may no longer hold the old value after setenv.
    std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    fs::path folder = GameDataFolder();
    // Put back before the checks, so later tests see the environment as it was. A variable that
    // was not set is removed, since an empty one is not the same as none.
    if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

    // Asks whether both paths lead to the same folder, so a separator at the end makes no
    // difference.
    EXPECT_TRUE(fs::equivalent(folder, base / kDataOrganisation / kDataAppName));
    EXPECT_EQ(SettingsStore(folder / "profile.store").Get("MoneyAmount"), 1234);
    EXPECT_FALSE(fs::exists(base / "Draugheim"));
}

TEST(DataFolder, TheGameFolderComesFromTheExecutablesOwnPlace) {
    // A tree: an unpacked copy, an install (bin/ beside share/draugheim/) and a build tree
    // whose file names its content and assets; each case makes some of its folders.
    fs::path root = Scratch("find");
    // The build tree's file is written here, while the content it names lies outside at
    // root/src-content. That folder can thus be reached only by reading the file.
    fs::path build = root / "build";
    fs::path installBin = build / "stage" / "bin";  // an install made inside a build tree
    struct Case {
        const char* name;
        // The folders made for the case; `build` and its file exist in every one.
        std::vector<fs::path> folders;
        fs::path exeFolder;
        fs::path expected;
    } cases[] = {
        {"beside the executable comes first", {installBin / "content", build / "stage" / "share" / "draugheim" / "content"},
         installBin, installBin / "content"},
        {"an install reads its own data, not the build tree it lies in",
         {build / "stage" / "share" / "draugheim" / "content", root / "src-content"}, installBin,
         build / "stage" / "share" / "draugheim" / "content"},
        {"a build tree's executable, folders below its top", {root / "src-content"}, build / "tests" / "io", root / "src-content"},
        {"the build tree's file names a folder that is gone", {}, build / "tests" / "io", {}},
        {"nothing anywhere", {}, root / "elsewhere" / "bin", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a folder from the previous case could be found first and hide a wrong
        // order of search.
        fs::remove_all(root);
        fs::create_directories(build);
        std::ofstream(build / kBuildTreeFile) << "assets=" << (build / "assets").string() << "\ncontent=" << (root / "src-content").string()
                                               << "\n";
        for (const fs::path& f : c.folders) fs::create_directories(f);
        // From build/tests/io the file lies two levels up. From root/elsewhere/bin it is on no
        // level above, so the answer is an empty path although the file exists.
        EXPECT_EQ(FindGameFolder(c.exeFolder, "content"), c.expected);
    }
}

// The build tree's file as a hand or a broken disk may leave it: a usable line still counts
// (a Windows line end, a path from the file's own folder), and one that names no folder gives
// nothing and says so, naming the file.
TEST(DataFolder, ADamagedBuildTreeFileGivesNothingAndSaysWhy) {
    fs::path root = Scratch("marker");
    // Two levels below the file, so each case also needs the search upwards to reach it.
    fs::path exe = root / "tests" / "io";
    struct Case {
        const char* name;
        // A std::string with a given length in the binary case, since a plain C string would end
        // at its first zero byte.
        std::string text;
        fs::path expected;  // relative to root
        const char* said;   // in the warning; null for none
    } cases[] = {
        {"a Windows line end", "assets=x\r\ncontent=" + (root / "src").string() + "\r\n", "src", nullptr},
        {"a path from the file's folder", "content=src\n", "src", nullptr},
        {"empty", "", {}, "no 'content=' line"},
        {"lines without '='", "content\ncontent src\n=\ncontent=\n", {}, "no 'content=' line"},
        {"binary", std::string("\0\xff\xfe\ncontent\0=\x01", 12), {}, "no 'content=' line"},
        {"a folder that is not there", "content=" + (root / "gone").string() + "\n", {}, "/gone is not a folder"},
        {"a file where the folder should be", "content=" + (root / kBuildTreeFile).string() + "\n", {}, " is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(exe);
        // The good folder exists in every case, so an empty answer comes from the file's text and
        // not from a missing folder.
        fs::create_directories(root / "src");
        // Binary mode, so that line ends and zero bytes reach the disk exactly as the table has
        // them.
        std::ofstream(root / kBuildTreeFile, std::ios::binary) << c.text;
        LogCapture log;
        // An expected nothing is compared as an empty path, because joining it to `root` would
        // give a path that is not empty.
        EXPECT_EQ(FindGameFolder(exe, "content"), c.expected.empty() ? fs::path() : root / c.expected);
        std::string said;
        for (const LogLine& l : log.Lines()) said += l.text + "\n";
        // The warning must give the reason and also the full path of the file, so that whoever
        // reads it knows which one to mend. A usable file must leave the log empty.
        if (c.said) EXPECT_TRUE(log.Contains(c.said) && log.Contains((root / kBuildTreeFile).string())) << said;
        else EXPECT_TRUE(log.Lines().empty()) << said;
    }
}

}  // namespace
}  // namespace draug
