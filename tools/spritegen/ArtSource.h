#pragma once
// Parser for the pixel-art text sources in content/art/ (the format is described in
// tools/README.md). Parsing checks everything that can be checked without drawing: palette
// characters, grid shapes, block headers and animation references. Every error names the file,
// the line and the problem.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Image.h"

namespace draug::art {

struct SourceLoc {
    std::string file;
    int line = 0;
    std::string Str() const { return file + ":" + std::to_string(line); }
};

class ArtError : public std::runtime_error {
public:
    ArtError(const SourceLoc& loc, const std::string& what)
        : std::runtime_error(loc.Str() + ": " + what) {}
};

struct Command {
    std::vector<std::string> words;  // words[0] is the command name
    SourceLoc loc;
};

struct BlockDef {
    enum class Kind { Part, Frame };
    Kind kind = Kind::Frame;
    std::string name;
    SourceLoc loc;
    int w = -1, h = -1;          // from "size", or from the grid
    bool pivotInPixels = false;  // parts always; frames with "pivotpx"
    int pivotPxX = 0, pivotPxY = 0;
    double pivotFx = 0.5, pivotFy = 0.0;  // frames: fraction of the frame, (0,0) bottom-left
    std::string from;            // base block to start from
    Image grid;                  // the character grid, if any (empty w/h otherwise)
    std::vector<Command> commands;
};

struct AnimDef {
    std::string name;
    double fps = 10;
    bool loop = true;
    std::vector<std::string> frames;
    SourceLoc loc;
};

struct OutlineStyle {
    enum class Mode { None, Fixed, Selective };
    Mode mode = Mode::None;
    Rgba color{20, 14, 18, 255};
};

struct SheetDef {
    int pixelsPerUnit = 32;
    std::map<char, Rgba> palette;
    OutlineStyle outline;
    std::vector<BlockDef> blocks;
    std::vector<AnimDef> anims;
};

// Parses a source file (and the files it includes).
SheetDef ParseArtFile(const std::string& path);
// Parses source text; `fileName` is used in messages and to resolve includes.
SheetDef ParseArtText(const std::string& text, const std::string& fileName);

// Parses "#rrggbb" or "#rrggbbaa". Returns false on anything else.
bool ParseHexColor(const std::string& s, Rgba& out);

// Evaluates the arithmetic in a "{...}" expression: numbers, variables from `env`, + - * / %,
// parentheses and the functions sin, cos (degrees), abs, min, max, sqrt, floor, round.
double EvalExpression(const std::string& expr, const std::map<std::string, double>& env,
                      const SourceLoc& loc);

}  // namespace draug::art
