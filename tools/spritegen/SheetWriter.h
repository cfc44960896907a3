#pragma once
// Writes a composed sheet as <name>.png (all frames packed, transparent background) and
// <name>.json (frame rectangles, pivots and animations) in the engine's sprite-sheet format.
#include <string>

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

}  // namespace draug::art
