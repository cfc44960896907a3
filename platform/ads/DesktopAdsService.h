#pragma once
// The advertising service of desktop builds, where no real network exists: it behaves like
// one. After initialisation its rewarded placement becomes ready after a short delay; a show
// covers the screen with a stand-in video (a countdown, moving shapes and a Skip button) for
// `videoSeconds` of real time, whatever the game's timeScale. The Skip button (mouse, touch
// or a "ui AdSkip" press of an input script) and the Escape key end it as skipped; watching
// to the end finishes it. While it shows it takes every finger and tap, so nothing under it
// reacts; after it ends the placement loads again (ready after the same delay).
#include <string>
#include <vector>

#include "ads/Ads.h"
#include "render/Canvas.h"

namespace draug {

class DesktopAdsService : public AdsService {
public:
    static constexpr const char* kPlacement = "Rewarded_Android";
    static constexpr const char* kSkipName = "AdSkip";  // the Skip button, for "ui AdSkip"

    explicit DesktopAdsService(std::string configuredGameId, float readySeconds = 1.5f, float videoSeconds = 5.0f)
        : AdsService(std::move(configuredGameId)), readySeconds_(readySeconds), videoSeconds_(videoSeconds) {}

    bool IsReady(const std::string& placementId) const override;
    bool IsShowing() const override { return showing_; }
    float VideoSecondsLeft() const { return showing_ ? videoSeconds_ - elapsed_ : 0; }
    // Where the Skip button sits on a screen of this size (logical pixels).
    static Rect SkipButtonRect(Vec2 screen);
    void DrawOverlay(World& world, Canvas& canvas) override;

protected:
    void OnInitialize() override;
    void OnShow(const std::string& placementId) override;
    void Tick(World& world) override;
    std::vector<std::string> ReadyPlacements() const override;

private:
    bool SkipPressed(World& world);
    void End(ShowResult result);

    float readySeconds_, videoSeconds_;
    double clock_ = 0;    // real seconds seen by this service
    double readyAt_ = -1; // when the placement (re)loads; < 0 when nothing is loading
    bool ready_ = false;
    bool showing_ = false;
    bool firstShownFrame_ = false;
    float elapsed_ = 0;
    std::string placement_;
};

}  // namespace draug
