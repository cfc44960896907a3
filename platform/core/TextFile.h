#pragma once
// Whole files of outside data (content, input scripts), read with a size limit checked before
// anything is read: a runaway file is refused at once instead of taking the memory and the
// minutes it would take to parse. The limits sit far above any real file of each kind.
#include <cstddef>
#include <filesystem>
#include <string>

namespace draug {

constexpr size_t kContentFileLimit = 16u << 20;      // a scene, template, graph or sheet
constexpr size_t kInputScriptLimit = 64u << 20;      // an hour of recorded frames is ~5 MB
constexpr size_t kStoreFileLimit = 1u << 20;         // a handful of "key=value" lines

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

ReadStatus ReadTextFile(const std::filesystem::path& file, size_t limit, std::string& out);

// "larger than 16 MiB", for the message that goes with ReadStatus::TooLarge.
std::string LimitText(size_t limit);

}  // namespace draug
