#pragma once
// The advertising service: rewarded videos shown by placement name.
//
//   AdsService& ads = Ads::Of(world);
//   ads.Initialize(ads.ConfiguredGameId());   // the game's identifier, a setting of the build
//   ads.AddListener(this);                    // a Script (or other Object) that is an AdsListener
//   if (ads.IsReady("Rewarded_Android")) ads.Show("Rewarded_Android");
//
// Every callback reaches the listeners on the game thread, at a fixed point of the frame:
// AdsSystem::AfterInput, before taps and OnBegin. Nothing is delivered from inside the call
// that caused it (Initialize, Show): callbacks are queued and handed over on the next frame,
// as a real service's would arrive later. Listeners are held as Ref: one whose script or
// entity is gone (a scene was loaded) gets nothing and is forgotten; a script listener that
// is disabled or inactive skips the callback. A listener's fault is logged like any hook's.
//
// The game identifier is content/game.json "adsGameId", a 7-digit decimal string, read
// where the service is created (AdsSystem's factory); ConfiguredGameId() hands it to the
// game. Initialize() with anything but 7 digits reports an error and never becomes ready.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"

namespace draug {

class World;
class Canvas;

enum class ShowResult { Failed, Skipped, Finished };
const char* ShowResultName(ShowResult r);

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class AdsService {
public:
    explicit AdsService(std::string configuredGameId);
    virtual ~AdsService();
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // The identifier the build is configured with ("" if the setting is missing or bad).
    const std::string& ConfiguredGameId() const { return configuredGameId_; }

    // Starts initialising. A service initialises once per process: later calls with the
    // same identifier do nothing; another identifier is reported as an error.
    void Initialize(const std::string& gameId);
    bool IsInitialized() const { return initialized_; }
    const std::string& GameId() const { return gameId_; }

    // Registers a listener (an Object that is an AdsListener). Registering it twice is the
    // same as once. A new listener is told of every placement that is ready already.
    template <class T>
    void AddListener(T* listener) {
        AddListener(static_cast<Object*>(listener), static_cast<AdsListener*>(listener));
    }
    void AddListener(Object* lifetime, AdsListener* listener);
    void RemoveListener(const AdsListener* listener);
    size_t ListenerCount() const;  // live ones

    virtual bool IsReady(const std::string& placementId) const = 0;
    // Shows a placement. One that is not ready reports an error and finishes as failed.
    void Show(const std::string& placementId);
    virtual bool IsShowing() const { return false; }

    // Once a frame, on the game thread: advances the service and delivers the callbacks.
    void Update(World& world);
    // Full-screen drawing while a video shows (on top of everything).
    virtual void DrawOverlay(World&, Canvas&) {}

    static bool ValidGameId(const std::string& id);  // exactly 7 decimal digits

protected:
    virtual void OnInitialize() = 0;                         // the id is valid and new
    virtual void OnShow(const std::string& placementId) = 0;  // IsReady(placementId) holds
    virtual void Tick(World&) {}
    virtual std::vector<std::string> ReadyPlacements() const = 0;

    void PostReady(const std::string& placementId, const AdsListener* only = nullptr);
    void PostError(const std::string& message);
    void PostStart(const std::string& placementId);
    void PostFinish(const std::string& placementId, ShowResult result);

private:
    struct Callback {
        enum Kind { Ready, Error, Start, Finish } kind;
        std::string text;
        ShowResult result = ShowResult::Failed;
        const AdsListener* only = nullptr;
    };
    struct Slot {
        Ref<Object> life;
        AdsListener* listener = nullptr;
    };
    void Deliver(World& world);

    std::string configuredGameId_;
    std::string gameId_;
    bool initialized_ = false;
    std::vector<Slot> listeners_;
    std::vector<Callback> queue_;
};

// Which service a World uses. AdsSystem installs one; without any, a service that never
// has a video ready.
class Ads {
public:
    static AdsService& Of(World& world);
    static void Install(World& world, AdsService* service);
    static void Uninstall(World& world, const AdsService* service);
};

// Reads "adsGameId" from <contentDir>/game.json. Logs an error and returns "" when the file,
// the key or its form (7 decimal digits, as a string) is wrong.
std::string ReadAdsGameId(const std::filesystem::path& contentDir);

}  // namespace draug
