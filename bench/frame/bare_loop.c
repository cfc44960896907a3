/* bare_loop: the yardstick of scripts/frame_budget.py. It opens the game's window and renderer
   the way the game does, loads one of the game's sheets and draws FRAMES frames of SPRITES
   copies of it (a clear, a loop of SDL_RenderCopyF, a present), writing each frame's
   main-thread CPU in the game's frame-time format ("frame game_seconds cpu_us wall_us") on
   standard output. Under emulation it tells how much slower the same machine runs a plain
   SDL frame, so the game's frames there can be held to the budget scaled alike.
     bare_loop SHEET.png [FRAMES] [SPRITES] */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double Micros(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: bare_loop SHEET.png [FRAMES] [SPRITES]\n");
        return 2;
    }
    int frames = argc > 2 ? atoi(argv[2]) : 600;
    int sprites = argc > 3 ? atoi(argv[3]) : 200;
    if (frames < 1 || sprites < 1) return 2;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_RenderSetLogicalSize(r, 1280, 720);
    SDL_Surface* s = IMG_Load(argv[1]);
    if (!s) {
        fprintf(stderr, "bare_loop: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, s);
    int w = s->w < 64 ? s->w : 64, h = s->h < 64 ? s->h : 64;
    SDL_FreeSurface(s);
    if (!tex) return 1;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    printf("# bare_loop frame times: frame game_seconds cpu_us wall_us\n# sprites %d\n", sprites);
    for (int f = 0; f < frames; ++f) {
        double cpu0 = Micros(CLOCK_THREAD_CPUTIME_ID), wall0 = Micros(CLOCK_MONOTONIC);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 20, 20, 30, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < sprites; ++i) {
            SDL_Rect src = {0, 0, w, h};
            SDL_FRect dst = {(float)((i * 37 + f) % 1216), (float)((i * 53) % 656), (float)w, (float)h};
            SDL_RenderCopyF(r, tex, &src, &dst);
        }
        SDL_RenderPresent(r);
        printf("%d %.4f %.1f %.1f\n", f, f / 60.0, Micros(CLOCK_THREAD_CPUTIME_ID) - cpu0, Micros(CLOCK_MONOTONIC) - wall0);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
