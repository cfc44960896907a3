#pragma once
// A picture's size read from its header, before anything decodes it: a small file may claim
// a picture of gigabytes (a PNG header of 10^6 x 10^6 pixels makes the decoder ask for
// terabytes), so every picture the game loads is measured first and refused over the limit.
//
// The limit is what every phone's GPU holds as one texture, and far above the game's own
// sheets (the largest is about 1900 x 800).
#include <filesystem>
#include <string>

namespace draug {

constexpr int kPictureSideLimit = 4096;

// What `why` says of a picture file that is not there at all.
inline constexpr const char* kNoPicture = "no such file";

// Reads the width and height from the PNG header of `file`. False, with `why`, if the file
// is not there (kNoPicture), cannot be read ("cannot be read (not a plain file)") or is no PNG.
bool ReadPictureSize(const std::filesystem::path& file, int& width, int& height, std::string& why);

// "" if `file` is a PNG within the limit on both sides, else why it is refused
// ("16384x16384 pixels, more than 4096 on a side").
std::string PictureRefusal(const std::filesystem::path& file);

}  // namespace draug
