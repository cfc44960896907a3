#pragma once
// RGBA raster images and the pixel-art operations the sprite generator composes frames with.
// Coordinates are in pixels, origin at the top-left, y pointing down.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace draug::art {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

// Mixes two colours: t = 0 gives a, t = 1 gives b.
Rgba Mix(Rgba a, Rgba b, double t);
// Multiplies the colour channels (not alpha) by k.
Rgba Shade(Rgba c, double k);

struct Image {
    int w = 0, h = 0;
    std::vector<Rgba> px;

    Image() = default;
    Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba At(int x, int y) const { return Inside(x, y) ? px[static_cast<size_t>(y) * w + x] : Rgba{}; }
    Rgba& Ref(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    void Set(int x, int y, Rgba c) {
        if (Inside(x, y)) Ref(x, y) = c;
    }
    // Source-over blend of c onto the pixel at (x, y).
    void Blend(int x, int y, Rgba c);
    bool Empty() const;
};

// Draws src onto dst with its top-left corner at (x, y), blending source-over.
void Composite(Image& dst, const Image& src, int x, int y);

Image FlipX(const Image& img);
Image FlipY(const Image& img);

// Nearest-neighbour resampling to w x h: pixel art keeps hard edges at any size.
Image ScaleNearest(const Image& img, int w, int h);

// The Scale2x (EPX) pixel-art magnifier: doubles the size without inventing colours.
Image Scale2x(const Image& img);

// A transformed copy of `src`, placed so that the centre of source pixel (pivotX, pivotY) lands
// on the centre of destination pixel (destX, destY). Rotation is `degrees` clockwise on screen.
// Rotated pixel art is resampled the RotSprite way (three Scale2x passes, then nearest
// sampling), which keeps lines clean instead of jagged.
struct Placed {
    Image image;
    int x = 0, y = 0;  // where image's top-left goes in the destination
};
Placed Transform(const Image& src, int pivotX, int pivotY, int destX, int destY, double degrees,
                 bool flipX, bool flipY);

// Adds a one-pixel outline around the opaque pixels (4-neighbourhood). With `selective` the
// outline takes a darkened tone of the neighbouring colour instead of `color`.
void Outline(Image& img, Rgba color, bool selective);

// Grows the image by `n` transparent pixels on every side.
Image Pad(const Image& img, int n);

}  // namespace draug::art
