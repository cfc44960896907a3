/*
 * Keeps the advertising state that does not depend on the backend, and maps each World to the
 * service it uses. Calls such as Initialize and Show only append to a queue, directly or through
 * the subclass hooks. Update then lets the subclass advance and hands the queued callbacks to the
 * listeners whose owners are still alive. A World with no installed service gets a shared one that
 * is never ready, so callers need no null check. The game id comes from the content folder's
 * game.json, where a failure is logged and gives an empty string.
 */
#include "ads/Ads.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "core/Script.h"
#include "core/World.h"
#include "io/JsonText.h"
#include "io/TextFile.h"
#include "log/Log.h"

namespace draug {

const char* ShowResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "?";
}

AdsService::AdsService(std::string configuredGameId) : configuredGameId_(std::move(configuredGameId)) {}
AdsService::~AdsService() = default;

// The lambda takes unsigned char because std::isdigit is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
bool AdsService::ValidGameId(const std::string& id) {
    return id.size() == 7 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

void AdsService::Initialize(const std::string& gameId) {
    if (initialized_) {
        if (gameId != gameId_) PostError("already initialised with game id '" + gameId_ + "', not '" + gameId + "'");
        return;
    }
    // A rejected id leaves initialized_ false, so a later call with a valid id can still succeed.
    if (!ValidGameId(gameId)) {
        PostError("initialisation failed: game id '" + gameId + "' is not 7 decimal digits");
        return;
    }
    // Both fields are set before the hook runs because a subclass may read them there:
    // AndroidAdsService::OnInitialize passes GameId() to its bridge.
    gameId_ = gameId;
    initialized_ = true;
    OnInitialize();
}

void AdsService::AddListener(Object* lifetime, AdsListener* listener) {
    if (!lifetime || !listener) return;
    // Only a slot with a live owner counts as a duplicate. A dead slot may hold the same address,
    // reused by a new object, and must not block its registration.
    for (auto& s : listeners_)
        if (s.listener == listener && s.life) return;
    listeners_.push_back({Ref<Object>(lifetime), listener});
    if (!initialized_) return;
    // Placements that are ready already; one whose announcement is still queued reaches this
    // listener with it.
    for (const auto& p : ReadyPlacements()) {
        bool queued = std::any_of(queue_.begin(), queue_.end(),
                                  [&](const Callback& c) { return c.kind == Callback::Ready && c.text == p && !c.only; });
        if (!queued) PostReady(p, listener);
    }
}

void AdsService::RemoveListener(const AdsListener* listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Slot& s) { return s.listener == listener; }),
                     listeners_.end());
}

// Counts by owner because dead slots stay in the list until the next Deliver.
size_t AdsService::ListenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const Slot& s) { return bool(s.life); }));
}

void AdsService::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        // Two callbacks go out, the error first, so a caller that waits for OnAdsDidFinish still
        // gets an end to its request.
        PostError("placement '" + placementId + "' is not ready");
        PostFinish(placementId, ShowResult::Failed);
        return;
    }
    OnShow(placementId);
}

// The result matters only for Finish; the other kinds carry Failed as a filler.
void AdsService::PostReady(const std::string& p, const AdsListener* only) { queue_.push_back({Callback::Ready, p, ShowResult::Failed, only}); }
void AdsService::PostError(const std::string& m) { queue_.push_back({Callback::Error, m, ShowResult::Failed, nullptr}); }
void AdsService::PostStart(const std::string& p) { queue_.push_back({Callback::Start, p, ShowResult::Failed, nullptr}); }
void AdsService::PostFinish(const std::string& p, ShowResult r) { queue_.push_back({Callback::Finish, p, r, nullptr}); }

void AdsService::Update(World& world) {
    // Tick comes first so that what it posts, such as the end of a desktop video, is delivered in
    // this same Update.
    Tick(world);
    Deliver(world);
}

void AdsService::Deliver(World& world) {
    // Listeners whose owner is gone are forgotten; callbacks posted while delivering wait for
    // the next frame.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Slot& s) { return !s.life; }),
                     listeners_.end());
    if (queue_.empty()) return;
    std::vector<Callback> due;
    // Emptying queue_ before the loop lets a callback post more without invalidating the vector
    // being walked.
    due.swap(queue_);
    // A copy, since a callback may add or remove listeners; such changes count from the next
    // delivery.
    const std::vector<Slot> listeners = listeners_;
    // Indexed by Callback::Kind, so the order must match that enum: Finish is 3 and gives
    // "OnAdsDidFinish".
    static const char* const kHook[] = {"OnAdsReady", "OnAdsDidError", "OnAdsDidStart", "OnAdsDidFinish"};
    for (const Callback& c : due) {
        for (const Slot& s : listeners) {
            if (c.only && c.only != s.listener) continue;
            Object* owner = s.life.Get();
            if (!owner) continue;  // gone since an earlier callback of this frame
            AdsListener* l = s.listener;
            auto call = [&c, l] {
                switch (c.kind) {
                    case Callback::Ready: l->OnAdsReady(c.text); break;
                    case Callback::Error: l->OnAdsDidError(c.text); break;
                    case Callback::Start: l->OnAdsDidStart(c.text); break;
                    case Callback::Finish: l->OnAdsDidFinish(c.text, c.result); break;
                }
            };
            if (auto* script = dynamic_cast<Script*>(owner)) {
                world.RunHook(script, kHook[c.kind], call);
            } else {
                try {
                    call();
                } catch (const std::exception& e) {
                    Log::Error(std::string("advertising listener ") + kHook[c.kind] + ": " + e.what());
                }
            }
        }
    }
}

// ------------------------------------------------------------------ which service a world uses

namespace {

// As IsReady is always false, Show takes its failure branch and never reaches OnShow.
class NoAdsService : public AdsService {
public:
    NoAdsService() : AdsService("") {}
    bool IsReady(const std::string&) const override { return false; }

protected:
    void OnInitialize() override {}
    void OnShow(const std::string&) override {}
    std::vector<std::string> ReadyPlacements() const override { return {}; }
};

// The pointers are not owned: whoever installs a service keeps it alive until it is uninstalled.
std::unordered_map<const World*, AdsService*>& Installed() {
    static std::unordered_map<const World*, AdsService*> m;
    return m;
}

}  // namespace

AdsService& Ads::Of(World& world) {
    auto it = Installed().find(&world);
    if (it != Installed().end()) return *it->second;
    static NoAdsService none;
    return none;
}

void Ads::Install(World& world, AdsService* service) {
    if (service) Installed()[&world] = service;
    else Installed().erase(&world);
}

// Erases the entry only if it still names this service, so a late uninstall cannot remove a
// replacement installed since.
void Ads::Uninstall(World& world, const AdsService* service) {
    auto it = Installed().find(&world);
    if (it != Installed().end() && it->second == service) Installed().erase(it);
}

std::string ReadAdsGameId(const std::filesystem::path& contentDir) {
    const std::string shown = "content/game.json";
    std::string text, why;
    if (ReadTextFile(contentDir / "game.json", kContentFileLimit, text, &why) != ReadStatus::Ok) {
        Log::Error(shown + " cannot be read: the advertising service has no game id");
        return "";
    }
    nlohmann::json j;
    if (std::string error; !ParseJsonText(text, j, error)) {
        Log::Error(shown + ": " + error + ": the advertising service has no game id");
        return "";
    }
    auto it = j.is_object() ? j.find("adsGameId") : j.end();
    // The order of the tests matters: the iterator is read only once the key is known to exist,
    // and get<std::string>() would throw on a number. So 1234567 without quotes is refused here,
    // while "1234567" passes.
    if (!j.is_object() || it == j.end() || !it->is_string() || !AdsService::ValidGameId(it->get<std::string>())) {
        Log::Error(shown + ": \"adsGameId\" must be a string of 7 decimal digits");
        return "";
    }
    return it->get<std::string>();
}

}  // namespace draug
