#pragma once
// The battle's side of the advertising service: offers the ad dialog of the game-over screen
// only while a rewarded video is ready, plays the video, and runs the reward callback when it
// was watched to its end. The service's callbacks arrive on the game thread (platform/ads).
#include <functional>
#include <string>

#include "ads/Ads.h"
#include "content/Reflect.h"

namespace draug::game {

class AdsManager : public Script, public AdsListener {
public:
    static constexpr const char* kRewardedPlacement = "Rewarded_Android";

    Ref<Entity> adDialog;

    void AdCheck();
    void PlayRewardedAd(std::function<void()> onSuccess);

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, ShowResult result) override;

    void OnBegin() override;
    void Reflect(Reflector& r) override;

private:
    std::function<void()> onRewardedAdSuccess;
};

}  // namespace draug::game
