#pragma once
// Shelf packer for sprite sheets: places rectangles without overlap, each kept `padding` pixels
// clear of its neighbours and of the sheet edge so sampling never bleeds between frames.
#include <vector>

namespace draug::art {

struct PackRect {
    int w = 0, h = 0;  // input
    int x = 0, y = 0;  // output: top-left in the sheet
};

struct PackResult {
    int width = 0, height = 0;
};

// Packs the rectangles in place (order of the vector is kept; placement order is by height).
PackResult Pack(std::vector<PackRect>& rects, int padding = 1);

}  // namespace draug::art
