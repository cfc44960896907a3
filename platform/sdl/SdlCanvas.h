#pragma once
// Drawing over an SDL_Renderer whose logical size is the game's resolution.
//
// Sprite sheets become textures on first use (one per sheet, kept until the canvas goes) and
// are scaled nearest-neighbour, as pixel art wants. Everything the canvas draws is a texture
// drawn that one way (blended, nearest-neighbour, no side a power of two long): fills,
// outlines and lines are drawn with a small white picture, and text on whole screen pixels. A
// renderer that readies code for each way of drawing it meets (a software one compiles it,
// which under emulation takes a second) then readies it once, for the first picture. The pictures named to Prefetch (but for
// those of sheets already loaded) are decoded on a thread of their own and handed to the
// renderer one a frame (UploadPrefetched), so a scene change does not wait for a whole
// sheet's decoding; a sheet drawn before its picture is ready waits for that one only.
// Text is rendered with SDL_ttf from the assets' DejaVu fonts at the size it will have on the
// real screen (so it stays sharp on high-density displays), in white, and tinted when drawn;
// the rendered strings live in a small cache that forgets the least recently drawn ones, so
// labels that change every frame cost one texture each time they change and nothing more.
#include <SDL.h>
#include <SDL_ttf.h>

#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/Canvas.h"
#include "render/Sprite.h"
#include "sdl/PictureDecoder.h"

namespace draug {

class SdlCanvas : public Canvas {
public:
    // `fontDir` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf. The renderer stays the caller's.
    SdlCanvas(SDL_Renderer* renderer, Vec2 logicalSize, std::string fontDir, size_t textCacheSize = 256);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Starts a frame: the picture filled with a colour, the letterbox bars around it black.
    void Clear(Color c);

    void DrawFrame(SpriteSheet& sheet, const SpriteFrame& frame, Vec2 at, Vec2 size, float degrees, Color tint) override;
    // Upright frames in a row from one sheet go to the renderer as one batch of triangles.
    void DrawFrames(const FrameDraw* draws, size_t count) override;
    void DrawFrameInRect(SpriteSheet& sheet, const SpriteFrame& frame, Rect dest, Color tint) override;
    void FillRect(Rect r, Color c) override;
    void OutlineRect(Rect r, Color c) override;
    void Line(Vec2 a, Vec2 b, Color c) override;
    void Text(const std::string& utf8, Vec2 at, float pixelHeight, Color c, TextAlign align, bool bold) override;
    Vec2 MeasureText(const std::string& utf8, float pixelHeight, bool bold) override;
    Vec2 Size() const override { return logical_; }
    void SetLogicalSize(Vec2 size) { logical_ = size; }

    // Starts decoding these picture files (paths as the sheets name them) off this thread.
    void Prefetch(std::vector<std::string> imageFiles);
    // Takes over a decoder started before the canvas (before the window opened).
    void Prefetch(std::unique_ptr<PictureDecoder> decoder);
    // Once a frame: one picture the decoder has finished becomes a texture.
    void UploadPrefetched();
    // Waits for the decoder to finish every picture it was given (tests, benches).
    void FinishPrefetch();

    // Forgets every texture (the renderer lost them: a device reset); they load again on use.
    void DropTextures();
    // From the frame after the first present, each clear also draws one more kind of drawing
    // the game does (see WarmUpDrawing).
    void StartDrawingWarmUp() { warmUpStarted_ = true; }
    bool DrawingWarmedUp() const { return warmedKinds_ >= kWarmUpKinds; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The sheet's texture, loading it on first use; null if its image cannot be read.
    SDL_Texture* TextureOf(SpriteSheet& sheet);
    size_t CachedTextCount() const { return textLru_.size(); }
    size_t TextRenders() const { return textRenders_; }  // strings rendered so far (cache misses)

private:
    struct SheetTexture {
        const SpriteSheet* sheet = nullptr;
        SDL_Texture* texture = nullptr;
        int w = 1, h = 1;                          // the texture's pixels
        Uint8 r = 255, g = 255, b = 255, a = 255;  // the texture's current colour and alpha mod
    };
    struct TextEntry {
        std::string key;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  // pixels of the real screen
    };
    // The tint as the texture's colour and alpha mod, set only where it changes.
    void Tint(SheetTexture& t, Color c) {
        if (c == Color::White() && (t.r & t.g & t.b & t.a) == 255) return;  // the common case
        SetTint(t, c);
    }
    void SetTint(SheetTexture& t, Color c);
    // The sheet's texture entry, loaded on first use. The id stored in the sheet is only
    // trusted if it is ours and names this very sheet: the sprite library outlives canvases
    // (and never frees a sheet it handed out), and tests make several canvases.
    SheetTexture* Entry(SpriteSheet& sheet) {
        if (sheet.texture >= 0 && sheet.texture < static_cast<int>(sheets_.size())) {
            SheetTexture& t = sheets_[sheet.texture];
            if (t.sheet == &sheet) return &t;
        }
        return FindOrLoad(sheet);
    }
    SheetTexture* FindOrLoad(SpriteSheet& sheet);
    // The texture of a picture given to Prefetch (waiting for its decoding if need be), taken
    // out of the prefetched ones; null when it was not given or could not be decoded.
    SDL_Texture* TakePrefetched(const std::string& file);
    void StopPrefetch();
    TTF_Font* Font(int pixelSize, bool bold);
    float PixelScale() const;  // real screen pixels per logical pixel
    const TextEntry* RenderedText(const std::string& utf8, int pixelSize, bool bold);
    void SetDrawColor(Color c);

    SDL_Renderer* renderer_;
    Vec2 logical_;
    std::string fontDir_;
    size_t textCapacity_;
    // Draws each kind of drawing the game does once, one kind a call, a pixel big in the
    // picture's corner under what the frame draws next: a renderer that readies a kind the
    // first time it meets it (a software one compiles code for it) does so in a spare frame of
    // the first scene instead of in the first frame of a busy one. False once all are done.
    bool WarmUpDrawing();
    SDL_Texture* FillTexture();  // made the first time a fill needs it
    SDL_Texture* fill_ = nullptr;
    static constexpr int kWarmUpKinds = 8;
    bool warmUpStarted_ = false;
    int warmedKinds_ = 0;
    std::vector<SheetTexture> sheets_;
    std::unique_ptr<PictureDecoder> decoder_;
    std::vector<std::pair<std::string, SDL_Texture*>> uploaded_;  // decoded ahead, not yet a sheet's
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool fontWarned_ = false;
    std::list<TextEntry> textLru_;  // most recently drawn first
    std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
    std::string keyBuffer_;
    std::vector<SDL_Vertex> vertices_;  // DrawFrames' batch, reused
    std::vector<int> indices_;          // two triangles a quad, for as many quads as were ever drawn at once
    size_t textRenders_ = 0;
};

}  // namespace draug
