#include "io/DataFolder.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <system_error>

#include "log/Log.h"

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

}  // namespace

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
