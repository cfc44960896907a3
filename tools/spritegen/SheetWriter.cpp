#include "SheetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Packer.h"

namespace draug::art {

PackedSheet PackSheet(const Sheet& sheet, const std::string& name) {
    std::vector<PackRect> rects;
    for (const Frame& f : sheet.frames) rects.push_back({f.image.w, f.image.h});
    const PackResult size = Pack(rects, 1);
    PackedSheet out;
    out.atlas = Image(size.width, size.height);
    nlohmann::ordered_json frames = nlohmann::ordered_json::object();
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Frame& f = sheet.frames[i];
        for (int y = 0; y < f.image.h; ++y)
            for (int x = 0; x < f.image.w; ++x) out.atlas.Set(rects[i].x + x, rects[i].y + y, f.image.At(x, y));
        auto round4 = [](double v) { return std::round(v * 10000.0) / 10000.0; };
        frames[f.name] = {{"x", rects[i].x}, {"y", rects[i].y}, {"w", f.image.w}, {"h", f.image.h},
                          {"pivot", {round4(f.pivotX), round4(f.pivotY)}}};
    }
    nlohmann::ordered_json anims = nlohmann::ordered_json::object();
    for (const AnimDef& a : sheet.anims) anims[a.name] = {{"frames", a.frames}, {"fps", a.fps}, {"loop", a.loop}};
    nlohmann::ordered_json doc;
    doc["image"] = name + ".png";
    doc["pixelsPerUnit"] = sheet.pixelsPerUnit;
    doc["frames"] = frames;
    doc["animations"] = anims;
    out.json = doc.dump(1) + "\n";
    return out;
}

void WriteSheet(const Sheet& sheet, const std::string& dir, const std::string& name) {
    const PackedSheet packed = PackSheet(sheet, name);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, packed.atlas.w, packed.atlas.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
    SDL_LockSurface(surf);
    for (int y = 0; y < packed.atlas.h; ++y) {
        auto* row = static_cast<uint8_t*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch;
        for (int x = 0; x < packed.atlas.w; ++x) {
            const Rgba c = packed.atlas.At(x, y);
            row[4 * x + 0] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    SDL_UnlockSurface(surf);
    const std::string png = dir + "/" + name + ".png";
    const int rc = IMG_SavePNG(surf, png.c_str());
    SDL_FreeSurface(surf);
    if (rc != 0) throw std::runtime_error(png + ": " + IMG_GetError());
    const std::string jsonPath = dir + "/" + name + ".json";
    std::ofstream js(jsonPath);
    if (!js) throw std::runtime_error(jsonPath + ": cannot open for writing");
    js << packed.json;
}

}  // namespace draug::art
