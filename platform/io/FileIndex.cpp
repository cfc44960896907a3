/*
 * Reads a JSON object that maps each kind to a list of names, then answers look-ups from memory.
 * Load builds and checks everything in a local map and moves it into place at the end, so a failed
 * load leaves the index empty with the reason in error. It also sorts each list, which Has relies
 * on for its binary search.
 */
#include "io/FileIndex.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "io/JsonText.h"
#include "io/TextFile.h"

namespace draug {

bool FileIndex::Load(const std::filesystem::path& assetsDir, std::string& error) {
    // Cleared before reading, so a failed reload does not go on answering from the old lists.
    lists_.clear();
    loaded_ = false;
    const std::filesystem::path file = assetsDir / kFileName;
    const std::string shown = file.string();
    std::string text, why;
    switch (ReadTextFile(file, kContentFileLimit, text, &why)) {
        case ReadStatus::Ok: break;
        case ReadStatus::Missing: error = shown + ": missing (the build writes it with the assets)"; return false;
        case ReadStatus::TooLarge: error = shown + ": refused, " + LimitText(kContentFileLimit); return false;
        case ReadStatus::Failed: error = shown + ": cannot be read (" + why + ")"; return false;
    }
    nlohmann::json j;
    if (std::string why; !ParseJsonText(text, j, why, /*comments=*/false)) {
        error = shown + ": expected a JSON object of name lists (" + why + ")";
        return false;
    }
    if (!j.is_object()) {
        error = shown + ": expected a JSON object of name lists";
        return false;
    }
    std::map<std::string, std::vector<std::string>> lists;
    for (auto& [kind, list] : j.items()) {
        if (!list.is_array()) {
            error = shown + ": field '" + kind + "': expected a list of names";
            return false;
        }
        std::vector<std::string>& names = lists[kind];
        for (auto& n : list) {
            if (!n.is_string()) {
                error = shown + ": field '" + kind + "': expected names, got " + n.dump();
                return false;
            }
            names.push_back(n.get<std::string>());
        }
        // Duplicates are kept; only the order matters to Has.
        std::sort(names.begin(), names.end());
    }
    lists_ = std::move(lists);
    loaded_ = true;
    return true;
}

// An unknown kind gives a shared empty list, so callers need no null check. A reference to a real
// list does not outlive the next Load.
const std::vector<std::string>& FileIndex::Names(const std::string& kind) const {
    static const std::vector<std::string> none;
    auto it = lists_.find(kind);
    return it == lists_.end() ? none : it->second;
}

bool FileIndex::Has(const std::string& kind, const std::string& name) const {
    const auto& names = Names(kind);
    return std::binary_search(names.begin(), names.end(), name);
}

}  // namespace draug
