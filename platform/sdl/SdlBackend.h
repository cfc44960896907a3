#pragma once
// The game's window: SDL2 video, input, SDL_mixer sound, SDL_ttf text, SDL_image pictures.
//
// The picture is always the 1280x720 logical resolution, letterboxed into whatever size the
// window has (resizable, high-density aware, vsync). --window WxH sizes the window,
// --fullscreen starts in desktop fullscreen; F11 and Alt+Enter toggle it. While the window
// is minimised, has lost the focus, or the app is in the background (Android), the game
// stands still: Suspended() is true, nothing is drawn and the sound is paused. Going to the
// background (SDL_APP_WILLENTERBACKGROUND or DIDENTERBACKGROUND, once until the app is back)
// and SDL_APP_TERMINATING also hand the world EnterBackground (scripts pause, the store is
// written) and write the player's options.
// --screenshot FILE writes a PNG of the picture (1280x720) after --screenshot-at real
// seconds and then ends the session.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "audio/Audio.h"
#include "audio/LateAudioDevice.h"
#include "sdl/SdlInput.h"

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

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    SdlCanvas* Canvas() const { return canvas_.get(); }
    RenderSystem* Render() const { return render_.get(); }
    // Writes the picture as it is now (before it is presented) as a 1280x720 PNG.
    bool SaveScreenshot(const std::string& file, std::string& error);

private:
    void WindowEvent(const SDL_WindowEvent& e);
    void ApplySuspension();
    void SaveForBackground(World& world);
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    void OpenAudio();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<RenderSystem> render_;
    // Handed out from the start; the sound output opens behind it after the first present.
    LateAudioDevice audio_;
    std::string assetsDir_;
    SdlInputTranslator input_;
    bool sdlStarted_ = false;

    bool focusLost_ = false, minimised_ = false, background_ = false;
    bool appliedSuspension_ = false;
    bool backgroundSaved_ = false;  // since the app last came to the foreground
    bool quit_ = false;
    bool presented_ = false;

    Uint64 start_ = 0, last_ = 0;
    std::string screenshotFile_;
    double screenshotAt_ = 0;
    bool screenshotTaken_ = false;
};

}  // namespace draug
