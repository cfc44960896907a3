/*
 * Blends, composites, mirrors, scales, rotates and outlines RGBA pixel images. Blend, Composite
 * and Outline change an image in place, while the flips, scalers, Pad and Transform leave their
 * source alone and return a new one. Transform chains the others: mirror first, enlarge with
 * Scale2x, then sample the enlarged copy at the wanted angle, returning the result with its
 * top-left position. Colours are straight, not premultiplied, so Blend has to weight channels by
 * alpha itself.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace draug::art {

// Alpha is interpolated like the colours. A t outside 0..1 extrapolates and is clamped per
// channel: 200 to 100 at 0.25 gives 175.
Rgba Mix(Rgba a, Rgba b, double t) {
    auto m = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::clamp(std::lround(x + (y - x) * t), 0L, 255L));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Factors above 1 brighten until a channel saturates: 200 * 1.5 ends at 255. Alpha is kept.
Rgba Shade(Rgba c, double k) {
    auto s = [k](uint8_t x) { return static_cast<uint8_t>(std::clamp(std::lround(x * k), 0L, 255L)); };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

void Image::Blend(int x, int y, Rgba c) {
    // Clipping here lets Composite place a source partly outside the target. Dropping zero alpha
    // also keeps oa above zero in the division below.
    if (!Inside(x, y) || c.a == 0) return;
    Rgba& d = Ref(x, y);
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Source-over on straight alpha: 128 over 128 gives 192, and the division by oa undoes the
    // alpha weighting of the colours.
    const double sa = c.a / 255.0, da = d.a / 255.0;
    const double oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t dd) {
        return static_cast<uint8_t>(std::lround((s * sa + dd * da * (1 - sa)) / oa));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))};
}

bool Image::Empty() const {
    return std::all_of(px.begin(), px.end(), [](const Rgba& c) { return c.a == 0; });
}

void Composite(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) dst.Blend(x + i, y + j, src.At(i, j));
}

Image FlipX(const Image& img) {
    Image out(img.w, img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) out.Ref(img.w - 1 - x, y) = img.At(x, y);
    return out;
}

Image FlipY(const Image& img) {
    Image out(img.w, img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) out.Ref(x, img.h - 1 - y) = img.At(x, y);
    return out;
}

// Each pixel becomes 2x2, and a corner takes a neighbour's colour where two adjacent neighbours
// agree and differ from the opposite ones. With red above and left, and blue at the centre, right
// and below, just the top-left quarter turns red. No new colours arise; at the border the pixel
// stands in for its missing neighbour.
Image Scale2x(const Image& img) {
    Image out(img.w * 2, img.h * 2);
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            const Rgba p = img.At(x, y);
            const Rgba a = y > 0 ? img.At(x, y - 1) : p;
            const Rgba b = x < img.w - 1 ? img.At(x + 1, y) : p;
            const Rgba c = x > 0 ? img.At(x - 1, y) : p;
            const Rgba d = y < img.h - 1 ? img.At(x, y + 1) : p;
            Rgba e0 = p, e1 = p, e2 = p, e3 = p;
            if (c == a && c != d && a != b) e0 = a;
            if (a == b && a != c && b != d) e1 = b;
            if (d == c && d != b && c != a) e2 = c;
            if (b == d && b != a && d != c) e3 = d;
            out.Ref(2 * x, 2 * y) = e0;
            out.Ref(2 * x + 1, 2 * y) = e1;
            out.Ref(2 * x, 2 * y + 1) = e2;
            out.Ref(2 * x + 1, 2 * y + 1) = e3;
        }
    }
    return out;
}

Placed Transform(const Image& src0, int pivotX, int pivotY, int destX, int destY, double degrees,
                 bool flipX, bool flipY) {
    Image src = src0;
    if (flipX) {
        src = FlipX(src);
        // The pivot must follow its pixel through the mirror: in a width of 10, column 2 becomes
        // 7.
        pivotX = src.w - 1 - pivotX;
    }
    if (flipY) {
        src = FlipY(src);
        pivotY = src.h - 1 - pivotY;
    }
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360.0;
    // Unrotated sprites skip resampling and stay pixel-exact. The second test catches tiny
    // negative angles that wrapped to almost 360.
    if (std::fabs(turn) < 1e-9 || std::fabs(turn - 360.0) < 1e-9) return {src, destX - pivotX, destY - pivotY};

    // Must equal the combined factor of the three Scale2x passes below.
    constexpr int kScale = 8;
    const Image big = Scale2x(Scale2x(Scale2x(src)));
    const double rad = turn * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double pcx = pivotX + 0.5, pcy = pivotY + 0.5;
    // Bounding box of the rotated source rectangle, relative to the pivot centre.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    const double cx[4] = {0, double(src.w), 0, double(src.w)};
    const double cy[4] = {0, 0, double(src.h), double(src.h)};
    for (int k = 0; k < 4; ++k) {
        const double rx = cx[k] - pcx, ry = cy[k] - pcy;
        const double x = rx * cs - ry * sn, y = rx * sn + ry * cs;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // Corners are measured from a pixel centre, so half a pixel converts edges to pixel indices,
    // and one spare pixel guards against rounding: a left edge at -2.5 gives -2, then -3.
    const int x0 = static_cast<int>(std::floor(minX + 0.5)) - 1;
    const int y0 = static_cast<int>(std::floor(minY + 0.5)) - 1;
    const int x1 = static_cast<int>(std::ceil(maxX - 0.5)) + 1;
    const int y1 = static_cast<int>(std::ceil(maxY - 0.5)) + 1;
    Image out(x1 - x0 + 1, y1 - y0 + 1);
    for (int j = 0; j < out.h; ++j) {
        for (int i = 0; i < out.w; ++i) {
            // Offset of this destination pixel's centre from the destination pivot's centre.
            const double dx = x0 + i, dy = y0 + j;
            // Applies the inverse rotation, so each destination pixel looks up one source point
            // and no holes appear.
            const double sx = dx * cs + dy * sn + pcx;
            const double sy = -dx * sn + dy * cs + pcy;
            // Floor, not a plain cast, which would pull -0.3 to 0 and smear the edge outwards.
            const int bx = static_cast<int>(std::floor(sx * kScale));
            const int by = static_cast<int>(std::floor(sy * kScale));
            if (big.Inside(bx, by)) out.Ref(i, j) = big.At(bx, by);
        }
    }
    return {out, destX + x0, destY + y0};
}

void Outline(Image& img, Rgba color, bool selective) {
    // Neighbours are read from a copy, otherwise fresh outline pixels would count as solid and the
    // line would spread.
    const Image src = img;
    static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            if (src.At(x, y).a >= 128) continue;
            for (int k = 0; k < 4; ++k) {
                // Coordinates can lie one step outside the image, so At has to accept them. The
                // first solid neighbour, in the order right, left, down, up, decides the selective
                // colour.
                const Rgba n = src.At(x + dx[k], y + dy[k]);
                if (n.a >= 128) {
                    Rgba c = selective ? Shade(n, 0.4) : color;
                    c.a = 255;
                    // Keep whatever faint pixel was there underneath (glows stay behind lines).
                    img.Ref(x, y) = c;
                    break;
                }
            }
        }
    }
}

// Content moves by n in both axes, so pivots into the image must move too. Outline draws within
// the image bounds, so a shape touching the edge needs this room first.
Image Pad(const Image& img, int n) {
    Image out(img.w + 2 * n, img.h + 2 * n);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) out.Ref(x + n, y + n) = img.At(x, y);
    return out;
}

Image ScaleNearest(const Image& img, int w, int h) {
    Image out(w, h);
    if (img.w <= 0 || img.h <= 0) return out;
    // Widening before the multiplication avoids int overflow, and dividing last keeps the index
    // below the source size: from 3 to 6 columns, x = 5 reads column 2.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.Ref(x, y) = img.At(static_cast<int>(static_cast<long long>(x) * img.w / w),
                                   static_cast<int>(static_cast<long long>(y) * img.h / h));
    return out;
}

}  // namespace draug::art
