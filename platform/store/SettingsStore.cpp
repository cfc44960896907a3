#include "store/SettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "io/TextFile.h"
#include "core/Registry.h"
#include "core/World.h"
#include "core/WorldRooms.h"
#include "log/Log.h"

namespace draug {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "# draugheim store 1";

std::string ErrnoText() { return std::generic_category().message(errno); }

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string Quoted(const fs::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

bool WriteAll(StoreFileLayer& files, int fd, std::string_view data) {
    while (!data.empty()) {
        long n = files.Write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

class SystemFiles final : public StoreFileLayer {
public:
    int Open(const char* path, int flags, int mode) override { return ::open(path, flags, mode); }
    long Write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
    int Sync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const char* from, const char* to) override { return ::rename(from, to); }
    int Link(const char* from, const char* to) override { return ::link(from, to); }
    int Unlink(const char* path) override { return ::unlink(path); }
};

bool ParseEntry(std::string_view line, std::map<std::string, int32_t>& values) {
    size_t eq = line.find('=');
    if (eq == 0 || eq == std::string_view::npos) return false;
    std::string_view text = line.substr(eq + 1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    // The writer never repeats a key, so a second one is damage; the first one stands.
    return values.emplace(std::string(line.substr(0, eq)), value).second;
}

}  // namespace

StoreFileLayer& StoreFileLayer::System() {
    static SystemFiles files;
    return files;
}

ReadStatus StoreFileLayer::ReadFile(const fs::path& file, size_t limit, std::string& out, std::string* why) {
    return ReadTextFile(file, limit, out, why);
}

SettingsStore::SettingsStore(fs::path file, StoreFileLayer& layer) : file_(std::move(file)), files_(&layer) {
    RemoveStaleTemporaries();
    Load();
}

// "<file>.tmp-PID" is written only by a Save of process PID, and renamed or removed before the
// Save returns: one still there belongs to a process that was killed mid-write. The process
// that left it may be this one's PID again (one store per file and process), or another that
// has since ended; a temporary of a process still running is left to it.
void SettingsStore::RemoveStaleTemporaries() const {
    if (file_.empty()) return;
    const std::string prefix = file_.filename().string() + ".tmp-";
    std::error_code ec;
    fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string_view digits = std::string_view(name).substr(prefix.size());
        long pid = 0;
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (err != std::errc{} || end != digits.data() + digits.size() || pid <= 0) continue;
        bool alive = pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (alive) continue;
        // Silently: it never held anything the store file does not (the rename had not happened).
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

void SettingsStore::Load() {
    if (file_.empty()) return;  // a store kept in memory only
    std::string content;
    std::string why;
    ReadStatus read = files_->ReadFile(file_, kStoreFileLimit, content, &why);
    if (read == ReadStatus::Missing) return;  // no store yet
    if (read == ReadStatus::Failed && !IsFolder(file_)) {
        // Unreadable is not damaged: what it holds may be whole, so nothing may replace it.
        Log::Warning("settings store " + Quoted(file_) + " cannot be read (" + why +
                     "); playing without saving, the file is left as it is");
        unreadable_ = true;
        problem_ = "the file could not be read (" + why + ")";
        return;
    }
    if (read != ReadStatus::Ok) {
        if (read == ReadStatus::TooLarge) why = LimitText(kStoreFileLimit);
        Log::Warning("settings store " + Quoted(file_) + " cannot be read (" + why +
                     "); starting empty, it will be set aside before the next write");
        damaged_ = true;
        return;
    }

    int firstBad = 0;
    int lineNo = 0;
    std::string_view rest = content;
    while (!rest.empty()) {
        ++lineNo;
        size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Every line the writer makes ends in a newline; one that does not was cut off.
        bool good = nl != std::string_view::npos;
        if (lineNo == 1 && line == kHeader) {
            if (!good) firstBad = 1;
            continue;
        }
        if (lineNo == 1) good = false;  // no header; the line may still hold a key
        if (!ParseEntry(line, values_)) good = false;
        if (!good && firstBad == 0) firstBad = lineNo;
    }
    if (lineNo == 0) firstBad = 1;  // an empty file lacks even the header

    if (firstBad != 0) {
        Log::Warning("settings store " + Quoted(file_) + " is damaged at line " +
                     std::to_string(firstBad) + "; kept " + std::to_string(values_.size()) +
                     " readable keys, the file will be set aside before the next write");
        damaged_ = true;
    }
}

bool SettingsStore::Has(const std::string& key) const { return values_.count(key) != 0; }

int32_t SettingsStore::Get(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

bool SettingsStore::Set(const std::string& key, int32_t value) { return SetMany({{key, value}}); }

bool SettingsStore::SetMany(const std::vector<std::pair<std::string, int32_t>>& values) {
    for (const auto& [key, value] : values) {
        if (key.empty() || key.find_first_of("=\n\r") != std::string::npos) {
            Log::Error("settings store " + Quoted(file_) + ": cannot store key '" + key +
                       "' (empty, or holds '=' or a line end)");
            return false;
        }
    }
    bool changed = unsaved_;
    for (const auto& [key, value] : values) {
        auto [it, inserted] = values_.try_emplace(key, value);
        if (inserted || it->second != value) changed = true;
        it->second = value;
    }
    if (!changed) return true;
    unsaved_ = !Save();
    return !unsaved_;
}

bool SettingsStore::SetAllOrNone(const std::vector<std::pair<std::string, int32_t>>& values) {
    const std::map<std::string, int32_t> before = values_;
    const bool unsavedBefore = unsaved_;
    if (SetMany(values)) return true;
    // Not written: memory goes back, so no later write carries this change out.
    values_ = before;
    unsaved_ = unsavedBefore;
    return false;
}

bool SettingsStore::Flush() {
    if (!unsaved_) return true;
    unsaved_ = !Save();
    return !unsaved_;
}

bool SettingsStore::Save() {
    if (file_.empty()) return true;
    if (unreadable_) return false;  // told when it was opened; problem_ says why
    const fs::path folder = file_.parent_path();
    fs::path temp = file_;
    temp += ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const std::string& what) {
        std::string problem = what + " (" + ErrnoText() + ")";
        files_->Unlink(temp.c_str());
        // A disk that stays full fails every write the same way: told once, until it changes.
        if (problem != problem_) Log::Error("settings store " + Quoted(file_) + " not saved: " + problem);
        problem_ = std::move(problem);
        return false;
    };

    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            errno = ec.value();
            return fail("cannot create the folder");
        }
    }

    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values_) {
        text += key;
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }

    int fd = files_->Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + Quoted(temp));
    if (!WriteAll(*files_, fd, text) || files_->Sync(fd) != 0) {
        int error = errno;
        files_->Close(fd);
        errno = error;
        return fail("cannot write " + Quoted(temp));
    }
    if (files_->Close(fd) != 0) return fail("cannot write " + Quoted(temp));

    if (damaged_) {
        if (!KeepDamaged()) return fail("cannot set the damaged file aside");
        damaged_ = false;
    }
    if (files_->Rename(temp.c_str(), file_.c_str()) != 0) return fail("cannot replace the file");
    // The file is replaced: saved. Only whether the rename outlives a power cut is unsure.
    if (!SyncFolder(folder) && !folderSyncWarned_) {
        Log::Warning("settings store " + Quoted(file_) + " saved, but its folder could not be synced (" + ErrnoText() +
                     "); a power cut right after a save may undo it");
        folderSyncWarned_ = true;
    }
    if (!problem_.empty()) Log::Info("settings store " + Quoted(file_) + " saved again");
    problem_.clear();
    return true;
}

// Makes the rename itself durable, not just the file's content.
bool SettingsStore::SyncFolder(const fs::path& folder) {
    const char* name = folder.empty() ? "." : folder.c_str();
    int fd = files_->Open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        // A folder that can be written but not read (mode 0333) cannot even be opened.
        return false;
    }
    // Some filesystems cannot sync a folder at all; that is not a failed write.
    bool ok = files_->Sync(fd) == 0 || errno == EINVAL;
    int error = errno;
    files_->Close(fd);
    errno = error;
    return ok;
}

// Gives the damaged file the first free ".damaged" name. A hard link leaves it under its
// own name too until the rename replaces it, so a kill in between still finds the old
// file in place; where hard links are not supported the file is moved instead.
bool SettingsStore::KeepDamaged() {
    for (int n = 0;; ++n) {
        fs::path target = file_;
        target += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        int rc = files_->Link(file_.c_str(), target.c_str());
        if (rc != 0 && errno != EEXIST && errno != ENOENT) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(target, ec))) continue;
            rc = files_->Rename(file_.c_str(), target.c_str());
        }
        if (rc == 0) {
            Log::Info("settings store " + Quoted(file_) + ": damaged file kept as " +
                      Quoted(target));
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return true;  // already gone; nothing left to keep
        return false;
    }
}

namespace {
// A world without a store from the app keeps its profile in memory only (tests, tools).
const bool kMemoryStoreOfEveryWorld = [] {
    AddWorldSetup([](World& w) { WorldRooms::InstallMemoryStore(w, std::make_shared<SettingsStore>(fs::path())); });
    return true;
}();
}  // namespace

}  // namespace draug
