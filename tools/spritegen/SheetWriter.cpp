/*
 * Turns a composed sheet into files. PackSheet works in memory: it has the frames packed, copies
 * their pixels into one atlas and describes the same rectangles in JSON. WriteSheet stores both
 * results, while WriteIcons takes a single frame, squares it and scales it. Both hand their images
 * to WritePng, which goes through an SDL surface and reports failures as exceptions.
 */
#include "SheetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Packer.h"

namespace draug::art {

PackedSheet PackSheet(const Sheet& sheet, const std::string& name) {
    std::vector<PackRect> rects;
    // One rectangle is pushed per frame in sheet order, so rects[i] belongs to sheet.frames[i] in
    // the loop below; Pack keeps that order.
    for (const Frame& f : sheet.frames) rects.push_back({f.image.w, f.image.h});
    const PackResult size = Pack(rects, 1);
    PackedSheet out;
    out.atlas = Image(size.width, size.height);
    // The ordered JSON type keeps keys in insertion order, so frames and animations appear in the
    // text in the order the sheet lists them.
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

void WritePng(const Image& image, const std::string& path) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, image.w, image.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
    SDL_LockSurface(surf);
    for (int y = 0; y < image.h; ++y) {
        // Rows are found through the pitch, since a surface row may be longer than 4 * w bytes.
        // RGBA32 names a byte order, so writing r, g, b, a works on any endianness.
        auto* row = static_cast<uint8_t*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch;
        for (int x = 0; x < image.w; ++x) {
            const Rgba c = image.At(x, y);
            row[4 * x + 0] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    SDL_UnlockSurface(surf);
    const int rc = IMG_SavePNG(surf, path.c_str());
    // The surface is freed before the result is tested, so a failed save does not leak it.
    SDL_FreeSurface(surf);
    if (rc != 0) throw std::runtime_error(path + ": " + IMG_GetError());
}

void WriteIcons(const Sheet& sheet, const std::string& frame, const std::string& dir, const std::string& stem,
                const std::vector<int>& sizes) {
    const Frame* found = nullptr;
    for (const Frame& f : sheet.frames)
        if (f.name == frame) found = &f;
    if (!found) throw std::runtime_error("no frame '" + frame + "' to make the icon of");
    // The longer side sets the square, so nothing is cropped: a 10x16 frame gives side 16 and is
    // drawn at x = 3, y = 0.
    const int side = std::max(found->image.w, found->image.h);
    Image square(side, side);
    Composite(square, found->image, (side - found->image.w) / 2, (side - found->image.h) / 2);
    for (int n : sizes) {
        if (n <= 0) throw std::runtime_error("icon size " + std::to_string(n) + " is not positive");
        WritePng(ScaleNearest(square, n, n), dir + "/" + stem + "-" + std::to_string(n) + ".png");
    }
}

void WriteSheet(const Sheet& sheet, const std::string& dir, const std::string& name) {
    const PackedSheet packed = PackSheet(sheet, name);
    WritePng(packed.atlas, dir + "/" + name + ".png");
    const std::string jsonPath = dir + "/" + name + ".json";
    std::ofstream js(jsonPath);
    if (!js) throw std::runtime_error(jsonPath + ": cannot open for writing");
    js << packed.json;
}

}  // namespace draug::art
