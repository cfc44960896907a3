#include "io/DataFolder.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <sstream>
#include <system_error>

#include "io/TextFile.h"
#include "log/Log.h"

// bin/ to the game's folder under share/, as the install lays them out (set by the build from
// its install folders; a relative path, so a moved prefix still works).
#ifndef DRAUG_INSTALLED_DATA_FROM_BIN
#define DRAUG_INSTALLED_DATA_FROM_BIN "../share/draugheim"
#endif

namespace draug {
namespace fs = std::filesystem;

namespace {

// Copies through a temporary name and renames, so a copy cut short never looks like a store.
bool MoveFile(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) return false;
    fs::path temp = to;
    temp += ".moving";
    ec.clear();
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) return false;
    fs::rename(temp, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    fs::remove(from, ec);
    ec.clear();  // the copy is in place: a leftover original loses nothing
    return true;
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

// The folder a build tree's file names for `name`, or empty. A path in it that is not
// absolute is taken from the file's own folder. A file that names no such folder is reported
// (the build always writes both), so a damaged one is found by its name.
fs::path BuildTreeFolder(const fs::path& exeFolder, const std::string& name) {
    std::error_code ec;
    for (fs::path dir = exeFolder; !dir.empty(); dir = dir.parent_path()) {
        fs::path file = dir / kBuildTreeFile;
        if (fs::is_regular_file(file, ec)) {
            std::string text, why;
            ReadStatus read = ReadTextFile(file, kStoreFileLimit, text, &why);
            if (read == ReadStatus::TooLarge) why = LimitText(kStoreFileLimit);
            if (read != ReadStatus::Ok) {
                Log::Warning(file.string() + " cannot be read (" + why + "); the build tree's " + name + " folder is not known");
                return {};
            }
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.size() <= name.size() + 1 || line.compare(0, name.size(), name) != 0 || line[name.size()] != '=') continue;
                fs::path folder = dir / line.substr(name.size() + 1);  // an absolute path replaces dir
                if (IsFolder(folder)) return folder;
                Log::Warning(file.string() + ": " + line.substr(0, 300) + " is not a folder");
                return {};
            }
            Log::Warning(file.string() + ": no '" + name + "=' line naming the build tree's " + name + " folder");
            return {};
        }
        if (dir == dir.parent_path()) break;
    }
    return {};
}

}  // namespace

fs::path ExecutableFolder(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        fs::path folder = base;
        SDL_free(base);
        if (!folder.has_filename()) folder = folder.parent_path();  // SDL's ends in a slash
        return folder;
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 && *argv0) exe = fs::absolute(argv0, ec);
    if (ec) return {};
    return exe.parent_path();
}

fs::path FindGameFolder(const fs::path& exeFolder, const std::string& name) {
    if (exeFolder.empty()) return {};
    if (fs::path beside = exeFolder / name; IsFolder(beside)) return beside;
    if (fs::path installed = (exeFolder / DRAUG_INSTALLED_DATA_FROM_BIN / name).lexically_normal(); IsFolder(installed))
        return installed;
    if (fs::path built = BuildTreeFolder(exeFolder, name); IsFolder(built)) return built;
    return {};
}

std::string GameFolder(const std::string& name, const char* argv0) {
    fs::path found = FindGameFolder(ExecutableFolder(argv0), name);
    return found.empty() ? name : found.string();
}

fs::path OldDataFolderFor(const fs::path& folder) {
    fs::path f = folder;
    if (!f.has_filename()) f = f.parent_path();  // "…/Draugheim/" from SDL ends in a slash
    return f.parent_path().parent_path() / kDataAppName / kDataAppName;
}

std::vector<std::string> MoveOldDataFolder(const fs::path& from, const fs::path& to) {
    std::vector<std::string> moved;
    std::error_code ec;
    if (from.empty() || !fs::is_directory(from, ec) || fs::equivalent(from, to, ec)) return moved;
    fs::create_directories(to, ec);
    std::vector<fs::path> files;
    for (auto it = fs::directory_iterator(from, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        fs::path target = to / file.filename();
        if (fs::exists(fs::symlink_status(target, ec))) {
            // The new folder's file is the one in use; the old one is kept beside it.
            target += ".old";
            if (fs::exists(fs::symlink_status(target, ec))) {
                Log::Warning("data: " + file.string() + " left where it is: " + target.string() + " is already there");
                continue;
            }
            Log::Warning("data: " + (to / file.filename()).string() + " is already there; the old " + file.string() +
                         " is kept as " + target.string());
        }
        if (MoveFile(file, target, ec)) moved.push_back(target.filename().string());
        else Log::Warning("data: cannot move " + file.string() + " to " + target.string() + " (" + ec.message() + "); it stays");
    }
    // Only empty folders go; anything left in them stays.
    if (fs::is_empty(from, ec) && !ec && fs::remove(from, ec)) {
        fs::path parent = from.parent_path();
        if (fs::is_empty(parent, ec) && !ec) fs::remove(parent, ec);
    }
    if (!moved.empty()) Log::Info("data: moved " + std::to_string(moved.size()) + " file(s) from " + from.string() + " to " + to.string());
    return moved;
}

fs::path GameDataFolder() {
    char* pref = SDL_GetPrefPath(kDataOrganisation, kDataAppName);
    if (!pref) return {};
    fs::path folder = pref;
    SDL_free(pref);
    MoveOldDataFolder(OldDataFolderFor(folder), folder);
    return folder;
}

}  // namespace draug
