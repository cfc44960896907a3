// spritegen: builds one sprite sheet from its pixel-art text source.
//
//   spritegen SOURCE.txt OUT_DIR
//
// writes OUT_DIR/<name>.png and OUT_DIR/<name>.json, where <name> is the source's file stem.
//
//   spritegen --icon SOURCE.txt FRAME OUT_DIR STEM SIZE...
//
// writes the frame FRAME as square icons OUT_DIR/STEM-<SIZE>.png.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtSource.h"
#include "Compose.h"
#include "SheetWriter.h"

namespace {

int MakeIcons(int argc, char** argv) {
    // Seven arguments are the program name, --icon, the four fixed operands and at least one size.
    if (argc < 7) {
        std::fprintf(stderr, "usage: spritegen --icon SOURCE.txt FRAME OUT_DIR STEM SIZE...\n");
        return 2;
    }
    try {
        std::vector<int> sizes;
        // Sizes are parsed before the directory is made, so a word such as "big" makes std::stoi
        // throw and ends with exit code 1 and nothing created.
        for (int i = 6; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
        std::filesystem::create_directories(argv[4]);
        const draug::art::Sheet sheet = draug::art::Compose(draug::art::ParseArtFile(argv[2]));
        draug::art::WriteIcons(sheet, argv[3], argv[4], argv[5], sizes);
        std::printf("spritegen: %s: %zu icon sizes\n", argv[5], sizes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spritegen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The mode is tested before the argument count, so a bare "spritegen --icon" gets the icon
    // usage text instead of the general one.
    if (argc > 1 && std::string(argv[1]) == "--icon") return MakeIcons(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: spritegen SOURCE.txt OUT_DIR\n");
        return 2;
    }
    const std::string source = argv[1], outDir = argv[2];
    const auto t0 = std::chrono::steady_clock::now();
    try {
        // The stem drops directory and last extension: "art/hero.txt" gives "hero", which names
        // both output files.
        const std::string name = std::filesystem::path(source).stem().string();
        std::filesystem::create_directories(outDir);
        // Parsing and composing finish before anything is written, so an exception from either
        // leaves existing sheet files untouched. Usage mistakes return 2 and failures during the
        // work return 1, which lets a build script tell them apart.
        const draug::art::SheetDef def = draug::art::ParseArtFile(source);
        const draug::art::Sheet sheet = draug::art::Compose(def);
        draug::art::WriteSheet(sheet, outDir, name);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("spritegen: %s: %zu frames, %zu animations (%.0f ms)\n", name.c_str(), sheet.frames.size(),
                    sheet.anims.size(), ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spritegen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
