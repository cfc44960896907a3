#include "sdl/SdlBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "ads/AndroidAdsService.h"
#include "ads/DesktopAdsService.h"
#include "app/InputScript.h"
#include "content/Content.h"
#include "core/World.h"
#include "input/Input.h"
#include "io/DataFolder.h"
#include "io/FileIndex.h"
#include "io/SdlThreadData.h"
#include "io/TextFile.h"
#include "log/Log.h"
#include "render/Sprite.h"
#include "store/SettingsStore.h"
#include "sdl/RenderSystem.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlCanvas.h"
#include "ui/PlayerOptions.h"


namespace draug {
namespace {

constexpr int kLogicalW = 1280, kLogicalH = 720;
// The picture is always 720 logical pixels high; its width follows the window from 4:3 to
// 21:9, so a phone's or a tablet's screen is filled. Past those, bars remain.
constexpr int kMinLogicalW = 960, kMaxLogicalW = 1680;

const bool kRegistered = [] {
    SetWindowBackendFactory([] { return std::unique_ptr<Backend>(new SdlBackend()); });
    return true;
}();

}  // namespace

SdlBackend::SdlBackend() : input_({static_cast<float>(kLogicalW), static_cast<float>(kLogicalH)}) {}

SdlBackend::~SdlBackend() {
    if (PlayerOptions* o = *options_) o->SetFullscreenHandler(nullptr);
    input_.CloseControllers();
    render_.reset();
    canvas_.reset();  // textures and fonts before the renderer and SDL_ttf
    if (audioOpener_.joinable()) audioOpener_.join();
    openedAudio_.reset();
    sdlAudio_ = nullptr;
    audio_.Close();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        if (TTF_WasInit()) TTF_Quit();
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    }
}

bool SdlBackend::Init(World& world, const AppOptions& options, std::string& error) {
    // Touches stay touches and the mouse stays the mouse: no synthetic events either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Draugheim");
    // Every sprite sheet's picture is decoded off this thread from now on, while SDL and the
    // window start: the first frame takes those it shows (waiting for them if need be), the
    // rest become textures one a frame after the first present, so no scene decodes a
    // picture on this thread.
    std::string assets = FindAssetsDir(options, nullptr);
    if (SpriteLibrary::AssetsDir() == GameFolder("assets")) SpriteLibrary::SetAssetsDir(assets);
    std::vector<std::string> files;
    if (const FileIndex* index = world.Content() ? world.Content()->Index() : nullptr)
        for (const std::string& f : index->Names("assets"))
            if (f.rfind("sprites/", 0) == 0 && f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0)
                files.push_back((std::filesystem::path(SpriteLibrary::AssetsDir()) / f).string());
    auto pictures = std::make_unique<PictureDecoder>(std::move(files));
    // Game controllers start after the first present (those already plugged in then arrive as
    // added devices, as at any start): the first picture does not need them.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    options_ = PlayerOptions::HandleOf(world);
    PlayerOptions* playerOptions = *options_;
    if (options.fullscreen || (playerOptions && playerOptions->Fullscreen())) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Draugheim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (playerOptions) playerOptions->SetFullscreenHandler([this](bool on) { SetFullscreen(on); });
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log::Info(std::string("drawing with SDL's ") + (info.name ? info.name : "?") + " renderer on " +
              (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));

    canvas_ = std::make_unique<SdlCanvas>(renderer_, Vec2{kLogicalW, kLogicalH}, assets + "/fonts");
    canvas_->Prefetch(std::move(pictures));
    FitLogicalSize(world);
    SdlCanvas* canvas = canvas_.get();
    render_ = std::make_unique<RenderSystem>(*canvas_, [canvas](Color c) { canvas->Clear(c); });
    world.AddSystem(render_.get());

    // The sound output opens after the first present (in the next PumpEvents): it is not
    // needed for the first picture, and opening it can take longer than everything else here.
    assetsDir_ = assets;

    screenshotFile_ = options.screenshot;
    screenshotAt_ = options.screenshotAt;
    start_ = last_ = SDL_GetPerformanceCounter();
    return true;
}

// The window's icon in the desktop's task bar and window switcher: the one the build drew
// for the menu entry. Phones take theirs from the app package; without it only the picture is
// missing. Set in the frame after the first present: the first picture does not need it.
void SdlBackend::SetIcon() {
    iconSet_ = true;
    if (SDL_RWops* file = OpenForReading(assetsDir_ + "/icons/draugheim-256.png")) {
        if (SDL_Surface* icon = IMG_Load_RW(file, 1)) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
}

// The window's adverts: the platform's own service on Android, the stand-in video elsewhere.
std::unique_ptr<AdsService> SdlBackend::MakeAdsService(const std::string& gameId) {
#ifdef __ANDROID__
    return std::make_unique<AndroidAdsService>(gameId);
#else
    return std::make_unique<DesktopAdsService>(gameId);
#endif
}

AudioDevice* SdlBackend::Audio() { return &audio_; }

void SdlBackend::OpenAudio() {
    if (!audioOpener_.joinable()) {
        audioOpener_ = std::thread([this] {
            FreeSdlThreadData freeOnExit;
            openedAudio_ = SdlAudioDevice::Open(assetsDir_, audioError_);
            audioOpenerDone_.store(true, std::memory_order_release);
        });
        return;
    }
    if (!audioOpenerDone_.load(std::memory_order_acquire)) return;
    audioOpener_.join();
    if (!openedAudio_) Log::Warning("no sound device (" + audioError_ + "): the game plays silently");
    sdlAudio_ = openedAudio_.get();
    audio_.Open(std::move(openedAudio_));
}

float SdlBackend::NextFrameDelta() {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    return static_cast<float>(dt);
}

static int LogicalWidthFor(int windowW, int windowH) {
    if (windowW <= 0 || windowH <= 0) return kLogicalW;
    long w = std::lround(static_cast<double>(kLogicalH) * windowW / windowH);
    return static_cast<int>(std::clamp<long>(w, kMinLogicalW, kMaxLogicalW));
}

void SdlBackend::FitLogicalSize(World& world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int logicalW = LogicalWidthFor(w, h);
    Vec2 size{static_cast<float>(logicalW), static_cast<float>(kLogicalH)};
    if (size == world.ScreenSize() && logicalW == logicalW_) return;
    logicalW_ = logicalW;
    SDL_RenderSetLogicalSize(renderer_, logicalW, kLogicalH);
    world.SetScreenSize(size);
    if (canvas_) canvas_->SetLogicalSize(size);
    input_.SetLogicalSize(size);
}

void SdlBackend::WindowEvent(World& world, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: FitLogicalSize(world); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!focusLost_) world.EnterBackground();  // the pause menu opens: the player sees why it waits
            focusLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!minimised_) world.EnterBackground();
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        default: break;
    }
}

void SdlBackend::ApplySuspension() {
    bool now = Suspended();
    if (now == appliedSuspension_) return;
    appliedSuspension_ = now;
    Audio()->SetPaused(now);
    if (render_) render_->SetEnabled(!now);
    Log::Info(now ? "window in the background: the game waits" : "window back: the game goes on");
}

// Done here, on the game's thread, as the event is read: on Android SDL waits for the app to
// take DIDENTERBACKGROUND and then stops the thread in one of the next polls, and the process
// may be killed while stopped, so nothing may wait for a later frame.
void SdlBackend::SaveForBackground(World& world) {
    world.EnterBackground();
    if (!world.Store().Flush()) Log::Warning("going to the background with the store " + world.Store().File().string() + " unwritten");
    if (PlayerOptions* o = *options_; o && !o->Save())
        Log::Warning("going to the background with the options " + o->File().string() + " unwritten");
    ApplySuspension();  // the sound stops now: a later event of this pump may already block
}

void SdlBackend::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Through the player's options when there are some, so the choice is kept for next time.
    if (PlayerOptions* o = *options_) o->Set("Fullscreen", full ? 0 : 1);
    else SetFullscreen(!full);
}

void SdlBackend::SetFullscreen(bool on) {
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlBackend::PumpEvents(World& world, InputRecorder* recorder) {
    if (quit_ || screenshotTaken_) return false;
    // The drawing system goes after every other system, so what it draws is final.
    if (render_ && (world.Systems().empty() || world.Systems().back() != render_.get())) {
        world.RemoveSystem(render_.get());
        world.AddSystem(render_.get());
    }
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    // The sound output opens once the first picture is out (the frame after it).
    if (presented_ && !audio_.IsOpen()) OpenAudio();
    if (presented_ && !contentPrefetched_ && world.Content()) {
        world.Content()->PrefetchFiles();  // the scenes to come, parsed before they are needed
        contentPrefetched_ = true;
    }
    if (presented_ && canvas_) canvas_->StartDrawingWarmUp();
    // The game controllers (SDL reads its list of mappings then) in the frame after the icon's.
    if (presented_ && iconSet_ && !controllersStarted_) {
        controllersStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("no game controllers: SDL did not start them: ") + SDL_GetError());
    }
    if (presented_ && !iconSet_) SetIcon();
    if (sdlAudio_) sdlAudio_->Poll();  // voices whose clip the decoder has finished
    // The pictures decoded ahead become textures one a frame once the canvas has readied its
    // kinds of drawing: a frame that readies one has no room for a big upload besides.
    if (presented_ && canvas_ && canvas_->DrawingWarmedUp()) canvas_->UploadPrefetched();
    // And checked in the frames before they are needed, once the canvas has readied its
    // kinds of drawing (a kind a frame, which may cost a software renderer milliseconds):
    // what is left of 3 ms of this frame after the work above, at least one a frame.
    if (presented_ && !contentWarm_ && world.Content() && (!canvas_ || canvas_->DrawingWarmedUp())) {
        const Uint64 until = frameStart + SDL_GetPerformanceFrequency() * 3 / 1000;
        do contentWarm_ = !world.Content()->WarmUpOne();
        while (!contentWarm_ && SDL_GetPerformanceCounter() < until);
    }
    if (Suspended()) SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw: don't spin
    Input& in = world.GetInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_WINDOWEVENT: WindowEvent(world, e.window); break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background_ = true;
                if (!backgroundSaved_) SaveForBackground(world);
                backgroundSaved_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                backgroundSaved_ = false;
                break;
            case SDL_APP_TERMINATING:
                background_ = true;
                SaveForBackground(world);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (canvas_) canvas_->DropTextures();
                break;
            default: break;
        }
        switch (input_.Translate(e, in, recorder)) {
            case WindowRequest::Quit: quit_ = true; break;
            case WindowRequest::ToggleFullscreen: ToggleFullscreen(); break;
            // A pad pulled out mid-fight pauses the game as the window's focus does; one
            // plugged back in resumes nothing by itself.
            case WindowRequest::PadRemoved: world.EnterBackground(); break;
            case WindowRequest::None: break;
        }
    }
    ApplySuspension();
    return !quit_;
}

bool SdlBackend::SaveScreenshot(const std::string& file, std::string& error) {
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int w = static_cast<int>(std::lround(vp.w * sx)), h = static_cast<int>(std::lround(vp.h * sy));
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    w = std::min(std::max(w, 1), outW);
    h = std::min(std::max(h, 1), outH);
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    // What the file gets is the logical picture, whatever the window's size: say so first.
    Log::Info("screenshot: " + file + " gets the game's " + std::to_string(logicalW_) + "x" + std::to_string(kLogicalH) +
              " logical picture, scaled from the " + std::to_string(w) + "x" + std::to_string(h) + " pixels it fills in the " +
              std::to_string(outW) + "x" + std::to_string(outH) + " pixel (" + std::to_string(winW) + "x" + std::to_string(winH) +
              " point) window");
    // As large as the whole output: SDL rounds the scaled viewport its own way, and may read
    // a pixel more than w x h says.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    // No rectangle: the whole viewport, i.e. the letterboxed picture without its bars.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        error = SDL_GetError();
        SDL_FreeSurface(shot);
        return false;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, logicalW_, kLogicalH, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        SDL_Rect picture{0, 0, w, h};
        if (out) SDL_BlitScaled(shot, &picture, out, nullptr);
        SDL_FreeSurface(shot);
        if (!out) {
            error = SDL_GetError();
            return false;
        }
    }
    // Written through a stream this closes itself: the close is where a full disk says so.
    SDL_RWops* to = SDL_RWFromFile(file.c_str(), "wb");
    if (!to) {
        error = SDL_GetError();
        SDL_FreeSurface(out);
        return false;
    }
    int rc = IMG_SavePNG_RW(out, to, 0);
    if (rc != 0) error = IMG_GetError();
    SDL_FreeSurface(out);
    if (SDL_RWclose(to) != 0 && rc == 0) {
        error = SDL_GetError();
        rc = -1;
    }
    return rc == 0;
}

void SdlBackend::EndFrame(World&) {
    if (Suspended()) return;
    if (!screenshotFile_.empty() && !screenshotTaken_) {
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
        if (elapsed >= screenshotAt_) {
            std::string error;
            if (SaveScreenshot(screenshotFile_, error)) Log::Info("screenshot written to " + screenshotFile_);
            else Log::Error("screenshot " + screenshotFile_ + " not written: " + error), screenshotLost_ = true;
            screenshotTaken_ = true;  // the session ends at the next PumpEvents
        }
    }
    SDL_RenderPresent(renderer_);
    presented_ = true;
}

}  // namespace draug
