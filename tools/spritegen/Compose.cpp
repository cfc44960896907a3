/*
 * Builds the blocks of a sheet description in source order and exports the frame blocks as images
 * with fractional pivots. A finished block, part or frame, is stored under its name, so later
 * blocks can start from it or draw it. A block takes its base or grid first, then its pivot, then
 * its commands, which work one after another on the same image. Pixel pivots run y down and
 * exported pivots run y up, so both directions are converted here. Bad references and arguments
 * are thrown as ArtError with the source location.
 */
#include "Compose.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Generators.h"

namespace draug::art {
namespace {

// The pivot is a whole pixel index, which is what rotation and placement work with. isFrame
// decides whether a draw of this block gets the sheet's outline by default.
struct Built {
    Image image;
    int pivotX = 0, pivotY = 0;  // pixel pivot, y down
    bool isFrame = false;
};

// Picks the column holding the fraction: 0.5 of 32 gives 16, and 1.0 gives 32, which the clamp
// pulls back to 31. The inner max keeps the clamp bounds in order when w is 0.
int FracToPxX(double fx, int w) { return std::clamp(static_cast<int>(std::floor(fx * w)), 0, std::max(w - 1, 0)); }
// Flips the direction as well: with h 32, fy 0 gives ceil(32) - 1 = 31, the bottom row, and fy 1
// gives -1, clamped to the top row 0.
int FracToPxY(double fy, int h) {
    return std::clamp(static_cast<int>(std::ceil((1.0 - fy) * h)) - 1, 0, std::max(h - 1, 0));
}

// Keeps a reference to the sheet description, which therefore has to outlive the composer.
class Composer {
public:
    explicit Composer(const SheetDef& def) : def_(def) {}

    Sheet Run() {
        Sheet sheet;
        sheet.pixelsPerUnit = def_.pixelsPerUnit;
        sheet.anims = def_.anims;
        for (const BlockDef& b : def_.blocks) {
            Built built = Build(b);
            if (b.kind == BlockDef::Kind::Frame) {
                Frame f;
                f.name = b.name;
                f.image = built.image;
                const int w = built.image.w, h = built.image.h;
                // Uses the built pivot, not the declared one, so that shifts made by canvas count.
                // x is the pixel's centre and y its lower edge: pixel (16, 31) of a 32 by 32 frame
                // becomes 16.5 / 32 = 0.515625 and 0.
                if (b.pivotInPixels) {
                    f.pivotX = (built.pivotX + 0.5) / w;
                    f.pivotY = static_cast<double>(h - (built.pivotY + 1)) / h;
                } else {
                    // A fractional pivot is exported as written, without the rounding that the
                    // pixel pivot for rotation went through.
                    f.pivotX = b.pivotFx;
                    f.pivotY = b.pivotFy;
                }
                // Tested on the finished image, because commands such as canvas can change the
                // declared size.
                if (f.image.w <= 0 || f.image.h <= 0) throw ArtError(b.loc, "frame '" + b.name + "' is empty");
                sheet.frames.push_back(std::move(f));
            }
            // Stored only after Build, so a block cannot refer to itself. Parts and frames share
            // one set of names, and a repeated name would replace the earlier entry for the blocks
            // that follow.
            built_[b.name] = std::move(built);
        }
        return sheet;
    }

private:
    Rgba Color(const std::string& tok, const SourceLoc& loc) const {
        Rgba c;
        if (!ParseColorToken(tok, def_.palette, c)) throw ArtError(loc, "unknown colour '" + tok + "'");
        return c;
    }

    // Rounds to the nearest integer, so "2.6" gives 3. Index i counts from the command name at 0,
    // so the first argument is 1.
    static int Int(const Command& c, size_t i) {
        if (i >= c.words.size()) throw ArtError(c.loc, "'" + c.words[0] + "' is missing argument " + std::to_string(i));
        try {
            size_t used = 0;
            const double v = std::stod(c.words[i], &used);
            // stod stops quietly at the first character it cannot use, so "12px" would pass as 12
            // without this check. The thrown 0 only leads into the catch below, which also handles
            // stod's own exceptions.
            if (used != c.words[i].size()) throw 0;
            return static_cast<int>(std::lround(v));
        } catch (...) {
            throw ArtError(c.loc, "'" + c.words[0] + "' argument " + std::to_string(i) + " ('" + c.words[i] +
                                      "') is not a number");
        }
    }
    // Same checks as Int but without rounding, for angles, radii and factors.
    static double Num(const Command& c, size_t i) {
        if (i >= c.words.size()) throw ArtError(c.loc, "'" + c.words[0] + "' is missing argument " + std::to_string(i));
        try {
            size_t used = 0;
            const double v = std::stod(c.words[i], &used);
            if (used != c.words[i].size()) throw 0;
            return v;
        } catch (...) {
            throw ArtError(c.loc, "'" + c.words[0] + "' argument " + std::to_string(i) + " ('" + c.words[i] +
                                      "') is not a number");
        }
    }
    static void Arity(const Command& c, size_t n) {
        if (c.words.size() != n + 1)
            throw ArtError(c.loc, "'" + c.words[0] + "' takes " + std::to_string(n) + " arguments, got " +
                                      std::to_string(c.words.size() - 1));
    }

    // A grid is used as it is or laid over the base; without a grid the result is an empty canvas
    // or the base, resized if a size is given. The pivot must be set before the commands run,
    // since rotate reads it and canvas moves it.
    Built Build(const BlockDef& b) {
        Built out;
        if (!b.from.empty()) {
            auto it = built_.find(b.from);
            if (it == built_.end()) throw ArtError(b.loc, "'from " + b.from + "': no such block defined above");
            // Brings the base's pivot along, which the resize below needs to line up the content
            // before this block's own pivot replaces it.
            out = it->second;
        }
        if (b.grid.w > 0) {
            if (!b.from.empty()) {
                if (out.image.w != b.grid.w || out.image.h != b.grid.h)
                    throw ArtError(b.loc, "grid size differs from base '" + b.from + "'");
                Composite(out.image, b.grid, 0, 0);
            } else {
                out.image = b.grid;
            }
        } else if (b.from.empty()) {
            // A block with neither grid nor base must carry a size, since w and h default to -1.
            out.image = Image(b.w, b.h);
        } else if (b.w >= 0 && (b.w != out.image.w || b.h != out.image.h)) {
            // A resized copy of the base, keeping the content anchored at the pivot.
            Image resized(b.w, b.h);
            // The content moves by new pivot minus old pivot. A base with pivot column 8, resized
            // to width 32 with fraction 0.5, has nx 16 and moves 8 pixels right.
            const int nx = b.pivotInPixels ? b.pivotPxX : FracToPxX(b.pivotFx, b.w);
            const int ny = b.pivotInPixels ? b.pivotPxY : FracToPxY(b.pivotFy, b.h);
            Composite(resized, out.image, nx - out.pivotX, ny - out.pivotY);
            out.image = resized;
        }
        // Set again after the copy, because a frame may start from a part.
        out.isFrame = b.kind == BlockDef::Kind::Frame;
        if (b.pivotInPixels) {
            out.pivotX = b.pivotPxX;
            out.pivotY = b.pivotPxY;
        } else if (b.kind == BlockDef::Kind::Frame) {
            out.pivotX = FracToPxX(b.pivotFx, out.image.w);
            out.pivotY = FracToPxY(b.pivotFy, out.image.h);
        }
        for (const Command& c : b.commands) Run(c, out);
        return out;
    }

    // Works through references into target, so assigning img replaces the picture of the block
    // being built.
    void Run(const Command& c, Built& target) {
        Image& img = target.image;
        const std::string& op = c.words[0];
        if (op == "draw") {
            Draw(c, img);
        } else if (op == "shift") {
            Arity(c, 2);
            // A separate image is needed because source and destination overlap; writing in place
            // would overwrite pixels still to be read.
            Image moved(img.w, img.h);
            Composite(moved, img, Int(c, 1), Int(c, 2));
            img = moved;
        } else if (op == "flip") {
            Arity(c, 0);
            img = FlipX(img);
        } else if (op == "vflip") {
            Arity(c, 0);
            img = FlipY(img);
        } else if (op == "rotate") {
            if (c.words.size() != 2 && c.words.size() != 4) throw ArtError(c.loc, "expected 'rotate DEG [CX CY]'");
            const int cx = c.words.size() == 4 ? Int(c, 2) : target.pivotX;
            const int cy = c.words.size() == 4 ? Int(c, 3) : target.pivotY;
            // The same point serves as anchor and destination, so it stays put while the content
            // turns around it. The result goes back onto a canvas of the old size.
            Placed p = Transform(img, cx, cy, cx, cy, Num(c, 1), false, false);
            Image rotated(img.w, img.h);
            Composite(rotated, p.image, p.x, p.y);
            img = rotated;
        } else if (op == "map") {
            if (c.words.size() < 2) throw ArtError(c.loc, "expected 'map ab [cd ...]'");
            Remap(c, 1, img);
        } else if (op == "outline") {
            if (c.words.size() > 2) throw ArtError(c.loc, "expected 'outline [COLOUR|auto]'");
            // "auto" passes a blank colour with the flag that Draw uses for selective outlines.
            // Without an argument the sheet's outline colour applies, even if the sheet's mode is
            // None.
            if (c.words.size() == 2 && c.words[1] == "auto") Outline(img, {}, true);
            else Outline(img, c.words.size() == 2 ? Color(c.words[1], c.loc) : def_.outline.color, false);
        } else if (op == "canvas") {
            if (c.words.size() != 3 && c.words.size() != 5) throw ArtError(c.loc, "expected 'canvas W H [DX DY]'");
            Image grown(Int(c, 1), Int(c, 2));
            const int dx = c.words.size() == 5 ? Int(c, 3) : 0, dy = c.words.size() == 5 ? Int(c, 4) : 0;
            Composite(grown, img, dx, dy);
            img = grown;
            // The pivot follows the content: pivot (8, 15) after "canvas 32 32 4 2" becomes (12,
            // 17).
            target.pivotX += dx;
            target.pivotY += dy;
        } else if (op == "fill" || op == "rect" || op == "erase") {
            Arity(c, op == "erase" ? 4 : 5);
            const int x = Int(c, 1), y = Int(c, 2), w = Int(c, 3), h = Int(c, 4);
            const Rgba col = op == "erase" ? Rgba{} : Color(c.words[5], c.loc);
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) {
                    // Matters for rect, which paints just this border. A width or height of zero
                    // or less draws nothing, as the loops do not start.
                    const bool edge = i == x || j == y || i == x + w - 1 || j == y + h - 1;
                    if (op == "erase") img.Set(i, j, {});
                    else if (op == "fill" || edge) img.Blend(i, j, col);
                }
        } else if (op == "line") {
            Arity(c, 5);
            Line(img, Int(c, 1), Int(c, 2), Int(c, 3), Int(c, 4), Color(c.words[5], c.loc));
        } else if (op == "disc" || op == "ring") {
            Arity(c, 4);
            const int cx = Int(c, 1), cy = Int(c, 2);
            const double r = Num(c, 3);
            const Rgba col = Color(c.words[4], c.loc);
            for (int j = cy - int(r) - 1; j <= cy + int(r) + 1; ++j)
                for (int i = cx - int(r) - 1; i <= cx + int(r) + 1; ++i) {
                    const double d = std::hypot(i - cx, j - cy);
                    // The quarter pixel of slack rounds the shape: with r 2, offset (2, 1) at
                    // distance 2.24 is drawn and (2, 2) at 2.83 is not. A ring also drops
                    // distances up to r - 0.75, here 1.25.
                    if (op == "disc" ? d <= r + 0.25 : (d <= r + 0.25 && d > r - 0.75)) img.Blend(i, j, col);
                }
        } else if (op == "arc") {
            // arc CX CY R FROM TO COLOUR [THICKNESS]: angles in degrees, 0 = right, clockwise.
            if (c.words.size() != 7 && c.words.size() != 8) throw ArtError(c.loc, "expected 'arc CX CY R FROM TO C [THICK]'");
            const double cx = Num(c, 1), cy = Num(c, 2), r = Num(c, 3);
            double a0 = Num(c, 4), a1 = Num(c, 5);
            // The sweep runs from the smaller angle to the larger, so 350 to 10 covers the long
            // way round; write 350 to 370 for the short one.
            if (a1 < a0) std::swap(a0, a1);
            const Rgba col = Color(c.words[6], c.loc);
            const double thick = c.words.size() == 8 ? Num(c, 7) : 1.0;
            for (int j = int(cy - r) - 2; j <= int(cy + r) + 2; ++j)
                for (int i = int(cx - r) - 2; i <= int(cx + r) + 2; ++i) {
                    // Measures from pixel centres, unlike disc, so an arc centre of 16 lies on the
                    // border between pixels 15 and 16.
                    const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
                    const double d = std::hypot(dx, dy);
                    // atan2 yields -180 to 180; whole turns are added until the angle reaches a0.
                    // With a sweep of 350 to 370, a pixel at 5 degrees becomes 365 and is inside.
                    double a = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
                    while (a < a0) a += 360;
                    // The band starts half a pixel outside r and grows inward: r 10 with thickness
                    // 2 keeps distances 8.5 to 10.5.
                    if (a > a1 || d > r + 0.5 || d < r + 0.5 - thick) continue;
                    img.Blend(i, j, col);
                }
        } else if (op == "ellipse") {
            Arity(c, 5);
            const double cx = Num(c, 1), cy = Num(c, 2), rx = Num(c, 3), ry = Num(c, 4);
            const Rgba col = Color(c.words[5], c.loc);
            for (int j = int(cy - ry) - 1; j <= int(cy + ry) + 1; ++j)
                for (int i = int(cx - rx) - 1; i <= int(cx + rx) + 1; ++i) {
                    // Both radii are divisors and must not be zero. With radii of 4, offset (4, 0)
                    // gives 1.0 and is drawn, while (4, 1) gives 1.0625 and is not.
                    const double u = (i - cx) / rx, v = (j - cy) / ry;
                    if (u * u + v * v <= 1.05) img.Blend(i, j, col);
                }
        } else if (op == "pixel") {
            if (c.words.size() < 4 || (c.words.size() - 1) % 3 != 0) throw ArtError(c.loc, "expected 'pixel X Y C [X Y C ...]'");
            for (size_t k = 1; k + 2 < c.words.size(); k += 3) img.Set(Int(c, k), Int(c, k + 1), Color(c.words[k + 2], c.loc));
        } else if (op == "alpha") {
            Arity(c, 1);
            const double a = Num(c, 1);
            // Factors above 1 raise the opacity up to the limit: 200 * 1.5 = 300 becomes 255.
            for (Rgba& p : img.px) p.a = static_cast<uint8_t>(std::clamp(std::lround(p.a * a), 0L, 255L));
        } else if (op == "tint") {
            Arity(c, 2);
            const Rgba col = Color(c.words[1], c.loc);
            const double t = Num(c, 2);
            for (Rgba& p : img.px)
                if (p.a) {
                    // Alpha is saved and put back, so a tint changes the colour and leaves the
                    // shape's opacity alone.
                    const uint8_t a = p.a;
                    p = Mix(p, col, t);
                    p.a = a;
                }
        } else if (op == "clear") {
            Arity(c, 0);
            img = Image(img.w, img.h);
        } else if (op == "gen") {
            if (c.words.size() < 2) throw ArtError(c.loc, "expected 'gen TYPE key=value ...'");
            std::map<std::string, std::string> kv;
            for (size_t k = 2; k < c.words.size(); ++k) {
                // Splits at the first "=", so a value may itself contain one. A repeated key keeps
                // its last value.
                const size_t eq = c.words[k].find('=');
                if (eq == std::string::npos || eq == 0) throw ArtError(c.loc, "generator parameters look like key=value, not '" + c.words[k] + "'");
                kv[c.words[k].substr(0, eq)] = c.words[k].substr(eq + 1);
            }
            GenParams params(kv, def_.palette, c.loc);
            Generate(c.words[1], params, img);
            // Has to follow Generate: a key counts as used once the generator has asked for it.
            params.CheckAllUsed();
        } else {
            throw ArtError(c.loc, "unknown command '" + op + "'");
        }
    }

    // Applies the first matching pair to a pixel and stops, so "map ab bc" turns a into b and b
    // into c, but not a into c. The colour must match exactly, so blended or tinted pixels can
    // miss.
    void Remap(const Command& c, size_t from, Image& img) const {
        std::vector<std::pair<Rgba, Rgba>> pairs;
        for (size_t k = from; k < c.words.size(); ++k) {
            const std::string& m = c.words[k];
            if (m.size() != 2) throw ArtError(c.loc, "colour maps are two palette characters, like 'ab', not '" + m + "'");
            pairs.push_back({Color(m.substr(0, 1), c.loc), Color(m.substr(1, 1), c.loc)});
        }
        for (Rgba& p : img.px)
            for (const auto& [a, b] : pairs)
                if (p == a) {
                    p = b;
                    break;
                }
    }

    // Bresenham's line with both end points included. dy is held negative so one error value
    // serves both axes. From (0,0) to (3,1) it plots (0,0), (1,0), (2,1), (3,1); equal end points
    // give one pixel.
    static void Line(Image& img, int x0, int y0, int x1, int y1, Rgba col) {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            img.Blend(x0, y0, col);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }

    // Places a stored block with its pivot at X, Y. Most options just record a setting, while map
    // recolours the working image at once; the order of transform, outline, alpha and composite is
    // fixed, whatever order the options are written in.
    void Draw(const Command& c, Image& img) {
        // draw NAME X Y [rot DEG] [flip] [vflip] [outline|nooutline] [map ab ...] [alpha A]
        if (c.words.size() < 4) throw ArtError(c.loc, "expected 'draw NAME X Y [options]'");
        auto it = built_.find(c.words[1]);
        if (it == built_.end()) throw ArtError(c.loc, "unknown part or frame '" + c.words[1] + "'");
        const Built& src = it->second;
        const int x = Int(c, 2), y = Int(c, 3);
        double rot = 0, alpha = 1;
        bool fx = false, fy = false;
        // Parts take the sheet's outline; frames are finished pictures and do not, unless asked.
        bool outline = !src.isFrame && def_.outline.mode != OutlineStyle::Mode::None;
        Image source = src.image;
        for (size_t k = 4; k < c.words.size(); ++k) {
            const std::string& o = c.words[k];
            if (o == "rot") rot = Num(c, ++k);
            else if (o == "flip") fx = true;
            else if (o == "vflip") fy = true;
            else if (o == "outline") outline = true;
            else if (o == "nooutline") outline = false;
            else if (o == "alpha") alpha = Num(c, ++k);
            else if (o == "map") {
                // Takes the run of two-character words as colour pairs; the option names are all
                // longer, so the next option ends the run.
                size_t end = k + 1;
                while (end < c.words.size() && c.words[end].size() == 2 && c.words[end] != "rot") ++end;
                Command sub{{"map"}, c.loc};
                for (size_t m = k + 1; m < end; ++m) sub.words.push_back(c.words[m]);
                if (sub.words.size() < 2) throw ArtError(c.loc, "'map' needs colour pairs");
                Remap(sub, 1, source);
                // Steps back by one because the loop adds one: in "draw arm 5 6 map ab cd flip",
                // end is 7, k becomes 6 and the loop goes on at "flip".
                k = end - 1;
            } else {
                throw ArtError(c.loc, "unknown draw option '" + o + "'");
            }
        }
        Placed p = Transform(source, src.pivotX, src.pivotY, x, y, rot, fx, fy);
        if (outline) {
            // Outlining after the transform keeps the outline itself from being rotated. The
            // padding gives it room, and moving the placement back by one keeps the picture where
            // it was.
            p.image = Pad(p.image, 1);
            p.x -= 1;
            p.y -= 1;
            Outline(p.image, def_.outline.color, def_.outline.mode == OutlineStyle::Mode::Selective);
        }
        // Runs after the outline so that the outline fades together with the picture.
        if (alpha < 1)
            for (Rgba& px : p.image.px) px.a = static_cast<uint8_t>(std::lround(px.a * std::clamp(alpha, 0.0, 1.0)));
        Composite(img, p.image, p.x, p.y);
    }

    const SheetDef& def_;
    std::map<std::string, Built> built_;
};

}  // namespace

Sheet Compose(const SheetDef& def) { return Composer(def).Run(); }

}  // namespace draug::art
