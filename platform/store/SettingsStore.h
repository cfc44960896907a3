#pragma once
// Named 32-bit integers that survive a restart: options, progress flags, best times.
//
// The file is plain text, a header line and then one "key=value" per line (a "\r" before the
// line end is taken as part of it, so a file that passed through an editor still reads).
// Every Set rewrites the whole file through a temporary file and a rename, so whatever happens
// to the process (a kill, a crash, the OS reclaiming the app) the file holds either the
// store as it was before the Set or as it is after it. SetMany does the same for several
// keys at once: values that belong together (a purchase) are never found half written.
// Temporary files that a killed process left behind are removed when the store is opened.
//
// A damaged file is reported once, everything still readable is kept, and the damaged
// file is set aside as "<file>.damaged" (".damaged.1", ... if taken) before the next
// write, so nobody's data is overwritten without a trace. A file that is there but cannot be
// read (permission denied, an I/O error, a pipe or device in its place) is not damaged: it
// is left exactly as it is and never written, and the store plays from memory (CanSave()
// false); a fresh start that can read it finds it whole.
//
// The system calls of a write, and the read of the file when the store opens, go through a
// StoreFileLayer, so that a test can make any one of them fail or stop the process (or the
// machine) right there.
//
// One SettingsStore per file and process; not thread-safe.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "io/TextFile.h"

namespace draug {

// What a save asks of the system, one call at a time; each returns what its POSIX namesake
// does (-1 with errno on failure).
class StoreFileLayer {
public:
    virtual ~StoreFileLayer() = default;
    virtual int Open(const char* path, int flags, int mode) = 0;
    virtual long Write(int fd, const void* data, size_t size) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Link(const char* from, const char* to) = 0;
    virtual int Unlink(const char* path) = 0;
    // Reads the whole file, as ReadTextFile does (the game's one way of reading a file).
    virtual ReadStatus ReadFile(const std::filesystem::path& file, size_t limit, std::string& out, std::string* why);
    // The system's own calls.
    static StoreFileLayer& System();
};

class SettingsStore {
public:
    // Opens (does not create) the store kept in `file`. Reads it at once, through `layer`
    // (which must outlive the store). An empty path makes a store that lives in memory only
    // (tests, tools).
    explicit SettingsStore(std::filesystem::path file, StoreFileLayer& layer = StoreFileLayer::System());
    // Saves through `layer` from now on (a test's); it must outlive the store.
    void UseFileLayer(StoreFileLayer& layer) { files_ = &layer; }

    bool Has(const std::string& key) const;
    int32_t Get(const std::string& key, int32_t fallback = 0) const;

    // Sets the value and writes the whole store to disk before returning. Returns false,
    // and logs an error naming the file, if the key is unusable (empty, or holding '=' or
    // a newline) or the write failed (a write failing the same way as the last is not logged
    // again); after a failed write the value is still kept in memory and goes out with the
    // next successful write. A write is made once the file is replaced: a folder that cannot
    // be synced after that is a warning, once.
    bool Set(const std::string& key, int32_t value);
    // Sets every value and writes them all in one write, as Set does for one. If any key is
    // unusable nothing is set. A key given twice takes its last value.
    bool SetMany(const std::vector<std::pair<std::string, int32_t>>& values);
    // As SetMany, but a change that is not written is not made either: memory stays as it was
    // (a purchase that cannot be saved is not made). Values an earlier failed write left
    // unsaved stay, and go out with the next write.
    bool SetAllOrNone(const std::vector<std::pair<std::string, int32_t>>& values);

    // Writes the store again if the last write failed (memory ahead of the disk): what the app
    // calls before it may be killed. True when the disk holds what memory does.
    bool Flush();
    bool Unsaved() const { return unsaved_; }
    // False when the file was there at the start but could not be read: nothing is written
    // over it, so every Set returns false and keeps its value in memory only.
    bool CanSave() const { return !unreadable_; }
    // Why the last write failed, or why nothing is written ("" when the disk is up to date).
    const std::string& Problem() const { return problem_; }

    const std::filesystem::path& File() const { return file_; }
    std::vector<std::string> Keys() const;  // sorted

private:
    void Load();
    void RemoveStaleTemporaries() const;
    bool Save();
    bool SyncFolder(const std::filesystem::path& folder);
    bool KeepDamaged();

    std::filesystem::path file_;
    std::map<std::string, int32_t> values_;
    bool damaged_ = false;  // the file on disk must be set aside before it is replaced
    bool unsaved_ = false;  // the last write failed; memory is ahead of the disk
    bool unreadable_ = false;  // there but unreadable at the start: never written
    bool folderSyncWarned_ = false;
    std::string problem_;
    StoreFileLayer* files_ = &StoreFileLayer::System();
};

}  // namespace draug
