/*
 * Plays back a configured ad outcome: each show is recorded and its start and finish are posted at
 * once, with readiness posted from either initialisation or a later switch-on.
 */
#include "ads/ScriptedAdsService.h"

#include <algorithm>

namespace draug {

void ScriptedAdsService::SetReady(bool ready) {
    bool was = ready_;
    ready_ = ready;
    // Before initialisation nothing is posted, as OnInitialize reports the flag then; repeating
    // true posts nothing more.
    if (ready && !was && IsInitialized())
        for (const auto& p : placements) PostReady(p);
}

bool ScriptedAdsService::IsReady(const std::string& placementId) const {
    return IsInitialized() && ready_ && std::find(placements.begin(), placements.end(), placementId) != placements.end();
}

void ScriptedAdsService::OnInitialize() {
    if (ready_)
        for (const auto& p : placements) PostReady(p);
}

void ScriptedAdsService::OnShow(const std::string& placementId) {
    shown_.push_back(placementId);
    PostStart(placementId);
    PostFinish(placementId, result);
}

std::vector<std::string> ScriptedAdsService::ReadyPlacements() const {
    return IsInitialized() && ready_ ? placements : std::vector<std::string>{};
}

}  // namespace draug
