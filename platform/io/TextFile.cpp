#include "io/TextFile.h"

#include <SDL_rwops.h>

#include <cerrno>
#include <system_error>

namespace draug {

namespace {

// A folder opens as a stream on some systems and then reads as empty: refuse it first. Where
// the path is no real file (an APK asset), the status says nothing and SDL decides.
bool IsFolder(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_directory(file, ec);
}

}  // namespace

SDL_RWops* OpenForReading(const std::filesystem::path& file) {
    if (IsFolder(file)) {
        errno = EISDIR;
        return nullptr;
    }
    return SDL_RWFromFile(file.string().c_str(), "rb");
}

bool FileReadable(const std::filesystem::path& file) {
    SDL_RWops* rw = OpenForReading(file);
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

ReadStatus ReadTextFile(const std::filesystem::path& file, size_t limit, std::string& out, std::string* why) {
    out.clear();
    errno = 0;
    SDL_RWops* rw = OpenForReading(file);
    if (!rw) {
        int error = errno;
        // No errno at all: an APK asset that is not there.
        if (error == 0 || error == ENOENT || error == ENOTDIR) return ReadStatus::Missing;
        if (why) *why = std::generic_category().message(error);
        return ReadStatus::Failed;
    }
    Sint64 size = SDL_RWsize(rw);
    if (size > 0 && static_cast<uint64_t>(size) > limit) {
        SDL_RWclose(rw);
        return ReadStatus::TooLarge;
    }
    // Read in pieces so that a file growing (or a pipe) past the limit is still refused.
    char buffer[1 << 16];
    for (;;) {
        errno = 0;
        size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n == 0) break;
        out.append(buffer, n);
        if (out.size() > limit) {
            out.clear();
            SDL_RWclose(rw);
            return ReadStatus::TooLarge;
        }
    }
    int error = errno;
    SDL_RWclose(rw);
    // SDL's read says 0 both at the end and on a fault; the system's error tells them apart.
    if (error != 0 && error != EAGAIN) {
        out.clear();
        if (why) *why = std::generic_category().message(error);
        return ReadStatus::Failed;
    }
    return ReadStatus::Ok;
}

std::string LimitText(size_t limit) { return "larger than " + std::to_string(limit >> 20) + " MiB"; }

}  // namespace draug
