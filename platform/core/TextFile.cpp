/*
 * Reads a whole file as bytes into a string, checking the limit against the reported size first
 * and then against what really arrives.
 */
#include "core/TextFile.h"

#include <fstream>
#include <system_error>

namespace draug {

ReadStatus ReadTextFile(const std::filesystem::path& file, size_t limit, std::string& out) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return ReadStatus::Missing;
    if (std::filesystem::is_regular_file(status)) {
        auto size = std::filesystem::file_size(file, ec);
        if (!ec && size > limit) return ReadStatus::TooLarge;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadStatus::Failed;
    out.clear();
    // Read in pieces so that a file growing (or a pipe) past the limit is still refused.
    char buffer[1 << 16];
    // The last piece is short and makes read fail, so gcount decides whether it counts. A file of
    // 100000 bytes comes as 65536 and then 34464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        out.append(buffer, static_cast<size_t>(in.gcount()));
        if (out.size() > limit) {
            out.clear();
            return ReadStatus::TooLarge;
        }
    }
    if (in.bad()) return ReadStatus::Failed;
    return ReadStatus::Ok;
}

// Whole mebibytes, rounded down: 16777216 >> 20 gives 16.
std::string LimitText(size_t limit) { return "larger than " + std::to_string(limit >> 20) + " MiB"; }

}  // namespace draug
