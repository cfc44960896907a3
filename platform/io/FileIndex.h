#pragma once
// The build's list of what there is to read (<assets>/index.json, written by
// cmake/WriteFileIndex.cmake): scene, template and animation graph names, and every file
// under the assets folder. The game asks it instead of listing folders, which an APK's
// assets do not allow.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace draug {

class FileIndex {
public:
    static constexpr const char* kFileName = "index.json";

    // Reads <assetsDir>/index.json; on failure the error names the file and the field, and
    // the index stays empty.
    bool Load(const std::filesystem::path& assetsDir, std::string& error);
    bool Loaded() const { return loaded_; }

    // Sorted names of one kind: "scenes", "templates", "anim", or "assets" (paths under the
    // assets folder, such as "sprites/player.png"). Empty for a kind the index does not hold.
    const std::vector<std::string>& Names(const std::string& kind) const;
    bool Has(const std::string& kind, const std::string& name) const;

private:
    std::map<std::string, std::vector<std::string>> lists_;
    bool loaded_ = false;
};

}  // namespace draug
