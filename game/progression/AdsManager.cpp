/*
 * Connects the game to the advertising service as one of its listeners. OnBegin starts the service
 * and signs up; PlayRewardedAd keeps the caller's callback and shows the video, and OnAdsDidFinish
 * later runs that callback.
 */
#include "progression/AdsManager.h"

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "log/Log.h"
#include "progression/MenuScript.h"

namespace draug::game {

void AdsManager::OnBegin() {
    AdsService& ads = Ads::Of(GetWorld());
    ads.Initialize(ads.ConfiguredGameId());
    ads.AddListener(this);
}

// Works both ways: the dialog is also hidden when no video is ready.
void AdsManager::AdCheck() { SetShown(adDialog, Ads::Of(GetWorld()).IsReady(kRewardedPlacement)); }

void AdsManager::PlayRewardedAd(std::function<void()> onSuccess) {
    // Stored before Show, so the callback is in place whenever the finish report arrives.
    onRewardedAdSuccess = std::move(onSuccess);
    AdsService& ads = Ads::Of(GetWorld());
    if (ads.IsReady(kRewardedPlacement)) ads.Show(kRewardedPlacement);
    else Log::Warning("Ad not ready");
}

void AdsManager::OnAdsReady(const std::string&) { Log::Info("Ads are ready"); }

void AdsManager::OnAdsDidError(const std::string& message) { Log::Error("Error " + message); }

void AdsManager::OnAdsDidStart(const std::string&) { Log::Info("Video started"); }

void AdsManager::OnAdsDidFinish(const std::string& placementId, ShowResult result) {
    // A skipped video or another placement earns nothing; the last test matters because calling an
    // empty std::function throws.
    if (result == ShowResult::Finished && placementId == kRewardedPlacement && onRewardedAdSuccess) onRewardedAdSuccess();
}

void AdsManager::Reflect(Reflector& r) {
    // The callback itself cannot be shown; --dump tells whether one is held.
    bool holdsCallback = static_cast<bool>(onRewardedAdSuccess);
    r.Field("onRewardedAdSuccess", holdsCallback);
    r.Field("adDialog", adDialog);
    r.Operation("AdCheck", [this] { AdCheck(); });
}

DRAUG_SCRIPT(AdsManager);

}  // namespace draug::game
