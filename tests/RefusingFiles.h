#pragma once
// A store's file layer for tests that want the disk to say no: the system's own calls, except
// that while `full` is set every file it would create is refused as a full disk would refuse
// it, and while `readError` is set reading the store fails with that errno (EIO: a disk that
// fails as it is read). What the game does then can be seen without a failing disk.
#include <fcntl.h>

#include <cerrno>
#include <system_error>

#include "store/SettingsStore.h"

namespace draug::test {

struct RefusingFiles : StoreFileLayer {
    bool full = true;
    int readError = 0;
    ReadStatus ReadFile(const std::filesystem::path& file, size_t limit, std::string& out, std::string* why) override {
        if (readError == 0) return StoreFileLayer::ReadFile(file, limit, out, why);
        out.clear();
        if (why) *why = std::generic_category().message(readError);
        return ReadStatus::Failed;
    }
    int Open(const char* path, int flags, int mode) override {
        if (full && (flags & O_CREAT)) {
            errno = ENOSPC;
            return -1;
        }
        return System().Open(path, flags, mode);
    }
    long Write(int fd, const void* data, size_t size) override { return System().Write(fd, data, size); }
    int Sync(int fd) override { return System().Sync(fd); }
    int Close(int fd) override { return System().Close(fd); }
    int Rename(const char* from, const char* to) override { return System().Rename(from, to); }
    int Link(const char* from, const char* to) override { return System().Link(from, to); }
    int Unlink(const char* path) override { return System().Unlink(path); }
};

}  // namespace draug::test
