#pragma once
// The advertising service on Android: the game's side of org.draugheim.game.AdsBridge, reached
// through JNI. No advertising SDK is linked yet, so the bridge reports every placement as not
// ready and the game never offers the rewarded video. Built only for Android.
#ifdef __ANDROID__
#include <string>
#include <vector>

#include "ads/Ads.h"

namespace draug {

class AndroidAdsService : public AdsService {
public:
    explicit AndroidAdsService(std::string configuredGameId) : AdsService(std::move(configuredGameId)) {}

    bool IsReady(const std::string& placementId) const override;

protected:
    void OnInitialize() override;
    void OnShow(const std::string& placementId) override;
    std::vector<std::string> ReadyPlacements() const override;
};

}  // namespace draug
#endif
