#pragma once
// Shared by the fuzz targets: a scratch folder in memory where one exists (the store
// fsyncs every write), a content folder that is the game's own with one file swapped for the
// fuzzer's input, and a log that goes nowhere (faults are what the sanitizers find; the
// errors the game logs for bad input are expected).
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "log/Log.h"

namespace draug::fuzz {
namespace fs = std::filesystem;

// Removed again when the program ends normally (a replay, or a fuzzing run that found nothing).
inline fs::path ScratchDir(const std::string& name) {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    static fs::path dir = base / ("draug-fuzz-" + std::to_string(::getpid()));
    static bool cleanup = [] { return std::atexit([] {
        std::error_code e;
        fs::remove_all(dir, e);
    }) == 0; }();
    (void)cleanup;
    fs::path mine = dir / name;
    fs::remove_all(mine, ec);
    fs::create_directories(mine);
    return mine;
}

inline void WriteFile(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A copy of the game's content folder, made of links to its files, with `sub` (scenes,
// templates or anim) a real folder so that the fuzzed file can be written into it.
inline fs::path ContentWithFuzzedFolder(const std::string& name) {
    fs::path dir = ScratchDir(name);
    const fs::path real = DRAUG_FUZZ_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(real)) {
        const fs::path to = dir / entry.path().filename();
        if (entry.is_directory()) {
            fs::create_directories(to);
            for (const auto& f : fs::directory_iterator(entry.path())) fs::create_symlink(f.path(), to / f.path().filename());
        } else {
            fs::create_symlink(entry.path(), to);
        }
    }
    return dir;
}

inline void SilenceLog() {
    static bool done = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

}  // namespace draug::fuzz
