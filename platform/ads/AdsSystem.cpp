/*
 * Binds an advertising service to a World for as long as the system lives, and forwards the
 * frame's update and drawing to it. The factories below build the scripted service for headless
 * runs and wrap it in such a system.
 */
#include "ads/AdsSystem.h"

#include <cstdlib>
#include <string>

#include "ads/ScriptedAdsService.h"
#include "content/Content.h"
#include "log/Log.h"

namespace draug {

AdsSystem::AdsSystem(World& world, std::unique_ptr<AdsService> service) : world_(world), service_(std::move(service)) {
    Ads::Install(world_, service_.get());
}

// The body runs before service_ is destroyed, so the world's entry is gone before its pointer
// would dangle.
AdsSystem::~AdsSystem() { Ads::Uninstall(world_, service_.get()); }

void AdsSystem::AfterInput(World& world) { service_->Update(world); }

void AdsSystem::DrawOverlay(World& world, Canvas& canvas) { service_->DrawOverlay(world, canvas); }

std::unique_ptr<AdsService> MakeHeadlessAdsService(const std::string& gameId) {
    auto s = std::make_unique<ScriptedAdsService>(gameId);
    const char* env = std::getenv("DRAUGHEIM_ADS");
    std::string mode = env ? env : "";
    // An unset variable and an empty one count the same.
    if (mode.empty() || mode == "finished") s->result = ShowResult::Finished;
    else if (mode == "skipped") s->result = ShowResult::Skipped;
    else if (mode == "failed") s->result = ShowResult::Failed;
    else if (mode == "none") s->SetReady(false);
    else Log::Warning("DRAUGHEIM_ADS='" + mode + "' is not finished, skipped, failed or none; videos finish");
    return s;
}

std::unique_ptr<AdsSystem> MakeHeadlessAdsSystem(World& world) {
    // With no content the id is empty; the system is still built, but Initialize will refuse that
    // id.
    std::string gameId = world.Content() ? ReadAdsGameId(world.Content()->Dir()) : "";
    return std::make_unique<AdsSystem>(world, MakeHeadlessAdsService(gameId));
}

}  // namespace draug
