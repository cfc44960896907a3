#pragma once
// Where the player's writable data (profile, options) lives: SDL's pref path for one
// organisation and one app name (on Android the app's internal storage, whatever the names).
// Builds before this one used the app's name for both; a store left in that folder is moved
// into the new one once, on the first start that finds it.
#include <filesystem>
#include <string>
#include <vector>

namespace draug {

constexpr const char* kDataOrganisation = "Skaldhall";
constexpr const char* kDataAppName = "Draugheim";

// The pref path (created if need be) with the old folder's files moved in, or "" when SDL
// cannot give one.
std::filesystem::path GameDataFolder();

// The folder older builds used, beside the new one: <base>/Draugheim/Draugheim for
// <base>/Skaldhall/Draugheim.
std::filesystem::path OldDataFolderFor(const std::filesystem::path& folder);

// Moves every file of `from` into `to`. Where `to` already has the name, its file stays in use
// and the old one moves in as NAME.old (nothing is overwritten). `from`, and its parent, are
// removed once empty. Returns the names moved in; what cannot be moved is logged and kept.
std::vector<std::string> MoveOldDataFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace draug
