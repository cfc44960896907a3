#pragma once
// Writes a composed sheet as <name>.png (all frames packed, transparent background) and
// <name>.json (frame rectangles, pivots and animations) in the engine's sprite-sheet format.
#include <string>
#include <vector>

#include "Compose.h"
#include "Image.h"

namespace draug::art {

struct PackedSheet {
    Image atlas;
    std::string json;  // the text of <name>.json
};

PackedSheet PackSheet(const Sheet& sheet, const std::string& name);

// Writes <dir>/<name>.png and <dir>/<name>.json. Throws std::runtime_error on failure.
void WriteSheet(const Sheet& sheet, const std::string& dir, const std::string& name);

// Writes one PNG. Throws std::runtime_error on failure.
void WritePng(const Image& image, const std::string& path);

// Writes the sheet's frame `frame` as square icons <dir>/<stem>-<N>.png, one for each size N
// (centred on a transparent square, then scaled nearest-neighbour). Throws if the frame is
// missing or a size is not positive.
void WriteIcons(const Sheet& sheet, const std::string& frame, const std::string& dir, const std::string& stem,
                const std::vector<int>& sizes);

}  // namespace draug::art
