/*
 * Paints procedural textures, landscapes and effects into an image from named parameters. Generate
 * looks up the type and calls its generator, which reads its values from GenParams, with defaults,
 * and then writes pixels. Randomness comes from hashes of position and seed, or from a seeded Rng,
 * so equal parameters on an equal image give an equal picture. Smooth shapes come from the noise
 * functions, and colour steps are often broken up with the Bayer threshold. Reading a parameter
 * also marks it as used, which CheckAllUsed relies on after the generator has run.
 */
#include "Generators.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace draug::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Scrambles the bits with shifts and multiplications. Unsigned overflow wraps by definition, so
// the result does not depend on the platform. An input of 0 gives 0.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Hashes y with the seed before mixing in x, so swapping x and y gives a different value in
// general. Negative coordinates are fine, as the cast to unsigned wraps.
uint32_t Hash2(int x, int y, uint32_t seed) {
    return Hash(static_cast<uint32_t>(x) * 0x9E3779B1u ^ Hash(static_cast<uint32_t>(y) + seed * 0x85EBCA77u));
}
// Uniform in [0, 1).
double Rand2(int x, int y, uint32_t seed) { return (Hash2(x, y, seed) & 0xffffff) / 16777216.0; }

// Xorshift generator for values drawn in sequence. The order of the calls is part of the picture:
// adding or moving one draw changes everything drawn after it.
struct Rng {
    uint32_t s;
    // Setting the lowest bit keeps the state from being 0, which xorshift could not leave.
    explicit Rng(uint32_t seed) : s(Hash(seed + 0x632BE5ABu) | 1u) {}
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Keeps 24 bits and divides by 2 to the 24th, so the result can be 0 but stays below 1.
        return (s & 0xffffff) / 16777216.0;
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
    // Both ends can occur: Int(4, 7) is 4 plus the whole part of Next() * 4, so 4 to 7.
    int Int(int a, int b) { return a + static_cast<int>(Next() * (b - a + 1)); }
};

// Keeps 0 and 1 in place with zero slope there, so neighbouring noise cells join without a crease;
// 0.25 becomes 0.15625.
double Smooth(double t) { return t * t * (3 - 2 * t); }

// 1-D value noise that repeats every `period` lattice cells.
double Noise1(double x, int period, uint32_t seed) {
    // floor, not a plain cast, so that negative positions fall into the cell to their left and f
    // stays in 0..1.
    const int i = static_cast<int>(std::floor(x));
    const double f = x - i;
    auto lattice = [&](int k) {
        // Wraps the index into 0..period-1, also below zero: with period 5, cell -1 becomes 4 and
        // cell 5 becomes 0, which makes the last cell blend into the first.
        const int m = period > 0 ? ((k % period) + period) % period : k;
        return Rand2(m, 0, seed);
    };
    return lattice(i) + (lattice(i + 1) - lattice(i)) * Smooth(f);
}

// Fractal sum of Noise1, periodic over `width` pixels, in 0..1.
double Fbm1(double x, double scale, int width, uint32_t seed, int octaves) {
    // Each octave has twice the frequency and half the weight of the one before. Dividing by the
    // summed weights keeps the range, so at least one octave is needed.
    double sum = 0, amp = 0.5, norm = 0;
    double freq = 1.0 / scale;
    for (int o = 0; o < octaves; ++o) {
        // Width 320 with scale 100 gives 3.2 cells, rounded to 3, and f becomes 3 / 320. The next
        // octave starts from the unrounded 6.4 and gets 6.
        const int period = std::max(1, static_cast<int>(std::lround(width * freq)));
        // Snap the frequency so that the pattern repeats exactly over the width.
        const double f = static_cast<double>(period) / width;
        // The seed offset gives each octave its own lattice values, so the octaves do not repeat
        // one pattern at different sizes.
        sum += amp * Noise1(x * f, period, seed + o * 101);
        norm += amp;
        amp *= 0.5;
        freq *= 2.0;
    }
    return sum / norm;
}

// 2-D value noise (not periodic), 0..1.
double Noise2(double x, double y, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // The weights are smoothed before the four corner values are blended, first along x and then
    // along y.
    const double fx = Smooth(x - ix), fy = Smooth(y - iy);
    const double a = Rand2(ix, iy, seed), b = Rand2(ix + 1, iy, seed);
    const double c = Rand2(ix, iy + 1, seed), d = Rand2(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Sums octaves like Fbm1, but doubles the coordinates instead of snapping a frequency, so the
// result has no period to tile by.
double Fbm2(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise2(x, y, seed + o * 977);
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / norm;
}

const int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Ordered dither threshold that repeats every 4 pixels, from 0.03125 to 0.96875. A test "Bayer <
// t" therefore fails everywhere at t = 0, passes everywhere at t = 1 and passes for about a share
// t of the pixels in between.
double Bayer(int x, int y) { return (kBayer4[y & 3][x & 3] + 0.5) / 16.0; }

struct Region {
    int x, y, w, h;
};

// The default size reaches from x, y to the right and bottom edges of the image: x = 10 in an
// image 64 wide gives w = 54. This is why x and y are read first.
Region GetRegion(GenParams& p, const Image& img) {
    Region r{p.Int("x", 0), p.Int("y", 0), 0, 0};
    r.w = p.Int("w", img.w - r.x);
    r.h = p.Int("h", img.h - r.y);
    return r;
}

// ---------------------------------------------------------------------------------------------

void Gradient(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba top = p.Color("top", {40, 40, 80, 255});
    const Rgba bottom = p.Color("bottom", {200, 120, 90, 255});
    // Asked separately, because the fallback colour below hides whether "mid" was given.
    const bool hasMid = p.Has("mid");
    const Rgba mid = p.Color("mid", Mix(top, bottom, 0.5));
    const double midAt = p.Num("midpos", 0.5);
    const int bands = std::max(2, p.Int("bands", 8));
    const bool dither = p.Int("dither", 1) != 0;
    auto colorAt = [&](double t) {
        if (!hasMid) return Mix(top, bottom, t);
        // Rescales t within its half: with midpos 0.25, t = 0.5 lies (0.5 - 0.25) / 0.75, one
        // third of the way from mid to bottom.
        return t < midAt ? Mix(top, mid, t / midAt) : Mix(mid, bottom, (t - midAt) / (1 - midAt));
    };
    for (int j = 0; j < r.h; ++j) {
        const double t = r.h > 1 ? static_cast<double>(j) / (r.h - 1) : 0;
        const double f = t * (bands - 1);
        // With 8 bands f runs from 0 to 7. Capping lo at 6 gives the last row frac 1, so lo + 1 is
        // still a valid band.
        const int lo = std::min(static_cast<int>(std::floor(f)), bands - 2);
        const double frac = f - lo;
        for (int i = 0; i < r.w; ++i) {
            // Dither only in the middle of each band step so the bands stay readable.
            const double edge = std::clamp((frac - 0.5) * 2.5 + 0.5, 0.0, 1.0);
            const int band = dither ? (Bayer(i, j) < edge ? lo + 1 : lo) : static_cast<int>(std::lround(f));
            // The colour is taken from the band, not from the row, which limits the gradient to at
            // most as many colours as there are bands.
            img.Set(r.x + i, r.y + j, colorAt(static_cast<double>(band) / (bands - 1)));
        }
    }
}

// Computes a ridge line that repeats over the region's width, then fills each column below it,
// choosing light, shadow, snow and haze per pixel. Pixels above the ridge are left as they were,
// so layers can be stacked from back to front.
void Mountains(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba base = p.Color("color", {90, 100, 130, 255});
    const Rgba shadow = p.Color("shadow", Shade(base, 0.75));
    const Rgba light = p.Color("light", Mix(base, {255, 255, 255, 255}, 0.25));
    const Rgba snow = p.Color("snow", {230, 236, 245, 255});
    const Rgba snowShadow = p.Color("snowshadow", Mix(snow, shadow, 0.45));
    const bool hasHaze = p.Has("haze");
    const Rgba haze = p.Color("haze", base);
    const double hazeAmount = p.Num("hazeamount", 0.5);
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const double peak = p.Num("peak", 0.95), low = p.Num("low", 0.35);
    const double scale = p.Num("scale", 180);
    const double snowline = p.Num("snowline", 0.7);
    // Four extra columns on each side let the slope probe look three columns past the edge. Their
    // noise position wraps round, so the shading matches across the seam.
    std::vector<double> height(r.w + 8);
    for (int i = 0; i < r.w + 8; ++i) {
        const int x = (i - 4 + r.w) % r.w;
        // Ridged noise gives sharp peaks and soft valleys.
        const double n = Fbm1(x, scale, r.w, seed, 5);
        // Folds the noise so that n = 0.5 gives 1 and n = 0 or 1 gives 0. Squaring it in the
        // height formula narrows the crests.
        const double ridged = 1.0 - std::fabs(2.0 * n - 1.0);
        const double body = Fbm1(x, scale * 2, r.w, seed + 7, 3);
        // The two weights sum to 1, so the height stays between low and peak, as fractions of the
        // region height.
        height[i] = low + (peak - low) * (0.55 * ridged * ridged + 0.45 * body);
    }
    // Converts a column to a height in pixels. The clamp is needed because the slanted probe can
    // run far past the right edge on deep rows.
    auto H = [&](int i) { return height[std::clamp(i + 4, 0, r.w + 7)] * r.h; };
    for (int i = 0; i < r.w; ++i) {
        const double top = r.h - H(i);
        for (int j = 0; j < r.h; ++j) {
            if (j < top) continue;
            const double depth = j - top;
            // Light comes from the left: faces that rise to the right are lit. The boundary
            // slants down the face so the shading follows the ridges.
            const int probe = i + static_cast<int>(depth * 0.35);
            // The rise over six columns divided by three, so one pixel of rise per column gives 2.
            // Positive means the ground climbs to the right.
            const double slope = (H(probe + 3) - H(probe - 3)) / 3.0;
            Rgba c = slope > 0.15 ? light : (slope < -0.15 ? shadow : base);
            // On nearly flat ground half of the pixels take the base colour and the rest lean to
            // the side the slope points to.
            if (slope >= -0.15 && slope <= 0.15) c = (Bayer(i, j) < 0.5) ? base : (slope > 0 ? light : shadow);
            const double heightFrac = 1.0 - static_cast<double>(j) / r.h;
            // Higher columns carry deeper snow: at 0.9 of a region 100 rows tall, with the
            // snowline at 0.7, it is 0.2 * 100 * 0.8 = 16 rows, plus up to 3 from noise that
            // roughens the lower edge.
            const double snowDepth = (H(i) / r.h - snowline) * r.h * 0.8 + 3 * Fbm1(i, 12, r.w, seed + 3, 2);
            if (heightFrac > snowline - 0.05 && depth < snowDepth) c = slope < -0.15 ? snowShadow : snow;
            if (hasHaze) {
                // Haze begins halfway down and grows to the bottom. At three quarters of the
                // height with hazeamount 0.5, t is 0.25, and the test against 0.375 picks 6 of
                // every 16 pixels.
                const double t = std::clamp((static_cast<double>(j) / r.h - 0.5) * 2.0, 0.0, 1.0) * hazeAmount;
                if (Bayer(i, j) < t * 1.5) c = Mix(c, haze, 0.6);
            }
            img.Set(r.x + i, r.y + j, c);
        }
    }
}

// Draws upward from baseY, trunk first and crown above it. A height of 24 gives 4 trunk rows, 20
// crown rows and 3 tiers. The maximums keep a small tree at two trunk rows and two tiers.
void DrawPine(Image& img, int cx, int baseY, int height, Rgba c, Rgba dark, Rgba trunk) {
    const int trunkH = std::max(2, height / 6);
    for (int j = 0; j < trunkH; ++j) img.Set(cx, baseY - j, trunk);
    const int crownH = height - trunkH;
    const int tiers = std::max(2, crownH / 6);
    for (int j = 0; j < crownH; ++j) {
        const double v = static_cast<double>(j) / crownH;  // 0 at bottom of crown, 1 at tip
        // Position within the current tier, 0 at its lower edge. The width factor falls from 1 to
        // about 0.35 over a tier and jumps back at the next, which makes the jagged outline.
        const double tierPos = std::fmod(v * tiers, 1.0);
        // At the crown's foot a height of 24 gives 24 * 0.28 + 0.5 = 7.22, so 7 pixels on each
        // side. The added 0.5 keeps the width positive up to the tip, where a single column
        // remains.
        const double width = (1.0 - v) * (0.35 + 0.65 * (1.0 - tierPos)) * height * 0.28 + 0.5;
        const int y = baseY - trunkH - j;
        for (int dx = -static_cast<int>(width); dx <= static_cast<int>(width); ++dx)
            img.Set(cx + dx, y, dx > 0 ? dark : c);
    }
}

// Fills the ground below a periodic ridge, then plants pines on a separate layer and lays that
// over the ground, so a tree cannot be covered by the hill column painted next to it.
void Hills(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba color = p.Color("color", {50, 80, 60, 255});
    const Rgba dark = p.Color("dark", Shade(color, 0.8));
    const Rgba tree = p.Color("tree", Shade(color, 0.7));
    const Rgba treeDark = p.Color("treedark", Shade(tree, 0.75));
    const Rgba trunk = p.Color("trunk", Shade(tree, 0.6));
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const double height = p.Num("height", 0.5), amp = p.Num("amp", 0.2);
    const double scale = p.Num("scale", 120);
    const double density = p.Num("trees", 0.08);
    const int treeMin = p.Int("treemin", 10), treeMax = p.Int("treemax", 22);
    std::vector<int> top(r.w);
    for (int i = 0; i < r.w; ++i) {
        const double n = Fbm1(i, scale, r.w, seed, 4);
        // Noise 0 to 1 moves the ridge by amp to either side of height: 0.5 with amp 0.2 gives 0.3
        // to 0.7 of the region, turned into a row counted from the top.
        top[i] = static_cast<int>(r.h - (height + amp * (n - 0.5) * 2) * r.h);
    }
    for (int i = 0; i < r.w; ++i)
        for (int j = std::max(0, top[i]); j < r.h; ++j) {
            // The dark share grows from nothing at the ridge to half of the pixels at half a
            // region height below it.
            const bool band = Bayer(i, j) < std::clamp((j - top[i]) / (r.h * 0.5), 0.0, 1.0) * 0.5;
            img.Set(r.x + i, r.y + j, band ? dark : color);
        }
    // Pines along the ridge; positions wrap so the layer tiles.
    Image trees(r.w, r.h);
    for (int i = 0; i < r.w; ++i) {
        // The second argument 3, 5 or 7 separates three independent random values for one column:
        // whether a tree stands there, its height and its depth.
        if (Rand2(i, 3, seed) > density) continue;
        const int hgt = treeMin + static_cast<int>(Rand2(i, 5, seed) * (treeMax - treeMin + 1));
        // Sets the foot 2 to 5 rows below the ridge, so that trees do not float on slopes.
        const int base = top[i] + 2 + static_cast<int>(Rand2(i, 7, seed) * 4);
        DrawPine(trees, i, base, hgt, tree, treeDark, trunk);
        // A tree near one side is drawn again one width away, and its overhang shows up on the
        // other side. treeMax columns are margin enough, since a crown reaches about 0.28 of its
        // height sideways.
        if (i < treeMax) DrawPine(trees, i + r.w, base, hgt, tree, treeDark, trunk);
        if (i > r.w - treeMax) DrawPine(trees, i - r.w, base, hgt, tree, treeDark, trunk);
    }
    Composite(img, trees, r.x, r.y);
}

// Places clouds as rows of overlapping puffs and paints them on a layer that wraps horizontally.
// Random draws are made in a fixed sequence per cloud, so a change to one cloud's draws also
// alters the clouds after it.
void Clouds(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba color = p.Color("color", {230, 230, 240, 255});
    const Rgba shade = p.Color("shade", Shade(color, 0.8));
    const Rgba light = p.Color("light", {255, 255, 255, 255});
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const int count = p.Int("count", 5);
    const double size = p.Num("size", 1.0);
    Rng rng(seed);
    Image layer(r.w, r.h);
    for (int c = 0; c < count; ++c) {
        // Keeps each cloud centre in its own slot: with 5 clouds over 320 pixels, the first lies
        // between 6.4 and 57.6.
        const double cx = (c + rng.Range(0.1, 0.9)) * r.w / count;
        const double baseY = rng.Range(0.45, 0.85) * r.h;
        const double len = rng.Range(30, 70) * size;
        const int puffs = rng.Int(4, 7);
        struct Puff {
            double x, y, rad;
        };
        std::vector<Puff> ps;
        for (int k = 0; k < puffs; ++k) {
            const double u = (k + 0.5) / puffs;
            // Half a sine wave makes the middle puffs the largest and the outer ones small; the
            // random factor varies them by up to a fifth.
            const double rad = (0.35 + 0.65 * std::sin(u * kPi)) * len * 0.32 * rng.Range(0.8, 1.2);
            // Puff centres sit half a radius above the base line, so the circles reach below it.
            ps.push_back({cx + (u - 0.5) * len, baseY - rad * 0.5, rad});
        }
        for (int j = 0; j < r.h; ++j)
            for (int i0 = 0; i0 < r.w; ++i0) {
                // Cuts the puffs off at the base line, which gives the cloud its flat underside.
                if (j > baseY) continue;
                double best = 1e9, bestDy = 0;
                for (const Puff& pf : ps) {
                    for (int wrap = -1; wrap <= 1; ++wrap) {
                        // Tries the pixel one width to either side as well, so a cloud that
                        // crosses an edge continues at the other. Distance is in units of the
                        // puff's radius, so 1 is the rim whatever the size.
                        const double dx = i0 + wrap * r.w - pf.x, dy = j - pf.y;
                        const double d = std::hypot(dx, dy) / pf.rad;
                        if (d < best) best = d, bestDy = dy / pf.rad;
                    }
                }
                if (best > 1.0) continue;
                Rgba col = color;
                // bestDy is negative above the puff's centre. The last rows and the lower part of
                // a puff are shaded, and just the upper rim is lit.
                if (j > baseY - 3 || bestDy > 0.45) col = shade;
                else if (bestDy < -0.55 && best > 0.6) col = light;
                layer.Set(i0, j, col);
            }
    }
    Composite(img, layer, r.x, r.y);
}

// Lays rows of blocks with random widths, used by both StoneWall and Ground. The vertical joints
// repeat every tileW columns; both callers pass the region width, so the wall tiles sideways. rowH
// must be positive, as the row loop advances by it.
void StoneBlocks(Image& img, const Region& r, GenParams& p, uint32_t seed, int rowH, int tileW) {
    const Rgba stone = p.Color("stone", {110, 110, 118, 255});
    const Rgba stoneDark = p.Color("stonedark", Shade(stone, 0.75));
    const Rgba stoneLight = p.Color("stonelight", Mix(stone, {255, 255, 255, 255}, 0.2));
    const Rgba mortar = p.Color("mortar", Shade(stone, 0.45));
    for (int row = 0; row * rowH < r.h; ++row) {
        // Block boundaries in this row, periodic over tileW.
        std::vector<int> cuts;
        // Starts the row at a random joint in 0..9, so joints of neighbouring rows seldom line up.
        // The blocks that follow are 12 to 25 pixels wide.
        int x = static_cast<int>(Rand2(row, 1, seed) * 10);
        while (x < tileW) {
            cuts.push_back(x);
            x += 12 + static_cast<int>(Rand2(row, x, seed) * 14);
        }
        // A very narrow tile can end before the first joint; one cut is needed for front and back
        // below.
        if (cuts.empty()) cuts.push_back(0);
        for (int j = 0; j < rowH && row * rowH + j < r.h; ++j) {
            const int y = row * rowH + j;
            for (int i = 0; i < r.w; ++i) {
                const int tx = i % tileW;
                // The defaults describe the block that runs round the tile edge. With tileW 64 and
                // cuts 5, 20 and 40, column 2 lies in the block from -24 to 5 and column 50 in the
                // block from 40 to 69.
                int left = cuts.back() - tileW, right = cuts.front() + tileW;
                for (size_t k = 0; k < cuts.size(); ++k) {
                    if (cuts[k] <= tx) left = cuts[k];
                    if (cuts[k] > tx) {
                        right = cuts[k];
                        break;
                    }
                }
                if (cuts.back() <= tx) right = cuts.front() + tileW;
                Rgba c = stone;
                // The order settles the corners: mortar on the top row and left column wins, then
                // the highlight beside it, then the dark lower and right edges. Random specks
                // reach the inside only.
                if (j == 0 || tx == left) c = mortar;
                else if (j == 1 || tx == left + 1) c = stoneLight;
                else if (j == rowH - 1 || tx == right - 1) c = stoneDark;
                else if (Rand2(i, y, seed + 9) < 0.06) c = stoneDark;
                else if (Rand2(i, y, seed + 11) < 0.04) c = stoneLight;
                img.Set(r.x + i, r.y + y, c);
            }
        }
    }
}

// Stacks blades, turf, earth and stone from the top down. The depths are rows from the region's
// top, so with the defaults the stone starts at row 3 + 6 + 8 = 17.
void Ground(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba grass = p.Color("grass", {80, 140, 60, 255});
    const Rgba grassLight = p.Color("grasslight", Mix(grass, {255, 255, 200, 255}, 0.25));
    const Rgba grassDark = p.Color("grassdark", Shade(grass, 0.7));
    const Rgba earth = p.Color("earth", {110, 80, 50, 255});
    const Rgba earthDark = p.Color("earthdark", Shade(earth, 0.7));
    const Rgba pebble = p.Color("pebble", {140, 130, 120, 255});
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const int blades = p.Int("blades", 3);
    const int grassRows = p.Int("grassrows", 6);
    const int earthRows = p.Int("earthrows", 8);
    const int rowH = p.Int("rowh", 12);
    for (int i = 0; i < r.w; ++i) {
        // Blades poke up above the turf line.
        const int blade = static_cast<int>(Rand2(i, 0, seed) * (blades + 1.5));
        for (int j = blades - std::min(blade, blades); j < blades; ++j)
            img.Set(r.x + i, r.y + j, (i + j) % 3 == 0 ? grassLight : grass);
        // Adds 0 to 2 random rows to make the lower edge of the turf uneven.
        const int turfDepth = grassRows + static_cast<int>(Rand2(i, 1, seed) * 2.5);
        for (int j = blades; j < blades + turfDepth; ++j) {
            Rgba c = grass;
            if (j == blades) c = grassLight;
            else if (j >= blades + turfDepth - 2) c = grassDark;
            else if (Rand2(i, j, seed + 2) < 0.12) c = grassDark;
            else if (Rand2(i, j, seed + 3) < 0.08) c = grassLight;
            img.Set(r.x + i, r.y + j, c);
        }
        const int earthTop = blades + turfDepth;
        // Leaves out the random turf rows, so the earth ends on one straight line where the stones
        // begin.
        const int earthEnd = blades + grassRows + earthRows;
        for (int j = earthTop; j < earthEnd; ++j) {
            // The dark share rises from none under the turf towards 60 percent just above the
            // stone.
            Rgba c = Bayer(i, j) < static_cast<double>(j - earthTop) / (earthEnd - earthTop) * 0.6 ? earthDark : earth;
            if (Rand2(i, j, seed + 4) < 0.05) c = pebble;
            img.Set(r.x + i, r.y + j, c);
        }
    }
    Region stones{r.x, r.y + blades + grassRows + earthRows, r.w, r.h - (blades + grassRows + earthRows)};
    if (stones.h > 0) StoneBlocks(img, stones, p, seed + 20, rowH, r.w);
    // Darken the deep rows a little for depth.
    for (int j = stones.y; j < r.y + r.h; ++j)
        for (int i = r.x; i < r.x + r.w; ++i) {
            const double t = static_cast<double>(j - stones.y) / std::max(1, stones.h);
            // Reads back the stones already drawn, so it must follow StoneBlocks. The darkened
            // share grows to nearly half of the pixels at the bottom.
            if (Bayer(i, j) < t * 0.5) img.Set(i, j, Shade(img.At(i, j), 0.82));
        }
}

void StoneWall(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    StoneBlocks(img, r, p, static_cast<uint32_t>(p.Int("seed", 1)), p.Int("rowh", 10), r.w);
}

// Colours each pixel by its place across and along a plank. Later steps override earlier ones:
// grain, plank edges, knots, then nails.
void Planks(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba wood = p.Color("wood", {120, 80, 50, 255});
    const Rgba dark = p.Color("dark", Shade(wood, 0.72));
    const Rgba light = p.Color("light", Mix(wood, {255, 230, 180, 255}, 0.18));
    const Rgba gap = p.Color("gap", Shade(wood, 0.4));
    const Rgba nail = p.Color("nail", {60, 60, 64, 255});
    const bool vertical = p.Int("vertical", 0) != 0;
    const int width = p.Int("plank", 10);
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const int nails = p.Int("nails", 1);
    for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.w; ++i) {
            const int across = vertical ? i : j;  // position across the planks
            const int along = vertical ? j : i;   // position along the grain
            // The plank width is a divisor here and must be positive.
            const int plank = across / width, in = across % width;
            // Shifts grain and knots by 0 to 199 pixels per plank, so neighbouring planks do not
            // show the same pattern side by side.
            const int offset = static_cast<int>(Rand2(plank, 0, seed) * 200);
            Rgba c = wood;
            // Noise changes slowly along the plank (0.05) and quickly across it (0.7), which
            // stretches it into streaks along the grain.
            const double grain = Noise2((along + offset) * 0.05, in * 0.7 + plank * 13.1, seed);
            if (grain > 0.68) c = dark;
            else if (grain < 0.25) c = light;
            if (in == 0) c = gap;
            else if (in == 1) c = Mix(c, light, 0.5);
            else if (in == width - 1) c = Mix(c, dark, 0.6);
            // Occasional knots.
            const int knotAt = static_cast<int>(Rand2(plank, 1, seed) * 300) % 97 + 12;
            // Knots come back every 110 pixels of a plank. Scaling the distance across by 1.6
            // makes them longer along the grain.
            const double kd = std::hypot(((along + offset) % 110) - knotAt % 110, (in - width / 2) * 1.6);
            if (kd < 2.2) c = gap;
            else if (kd < 3.2) c = dark;
            // Nails sit in pairs near both plank edges, at positions 6, 54, 102 and so on.
            if (nails && (along % 48 == 6) && (in == 2 || in == width - 3)) c = nail;
            img.Set(r.x + i, r.y + j, c);
        }
}

// Draws pointed stakes side by side and winds a rope across them. Space above the points is not
// written, so the background shows between the tips.
void Palisade(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba wood = p.Color("wood", {110, 75, 45, 255});
    const Rgba dark = p.Color("dark", Shade(wood, 0.7));
    const Rgba light = p.Color("light", Mix(wood, {255, 230, 180, 255}, 0.2));
    const Rgba rope = p.Color("rope", {170, 140, 90, 255});
    const Rgba outline = p.Color("outline", {24, 16, 14, 255});
    const int sw = p.Int("stake", 8);
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const int ropeY = p.Int("rope_y", r.h / 3);
    for (int s = 0; s * sw < r.w; ++s) {
        // Lowers the tip of a stake by 0 to 5 rows so that the tops are uneven.
        const int lift = static_cast<int>(Rand2(s, 0, seed) * 6);
        const int tipH = sw / 2 + 2;
        for (int j = 0; j < r.h; ++j)
            for (int in = 0; in < sw; ++in) {
                const int i = s * sw + in;
                if (i >= r.w) continue;
                const int y = j;
                // Shapes the point: with a stake 8 wide, tipH is 6, and the outermost columns
                // start 7 * 6 / 8 = 5 rows below the two middle ones.
                const int top = lift + std::abs(2 * in - (sw - 1)) * tipH / sw;
                if (y < top) continue;
                Rgba c = wood;
                if (in == 0 || in == sw - 1 || y == top) c = outline;
                else if (in == 1) c = light;
                else if (in >= sw - 3) c = dark;
                else if (Noise2(in * 0.8, y * 0.15 + s * 7, seed) > 0.7) c = dark;
                // The rope is three rows thick and sits one row lower on odd stakes. It leaves the
                // outline columns free, and the alternating shades suggest twisted strands.
                if (std::abs(y - ropeY - (s % 2)) <= 1 && in > 0 && in < sw - 1) c = (y + in) % 2 ? rope : Shade(rope, 0.7);
                img.Set(r.x + i, r.y + y, c);
            }
    }
}

// Computes a heat value per pixel and maps it to four colours; pixels that are too cool keep what
// was there. Here x and y mean the middle of the flame's base, not a region's corner.
void Fire(GenParams& p, Image& img) {
    const double cx = p.Num("x", img.w / 2.0), base = p.Num("y", img.h - 1);
    const double w = p.Num("w", 16), h = p.Num("h", 24);
    const double phase = p.Num("phase", 0);
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const Rgba c1 = p.Color("c1", {255, 250, 210, 255});
    const Rgba c2 = p.Color("c2", {255, 210, 70, 255});
    const Rgba c3 = p.Color("c3", {240, 120, 30, 255});
    const Rgba c4 = p.Color("c4", {180, 40, 20, 255});
    for (int y = static_cast<int>(base - h); y <= static_cast<int>(base); ++y)
        for (int x = static_cast<int>(cx - w / 2); x <= static_cast<int>(cx + w / 2); ++x) {
            const double u = (x + 0.5 - cx) / (w / 2);
            const double v = (base - y) / h;  // 0 at the base, 1 at the top
            // Adding the phase to y makes the noise pattern climb by 7 pixels for each unit of
            // phase.
            const double n = Fbm2(x * 0.22, (y + phase * 7.0) * 0.18, seed, 3);
            const double sway = 0.15 * std::sin(v * 5 + phase * 1.7);
            // Largest at the middle of the base, where it is 1.25, and falling towards the sides
            // and the top. fabs is required, because pow with the exponent 1.4 gives NaN for a
            // negative base.
            const double shape = (1.0 - v) * (1.0 - std::pow(std::fabs(u + sway * v), 1.4)) * 1.25;
            // The noise weighs more with height, by a factor from 0.4 at the base to 1.4 at the
            // top, so the foot stays solid while the tips break up.
            const double heat = shape - (n - 0.5) * 0.8 * (0.4 + v) - v * 0.15;
            Rgba c;
            if (heat > 0.8) c = c1;
            else if (heat > 0.55) c = c2;
            else if (heat > 0.32) c = c3;
            else if (heat > 0.15) c = c4;
            else continue;
            img.Set(x, y, c);
        }
}

// Fills an ellipse with rotating spiral arms, brighter towards the centre, inside a fixed rim.
// Pixels outside the ellipse are untouched.
void Swirl(GenParams& p, Image& img) {
    const double cx = p.Num("x", img.w / 2.0), cy = p.Num("y", img.h / 2.0);
    const double rx = p.Num("rx", img.w / 2.0 - 1), ry = p.Num("ry", img.h / 2.0 - 1);
    const double phase = p.Num("phase", 0) * kPi / 180.0;
    const int arms = p.Int("arms", 3);
    const double twist = p.Num("twist", 1.6);
    const Rgba rim = p.Color("rim", {30, 10, 50, 255});
    const Rgba c1 = p.Color("c1", {70, 20, 110, 255});
    const Rgba c2 = p.Color("c2", {140, 50, 200, 255});
    const Rgba c3 = p.Color("c3", {200, 130, 255, 255});
    const Rgba core = p.Color("core", {250, 230, 255, 255});
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = std::hypot(dx, dy);
            if (d > 1.0) continue;
            if (d > 0.9) {
                img.Set(x, y, rim);
                continue;
            }
            const double a = std::atan2(dy, dx);
            // Adding distance to the angle bends the arms into spirals. arms is a whole number, so
            // the jump of atan2 at 180 degrees leaves no seam, and a phase of 360 gives the same
            // picture as 0, which closes a loop.
            const double s = std::sin(arms * a + twist * 2 * kPi * d - phase);
            const double v = (1.0 - d) * 0.9 + 0.35 * s + 0.15 * (Rand2(x, y, seed) - 0.5);
            Rgba c = c1;
            if (d < 0.18) c = core;
            else if (v > 0.75) c = core;
            else if (v > 0.5) c = c3;
            else if (v > 0.22) c = c2;
            img.Set(x, y, c);
        }
}

// Builds a jagged main path and some branches as point lists, then paints them in three passes
// from the wide halo to the thin core.
void Bolt(GenParams& p, Image& img) {
    const double x0 = p.Num("x0", img.w / 2.0), y0 = p.Num("y0", 0);
    const double x1 = p.Num("x1", img.w / 2.0), y1 = p.Num("y1", img.h - 1);
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const double jag = p.Num("jag", 0.18);
    const int branches = p.Int("branches", 2);
    const int width = p.Int("width", 1);
    const Rgba core = p.Color("core", {255, 255, 255, 255});
    const Rgba glow = p.Color("glow", {150, 200, 255, 255});
    const Rgba halo = p.Color("halo", {90, 120, 255, 110});
    Rng rng(seed);
    // Five passes each insert a midpoint into every segment, growing 2 points to 33 while both
    // ends stay fixed.
    std::vector<std::pair<double, double>> pts{{x0, y0}, {x1, y1}};
    // Midpoint displacement, perpendicular to the segment.
    for (int pass = 0; pass < 5; ++pass) {
        std::vector<std::pair<double, double>> next;
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const auto [ax, ay] = pts[k];
            const auto [bx, by] = pts[k + 1];
            const double len = std::hypot(bx - ax, by - ay);
            // The offset is proportional to the segment's length, so later passes add ever finer
            // jags.
            const double off = rng.Range(-1, 1) * len * jag;
            // Unit normal of the segment; the lower bound on len avoids a division by zero when
            // two points coincide.
            const double nx = -(by - ay) / std::max(len, 1e-6), ny = (bx - ax) / std::max(len, 1e-6);
            next.push_back(pts[k]);
            next.push_back({(ax + bx) / 2 + nx * off, (ay + by) / 2 + ny * off});
        }
        next.push_back(pts.back());
        pts = next;
    }
    std::vector<std::vector<std::pair<double, double>>> paths{pts};
    for (int b = 0; b < branches; ++b) {
        // Branches leave the main path between point 6 and point 23 of the 33, so not close to
        // either end.
        const size_t at = static_cast<size_t>(rng.Range(0.2, 0.7) * pts.size());
        std::vector<std::pair<double, double>> br{pts[at]};
        double ang = std::atan2(y1 - y0, x1 - x0) + (rng.Next() < 0.5 ? -1 : 1) * rng.Range(0.4, 0.9);
        double bxp = pts[at].first, byp = pts[at].second;
        // Five steps of a fourteenth of the end-to-end distance limit a branch to about 36 percent
        // of it.
        const double step = std::hypot(x1 - x0, y1 - y0) / 14;
        for (int s = 0; s < 5; ++s) {
            ang += rng.Range(-0.5, 0.5);
            bxp += std::cos(ang) * step;
            byp += std::sin(ang) * step;
            br.push_back({bxp, byp});
        }
        paths.push_back(br);
    }
    auto plot = [&](double x, double y, int rad, Rgba c, bool blend) {
        for (int j = -rad; j <= rad; ++j)
            for (int i = -rad; i <= rad; ++i) {
                // Radius 0 is one pixel, radius 1 a full 3 by 3 square, and radius 2 a 5 by 5
                // square without its corners.
                if (i * i + j * j > rad * rad + rad) continue;
                const int px = static_cast<int>(std::floor(x)) + i, py = static_cast<int>(std::floor(y)) + j;
                if (blend) {
                    // Writes only over less opaque pixels, so overlapping stamps of the halo do
                    // not add up and opaque art stays visible.
                    if (img.At(px, py).a < c.a) img.Set(px, py, c);
                } else {
                    img.Set(px, py, c);
                }
            }
    };
    auto walk = [&](const std::vector<std::pair<double, double>>& path, int rad, Rgba c, bool blend) {
        for (size_t k = 0; k + 1 < path.size(); ++k) {
            const auto [ax, ay] = path[k];
            const auto [bx, by] = path[k + 1];
            // About two samples per pixel of length, so no gaps appear; the added 1 keeps n above
            // zero for the division.
            const int n = static_cast<int>(std::ceil(std::hypot(bx - ax, by - ay) * 2)) + 1;
            for (int s = 0; s <= n; ++s) plot(ax + (bx - ax) * s / n, ay + (by - ay) * s / n, rad, c, blend);
        }
    };
    // Each pass covers all paths before the next begins, so a branch's halo cannot hide the main
    // core. With width 1 the radii are 3, 2 and 0 on the main path and 2, 1 and 0 on branches.
    for (size_t k = 0; k < paths.size(); ++k) walk(paths[k], width + 2 - (k > 0), halo, true);
    for (size_t k = 0; k < paths.size(); ++k) walk(paths[k], width - (k > 0 ? 1 : 0) + 1, glow, false);
    for (size_t k = 0; k < paths.size(); ++k) walk(paths[k], k == 0 ? width - 1 : 0, core, false);
}

// Draws one moment of a blast, with phase 0 as its start and 1 as its end. Each pixel's heat picks
// a flame or smoke colour, and pixels outside the ragged edge or in the opening centre are
// skipped.
void Explosion(GenParams& p, Image& img) {
    const double cx = p.Num("x", img.w / 2.0), cy = p.Num("y", img.h / 2.0);
    const double r = p.Num("r", std::min(img.w, img.h) / 2.0 - 1);
    const double t = std::clamp(p.Num("phase", 0.3), 0.0, 1.0);
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const Rgba c1 = p.Color("c1", {255, 255, 230, 255});
    const Rgba c2 = p.Color("c2", {255, 220, 80, 255});
    const Rgba c3 = p.Color("c3", {245, 130, 40, 255});
    const Rgba c4 = p.Color("c4", {170, 50, 30, 255});
    const Rgba smoke = p.Color("smoke", {70, 60, 60, 255});
    const Rgba smokeLight = p.Color("smokelight", {110, 100, 100, 255});
    // Growth is fast at first: at t = 0.3 grow is about 0.59, so the radius has already reached
    // 0.71 of r.
    const double grow = 1.0 - std::pow(1.0 - t, 2.5);
    const double radius = r * (0.3 + 0.7 * grow);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::hypot(dx, dy) / radius;
            const double ang = std::atan2(dy, dx);
            // Samples the noise along a circle instead of by the angle itself, so the ragged edge
            // has no seam where atan2 jumps.
            const double n = Fbm2(std::cos(ang) * 2.5 + 10, std::sin(ang) * 2.5 + t * 3, seed, 3);
            // The edge varies between 0.75 and 1.2 times the radius, so flames can reach past r
            // late in the blast.
            const double edge = 0.75 + 0.45 * n;
            if (d > edge) continue;
            const double n2 = Fbm2(x * 0.3, y * 0.3 + t * 4, seed + 5, 2);
            // Heat falls off outward and over time; a hole opens in the middle late on.
            double heat = (1.0 - d / edge) * 1.25 - t * 0.85 + (n2 - 0.5) * 0.5;
            // Opens after t = 0.55 and reaches 0.45 * 1.6 = 0.72 of the radius at the end.
            const bool hole = t > 0.55 && d < (t - 0.55) * 1.6;
            if (hole) continue;
            Rgba c;
            // Thresholds go from hottest to coolest. The coolest pixels stay c4 early on and turn
            // to smoke after t = 0.45.
            if (heat > 0.75) c = c1;
            else if (heat > 0.5) c = c2;
            else if (heat > 0.28) c = c3;
            else if (heat > 0.1) c = c4;
            else if (t > 0.45) c = n2 > 0.5 ? smokeLight : smoke;
            else c = c4;
            // Thins out the end of the blast: at t = 0.9 about 40 percent of the pixels are
            // dropped. The random value does not depend on t, so a dropped pixel stays dropped in
            // later phases of the same seed.
            if (t > 0.8 && Rand2(x, y, seed) < (t - 0.8) * 4) continue;
            img.Set(x, y, c);
        }
}

void Sprinkle(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const Rgba c = p.Color("color", {0, 0, 0, 255});
    const double density = p.Num("density", 0.05);
    const uint32_t seed = static_cast<uint32_t>(p.Int("seed", 1));
    const bool mask = p.Int("mask", 1) != 0;
    for (int j = r.y; j < r.y + r.h; ++j)
        for (int i = r.x; i < r.x + r.w; ++i) {
            // With the mask on, specks land on existing art and transparent pixels stay
            // transparent.
            if (mask && img.At(i, j).a == 0) continue;
            // Hashes image coordinates, so moving the region does not move the pattern, and a
            // higher density adds specks while keeping the earlier ones.
            if (Rand2(i, j, seed) < density) img.Set(i, j, c);
        }
}

// Mixes existing pixels towards a colour by an amount that runs from top to bottom of the region;
// alpha is preserved.
void ShadeRegion(GenParams& p, Image& img) {
    const Region r = GetRegion(p, img);
    const double top = p.Num("top", 0.0), bottom = p.Num("bottom", 0.4);
    const bool dither = p.Int("dither", 1) != 0;
    const Rgba toward = p.Color("color", {0, 0, 0, 255});
    for (int j = r.y; j < r.y + r.h; ++j) {
        const double t = r.h > 1 ? static_cast<double>(j - r.y) / (r.h - 1) : 0;
        const double amount = top + (bottom - top) * t;
        for (int i = r.x; i < r.x + r.w; ++i) {
            Rgba c = img.At(i, j);
            if (c.a == 0) continue;
            // Rounds the amount to quarters with dither: 0.4 gives 1.6, so pixels with a threshold
            // of at least 0.4 get 0.5 and the rest 0.25, about 0.4 on average.
            const double q = dither ? std::floor(amount * 4 + Bayer(i, j)) / 4 : amount;
            const uint8_t a = c.a;
            c = Mix(c, toward, std::clamp(q, 0.0, 1.0));
            c.a = a;
            img.Set(i, j, c);
        }
    }
}

void Glow(GenParams& p, Image& img) {
    // A soft radial light, banded in a few steps (pixel-art style), blended over what is there.
    const double cx = p.Num("x", img.w / 2.0), cy = p.Num("y", img.h / 2.0);
    // ry follows rx when it is missing, which makes the light a circle.
    const double rx = p.Num("rx", 20), ry = p.Num("ry", p.Num("rx", 20));
    const Rgba c = p.Color("color", {255, 160, 60, 255});
    const double strength = p.Num("strength", 0.35);
    const int steps = std::max(1, p.Int("steps", 4));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
            if (d >= 1) continue;
            // Rounds up to whole steps: with 4 steps, d = 0.6 gives 1.6, raised to 2, so level
            // 0.5. The outermost band still gets 1 / steps.
            const double level = std::ceil((1 - d) * steps) / steps;
            Rgba src = img.At(x, y);
            // Light falls on existing pixels only; empty ones are skipped so the glow does not
            // widen the sprite's shape.
            if (src.a == 0) continue;
            const uint8_t a = src.a;
            src = Mix(src, c, level * strength);
            src.a = a;
            img.Set(x, y, src);
        }
}

}  // namespace

// The length decides the meaning: one character is a palette entry, anything else must be a hex
// colour. "." is tested first, so it means transparent even if the palette defines it.
bool ParseColorToken(const std::string& tok, const std::map<char, Rgba>& palette, Rgba& out) {
    if (tok.size() == 1) {
        if (tok[0] == '.') {
            out = {};
            return true;
        }
        auto it = palette.find(tok[0]);
        if (it == palette.end()) return false;
        out = it->second;
        return true;
    }
    return ParseHexColor(tok, out);
}

double GenParams::Num(const std::string& key, double fallback) {
    // Marked before the lookup, so a parameter counts as known whether or not it was given.
    used_.insert(key);
    auto it = kv_.find(key);
    if (it == kv_.end()) return fallback;
    try {
        size_t n = 0;
        const double v = std::stod(it->second, &n);
        // Rejects trailing text such as "12px"; the catch turns this and stod's own exceptions
        // into one message.
        if (n != it->second.size()) throw 0;
        return v;
    } catch (...) {
        throw ArtError(loc_, "parameter '" + key + "' must be a number, not '" + it->second + "'");
    }
}

// Fractional values are accepted and rounded to the nearest integer, so "2.6" gives 3.
int GenParams::Int(const std::string& key, int fallback) {
    return static_cast<int>(std::lround(Num(key, fallback)));
}

Rgba GenParams::Color(const std::string& key, Rgba fallback) {
    used_.insert(key);
    auto it = kv_.find(key);
    if (it == kv_.end()) return fallback;
    Rgba c;
    if (!ParseColorToken(it->second, palette_, c))
        throw ArtError(loc_, "parameter '" + key + "' is not a colour: '" + it->second + "'");
    return c;
}

// A key is known only if the run asked for it. The stone colours of Ground, for example, are
// rejected when the region leaves no rows for stone, because StoneBlocks is then not called.
void GenParams::CheckAllUsed() const {
    for (const auto& [k, v] : kv_)
        if (!used_.count(k)) throw ArtError(loc_, "unknown generator parameter '" + k + "'");
}

void Generate(const std::string& type, GenParams& params, Image& img) {
    // Built on the first call and kept for later ones. A new generator needs a function with this
    // signature and an entry here.
    static const std::map<std::string, std::function<void(GenParams&, Image&)>> kGenerators = {
        {"gradient", Gradient}, {"mountains", Mountains}, {"hills", Hills},       {"clouds", Clouds},
        {"ground", Ground},     {"stonewall", StoneWall}, {"planks", Planks},     {"palisade", Palisade},
        {"fire", Fire},         {"swirl", Swirl},         {"bolt", Bolt},         {"explosion", Explosion},
        {"sprinkle", Sprinkle}, {"shade", ShadeRegion},   {"glow", Glow},
    };
    auto it = kGenerators.find(type);
    if (it == kGenerators.end()) throw ArtError(params.Loc(), "unknown generator '" + type + "'");
    it->second(params, img);
}

}  // namespace draug::art
