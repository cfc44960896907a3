#pragma once
// The one way the game reads a file: through SDL's RWops, so the same call reads a plain file
// on the desktop and an asset packed in the APK on Android (a relative path there names an
// asset; an absolute one, such as the writable data folder, a real file). Nothing in the game
// lists a folder: what there is to read comes from the build's index (io/FileIndex.h).
//
// Whole files of outside data (content, stores, input scripts) are read with a size limit,
// checked before anything is read where the size is known: a runaway file is refused at once
// instead of taking the memory and the minutes it would take to parse. The limits sit far
// above any real file of each kind.
#include <cstddef>
#include <filesystem>
#include <string>

struct SDL_RWops;

namespace draug {

constexpr size_t kContentFileLimit = 16u << 20;      // a scene, template, graph or sheet
constexpr size_t kInputScriptLimit = 64u << 20;      // an hour of recorded frames is ~5 MB
constexpr size_t kStoreFileLimit = 1u << 20;         // a handful of "key=value" lines

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads the whole file into `out`. On Failed, `why` (if given) says what the system said
// ("not a plain file" for a pipe, a device or a socket, which are never opened).
ReadStatus ReadTextFile(const std::filesystem::path& file, size_t limit, std::string& out, std::string* why = nullptr);

// The file opened for reading, or null (not there, not readable, or not a plain file: a
// folder, a pipe, a device). The caller closes it, or
// hands it to an SDL loader that does (IMG_LoadTexture_RW(..., 1), Mix_LoadWAV_RW(..., 1)).
// On null, `why` (if given) says why a file that is there was not opened ("not a plain file",
// "Permission denied", ...), and is "" when there is no such file.
SDL_RWops* OpenForReading(const std::filesystem::path& file, std::string* why = nullptr);

// Whether the file can be opened for reading (a folder is not a file).
bool FileReadable(const std::filesystem::path& file);

// "larger than 16 MiB", for the message that goes with ReadStatus::TooLarge.
std::string LimitText(size_t limit);

}  // namespace draug
