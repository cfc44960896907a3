#pragma once
// The game's window: SDL2 video, input, SDL_mixer sound, SDL_ttf text, SDL_image pictures.
//
// The picture is 720 logical pixels high and as wide as the window's shape asks, from 960
// (4:3) to 1680 (21:9): 1280x720 at 16:9, 1600x720 on a 20:9 phone; the world's camera shows
// more or less at the sides and the UI anchors to the real edges (World::ScreenSize). Only a
// window beyond those shapes gets bars (resizable, high-density aware, vsync). --window WxH sizes the window,
// --fullscreen starts in desktop fullscreen; F11 and Alt+Enter toggle it. While the window
// is minimised, has lost the focus, or the app is in the background (Android), the game
// stands still: Suspended() is true, nothing is drawn and the sound is paused. Losing the
// focus, being minimised and a game controller pulled out also hand the world
// EnterBackground, once each time, so the pause menu is open when the player comes back. Going to the
// background (SDL_APP_WILLENTERBACKGROUND or DIDENTERBACKGROUND, once until the app is back)
// and SDL_APP_TERMINATING also hand the world EnterBackground (scripts pause, the store is
// written) and write the player's options.
// --screenshot FILE writes a PNG of the picture (its logical size) after --screenshot-at real
// seconds and then ends the session.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "audio/Audio.h"
#include "audio/LateAudioDevice.h"
#include "sdl/SdlInput.h"
#include "ui/PlayerOptions.h"

namespace draug {

class SdlCanvas;
class SdlAudioDevice;
class RenderSystem;

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool Init(World& world, const AppOptions& options, std::string& error) override;
    float NextFrameDelta() override;
    bool PumpEvents(World& world, InputRecorder* recorder) override;
    void EndFrame(World& world) override;
    AudioDevice* Audio() override;
    std::unique_ptr<AdsService> MakeAdsService(const std::string& gameId) override;
    bool Suspended() const override { return focusLost_ || minimised_ || background_; }
    bool OutputLost() const override { return screenshotLost_; }

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SdlCanvas* Canvas() const { return canvas_.get(); }
    RenderSystem* Render() const { return render_.get(); }
    // Writes the picture as it is now (before it is presented) as a PNG of the logical size.
    bool SaveScreenshot(const std::string& file, std::string& error);

private:
    // The world's options, taken in Init: null when it has none, or once they are gone.
    PlayerOptions::Handle options_ = std::make_shared<PlayerOptions* const>(nullptr);
    void WindowEvent(World& world, const SDL_WindowEvent& e);
    // The logical size for the window's shape: 720 high, as wide as the window from 4:3 to 21:9.
    void FitLogicalSize(World& world);
    int logicalW_ = 1280;
    void ApplySuspension();
    void SaveForBackground(World& world);
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    void OpenAudio();
    void SetIcon();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<RenderSystem> render_;
    // Handed out from the start; the sound output opens behind it after the first present.
    LateAudioDevice audio_;
    SdlAudioDevice* sdlAudio_ = nullptr;  // the real device in audio_, once open
    // Opening the output (loading SDL_mixer and its decoders, starting the device) takes tens
    // of milliseconds: a thread does it, and the frame after it has finished hands the device
    // to audio_.
    std::thread audioOpener_;
    std::atomic<bool> audioOpenerDone_{false};
    std::unique_ptr<SdlAudioDevice> openedAudio_;  // the opener's result, until handed over
    std::string audioError_;                       // why it could not open one
    std::string assetsDir_;
    SdlInputTranslator input_;
    bool sdlStarted_ = false;

    bool focusLost_ = false, minimised_ = false, background_ = false;
    bool appliedSuspension_ = false;
    bool backgroundSaved_ = false;  // since the app last came to the foreground
    bool quit_ = false;
    bool presented_ = false;
    bool contentPrefetched_ = false;
    bool iconSet_ = false;
    bool controllersStarted_ = false;
    bool contentWarm_ = false;  // every template and scene checked

    Uint64 start_ = 0, last_ = 0;
    std::string screenshotFile_;
    double screenshotAt_ = 0;
    bool screenshotTaken_ = false;
    bool screenshotLost_ = false;
};

}  // namespace draug
