// bare_window: the baseline of startup_bench. A bare SDL program that opens the game's window
// and renderer the same way, presents one frame and says when on standard output
// ("first-present-ns N" on CLOCK_MONOTONIC). With --assets DIR --seconds S it then loads the
// same pictures, sounds, music and fonts as the game and presents frames for S seconds, for
// the memory baseline.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Runs straight through in two stages. The first opens window and renderer and reports the first
// present; a failure before that returns 1 with nothing printed. The second runs only when an
// assets folder was given, so seconds alone has no effect. There, whatever fails to load is left
// out, and the rest stays in three vectors until the timed loop ends, then is released ahead of
// the renderer and window.
int main(int argc, char** argv) {
    std::string assets;
    double seconds = 0;
    // Arguments are taken in pairs: a last flag without a value is ignored, and so is a pair with
    // an unknown flag.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--assets") assets = argv[i + 1];
        else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_RenderSetLogicalSize(r, 1280, 720);
    SDL_SetRenderDrawColor(r, 20, 20, 30, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    timespec t{};
    // Read before printing, so the cost of output stays out of the figure.
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("first-present-ns %llu\n", static_cast<unsigned long long>(t.tv_sec) * 1000000000ull + t.tv_nsec);
    std::fflush(stdout);

    if (!assets.empty()) {
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        // The mixer is opened only once the audio subsystem is up; if either fails, sounds are
        // skipped and the rest still loads.
        bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        std::vector<SDL_Texture*> textures;
        std::vector<Mix_Chunk*> chunks;
        std::vector<TTF_Font*> fonts;
        // With an error code, a folder that can't be opened gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (auto& e : fs::directory_iterator(fs::path(assets) / "sprites", ec))
            if (e.path().extension() == ".png")
                if (SDL_Texture* tex = IMG_LoadTexture(r, e.path().c_str())) textures.push_back(tex);
        // Music is loaded as chunks too, so it is decoded whole into memory rather than streamed.
        for (const char* folder : {"audio", "music"})
            for (auto& e : fs::directory_iterator(fs::path(assets) / folder, ec))
                if (audio && (e.path().extension() == ".wav" || e.path().extension() == ".ogg"))
                    if (Mix_Chunk* c = Mix_LoadWAV(e.path().c_str())) chunks.push_back(c);
        for (auto& e : fs::directory_iterator(fs::path(assets) / "fonts", ec))
            for (int size : {18, 24, 32, 48})
                if (TTF_Font* f = TTF_OpenFont(e.path().c_str(), size)) fonts.push_back(f);
        Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
        while (SDL_GetTicks64() < end) {
            SDL_Event ev;
            // Events are drained and dropped, a quit request included: only the clock ends the
            // loop.
            while (SDL_PollEvent(&ev)) {
            }
            SDL_RenderClear(r);
            int x = 0;
            for (SDL_Texture* tex : textures) {
                // Twenty pictures fill the 1280 logical width; the 21st starts at x = 1280,
                // outside the view.
                SDL_Rect dst{x, 0, 64, 64};
                SDL_RenderCopy(r, tex, nullptr, &dst);
                x += 64;
            }
            SDL_RenderPresent(r);
        }
        for (TTF_Font* f : fonts) TTF_CloseFont(f);
        for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
        for (SDL_Texture* tex : textures) SDL_DestroyTexture(tex);
        if (audio) Mix_CloseAudio();
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
