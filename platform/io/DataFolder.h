#pragma once
// Where the game's folders are.
//
// The player's writable data (profile, options) lives in SDL's pref path for one organisation
// and one app name (on the desktop $XDG_DATA_HOME/Skaldhall/Draugheim, on Android the app's
// internal storage, whatever the names). Builds before this one used the app's name for both;
// a store left in that folder is moved into the new one once, on the first start that finds it.
//
// The read-only folders, "content" and "assets", are found from the executable's own folder,
// so that an installed copy works wherever its prefix is moved and never reads a build tree.
#include <filesystem>
#include <string>
#include <vector>

namespace draug {

constexpr const char* kDataOrganisation = "Skaldhall";
constexpr const char* kDataAppName = "Draugheim";

// Written by the build at the top of its tree, naming the tree's content and assets folders
// ("content=PATH" and "assets=PATH" lines). An install does not carry it.
constexpr const char* kBuildTreeFile = "draugheim-build-tree.txt";

// The folder of the running executable: SDL's base path, else /proc/self/exe's folder, else
// argv0's (which may be null). Empty when none is known.
std::filesystem::path ExecutableFolder(const char* argv0);

// The read-only folder `name` ("content" or "assets") of the game whose executable is in
// `exeFolder`, the first of these that is a folder:
//   1. <exeFolder>/<name>: a copy unpacked anywhere with everything beside the program;
//   2. <exeFolder>/../share/draugheim/<name> (the install's relative layout): an installed copy;
//   3. the folder named for `name` in the kBuildTreeFile of the nearest folder at or above
//      `exeFolder` that has one: the build tree the executable was built in.
// Empty when there is none.
std::filesystem::path FindGameFolder(const std::filesystem::path& exeFolder, const std::string& name);

// FindGameFolder for the running executable, else `name` itself: a relative path, which on
// Android names the APK's packed assets.
std::string GameFolder(const std::string& name, const char* argv0 = nullptr);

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
