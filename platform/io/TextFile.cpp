#include "io/TextFile.h"

#include <SDL_rwops.h>

#include <cerrno>
#include <system_error>

namespace draug {

namespace {

// Only a plain file is read. A folder opens as a stream on some systems and then reads as
// empty; a pipe blocks the open until something writes to it, and a device may never end.
// Where the path is no real file (an APK asset), the status says nothing and SDL decides.
// The errno left: EISDIR for a folder, ENODEV for anything else that is not a plain file.
bool PlainOrUnknown(const std::filesystem::path& file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || status.type() == std::filesystem::file_type::regular) return true;
    if (status.type() == std::filesystem::file_type::not_found) return true;
    errno = status.type() == std::filesystem::file_type::directory ? EISDIR : ENODEV;
    return false;
}

// What ReadTextFile and OpenForReading say of a file that is there but was not opened, from
// the errno the open left; "" for a file that is not there.
std::string WhyNotOpened(int error) {
    // No errno at all: an APK asset that is not there.
    if (error == 0 || error == ENOENT || error == ENOTDIR) return "";
    return error == ENODEV ? "not a plain file" : std::generic_category().message(error);
}

}  // namespace

SDL_RWops* OpenForReading(const std::filesystem::path& file, std::string* why) {
    errno = 0;
    SDL_RWops* rw = PlainOrUnknown(file) ? SDL_RWFromFile(file.string().c_str(), "rb") : nullptr;
    if (!rw && why) *why = WhyNotOpened(errno);
    return rw;
}

bool FileReadable(const std::filesystem::path& file) {
    SDL_RWops* rw = OpenForReading(file);
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

ReadStatus ReadTextFile(const std::filesystem::path& file, size_t limit, std::string& out, std::string* why) {
    out.clear();
    std::string notOpened;
    SDL_RWops* rw = OpenForReading(file, &notOpened);
    if (!rw) {
        if (notOpened.empty()) return ReadStatus::Missing;
        if (why) *why = notOpened;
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
