#pragma once
// What the engine draws with: a small 2D drawing interface in logical screen pixels
// (origin top-left, y down). The SDL renderer implements it; tests can record calls.
#include <cstddef>
#include <string>

#include "core/Math.h"

namespace draug {

struct SpriteSheet;
struct SpriteFrame;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

enum class TextAlign { Left, Center, Right };

// One DrawFrame call, for drawing many at once.
struct FrameDraw {
    SpriteSheet* sheet;
    const SpriteFrame* frame;
    Vec2 at, size;
    float degrees;
    Color tint;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // Draws a frame so that its pivot lands on `at`, `size` pixels large (negative width
    // mirrors), turned by `degrees` clockwise on screen about the pivot, tinted.
    virtual void DrawFrame(SpriteSheet& sheet, const SpriteFrame& frame, Vec2 at, Vec2 size, float degrees, Color tint) = 0;
    // The same for each in turn, later ones over earlier ones; a backend may send them on
    // together.
    virtual void DrawFrames(const FrameDraw* draws, size_t count) {
        for (const FrameDraw* d = draws; d != draws + count; ++d) DrawFrame(*d->sheet, *d->frame, d->at, d->size, d->degrees, d->tint);
    }
    // Stretches a frame over a rectangle (UI panels, bars); a part of it when `part` is set.
    virtual void DrawFrameInRect(SpriteSheet& sheet, const SpriteFrame& frame, Rect dest, Color tint) = 0;
    virtual void FillRect(Rect r, Color c) = 0;
    virtual void OutlineRect(Rect r, Color c) = 0;
    virtual void Line(Vec2 a, Vec2 b, Color c) = 0;
    // UTF-8 text, `pixelHeight` tall, anchored at `at` by the alignment (top edge).
    virtual void Text(const std::string& utf8, Vec2 at, float pixelHeight, Color c, TextAlign align, bool bold) = 0;
    virtual Vec2 MeasureText(const std::string& utf8, float pixelHeight, bool bold) = 0;
    virtual Vec2 Size() const = 0;  // logical resolution
};

}  // namespace draug
