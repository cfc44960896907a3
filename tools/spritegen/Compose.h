#pragma once
// Turns a parsed sheet description into finished frame images: copies base blocks, places parts
// (with rotation, mirroring and outlines), runs the drawing commands and the procedural
// generators. Errors name the source line of the offending command.
#include <string>
#include <vector>

#include "ArtSource.h"
#include "Image.h"

namespace draug::art {

struct Frame {
    std::string name;
    Image image;
    double pivotX = 0.5, pivotY = 0.0;  // fraction of the frame, (0,0) bottom-left, y up
};

struct Sheet {
    int pixelsPerUnit = 32;
    std::vector<Frame> frames;  // in source order; parts are not exported
    std::vector<AnimDef> anims;
};

Sheet Compose(const SheetDef& def);

}  // namespace draug::art
