#pragma once
// The engine system that runs a World's advertising service: installs it for Ads::Of,
// advances it and delivers its callbacks in AfterInput (so a video on screen takes the
// frame's fingers and taps before the UI and the world see them), and draws its video in
// DrawOverlay.
//
// Every run of the game gets one from the app, with the service its backend chooses
// (Backend::MakeAdsService) and the game id from content/game.json "adsGameId":
//  - the SDL window: DesktopAdsService (ready after 1.5 s, a 5 s stand-in video with Skip),
//    AndroidAdsService on Android;
//  - --headless: ScriptedAdsService (MakeHeadlessAdsService), so runs stay deterministic:
//    ready at once, a show starts and ends on the next frame. DRAUGHEIM_ADS picks how it
//    ends: "finished" (the default), "skipped", "failed", or "none" (never ready).
// Tests make their own: AdsSystem ads(world, std::make_unique<ScriptedAdsService>());
//                       world.AddSystem(&ads);  ...  world.RemoveSystem(&ads);
#include <memory>
#include <string>

#include "ads/Ads.h"
#include "core/World.h"

namespace draug {

class AdsSystem : public System {
public:
    AdsSystem(World& world, std::unique_ptr<AdsService> service);
    ~AdsSystem() override;

    AdsService& Service() { return *service_; }
    void AfterInput(World& world) override;
    int Order() const override { return -10; }  // the video on screen takes the pointer before the UI
    void DrawOverlay(World& world, Canvas& canvas) override;

private:
    World& world_;
    std::unique_ptr<AdsService> service_;
};

// The headless run's service, as DRAUGHEIM_ADS asks.
std::unique_ptr<AdsService> MakeHeadlessAdsService(const std::string& gameId);
// The headless run's system, with the game id of the world's content (for test worlds).
std::unique_ptr<AdsSystem> MakeHeadlessAdsSystem(World& world);

}  // namespace draug
