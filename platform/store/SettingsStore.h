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
// write, so nobody's data is overwritten without a trace.
//
// One SettingsStore per file and process; not thread-safe.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace draug {

class SettingsStore {
public:
    // Opens (does not create) the store kept in `file`. Reads it at once. An empty path
    // makes a store that lives in memory only (tests, tools).
    explicit SettingsStore(std::filesystem::path file);

    bool Has(const std::string& key) const;
    int32_t Get(const std::string& key, int32_t fallback = 0) const;

    // Sets the value and writes the whole store to disk before returning. Returns false,
    // and logs an error naming the file, if the key is unusable (empty, or holding '=' or
    // a newline) or the write failed; after a failed write the value is still kept in
    // memory and goes out with the next successful write.
    bool Set(const std::string& key, int32_t value);
    // Sets every value and writes them all in one write, as Set does for one. If any key is
    // unusable nothing is set. A key given twice takes its last value.
    bool SetMany(const std::vector<std::pair<std::string, int32_t>>& values);

    // Writes the store again if the last write failed (memory ahead of the disk): what the app
    // calls before it may be killed. True when the disk holds what memory does.
    bool Flush();
    bool Unsaved() const { return unsaved_; }

    const std::filesystem::path& File() const { return file_; }
    std::vector<std::string> Keys() const;  // sorted

private:
    void Load();
    void RemoveStaleTemporaries() const;
    bool Save();
    bool KeepDamaged();

    std::filesystem::path file_;
    std::map<std::string, int32_t> values_;
    bool damaged_ = false;  // the file on disk must be set aside before it is replaced
    bool unsaved_ = false;  // the last write failed; memory is ahead of the disk
};

}  // namespace draug
