#pragma once
// An advertising service that does what it is told, at once: for tests and --headless runs.
// Once initialised its placements are ready (unless `ready` is false); a show reports its
// start and then ends with `result`, both delivered on the next frame.
#include <string>
#include <vector>

#include "ads/Ads.h"

namespace draug {

class ScriptedAdsService : public AdsService {
public:
    explicit ScriptedAdsService(std::string configuredGameId = "1234567") : AdsService(std::move(configuredGameId)) {}

    ShowResult result = ShowResult::Finished;  // how every show ends
    std::vector<std::string> placements{"Rewarded_Android"};

    // Whether the placements have a video. Turning it on after initialisation reports ready.
    void SetReady(bool ready);
    bool Ready() const { return ready_; }
    // A service-side failure, reported to the listeners as an error.
    void FailWith(const std::string& message) { PostError(message); }

    bool IsReady(const std::string& placementId) const override;
    const std::vector<std::string>& Shown() const { return shown_; }  // placements shown, in order

protected:
    void OnInitialize() override;
    void OnShow(const std::string& placementId) override;
    std::vector<std::string> ReadyPlacements() const override;

private:
    bool ready_ = true;
    std::vector<std::string> shown_;
};

}  // namespace draug
