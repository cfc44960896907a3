/*
 * Measures a PNG from its first 24 bytes, without decoding pixels. PictureRefusal relies on
 * ReadPictureSize for the size or the reason, then applies the game's own limit, so a header can
 * be valid and still be refused.
 */
#include "io/PictureHeader.h"

#include <SDL_rwops.h>

#include <cstdint>
#include <cstring>

#include "io/TextFile.h"

namespace draug {

// The width and height are written only on success; a failure leaves the caller's values alone.
bool ReadPictureSize(const std::filesystem::path& file, int& width, int& height, std::string& why) {
    std::string notOpened;
    SDL_RWops* rw = OpenForReading(file, &notOpened);
    if (!rw) {
        why = notOpened.empty() ? kNoPicture : "cannot be read (" + notOpened + ")";
        return false;
    }
    // The signature, then the first chunk, which must be IHDR: length, type, width, height.
    unsigned char head[24];
    size_t got = SDL_RWread(rw, head, 1, sizeof head);
    // Closed before the checks, so no return below leaks the stream.
    SDL_RWclose(rw);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        why = "not a PNG picture";
        return false;
    }
    // PNG stores numbers high byte first: 00 00 07 6C gives 7 * 256 + 108 = 1900. Widening before
    // the shift keeps a high byte of 0x80 or more out of the sign bit of an int.
    auto big = [&](int at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
    };
    const uint32_t w = big(16), h = big(20);
    // PNG allows at most 2^31 - 1 on a side; anything more is a broken header.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        why = "a PNG header of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string PictureRefusal(const std::filesystem::path& file) {
    int w = 0, h = 0;
    std::string why;
    if (!ReadPictureSize(file, w, h, why)) return why;
    // A side of exactly 4096 passes.
    if (w > kPictureSideLimit || h > kPictureSideLimit)
        return std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(kPictureSideLimit) + " on a side";
    return "";
}

}  // namespace draug
