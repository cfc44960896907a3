#pragma once
// A sprite sheet made on the spot for drawing tests: a PNG whose frame "split" is red on its
// left half and blue on its right, and a frame "block" of one colour, with the JSON beside it.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace draug::testing {

inline std::filesystem::path MakeTestSheet(const std::string& name, float pixelsPerUnit) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("draug_window_assets_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect red{0, 0, 16, 16}, blue{16, 0, 16, 16}, green{32, 0, 32, 32};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_FillRect(s, &green, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    IMG_SavePNG(s, (dir / "sprites" / (name + ".png")).string().c_str());
    SDL_FreeSurface(s);
    std::ofstream(dir / "sprites" / (name + ".json"))
        << R"({"image": ")" << name << R"(.png", "pixelsPerUnit": )" << pixelsPerUnit << R"(,
  "frames": {"split": {"x": 0, "y": 0, "w": 32, "h": 16, "pivot": [0.5, 0.0]},
             "block": {"x": 32, "y": 0, "w": 32, "h": 32, "pivot": [0.0, 1.0]}}})";
    return dir;
}

}  // namespace draug::testing
