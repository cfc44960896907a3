// Checks a start-up screenshot: screenshot_check FILE.png
// It must be 1280x720, a real picture (many distinct colours, not one flat fill), and carry a
// title: bright text pixels in the upper middle third.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <set>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "screenshot_check: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    int failures = 0;
    if (s->w != 1280 || s->h != 720) {
        std::fprintf(stderr, "screenshot_check: %s is %dx%d, expected 1280x720\n", argv[1], s->w, s->h);
        return 1;
    }
    auto pixel = [&](int x, int y) {
        Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return SDL_Color{r, g, b, 255};
    };

    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 2)
        for (int x = 0; x < s->w; x += 2) {
            SDL_Color c = pixel(x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    std::printf("distinct colours: %zu\n", colours.size());
    if (colours.size() < 32) {
        std::fprintf(stderr, "screenshot_check: only %zu distinct colours: a blank or flat picture\n", colours.size());
        ++failures;
    }

    // The title: the upper third of the height, the middle third of the width.
    int bright = 0;
    for (int y = 0; y < s->h / 3; ++y)
        for (int x = s->w / 3; x < 2 * s->w / 3; ++x) {
            SDL_Color c = pixel(x, y);
            if (0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 200) ++bright;
        }
    std::printf("bright pixels in the title region: %d\n", bright);
    int area = (s->h / 3) * (2 * s->w / 3 - s->w / 3);
    if (bright < 400) {
        std::fprintf(stderr, "screenshot_check: no title text in the upper middle (%d bright pixels)\n", bright);
        ++failures;
    } else if (bright > area * 6 / 10) {
        std::fprintf(stderr, "screenshot_check: the upper middle is bright all over (%d of %d pixels): no text to see\n", bright, area);
        ++failures;
    }
    SDL_FreeSurface(s);
    return failures ? 1 : 0;
}
