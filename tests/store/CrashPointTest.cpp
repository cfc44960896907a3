// Every point at which a save can be cut short. A save runs through a file layer that models
// the disk (what the system's cache holds and what has reached the platter) and stops it at
// one system call in turn: the call fails with an error, the process is killed there, or the
// power goes there. After each, a fresh start on what survived must read either the store as
// it was before the save or as it is after it, whole: never a mix, never nothing.
//
// The table of steps x outcomes is printed, so a run shows what each cut left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "log/Log.h"
#include "store/SettingsStore.h"

namespace draug {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t>;

// One folder as the system sees it (`cached`) and as the disk holds it (`synced`): file data
// reaches the disk with the file's fsync, names (creations, renames, removals) with the
// folder's fsync. Writes go a few bytes at a time, so a save has several write steps.
class ModelDisk final : public StoreFileLayer {
public:
    enum class Cut { None, Error, Kill, Power };

    ModelDisk(fs::path folder, const std::map<std::string, std::string>& files) : folder_(std::move(folder)) {
        for (const auto& [name, text] : files) {
            inodes_.push_back({text, text});
            cachedNames_[name] = syncedNames_[name] = static_cast<int>(inodes_.size()) - 1;
        }
    }

    // Cuts the save at call number `step` (from 1), before it takes effect.
    void CutAt(int step, Cut cut) {
        cutStep_ = step;
        cut_ = cut;
    }
    const std::vector<std::string>& Steps() const { return steps_; }

    // The folder a fresh start finds: after a kill or an error the system's view, after a
    // power cut the disk's (`namesKept`: the folder's changes reached the disk, the data not).
    std::map<std::string, std::string> Survivors(bool power, bool namesKept) const {
        std::map<std::string, std::string> files;
        for (const auto& [name, inode] : power && !namesKept ? syncedNames_ : cachedNames_)
            files[name] = power ? inodes_[inode].synced : inodes_[inode].cached;
        return files;
    }

    int Open(const char* path, int flags, int) override {
        if (!Begin("open " + Shown(path))) return -1;
        if (flags & O_DIRECTORY) return Handle(kFolder);
        std::string name = Name(path);
        if (flags & O_CREAT) {
            inodes_.push_back({});
            cachedNames_[name] = static_cast<int>(inodes_.size()) - 1;
        }
        auto it = cachedNames_.find(name);
        if (it == cachedNames_.end()) return Fail(ENOENT);
        return Handle(it->second);
    }
    long Write(int fd, const void* data, size_t size) override {
        if (!Begin("write")) return -1;
        size_t n = std::min<size_t>(size, kChunk);
        inodes_[open_.at(fd)].cached.append(static_cast<const char*>(data), n);
        return static_cast<long>(n);
    }
    int Sync(int fd) override {
        int target = open_.at(fd);
        if (!Begin(target == kFolder ? "fsync folder" : "fsync")) return -1;
        if (target == kFolder) syncedNames_ = cachedNames_;
        else inodes_[target].synced = inodes_[target].cached;
        return 0;
    }
    int Close(int fd) override {
        int target = open_.at(fd);
        open_.erase(fd);
        return Begin(target == kFolder ? "close folder" : "close") ? 0 : -1;
    }
    int Rename(const char* from, const char* to) override {
        if (!Begin("rename")) return -1;
        auto it = cachedNames_.find(Name(from));
        if (it == cachedNames_.end()) return Fail(ENOENT);
        cachedNames_[Name(to)] = it->second;
        cachedNames_.erase(Name(from));
        return 0;
    }
    int Link(const char* from, const char* to) override {
        if (!Begin("link")) return -1;
        auto it = cachedNames_.find(Name(from));
        if (it == cachedNames_.end()) return Fail(ENOENT);
        cachedNames_[Name(to)] = it->second;
        return 0;
    }
    // The clean-up after a failure: not a step of the save itself, and nothing a dead
    // process does.
    int Unlink(const char* path) override {
        if (dead_) return Fail(EIO);
        cachedNames_.erase(Name(path));
        return 0;
    }

private:
    static constexpr int kFolder = -1;
    static constexpr size_t kChunk = 16;
    struct Inode {
        std::string cached, synced;
    };

    bool Begin(const std::string& what) {
        if (dead_) return Fail(EIO) == 0;
        steps_.push_back(what);
        if (static_cast<int>(steps_.size()) != cutStep_) return true;
        if (cut_ != Cut::Error) dead_ = true;  // killed, or the power went: nothing more happens
        Fail(what == "write" ? ENOSPC : EIO);
        return false;
    }
    static int Fail(int error) {
        errno = error;
        return -1;
    }
    int Handle(int target) {
        open_[nextFd_] = target;
        return nextFd_++;
    }
    std::string Name(const char* path) const {
        EXPECT_EQ(fs::path(path).parent_path(), folder_) << path;
        return fs::path(path).filename().string();
    }
    std::string Shown(const char* path) const { return fs::path(path) == folder_ ? "folder" : "temporary"; }

    fs::path folder_;
    std::vector<Inode> inodes_;
    std::map<std::string, int> cachedNames_, syncedNames_;
    std::map<int, int> open_;
    int nextFd_ = 100;
    int cutStep_ = 0;
    Cut cut_ = Cut::None;
    bool dead_ = false;
    std::vector<std::string> steps_;
};

struct TempFolder {
    fs::path dir;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "draug-crash-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

std::string StoreText(const Values& values) {
    std::string text = "# draugheim store 1\n";
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    return text;
}

Values Read(const SettingsStore& store) {
    Values values;
    for (const auto& key : store.Keys()) values[key] = store.Get(key);
    return values;
}

// What a fresh start reads from the files: "old", "new", or what went wrong.
std::string FreshStart(const std::map<std::string, std::string>& files, const std::string& name, const Values& before,
                       const Values& after) {
    TempFolder folder;
    for (const auto& [file, text] : files) std::ofstream(folder.dir / file, std::ios::binary) << text;
    if (!files.count(name)) return "NOTHING";
    LogCapture log;
    SettingsStore store(folder.dir / name);
    Values read = Read(store);
    if (!log.Lines().empty()) return "DAMAGED";
    for (const auto& entry : fs::directory_iterator(folder.dir))
        if (entry.path().filename() != name) return "LEFT " + entry.path().filename().string();
    if (read == before) return "old";
    if (read == after) return "new";
    return "MIXED";
}

struct StoreCase {
    const char* name;
    const char* file;
    Values before;
    std::vector<std::pair<std::string, int32_t>> change;
};

TEST(CrashPoints, EveryCutOfASaveLeavesTheOldOrTheNewStoreWhole) {
    const StoreCase cases[] = {
        {"profile, a purchase", "profile.store",
         {{"HighScore", 840}, {"MaxHealth", 200}, {"MoneyAmount", 100}, {"HealthPrice", 42}},
         {{"MoneyAmount", 58}, {"MaxHealth", 210}, {"HealthPrice", 54}}},
        {"options, a new binding", "options.store",
         {{"EffectsVolume", 100}, {"MusicVolume", 35}, {"Key.Jump", 44}, {"Key.Jump.2", -1}},
         {{"MusicVolume", 60}, {"Key.Jump", 26}}},
    };
    const struct {
        const char* name;
        ModelDisk::Cut cut;
        bool power, namesKept;
    } outcomes[] = {
        {"error", ModelDisk::Cut::Error, false, false},
        {"killed", ModelDisk::Cut::Kill, false, false},
        {"power cut", ModelDisk::Cut::Power, true, false},
        {"power, names kept", ModelDisk::Cut::Power, true, true},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Values after = c.before;
        for (const auto& [key, value] : c.change) after[key] = value;
        const std::map<std::string, std::string> start = {{c.file, StoreText(c.before)}};

        // A save that nobody cuts short, to learn its steps; every outcome then reads it new.
        TempFolder real;
        std::ofstream(real.dir / c.file, std::ios::binary) << StoreText(c.before);
        std::vector<std::string> steps;
        {
            ModelDisk disk(real.dir, start);
            SettingsStore store(real.dir / c.file);
            store.UseFileLayer(disk);
            ASSERT_TRUE(store.SetMany(c.change));
            steps = disk.Steps();
            for (const auto& o : outcomes)
                EXPECT_EQ(FreshStart(disk.Survivors(o.power, o.namesKept), c.file, c.before, after), "new") << o.name;
        }
        ASSERT_GE(std::count(steps.begin(), steps.end(), "write"), 3) << "a save of several writes";

        std::printf("%s: %zu steps\n  %-4s %-16s", c.name, steps.size(), "#", "step");
        for (const auto& o : outcomes) std::printf(" %-18s", o.name);
        std::printf(" save says\n");
        bool renamed = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            std::printf("  %-4zu %-16s", i + 1, steps[i].c_str());
            std::string says;
            for (const auto& o : outcomes) {
                SCOPED_TRACE("step " + std::to_string(i + 1) + " (" + steps[i] + "), " + o.name);
                ModelDisk disk(real.dir, start);
                disk.CutAt(static_cast<int>(i) + 1, o.cut);
                SettingsStore store(real.dir / c.file);
                store.UseFileLayer(disk);
                bool saved = false;
                {
                    LogCapture quiet;
                    saved = store.SetAllOrNone(c.change);
                }
                std::string read = FreshStart(disk.Survivors(o.power, o.namesKept), c.file, c.before, after);
                std::printf(" %-18s", read.c_str());
                EXPECT_TRUE(read == "old" || read == "new") << read;
                if (o.cut == ModelDisk::Cut::Error) {
                    says = saved ? "saved" : "not saved";
                    // A save that reports failure left the old file and the old values in
                    // memory; one that reports success left the new file.
                    EXPECT_EQ(read, saved ? "new" : "old");
                    EXPECT_EQ(Read(store), saved ? after : c.before);
                    EXPECT_EQ(store.Unsaved(), false);
                }
                // Before the rename nothing new can be on disk, whatever happened.
                if (!renamed) {
                    EXPECT_EQ(read, "old");
                }
            }
            if (steps[i] == "rename") renamed = true;
            std::printf(" %s\n", says.c_str());
        }
        std::fflush(stdout);
    }
}

}  // namespace
}  // namespace draug
