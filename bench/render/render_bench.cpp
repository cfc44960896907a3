// render_bench: what the engine's drawing costs over SDL's own.
//
// Both sides draw the same 2,000 sprites (same picture, same source and screen rectangles,
// 1280x720 logical picture) and wait for the renderer to finish the frame:
//   Engine: RenderSystem::Draw over a World of 2,000 sprite entities (gathering, culling,
//           sorting, placement through the camera, the SDL canvas) + present;
//   Bare:   one clear and a loop of SDL_RenderCopyF calls from precomputed rectangles + present.
// The ratio that counts is the main thread's CPU time (a software GL driver draws on threads
// of its own, which wall time would hide); wall time is printed beside it. Repetitions of the
// two are interleaved (nine repetitions by default); the ratio is taken repetition by
// repetition and printed as min / median / max with its goal (`--check`: exit 1 if missed).
// Run under a display (e.g. xvfb-run -a render_bench) for SDL's default renderer; without
// one it falls back to the dummy video driver and the software renderer and says so.
//
// `render_bench --profile engine|bare|gather FRAMES` draws that many frames of one side, after
// a few to warm up, inside ProfiledFrames, without the benchmark library: for
//   valgrind --tool=callgrind --separate-threads=yes --toggle-collect='*ProfiledFrames*'
// whose counts are steady frames, not the first one's shader compiling.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/World.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "sdl/RenderSystem.h"
#include "sdl/SdlCanvas.h"
#include "Collector.h"

namespace {
using namespace draug;

constexpr int kSprites = 2000;

struct Scene {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlCanvas> canvas;
    std::unique_ptr<RenderSystem> render;
    World world;
    SDL_Texture* bareTexture = nullptr;
    std::vector<SDL_Rect> src;  // the bare loop's rectangles, in drawing order
    std::vector<SDL_FRect> dst;
    std::string description;
    std::filesystem::path assets;
};
Scene* g = nullptr;

// A canvas that only notes where frames go (null vectors: not even that).
struct RectRecorder : Canvas {
    std::vector<SDL_Rect>* src = nullptr;
    std::vector<SDL_FRect>* dst = nullptr;
    void DrawFrame(SpriteSheet&, const SpriteFrame& f, Vec2 at, Vec2 size, float, Color) override {
        if (!src) return;
        src->push_back({f.x, f.y, f.w, f.h});
        float px = f.pivot.x * size.x, py = (1 - f.pivot.y) * size.y;
        dst->push_back({at.x - px, at.y - py, size.x, size.y});
    }
    void DrawFrameInRect(SpriteSheet&, const SpriteFrame&, Rect, Color) override {}
    void FillRect(Rect, Color) override {}
    void OutlineRect(Rect, Color) override {}
    void Line(Vec2, Vec2, Color) override {}
    void Text(const std::string&, Vec2, float, Color, TextAlign, bool) override {}
    Vec2 MeasureText(const std::string&, float, bool) override { return {}; }
    Vec2 Size() const override { return {1280, 720}; }
};

// A sheet of 8 frames of 32x48 pixels: a figure-ish shape with transparent corners.
std::filesystem::path MakeSheet() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("draug_render_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    std::string frames;
    for (int i = 0; i < 8; ++i) {
        SDL_Rect body{i * 32 + 6, 10, 20, 38}, head{i * 32 + 10, 0, 12, 12};
        SDL_FillRect(s, &body, SDL_MapRGBA(s->format, 60 + i * 20, 90, 200 - i * 15, 255));
        SDL_FillRect(s, &head, SDL_MapRGBA(s->format, 230, 190, 150, 255));
        char f[160];
        std::snprintf(f, sizeof f, "%s\"f%d\": {\"x\": %d, \"y\": 0, \"w\": 32, \"h\": 48, \"pivot\": [0.5, 0.0]}", i ? ", " : "", i, i * 32);
        frames += f;
    }
    IMG_SavePNG(s, (dir / "sprites" / "bench.png").string().c_str());
    SDL_FreeSurface(s);
    std::ofstream(dir / "sprites" / "bench.json") << R"({"image": "bench.png", "pixelsPerUnit": 32, "frames": {)" << frames << "}}";
    return dir;
}

bool Setup() {
    bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    if (!display) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "render_bench: %s\n", SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    g = new Scene;
    g->window = SDL_CreateWindow("render_bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    if (!g->window) {
        std::fprintf(stderr, "render_bench: %s\n", SDL_GetError());
        return false;
    }
    // No vsync: the frame's cost, not the display's rate.
    g->renderer = display ? SDL_CreateRenderer(g->window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!g->renderer) g->renderer = SDL_CreateRenderer(g->window, -1, SDL_RENDERER_SOFTWARE);
    if (!g->renderer) {
        std::fprintf(stderr, "render_bench: %s\n", SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(g->renderer, 1280, 720);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(g->renderer, &info);
    g->description = std::string("video driver ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
                     (display ? "" : " (no display: dummy video driver with the software renderer)");

    g->assets = MakeSheet();
    SpriteLibrary::SetAssetsDir(g->assets.string());
    g->canvas = std::make_unique<SdlCanvas>(g->renderer, Vec2{1280, 720}, "");
    SdlCanvas* canvas = g->canvas.get();
    g->render = std::make_unique<RenderSystem>(*g->canvas, [canvas](Color c) { canvas->Clear(c); });

    Entity* cam = g->world.CreateEntity("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    camera->background = {0, 0, 0, 1};
    float halfW = 640.0f / camera->PixelsPerUnit(), halfH = camera->halfHeight;

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-halfW + 0.6f, halfW - 0.6f), uy(-halfH, halfH - 1.6f), uz(-3, 3);
    for (int i = 0; i < kSprites; ++i) {
        Entity* e = g->world.CreateEntity("s" + std::to_string(i));
        e->SetLocalPosition({ux(rng), uy(rng), uz(rng)});
        Sprite* s = e->AddComponent<Sprite>();
        s->sheet = "bench";
        s->frame = "f" + std::to_string(i % 8);
        s->sortingLayer = static_cast<SortingLayer>(i % 3 + 1);
        s->order = static_cast<int>(rng() % 5);
    }

    // The bare loop draws exactly what the engine draws, in the same order: record it once.
    RectRecorder recorder;
    recorder.src = &g->src;
    recorder.dst = &g->dst;
    RenderSystem(recorder, nullptr).Draw(g->world);
    if (g->dst.size() != kSprites) {
        std::fprintf(stderr, "render_bench: %zu of %d sprites on screen\n", g->dst.size(), kSprites);
        return false;
    }
    g->bareTexture = g->canvas->TextureOf(*SpriteLibrary::Get("bench"));
    return g->bareTexture != nullptr;
}

// Waits for the frame to be drawn, the same way on both sides: reading one pixel back
// makes the renderer finish everything queued.
void Finish() {
    Uint32 pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(g->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(g->renderer);
}

void EngineFrame() {
    g->render->Draw(g->world);
    Finish();
}

void BareFrame() {
    SDL_SetRenderDrawColor(g->renderer, 0, 0, 0, 255);
    SDL_RenderClear(g->renderer);
    for (size_t i = 0; i < g->dst.size(); ++i) SDL_RenderCopyF(g->renderer, g->bareTexture, &g->src[i], &g->dst[i]);
    Finish();
}

void Engine(benchmark::State& state) {
    for (auto _ : state) EngineFrame();
    state.counters["sprites"] = static_cast<double>(g->render->SpritesDrawn());
}
BENCHMARK(Engine)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void Bare(benchmark::State& state) {
    for (auto _ : state) BareFrame();
    state.counters["sprites"] = static_cast<double>(g->dst.size());
}
BENCHMARK(Bare)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The engine's own share alone: gathering, culling, sorting and placing the 2,000 sprites,
// with a canvas that draws nothing.
void EngineWithoutDrawing(benchmark::State& state) {
    RectRecorder none;
    RenderSystem render(none, nullptr);
    for (auto _ : state) render.Draw(g->world);
}
BENCHMARK(EngineWithoutDrawing)->Unit(benchmark::kMicrosecond);

RenderSystem* gGatherOnly = nullptr;  // --profile gather: a drawing system over a canvas that draws nothing

void GatherFrame() { gGatherOnly->Draw(g->world); }

__attribute__((noinline)) void ProfiledFrames(void (*frame)(), int frames) {
    for (int i = 0; i < frames; ++i) frame();
}

// --profile engine|bare|gather FRAMES: see the top of the file.
int Profile(const std::string& side, int frames) {
    RectRecorder none;
    RenderSystem gatherOnly(none, nullptr);
    gGatherOnly = &gatherOnly;
    void (*frame)() = side == "engine" ? EngineFrame : side == "bare" ? BareFrame : side == "gather" ? GatherFrame : nullptr;
    if (!frame || frames <= 0) {
        std::fprintf(stderr, "render_bench: --profile engine|bare|gather FRAMES\n");
        return 2;
    }
    for (int i = 0; i < 5; ++i) frame();
    ProfiledFrames(frame, frames);
    std::printf("render_bench: drew %d %s frames\n", frames, side.c_str());
    return 0;
}

void TearDown() {
    g->canvas.reset();
    std::filesystem::remove_all(g->assets);
    SDL_DestroyRenderer(g->renderer);
    SDL_DestroyWindow(g->window);
    SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--profile") {
        if (!Setup()) return 1;
        int rc = Profile(argv[2], std::atoi(argv[3]));
        TearDown();
        return rc;
    }
    bench::Goals goals(argc, argv);
    std::vector<char*> args = bench::WithRepetitions(argc, argv, 9);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    if (!Setup()) return 1;
    std::printf("render_bench: %d sprites a frame; %s\n", kSprites, g->description.c_str());
    bench::Collector c;
    benchmark::RunSpecifiedBenchmarks(&c);
    if (!c.Has("Engine") || !c.Has("Bare")) {
        std::printf("render_bench: run both Engine and Bare to get the ratio\n");
        goals.AtMost("engine / bare main-thread CPU", {}, 1.10);
    } else {
        std::printf("\nA frame of %d sprites, ms:\n", kSprites);
        std::printf("  engine main-thread CPU %s\n", bench::Describe(c.Cpu("Engine", 1e-6)).c_str());
        std::printf("  bare   main-thread CPU %s\n", bench::Describe(c.Cpu("Bare", 1e-6)).c_str());
        std::printf("  engine wall            %s\n", bench::Describe(c.Real("Engine", 1e-6)).c_str());
        std::printf("  bare   wall            %s\n", bench::Describe(c.Real("Bare", 1e-6)).c_str());
        goals.AtMost("engine / bare main-thread CPU", c.Ratio("Engine", "Bare", true), 1.10);
        std::printf("  %-58s %s\n", "engine / bare wall", bench::Describe(c.Ratio("Engine", "Bare")).c_str());
    }
    std::printf("render_bench: %s\n", g->description.c_str());
    TearDown();
    return goals.Finish("render_bench");
}
