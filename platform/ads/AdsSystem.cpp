#include "ads/AdsSystem.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "ads/AndroidAdsService.h"
#include "ads/DesktopAdsService.h"
#include "ads/ScriptedAdsService.h"
#include "content/Content.h"
#include "core/Registry.h"
#include "log/Log.h"

namespace draug {

AdsSystem::AdsSystem(World& world, std::unique_ptr<AdsService> service) : world_(world), service_(std::move(service)) {
    Ads::Install(world_, service_.get());
}

AdsSystem::~AdsSystem() { Ads::Uninstall(world_, service_.get()); }

void AdsSystem::AfterInput(World& world) { service_->Update(world); }

void AdsSystem::DrawOverlay(World& world, Canvas& canvas) { service_->DrawOverlay(world, canvas); }

namespace {

std::unique_ptr<AdsService> HeadlessService(const std::string& gameId) {
    auto s = std::make_unique<ScriptedAdsService>(gameId);
    const char* env = std::getenv("DRAUGHEIM_ADS");
    std::string mode = env ? env : "";
    if (mode.empty() || mode == "finished") s->result = ShowResult::Finished;
    else if (mode == "skipped") s->result = ShowResult::Skipped;
    else if (mode == "failed") s->result = ShowResult::Failed;
    else if (mode == "none") s->SetReady(false);
    else Log::Warning("DRAUGHEIM_ADS='" + mode + "' is not finished, skipped, failed or none; videos finish");
    return s;
}

const bool kRegistered = [] {
    AddSystemFactory([](World& world) -> std::unique_ptr<System> {
        std::string gameId = world.Content() ? ReadAdsGameId(world.Content()->Dir()) : "";
        std::unique_ptr<AdsService> service;
#ifdef __ANDROID__
        service = std::make_unique<AndroidAdsService>(gameId);
#else
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) service = std::make_unique<DesktopAdsService>(gameId);
        else service = HeadlessService(gameId);
#endif
        return std::make_unique<AdsSystem>(world, std::move(service));
    });
    return true;
}();

}  // namespace
}  // namespace draug
