#include "sdl/SdlCanvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "io/PictureHeader.h"
#include "io/SdlThreadData.h"
#include "io/TextFile.h"
#include "log/Log.h"
#include "render/Sprite.h"

namespace draug {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Every texture is drawn blended and nearest-neighbour, whatever it holds.
void ReadyTexture(SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
}

}  // namespace

// The text cache holds at least one entry: with a capacity of 0 the eviction loop in RenderedText
// would reach for the back of an empty list. If SDL_ttf does not start, the canvas still works and
// Font() returns null.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Vec2 logicalSize, std::string fontDir, size_t textCacheSize)
    : renderer_(renderer), logical_(logicalSize), fontDir_(std::move(fontDir)), textCapacity_(std::max<size_t>(textCacheSize, 1)) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Warning(std::string("text is off: SDL_ttf did not start: ") + TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() {
    StopPrefetch();
    if (fill_) SDL_DestroyTexture(fill_);
    for (auto& s : sheets_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& t : textLru_) SDL_DestroyTexture(t.texture);
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
}

void SdlCanvas::DropTextures() {
    StopPrefetch();
    if (fill_) SDL_DestroyTexture(fill_);
    fill_ = nullptr;
    for (auto& s : sheets_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    sheets_.clear();
    for (auto& t : textLru_) SDL_DestroyTexture(t.texture);
    textLru_.clear();
    textIndex_.clear();
}

void SdlCanvas::Clear(Color c) {
    // With no letterbox bars (the window has the picture's shape) one clear in the colour
    // does; otherwise the whole window black (the bars), then the picture in the colour.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (std::lround(view.w * sx) >= outW && std::lround(view.h * sy) >= outH) {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
        SDL_RenderClear(renderer_);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
        SDL_FRect all{0, 0, logical_.x, logical_.y};
        SDL_RenderFillRectF(renderer_, &all);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (warmUpStarted_) WarmUpDrawing();  // one kind a frame
}

bool SdlCanvas::WarmUpDrawing() {
    if (warmedKinds_ >= kWarmUpKinds) return false;
    SheetTexture* sheet = nullptr;
    for (SheetTexture& t : sheets_)
        if (t.texture) sheet = &t;
    const int kind = warmedKinds_++;
    // Nearly clear: what is drawn next covers the pixel anyway.
    const Color faint{1, 1, 1, 0.004f};
    const SDL_Rect src{0, 0, 1, 1};
    const SDL_FRect dst{0, 0, 1, 1};
    if (kind < 4) {
        if (!sheet) return true;  // no sheet to draw with: those kinds are left to the game
        Tint(*sheet, faint);
    }
    switch (kind) {
        case 0: SDL_RenderCopyF(renderer_, sheet->texture, &src, &dst); break;
        case 1: SDL_RenderCopyExF(renderer_, sheet->texture, &src, &dst, 30.0, nullptr, SDL_FLIP_NONE); break;
        case 2: SDL_RenderCopyExF(renderer_, sheet->texture, &src, &dst, 0.0, nullptr, SDL_FLIP_VERTICAL); break;
        case 3: {
            Tint(*sheet, Color::White());
            const SDL_Color c{255, 255, 255, 1};
            const float u = 1.0f / static_cast<float>(sheet->w), v = 1.0f / static_cast<float>(sheet->h);
            const SDL_Vertex quad[4] = {{{0, 0}, c, {0, 0}}, {{1, 0}, c, {u, 0}}, {{1, 1}, c, {u, v}}, {{0, 1}, c, {0, v}}};
            const int corners[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, sheet->texture, quad, 4, corners, 6);
            // As after a batch: the software renderer leaves the vertices' colour on the texture.
            SDL_SetTextureColorMod(sheet->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(sheet->texture, 255);
            break;
        }
        case 4:
            if (const TextEntry* text = RenderedText("0", 12, false)) {
                SDL_SetTextureAlphaMod(text->texture, 1);
                SDL_RenderCopyF(renderer_, text->texture, nullptr, &dst);
            }
            break;
        case 5: FillRect({0, 0, 1, 1}, faint); break;
        case 6: OutlineRect({0, 0, 1, 1}, faint); break;
        case 7: Line({0, 0}, {1, 0}, faint); break;
        default: break;
    }
    return true;
}

// ------------------------------------------------------------------ sprite sheets

void SdlCanvas::Prefetch(std::vector<std::string> imageFiles) {
    std::vector<std::string> files;
    for (std::string& f : imageFiles) {
        // A sheet already on the renderer needs no second texture.
        bool loaded = std::any_of(sheets_.begin(), sheets_.end(), [&](const SheetTexture& t) { return t.sheet && t.sheet->imageFile == f; });
        if (!loaded) files.push_back(std::move(f));
    }
    Prefetch(std::make_unique<PictureDecoder>(std::move(files)));
}

void SdlCanvas::Prefetch(std::unique_ptr<PictureDecoder> decoder) {
    StopPrefetch();
    decoder_ = std::move(decoder);
}

void SdlCanvas::StopPrefetch() {
    decoder_.reset();
    for (auto& [file, texture] : uploaded_) SDL_DestroyTexture(texture);
    uploaded_.clear();
}

void SdlCanvas::FinishPrefetch() {
    if (decoder_) decoder_->WaitForAll();
}

void SdlCanvas::UploadPrefetched() {
    std::string file;
    SDL_Surface* surface = decoder_ ? decoder_->TakeNextDecoded(file) : nullptr;
    if (!surface) return;
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface)) uploaded_.emplace_back(std::move(file), texture);
    SDL_FreeSurface(surface);
}

SDL_Texture* SdlCanvas::TakePrefetched(const std::string& file) {
    for (auto it = uploaded_.begin(); it != uploaded_.end(); ++it)
        if (it->first == file) {
            SDL_Texture* t = it->second;
            uploaded_.erase(it);
            return t;
        }
    SDL_Surface* surface = decoder_ ? decoder_->Take(file) : nullptr;
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    return t;
}

SdlCanvas::SheetTexture* SdlCanvas::FindOrLoad(SpriteSheet& sheet) {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].sheet == &sheet) {
            sheet.texture = static_cast<int>(i);
            return &sheets_[i];
        }
    SheetTexture t;
    t.sheet = &sheet;
    t.texture = TakePrefetched(sheet.imageFile);
    if (!t.texture) {
        // Measured before it is decoded: a header may claim more pixels than there is memory.
        const std::string refused = PictureRefusal(sheet.imageFile);
        std::string why;
        SDL_RWops* file = refused.empty() ? OpenForReading(sheet.imageFile, &why) : nullptr;
        if (SDL_Surface* picture = WithoutPowerOfTwoSides(file ? IMG_Load_RW(file, 1) : nullptr)) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, picture);
            SDL_FreeSurface(picture);
        }
        if (!refused.empty()) IMG_SetError("%s", refused.c_str());
        else if (!file) IMG_SetError("%s", why.empty() ? "no such file" : why.c_str());
    }
    if (!t.texture) {
        Log::Error("sprite sheet '" + sheet.name + "': cannot load " + sheet.imageFile + ": " + IMG_GetError());
    } else {
        ReadyTexture(t.texture);
        SDL_QueryTexture(t.texture, nullptr, nullptr, &t.w, &t.h);
    }
    sheets_.push_back(std::move(t));
    sheet.texture = static_cast<int>(sheets_.size()) - 1;
    return &sheets_.back();
}

SDL_Texture* SdlCanvas::TextureOf(SpriteSheet& sheet) { return Entry(sheet)->texture; }

// The mods stay on the texture between draws, so only a change is sent to SDL, and the entry must
// be updated with it or later comparisons go wrong.
void SdlCanvas::SetTint(SheetTexture& t, Color c) {
    Uint8 r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    if (r != t.r || g != t.g || b != t.b) {
        SDL_SetTextureColorMod(t.texture, r, g, b);
        t.r = r, t.g = g, t.b = b;
    }
    if (a != t.a) {
        SDL_SetTextureAlphaMod(t.texture, a);
        t.a = a;
    }
}

// The frame's pivot lands on `at`, and a negative width or height mirrors the picture about that
// pivot.
void SdlCanvas::DrawFrame(SpriteSheet& sheet, const SpriteFrame& frame, Vec2 at, Vec2 size, float degrees, Color tint) {
    if (tint.a <= 0 || size.x == 0 || size.y == 0) return;
    SheetTexture* t = Entry(sheet);
    if (!t->texture) return;
    Tint(*t, tint);
    bool mirrorX = size.x < 0, mirrorY = size.y < 0;
    float w = std::fabs(size.x), h = std::fabs(size.y);
    // The pivot is a fraction of the frame from its bottom-left corner, y up; mirroring moves
    // it with the picture.
    float px = (mirrorX ? 1.0f - frame.pivot.x : frame.pivot.x) * w;
    // Screen y points down, so the pivot's height is turned over. With pivot.y 0 and h 32, py is
    // 32 and the frame stands on `at`; mirrored vertically, py is 0 and it hangs below.
    float py = (mirrorY ? frame.pivot.y : 1.0f - frame.pivot.y) * h;
    SDL_Rect src{frame.x, frame.y, frame.w, frame.h};
    SDL_FRect dst{at.x - px, at.y - py, w, h};
    if (degrees == 0 && !mirrorX && !mirrorY) {
        SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
        return;
    }
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    // The rotation centre is measured from the corner of dst, so (px, py) is exactly the point
    // that lies on `at`.
    SDL_FPoint centre{px, py};
    SDL_RenderCopyExF(renderer_, t->texture, &src, &dst, degrees, &centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlCanvas::DrawFrames(const FrameDraw* draws, size_t count) {
    // One SDL_RenderGeometry a run of upright frames of one texture, where each would be an
    // SDL_RenderCopyF: the same corners and texture coordinates, the tint as the vertices'
    // colour over a white texture mod. A turned or upside-down frame goes on its own, after
    // the batch so far, so the order holds.
    // The texture, not its entry: loading another sheet may move the entries.
    SDL_Texture* batch = nullptr;
    size_t quads = 0;  // in the batch, its vertices from the start of vertices_
    // Sized for the whole call up front: a batch never has more than count quads, so the writes
    // below stay in range.
    if (vertices_.size() < count * 4) vertices_.resize(count * 4);
    // Quad q's two triangles are its vertices 4q + (0 1 2) and (0 2 3), for any batch.
    for (size_t q = indices_.size() / 6; q < count; ++q)
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<int>(q * 4) + k);
    auto send = [&] {
        if (batch && quads > 0) {
            SDL_RenderGeometry(renderer_, batch, vertices_.data(), static_cast<int>(quads * 4), indices_.data(),
                               static_cast<int>(quads * 6));
            // The software renderer draws the batch through the texture's mods and leaves the
            // last colour on it; the entry says white.
            SDL_SetTextureColorMod(batch, 255, 255, 255);
            SDL_SetTextureAlphaMod(batch, 255);
        }
        quads = 0;
        // With no batch remembered, the next upright frame goes through Tint again, which takes
        // off whatever tint a DrawFrame in between left on the same texture.
        batch = nullptr;
    };
    for (const FrameDraw* d = draws; d != draws + count; ++d) {
        // Invisible frames are skipped before anything else, so they do not split a batch.
        if (d->tint.a <= 0 || d->size.x == 0 || d->size.y == 0) continue;
        if (d->degrees != 0 || d->size.y < 0) {
            send();
            DrawFrame(*d->sheet, *d->frame, d->at, d->size, d->degrees, d->tint);
            continue;
        }
        SheetTexture* t = Entry(*d->sheet);
        if (!t->texture) continue;
        const SpriteFrame& f = *d->frame;
        if (f.x + f.w > t->w || f.y + f.h > t->h) {
            // Reaching past the picture (a sheet that does not match its image): the renderer
            // would refuse the whole batch for it, so it goes alone, cut to the picture.
            send();
            DrawFrame(*d->sheet, f, d->at, d->size, d->degrees, d->tint);
            continue;
        }
        if (t->texture != batch) {
            send();
            batch = t->texture;
            // Vertex colours are multiplied by the texture's mods, so the mods must be white or
            // the tint of an earlier draw would show through.
            Tint(*t, Color::White());
        }
        bool mirrorX = d->size.x < 0;
        float w = std::fabs(d->size.x), h = d->size.y;
        float px = (mirrorX ? 1.0f - f.pivot.x : f.pivot.x) * w;
        float py = (1.0f - f.pivot.y) * h;
        float x0 = d->at.x - px, y0 = d->at.y - py, x1 = x0 + w, y1 = y0 + h;
        // Texture coordinates are fractions of the sheet: a frame at x 32, 16 wide, in a 128 pixel
        // sheet runs from 0.25 to 0.375. Mirroring swaps the two and leaves the corners in place,
        // so a frame facing the other way can stay in the batch.
        float u0 = static_cast<float>(f.x) / t->w, u1 = static_cast<float>(f.x + f.w) / t->w;
        float v0 = static_cast<float>(f.y) / t->h, v1 = static_cast<float>(f.y + f.h) / t->h;
        if (mirrorX) std::swap(u0, u1);
        SDL_Color c = d->tint == Color::White() ? SDL_Color{255, 255, 255, 255}
                                                : SDL_Color{Byte(d->tint.r), Byte(d->tint.g), Byte(d->tint.b), Byte(d->tint.a)};
        SDL_Vertex* v = &vertices_[quads * 4];
        v[0] = {{x0, y0}, c, {u0, v0}};
        v[1] = {{x1, y0}, c, {u1, v0}};
        v[2] = {{x1, y1}, c, {u1, v1}};
        v[3] = {{x0, y1}, c, {u0, v1}};
        ++quads;
    }
    // The last run has no following frame to push it out.
    send();
}

// Stretches the frame over dest from its top-left corner, with no pivot; a negative size draws
// nothing here instead of mirroring.
void SdlCanvas::DrawFrameInRect(SpriteSheet& sheet, const SpriteFrame& frame, Rect dest, Color tint) {
    if (tint.a <= 0 || dest.w <= 0 || dest.h <= 0) return;
    SheetTexture* t = Entry(sheet);
    if (!t->texture) return;
    Tint(*t, tint);
    SDL_Rect src{frame.x, frame.y, frame.w, frame.h};
    SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
    SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
}

// ------------------------------------------------------------------ shapes

void SdlCanvas::SetDrawColor(Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

SDL_Texture* SdlCanvas::FillTexture() {
    if (fill_) return fill_;
    // White, made as the sheets' pictures are (RGBA) and not a power of two wide, as they
    // are not: to the renderer a fill is then one more sprite.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
    if (!white) return nullptr;
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    fill_ = SDL_CreateTextureFromSurface(renderer_, white);
    SDL_FreeSurface(white);
    if (fill_) ReadyTexture(fill_);
    return fill_;
}

void SdlCanvas::FillRect(Rect r, Color c) {
    if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_FRect f{r.x, r.y, r.w, r.h};
    // Drawn as a sprite, not with the renderer's own fill: a renderer that readies code for
    // each way of drawing it meets (a software one compiles it) then needs none for fills.
    if (SDL_Texture* white = FillTexture()) {
        SDL_SetTextureColorMod(white, Byte(c.r), Byte(c.g), Byte(c.b));
        SDL_SetTextureAlphaMod(white, Byte(c.a));
        const SDL_Rect centre{1, 1, 1, 1};
        SDL_RenderCopyF(renderer_, white, &centre, &f);
        return;
    }
    SetDrawColor(c);
    SDL_RenderFillRectF(renderer_, &f);
}

void SdlCanvas::OutlineRect(Rect r, Color c) {
    if (c.a <= 0) return;
    // Fills a pixel wide along the rectangle's inside, each pixel once: the pixels of the
    // renderer's own outline, drawn as sprites (see FillRect).
    if (r.w > 0 && r.h > 0 && FillTexture()) {
        FillRect({r.x, r.y, r.w, std::min(r.h, 1.0f)}, c);
        if (r.h > 1) FillRect({r.x, r.y + r.h - 1, r.w, 1}, c);
        if (r.h > 2) {
            FillRect({r.x, r.y + 1, std::min(r.w, 1.0f), r.h - 2}, c);
            if (r.w > 1) FillRect({r.x + r.w - 1, r.y + 1, 1, r.h - 2}, c);
        }
        return;
    }
    SetDrawColor(c);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderDrawRectF(renderer_, &f);
}

void SdlCanvas::Line(Vec2 a, Vec2 b, Color c) {
    if (c.a <= 0) return;
    // The pixels a line through whole pixels from a's to b's takes, both ends included, one a
    // column (or a row, if it is steeper), drawn as fills (see FillRect), one for each run of
    // them in a row (or column).
    if (FillTexture()) {
        const int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
        const int x1 = static_cast<int>(std::floor(b.x)), y1 = static_cast<int>(std::floor(b.y));
        const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0), sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
        const bool alongX = dx >= dy;
        const int steps = alongX ? dx : dy, across = alongX ? dy : dx;
        int d = 2 * across - steps, x = x0, y = y0, runX = x0, runY = y0;
        auto fill = [&](int endX, int endY) {  // the run from (runX, runY) to (endX, endY)
            const int left = std::min(runX, endX), top = std::min(runY, endY);
            FillRect({static_cast<float>(left), static_cast<float>(top), static_cast<float>(std::abs(endX - runX) + 1),
                      static_cast<float>(std::abs(endY - runY) + 1)},
                     c);
        };
        for (int i = 0; i < steps; ++i) {
            const bool side = d >= 0;
            d += side ? 2 * (across - steps) : 2 * across;
            const int nx = x + (alongX || side ? sx : 0), ny = y + (!alongX || side ? sy : 0);
            if (side) {  // the next pixel leaves the run's row (or column)
                fill(x, y);
                runX = nx, runY = ny;
            }
            x = nx, y = ny;
        }
        fill(x, y);
        return;
    }
    SetDrawColor(c);
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

// ------------------------------------------------------------------ text

float SdlCanvas::PixelScale() const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Callers divide by this, so a scale that is not positive is replaced by 1.
    return sy > 0 ? sy : 1;
}

TTF_Font* SdlCanvas::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!TTF_WasInit()) return nullptr;
    // A window resized again and again asks for many sizes; start over rather than pile up.
    if (fonts_.size() >= 48) {
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
    }
    std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    std::string why;
    SDL_RWops* file = OpenForReading(path, &why);
    TTF_Font* font = file ? TTF_OpenFontRW(file, 1, pixelSize) : nullptr;
    if (!file) TTF_SetError("%s", why.empty() ? "no such file" : why.c_str());
    if (!font && !fontWarned_) {
        fontWarned_ = true;
        Log::Warning("text is off: cannot open font " + path + ": " + TTF_GetError());
    }
    fonts_[key] = font;
    return font;
}

const SdlCanvas::TextEntry* SdlCanvas::RenderedText(const std::string& utf8, int pixelSize, bool bold) {
    keyBuffer_.assign(utf8);
    keyBuffer_.push_back('\x1f');
    keyBuffer_.append(std::to_string(pixelSize));
    keyBuffer_.push_back(bold ? 'b' : 'r');
    if (auto it = textIndex_.find(keyBuffer_); it != textIndex_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        return &*it->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    const int w = surface->w, h = surface->h;  // the text's; its texture may be a little larger
    surface = WithoutPowerOfTwoSides(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    TextEntry entry{keyBuffer_, texture, w, h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    ++textRenders_;
    ReadyTexture(texture);
    while (textLru_.size() >= textCapacity_) {
        TextEntry& old = textLru_.back();
        SDL_DestroyTexture(old.texture);
        textIndex_.erase(old.key);
        textLru_.pop_back();
    }
    textLru_.push_front(std::move(entry));
    textIndex_[textLru_.front().key] = textLru_.begin();
    return &textLru_.front();
}

void SdlCanvas::Text(const std::string& utf8, Vec2 at, float pixelHeight, Color c, TextAlign align, bool bold) {
    if (utf8.empty() || pixelHeight <= 0 || c.a <= 0) return;
    float scale = PixelScale();
    int size = std::max(1, static_cast<int>(std::lround(pixelHeight * scale)));
    const TextEntry* t = RenderedText(utf8, size, bold);
    if (!t) return;
    float w = t->w / scale, h = t->h / scale;
    float x = align == TextAlign::Left ? at.x : align == TextAlign::Center ? at.x - w * 0.5f : at.x - w;
    SDL_SetTextureColorMod(t->texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(c.a));
    // On whole pixels of the real screen, where the text's pixels meet the screen's one to one.
    const SDL_Rect src{0, 0, t->w, t->h};
    SDL_FRect dst{std::round(x * scale) / scale, std::round(at.y * scale) / scale, w, h};
    SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
}

// Rounds the size exactly as Text does, so the measured width matches what is drawn, but renders
// nothing and leaves the text cache alone.
Vec2 SdlCanvas::MeasureText(const std::string& utf8, float pixelHeight, bool bold) {
    if (utf8.empty() || pixelHeight <= 0) return {0, pixelHeight > 0 ? pixelHeight : 0};
    float scale = PixelScale();
    int size = std::max(1, static_cast<int>(std::lround(pixelHeight * scale)));
    TTF_Font* font = Font(size, bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0)
        return {0.55f * pixelHeight * static_cast<float>(utf8.size()), pixelHeight};  // a rough guess without a font
    return {w / scale, h / scale};
}

}  // namespace draug
