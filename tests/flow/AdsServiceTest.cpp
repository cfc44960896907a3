// The advertising service: the game id setting, callbacks delivered a frame later on the game
// thread to listeners that still exist, and the desktop stand-in video on real time.
#include <gtest/gtest.h>

#include <fstream>

#include "FlowTest.h"
#include "ads/AdsSystem.h"
#include "ads/DesktopAdsService.h"
#include "ads/ScriptedAdsService.h"
#include "log/Log.h"
#include "physics/Physics.h"

namespace draug::test {
namespace {

// Each test builds a small world with an advertising service in it, calls the service, runs frames
// and compares the callbacks it caused as lines of text. The listener here writes one line per
// callback into its own list, so a single comparison checks which callbacks came, in what order
// and with what result. Nothing is expected straight after a call: a frame has to run first. The
// scripted service is driven frame by frame, while the desktop one is run for stretches of real
// time.
class Listener : public Script, public AdsListener {
public:
    std::vector<std::string> heard;
    void OnAdsReady(const std::string& p) override { heard.push_back("ready " + p); }
    void OnAdsDidError(const std::string& m) override { heard.push_back("error " + m); }
    void OnAdsDidStart(const std::string& p) override { heard.push_back("start " + p); }
    void OnAdsDidFinish(const std::string& p, ShowResult r) override { heard.push_back(std::string("finish ") + p + " " + ShowResultName(r)); }
};

// Works for either service, since both are reached through the same calls. The service is handed
// over to the system, and the tests keep a plain pointer to it for as long as the system lives.
template <class Service>
struct AdsWorld {
    World world;
    Service* service;
    std::unique_ptr<AdsSystem> system;
    Listener* listener;
    explicit AdsWorld(std::unique_ptr<Service> s) {
        // Taken before the move below, which leaves s empty.
        service = s.get();
        system = std::make_unique<AdsSystem>(world, std::move(s));
        world.AddSystem(system.get());
        listener = world.CreateEntity("Ads")->AddScript<Listener>();
        service->AddListener(listener);
    }
    // The system is a later member than the world and so is destroyed first; taking it out here
    // keeps the world from holding a pointer to a dead system.
    ~AdsWorld() { world.RemoveSystem(system.get()); }
    // Empties the list as it reads it, so each expectation sees only what came since the last
    // call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(listener->heard);
        return out;
    }
};

TEST(AdsGameId, ComesFromGameJsonAsSevenDigits) {
    // Only a string of exactly seven digits counts: a bare number, five digits, seven characters
    // with a letter among them, a missing setting and JSON that breaks off all read as an empty
    // id.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"startScene": "StartMenu", "adsGameId": "4180327"})", "4180327"},
        {R"({"adsGameId": 4180327})", ""},
        {R"({"adsGameId": "41803"})", ""},
        {R"({"adsGameId": "41803x7"})", ""},
        {R"({"startScene": "StartMenu"})", ""},
        {R"({"adsGameId": )", ""},
    };
    for (auto [text, id] : cases) {
        SCOPED_TRACE(text);
        TempDir tmp;
        std::ofstream(tmp.dir / "game.json") << text;
        LogCapture log;
        EXPECT_EQ(ReadAdsGameId(tmp.dir), id);
        // A refused setting is told in exactly one log line, an accepted one in none.
        EXPECT_EQ(log.Lines().size(), std::string(id).empty() ? 1u : 0u);
    }
    // A directory without any game.json behaves like a missing setting: empty id, one line.
    TempDir empty;
    LogCapture log;
    EXPECT_EQ(ReadAdsGameId(empty.dir), "");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(AdsService::ValidGameId(ReadAdsGameId(DRAUG_GAME_CONTENT_DIR))) << "the game's own setting";
}

TEST(AdsService, CallbacksArriveOnTheNextFrameAndOnlyForLiveListeners) {
    AdsWorld<ScriptedAdsService> a(std::make_unique<ScriptedAdsService>("1234567"));
    a.service->Initialize("1234567");
    EXPECT_TRUE(a.Take().empty()) << "nothing from inside the call";
    Frame(a.world);
    EXPECT_EQ(a.Take(), std::vector<std::string>{"ready Rewarded_Android"});

    a.service->Initialize("1234567");  // a second battle initialises again: nothing new
    a.service->Show("Rewarded_Android");
    Frame(a.world);
    // Start and finish come in the same frame here, in that order, and no second "ready" precedes
    // them.
    EXPECT_EQ(a.Take(), (std::vector<std::string>{"start Rewarded_Android", "finish Rewarded_Android finished"}));

    // A placement that isn't ready still ends in a finish, after the error, so a caller waiting
    // for the finish is not left hanging.
    a.service->Show("Interstitial");
    Frame(a.world);
    EXPECT_EQ(a.Take(), (std::vector<std::string>{"error placement 'Interstitial' is not ready", "finish Interstitial failed"}));

    // A listener of a later scene hears that the video is ready; the old one is gone.
    a.listener->GetEntity().Destroy();
    // The only listener is destroyed by now, so these callbacks have nobody to go to; the frames
    // must pass without touching it, and the count below shows it was dropped without being
    // removed by hand.
    a.service->Show("Rewarded_Android");
    Frame(a.world);
    Frame(a.world);
    EXPECT_EQ(a.service->ListenerCount(), 0u);
    auto* next = a.world.CreateEntity("Ads2")->AddScript<Listener>();
    a.service->AddListener(next);
    // Adding the same listener twice must not make it hear everything twice: one "ready" is
    // expected below.
    a.service->AddListener(next);
    Frame(a.world);
    EXPECT_EQ(next->heard, std::vector<std::string>{"ready Rewarded_Android"});
}

TEST(AdsService, ABadGameIdIsAnErrorAndNeverReady) {
    AdsWorld<ScriptedAdsService> a(std::make_unique<ScriptedAdsService>(""));
    // The empty id goes through Initialize like any other; the refusal arrives as an error
    // callback on the next frame.
    a.service->Initialize(a.service->ConfiguredGameId());
    Frame(a.world);
    EXPECT_EQ(a.Take(), std::vector<std::string>{"error initialisation failed: game id '' is not 7 decimal digits"});
    EXPECT_FALSE(a.service->IsReady("Rewarded_Android"));
}

TEST(AdsService, AListenerFaultIsLoggedNotThrown) {
    struct Faulty : Script, AdsListener {
        // Stands for a script that reaches for something already destroyed while handling a
        // callback.
        void OnAdsReady(const std::string&) override { throw GoneReference("reference to a destroyed Label"); }
        void OnAdsDidError(const std::string&) override {}
        void OnAdsDidStart(const std::string&) override {}
        void OnAdsDidFinish(const std::string&, ShowResult) override {}
    };
    LogCapture log;
    AdsWorld<ScriptedAdsService> a(std::make_unique<ScriptedAdsService>("1234567"));
    a.service->AddListener(a.world.CreateEntity("Faulty")->AddScript<Faulty>());
    a.service->Initialize("1234567");
    Frame(a.world);
    // The log line names the callback that threw, and the exception does not get out of the frame.
    EXPECT_EQ(log.Count("OnAdsReady"), 1);
    EXPECT_EQ(a.Take(), std::vector<std::string>{"ready Rewarded_Android"}) << "the other listener still hears it";
}

// The desktop stand-in, run on real time.
struct Desktop : AdsWorld<DesktopAdsService> {
    Desktop() : AdsWorld(std::make_unique<DesktopAdsService>("4180327")) {
        // Loading starts here, so the times in the tests count from the construction of this
        // struct.
        service->Initialize("4180327");
    }
    // Runs whole frames until the given real time has passed. The small allowance keeps rounding
    // from adding a frame: 1.0 seconds at 0.05 is 20 frames, even if their sum ends a hair short.
    void RunReal(double seconds, float dt = 0.05f) {
        double end = world.RealTime() + seconds;
        while (world.RealTime() + 1e-6 < end) Frame(world, dt);
    }
    // The middle of the skip button, worked out from the current screen size as the service does
    // it.
    Vec2 SkipPoint() const {
        Rect r = DesktopAdsService::SkipButtonRect(world.ScreenSize());
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
};

TEST(DesktopAds, ReadyAfterAShortDelayAndAVideoOfFiveRealSecondsEvenWhilePaused) {
    Desktop d;
    // The two checks bracket the loading time: not ready at 1.0 seconds, ready by 1.6.
    d.RunReal(1.0);
    EXPECT_FALSE(d.service->IsReady("Rewarded_Android"));
    d.RunReal(0.6);
    EXPECT_TRUE(d.service->IsReady("Rewarded_Android"));
    EXPECT_EQ(d.Take(), std::vector<std::string>{"ready Rewarded_Android"});

    // Game time stands still from here on, so the video can only end if it runs on real time.
    d.world.SetTimeScale(0);
    d.service->Show("Rewarded_Android");
    d.RunReal(0.1);
    EXPECT_TRUE(d.service->IsShowing());
    EXPECT_FALSE(d.service->IsReady("Rewarded_Android"));
    EXPECT_EQ(d.Take(), std::vector<std::string>{"start Rewarded_Android"});
    // Brackets the length: still showing at 0.1 + 4.8 = 4.9 seconds, over at 5.1.
    d.RunReal(4.8);
    EXPECT_TRUE(d.service->IsShowing());
    d.RunReal(0.2);
    EXPECT_FALSE(d.service->IsShowing());
    EXPECT_EQ(d.Take(), std::vector<std::string>{"finish Rewarded_Android finished"});
    d.RunReal(1.6);
    EXPECT_TRUE(d.service->IsReady("Rewarded_Android")) << "the next video has loaded";
}

TEST(DesktopAds, SkipButtonOrEscapeSkipsAndTheVideoTakesEveryTouch) {
    enum How { Tap, Finger, Escape, PadB, UiPress };
    // Each way of skipping gets a fresh world, so no key, finger or finished video carries over.
    for (How how : {Tap, Finger, Escape, PadB, UiPress}) {
        SCOPED_TRACE(how);
        Desktop d;
        d.RunReal(1.6);
        d.Take();
        d.service->Show("Rewarded_Android");
        // Far short of the five seconds, so the video can't end by itself during the steps below.
        d.RunReal(0.5);
        // A tap elsewhere reaches nothing under the video.
        struct Tapped : Script {
            int taps = 0;
            void OnTapped() override { ++taps; }
        };
        Entity* behind = d.world.CreateEntity("Behind");
        behind->SetPosition({100, 300});
        behind->AddComponent<Collider>()->size = {50, 50};
        auto* tapped = behind->AddScript<Tapped>();
        Frame(d.world);  // the collider is built
        // The tap lands in the middle of the collider, and a button press and the confirm key come
        // in the same frame; without the video each would have an effect.
        FrameWith(d.world, [](Input& in) {
            in.PointerButton({100, 300}, true);
            in.PointerButton({100, 300}, false);
            in.PressUiButton("PlayButton");
            in.KeyEvent(Key::Enter, true);
        });
        EXPECT_FALSE(d.world.GetInput().GetButtonDown("Submit")) << "no menu behind the video hears Confirm";
        FrameWith(d.world, [](Input& in) {
            in.KeyEvent(Key::Enter, false);
            in.KeyEvent(Key::Down, true);
            in.SetPadAxis(1, 0);
        });
        EXPECT_EQ(d.world.GetInput().MenuAxisRaw("Vertical"), 0) << "the arrows move no mark behind the video";
        EXPECT_EQ(d.world.GetInput().MenuAxisRaw("Horizontal"), 0) << "nor does the stick";
        EXPECT_EQ(d.world.GetInput().GetAxisRaw("Vertical"), 0);
        // Let go of everything, so that the skip below is the only new input.
        FrameWith(d.world, [](Input& in) {
            in.KeyEvent(Key::Down, false);
            in.SetPadAxis(0, 0);
        });
        EXPECT_TRUE(d.service->IsShowing());
        EXPECT_EQ(tapped->taps, 0);
        EXPECT_TRUE(d.world.GetInput().PendingUiPresses().empty());
        Vec2 skip = d.SkipPoint();
        FrameWith(d.world, [&](Input& in) {
            switch (how) {
                case Tap: in.PointerButton(skip, true); in.PointerButton(skip, false); break;
                // The finger is never lifted: touching the button is enough.
                case Finger: in.FingerDown(7, skip); break;
                case Escape: in.KeyEvent(Key::Escape, true); break;
                case PadB: in.PadEvent(PadButton::B, true); break;
                case UiPress: in.PressUiButton(DesktopAdsService::kSkipName); break;
            }
        });
        // A claimed finger is spoken for, so the touch that skips does not also act on the game.
        if (how == Finger) { EXPECT_TRUE(d.world.GetInput().Fingers().front().claimed); }
        if (how == Escape) { EXPECT_FALSE(d.world.GetInput().GetKeyDown(Key::Escape)) << "the skip took the key: no pause menu too"; }
        // The finish callback is delivered a frame after the skip.
        Frame(d.world);
        EXPECT_FALSE(d.service->IsShowing());
        // The start was not taken earlier, so this also shows that nothing else was heard in
        // between.
        EXPECT_EQ(d.Take(), (std::vector<std::string>{"start Rewarded_Android", "finish Rewarded_Android skipped"}));
    }
}

}  // namespace
}  // namespace draug::test
