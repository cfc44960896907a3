// Hook order, enabling, removal, deactivation and end-of-frame destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "TestScripts.h"
#include "log/Log.h"

namespace draug::test {
namespace {

// The physics step is 0.02 s long, so a frame of this length gives one step, one OnFrame and one
// late hook. A longer value would add step entries and break the exact journals expected below.
constexpr float kFrame = 0.02f;  // one physics step per frame keeps journals short

// Keeps, in order, the journal entries written under `label` and cuts the label and its colon off:
// with label "n", "n:begin" becomes "begin" and "r:create" is left out. The colon is part of the
// match, so label "1" does not pick up entries of label "10".
std::vector<std::string> Only(const std::vector<std::string>& j, const std::string& label) {
    std::vector<std::string> out;
    for (auto& s : j)
        if (s.rfind(label + ":", 0) == 0) out.push_back(s.substr(label.size() + 1));
    return out;
}

TEST(Lifecycle, HooksRunInFrameOrder) {
    World w;
    // The journal is not part of the world, so entries left by an earlier test are thrown away
    // before anything is compared.
    TakeJournal();
    auto* e = w.CreateEntity("E");
    auto* r = e->AddScript<Recorder>();
    r->label = "a";
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"r:create"});  // label set after creation
    w.Frame(kFrame);
    w.Frame(kFrame);
    // Begin comes in the first frame, ahead of that frame's step, and is missing from the second,
    // which has just step, frame and late.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"a:begin", "a:step", "a:frame", "a:late", "a:step", "a:frame", "a:late"}));
}

TEST(Lifecycle, DisabledScriptGetsCreateOnlyThenBeginOnFirstEnable) {
    World w;
    TakeJournal();
    auto* e = w.CreateEntity("E");
    auto* r = e->AddScript<Recorder>(/*enabled=*/false);
    w.Frame(kFrame);
    w.Frame(kFrame);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"r:create"});
    r->SetEnabled(true);
    w.Frame(kFrame);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r:begin", "r:step", "r:frame", "r:late"}));
    // Going off and on between two frames costs the script no hook and does not make it begin
    // again.
    r->SetEnabled(false);
    r->SetEnabled(true);
    w.Frame(kFrame);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r:step", "r:frame", "r:late"})) << "begin runs once only";
}

// The spawner's `done` flag limits it to one new script; without it the second frame would spawn
// another "N".
TEST(Lifecycle, ScriptCreatedDuringFrameBeginsBeforeItsFirstHook) {
    struct Spawner : Script {
        void OnFrame() override {
            if (done) return;
            done = true;
            auto* r = GetWorld().CreateEntity("N")->AddScript<Recorder>();
            // Creation was already journalled under the default label "r", so the entries found
            // under "n" start at begin.
            r->label = "n";
        }
        bool done = false;
    };
    World w;
    w.CreateEntity("S")->AddScript<Spawner>();
    w.Frame(kFrame);
    auto j = TakeJournal();
    // The late hook of the spawning frame is covered too: it runs after OnFrame, yet the new
    // script must not hear it.
    EXPECT_TRUE(Only(j, "n").empty()) << "a script made during OnFrame waits for the next frame";
    w.Frame(kFrame);
    EXPECT_EQ(Only(TakeJournal(), "n"), (std::vector<std::string>{"begin", "step", "frame", "late"}));
}

TEST(Lifecycle, DeactivationStopsHooksOfChildrenToo) {
    World w;
    auto* parent = w.CreateEntity("P");
    auto* child = w.CreateEntity("C", parent);
    auto* r = child->AddScript<Recorder>();
    r->label = "c";
    w.Frame(kFrame);
    TakeJournal();
    parent->SetActive(false);
    // Deactivating the parent leaves the child's own flag alone. What counts for hooks and lookups
    // is the state through the whole chain of parents, and so switching the parent back on is
    // enough to revive the child.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    w.Frame(kFrame);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(w.FindEntity("C"), nullptr) << "lookups skip inactive entities";
    parent->SetActive(true);
    w.Frame(kFrame);
    // No begin here: coming back from deactivation continues the script rather than starting it
    // anew.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"c:step", "c:frame", "c:late"}));
}

// A hook that switches another script off, or deactivates, destroys or removes it, stops that
// script's hooks at once, in the same frame; switched back on, it hears them again.
TEST(Lifecycle, AScriptSwitchedOffByAnEarlierOneMissesTheRestOfTheFrame) {
    struct Switcher : Script {
        std::function<void()> once;
        void OnFrame() override {
            // The exchange empties `once` before the action is called, so the action runs in a
            // single frame and the later frames of the case are undisturbed.
            if (once) std::exchange(once, nullptr)();
        }
    };
    struct Case {
        const char* what;
        std::function<void(Recorder&)> off, on;  // on: null when there is no way back
    } cases[] = {
        {"switched off", [](Recorder& r) { r.SetEnabled(false); }, [](Recorder& r) { r.SetEnabled(true); }},
        {"its entity deactivated", [](Recorder& r) { r.GetEntity().SetActive(false); },
         [](Recorder& r) { r.GetEntity().SetActive(true); }},
        {"its parent deactivated", [](Recorder& r) { r.GetEntity().Parent()->SetActive(false); },
         [](Recorder& r) { r.GetEntity().Parent()->SetActive(true); }},
        {"its entity destroyed", [](Recorder& r) { r.GetEntity().Destroy(); }, nullptr},
        {"removed", [](Recorder& r) { r.GetEntity().RemoveScript(&r); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        auto* switcher = w.CreateEntity("S")->AddScript<Switcher>();  // made first, so its hooks come first
        // The recorder's entity gets a parent because one of the cases deactivates that parent;
        // the other cases just leave it there.
        auto* r = w.CreateEntity("B", w.CreateEntity("P"))->AddScript<Recorder>();
        r->label = "b";
        w.Frame(kFrame);
        TakeJournal();
        // Captures by reference are fine here because the action runs inside the next Frame call,
        // while `c` and `r` are still in scope.
        switcher->once = [&] { c.off(*r); };
        w.Frame(kFrame);
        // Steps of all scripts come before the first OnFrame, so the recorder has its step written
        // when the switcher acts. Its frame and late hooks would come after that and must be
        // missing.
        EXPECT_EQ(Only(TakeJournal(), "b"), std::vector<std::string>{"step"}) << "its step came before the switch";
        w.Frame(kFrame);
        EXPECT_TRUE(TakeJournal().empty());
        // Destroyed and removed scripts are gone once their frame has ended, so `r` must not be
        // used past this point in those cases.
        if (!c.on) continue;
        c.on(*r);
        w.Frame(kFrame);
        // The first frame after switching back on is complete again and holds no second begin.
        EXPECT_EQ(Only(TakeJournal(), "b"), (std::vector<std::string>{"step", "frame", "late"}));
    }
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    struct Killer : Script {
        Ref<Entity> victim;
        void OnFrame() override {
            if (victim) {
                victim->Destroy();
                // Read straight after Destroy, inside the same hook, to show that the Ref still
                // gives the entity while the frame is running.
                stillThere = victim.Get() != nullptr;
            }
        }
        bool stillThere = false;
    };
    World w;
    auto* victim = w.CreateEntity("V");
    auto* child = w.CreateEntity("VC", victim);
    // Held as a Ref because the child is torn down with its parent; afterwards a Ref can still be
    // asked whether it is gone, while the raw pointer could not be used.
    Ref<Entity> childRef = child;
    auto* k = w.CreateEntity("K")->AddScript<Killer>();
    k->victim = victim;
    w.Frame(kFrame);
    EXPECT_TRUE(k->stillThere) << "the entity lives until the end of the frame";
    EXPECT_FALSE(k->victim) << "and reads as gone afterwards";
    EXPECT_FALSE(childRef) << "children go with it";
    // Of the three entities made, the killer's own is the one left.
    EXPECT_EQ(w.EntityCount(), 1u);
}

TEST(Lifecycle, RemovedScriptStopsButEntityStays) {
    World w;
    auto* e = w.CreateEntity("E");
    auto* r = e->AddScript<Recorder>();
    // A second script on the same entity shows that removal takes out the one script and leaves
    // its neighbour in place.
    auto* other = e->AddScript<AllFields>();
    Ref<Recorder> ref = r;
    w.Frame(kFrame);
    TakeJournal();
    e->RemoveScript(r);
    // Lookups miss the script as soon as it is removed, before any frame has run; the Ref is
    // checked after the frame, when the script itself is gone.
    EXPECT_EQ(e->GetScript<Recorder>(), nullptr);
    EXPECT_EQ(w.FindScript<Recorder>(), nullptr);
    w.Frame(kFrame);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FALSE(ref);
    EXPECT_EQ(e->GetScript<AllFields>(), other);
}

// Scripts that leave no hook of theirs unanswered beside scripts that answer none: as the
// silent ones are destroyed or removed between them, and new ones come after, every hook of
// every answering script still runs, once a frame, in creation order.
TEST(Lifecycle, HooksStillReachEveryScriptAfterOthersLeave) {
    World w;
    std::vector<Entity*> silent;
    std::vector<Recorder*> loud;
    // Silent and answering scripts alternate in creation order, so taking silent ones out leaves
    // gaps between the recorders whose hooks must go on.
    for (int i = 0; i < 4; ++i) {
        silent.push_back(w.CreateEntity("S" + std::to_string(i)));
        silent.back()->AddScript<AllFields>();
        loud.push_back(w.CreateEntity("L" + std::to_string(i))->AddScript<Recorder>());
        loud.back()->label = std::to_string(i);
    }
    w.Frame(kFrame);
    w.Frame(kFrame);
    TakeJournal();
    silent[0]->Destroy();
    silent[2]->RemoveScript(silent[2]->GetScript<AllFields>());
    w.Frame(kFrame);  // they go at this frame's end
    w.CreateEntity("S4")->AddScript<AllFields>();
    w.CreateEntity("L4")->AddScript<Recorder>()->label = "4";
    // This one is destroyed after new scripts have been added, so additions and a departure fall
    // in the same frame.
    loud[1]->GetEntity().Destroy();
    w.Frame(kFrame);
    // Drops the frame in which script 4 began and script 1 left; the frame after it is the first
    // with a settled set of scripts.
    TakeJournal();
    w.Frame(kFrame);
    // Hooks go kind by kind, not script by script: the step of each remaining script, then each
    // OnFrame, then each late hook. Number 1 is absent, and 4, made last, comes last.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"0:step", "2:step", "3:step", "4:step", "0:frame", "2:frame", "3:frame",
                                                       "4:frame", "0:late", "2:late", "3:late", "4:late"}));
}

TEST(Lookups, FirstLiveByClassAndByNameSkipDestroyedAndInactive) {
    World w;
    auto* a = w.CreateEntity("Same");
    auto* b = w.CreateEntity("Same");
    auto* ra = a->AddScript<Recorder>();
    auto* rb = b->AddScript<Recorder>();
    EXPECT_EQ(w.FindEntity("Same"), a);
    EXPECT_EQ(w.FindScript<Recorder>(), ra);
    a->Destroy();
    EXPECT_EQ(w.FindEntity("Same"), b) << "an entity being destroyed is no longer found";
    EXPECT_EQ(w.FindScript<Recorder>(), rb);
    w.Frame(kFrame);
    // Renaming must move the entity in the lookup: with `a` torn down and `b` renamed, nothing
    // answers to the old name.
    b->SetName("Other");
    EXPECT_EQ(w.FindEntity("Same"), nullptr);
    EXPECT_EQ(w.FindEntity("Other"), b);
}

// A kept name answers as a name given as a string does while names come and go, entities are
// torn down and a second world is asked (the index entry it kept may be gone: never read).
TEST(Lookups, AKeptNameFollowsTheIndexAsNamesComeAndGo) {
    // One kept name is used through the whole test, across three worlds, so whatever it remembers
    // from one lookup has to be checked again at the next.
    const EntityName same("Same");
    auto w = std::make_unique<World>();
    EXPECT_EQ(w->FindEntity(same), nullptr) << "no such name yet";
    auto* a = w->CreateEntity("Same");
    EXPECT_EQ(w->FindEntity(same), a) << "a name added after a miss";
    a->Destroy();
    EXPECT_EQ(w->FindEntity(same), nullptr) << "being destroyed";
    w->Frame(kFrame);
    EXPECT_EQ(w->FindEntity(same), nullptr) << "torn down: its entry left the index";
    auto* b = w->CreateEntity("Same");
    EXPECT_EQ(w->FindEntity(same), b);
    b->SetName("Other");
    EXPECT_EQ(w->FindEntity(same), nullptr) << "renamed away";
    auto* c = w->CreateEntity("Other");
    c->SetName("Same");
    EXPECT_EQ(w->FindEntity(same), c) << "renamed to it";
    // `c` took the name first but `b` was created first, and `b` wins: the order is that of
    // creation, not of naming.
    b->SetName("Same");
    EXPECT_EQ(w->FindEntity(same), b) << "the earliest made comes first";

    World other;
    auto* d = other.CreateEntity("Same");
    EXPECT_EQ(other.FindEntity(same), d) << "another world's own entity";
    EXPECT_EQ(w->FindEntity(same), b);
    // The first world goes while the kept name has just been answered from it; the lookups below
    // must not lean on that answer.
    w.reset();
    auto again = std::make_unique<World>();
    EXPECT_EQ(again->FindEntity(same), nullptr) << "a new world, perhaps where the old one was";
    EXPECT_EQ(other.FindEntity(same), d);
}

TEST(Lookups, ByInterfaceTheFirstLiveScriptOfAnyClassThatImplementsIt) {
    World w;
    EXPECT_EQ(w.FindScript<Ringing>(), nullptr);
    auto* early = w.CreateEntity("Early")->AddScript<Bell>();
    w.CreateEntity("Plain")->AddScript<AllFields>();
    // Recorder and Bell both implement Ringing and AllFields does not, so the search has to pass
    // over "Plain" and can land on a script of another class than the first.
    auto* quiet = w.CreateEntity("Quiet")->AddScript<Recorder>(/*enabled=*/false);
    auto* late = w.CreateEntity("Late")->AddScript<Bell>();
    EXPECT_EQ(w.FindScript<Ringing>(), early);
    Ref<Ringing> held = early;
    early->GetEntity().SetActive(false);
    EXPECT_EQ(w.FindScript<Ringing>(), quiet) << "by creation, whatever the class; a disabled script counts";
    early->GetEntity().SetActive(true);
    EXPECT_EQ(w.FindScript<Ringing>(), early);
    early->GetEntity().Destroy();
    EXPECT_EQ(w.FindScript<Ringing>(), quiet) << "one being destroyed is no longer found";
    // Lookups drop a script at the Destroy call, but a Ref to it holds until the end of the frame.
    EXPECT_TRUE(held);
    w.Frame(kFrame);
    EXPECT_FALSE(held) << "a Ref by interface reads as gone with its script";
    quiet->GetEntity().RemoveScript(quiet);
    EXPECT_EQ(w.FindScript<Ringing>(), late);

    // Implements the interface without being an Object, so a Ref made from it must come out empty
    // rather than point at something whose end it could not notice.
    struct NoObject : Ringing {
        void Ring() override {}
    } plain;
    EXPECT_FALSE(Ref<Ringing>(&plain)) << "what is no Object cannot be watched, so is not held";
}

TEST(Lookups, ScriptOnSelfAncestorOrDescendant) {
    World w;
    auto* root = w.CreateEntity("Root");
    auto* mid = w.CreateEntity("Mid", root);
    auto* leaf = w.CreateEntity("Leaf", mid);
    auto* onRoot = root->AddScript<Recorder>();
    auto* onLeaf = leaf->AddScript<AllFields>();
    // The search climbs more than one level: the middle entity has no Recorder, as the next check
    // shows, and GetScript looks at the entity itself only.
    EXPECT_EQ(leaf->GetScriptInParent<Recorder>(), onRoot);
    EXPECT_EQ(mid->GetScript<Recorder>(), nullptr);
    EXPECT_EQ(root->GetScriptInChildren<AllFields>(), onLeaf);
    // The path given to FindChild starts below the entity asked, while Path starts with the root's
    // own name.
    EXPECT_EQ(root->FindChild("Mid/Leaf"), leaf);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
}

// Lookups by a base class and by the class itself, asked again and again (the answer for a
// class is remembered): a script of a derived class answers for its base, and one that is not
// of the class never does, whichever is asked first.
TEST(Lookups, ByBaseOrOwnClassTheSameEveryTime) {
    struct Base : Script {};
    struct Derived : Base {};
    struct Other : Script {};
    World w;
    auto* a = w.CreateEntity("A");
    auto* b = w.CreateEntity("B");
    // Added ahead of the derived script, so a lookup by Base on this entity has to step over a
    // script of an unrelated class.
    auto* other = a->AddScript<Other>();
    auto* derived = a->AddScript<Derived>();
    auto* base = b->AddScript<Base>();
    // The first round works the answers out and the later rounds meet the remembered ones; both
    // must agree, misses included.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetScript<Base>(), derived);
        EXPECT_EQ(a->GetScript<Derived>(), derived);
        EXPECT_EQ(a->GetScript<Other>(), other);
        EXPECT_EQ(b->GetScript<Base>(), base);
        EXPECT_EQ(b->GetScript<Derived>(), nullptr);
        EXPECT_EQ(b->GetScript<Other>(), nullptr);
        // As checks the real class of the object, so a plain Base is not taken for a Derived, and
        // a null pointer gives null back.
        EXPECT_EQ(As<Derived>(static_cast<Script*>(base)), nullptr);
        EXPECT_EQ(As<Script>(static_cast<Script*>(nullptr)), nullptr);
    }
}

TEST(Transform, ChildFollowsParentScaleMirrorAndRotation) {
    World w;
    auto* p = w.CreateEntity("P");
    auto* c = w.CreateEntity("C", p);
    p->SetLocalPosition({10, 2, 0});
    c->SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(c->Position().x, 11, 1e-5);
    // The child's local x of 1 is scaled by the parent: 10 + 1 * -0.5 = 9.5.
    p->SetLocalScale({-0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(c->Position().x, 9.5f, 1e-5) << "a negative x scale mirrors children";
    // Back to unit scale, so that the checks below show the rotation alone: turned half round
    // about y, the child sits at 10 - 1 = 9.
    p->SetLocalScale({1, 1, 1});
    p->SetRotation({0, 180, 0});
    EXPECT_NEAR(c->Position().x, 9, 1e-5) << "180 degrees about y mirrors too";
    EXPECT_NEAR(p->Right().x, -1, 1e-5);
    // A quarter turn about z points the parent's x axis up, so the child's offset of 1 adds to y:
    // 2 + 1 = 3. The parent's own up direction then points to negative x.
    p->SetRotation({0, 0, 90});
    EXPECT_NEAR(c->Position().y, 3, 1e-5);
    EXPECT_NEAR(p->Up().x, -1, 1e-5);
    // SetPosition takes a world position, so it has to undo the parent's place and turn: the local
    // position works out at (-2, 10, 0).
    c->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->Position().x, 0, 1e-5);
    EXPECT_NEAR(c->Position().y, 0, 1e-5);
}

// A frame's real time is capped at 0.1 s, so a stall does not throw the game forward, and a
// frame runs at most 8 physics steps; what a capped frame could not step is dropped, not
// carried into the next frames.
TEST(FrameTime, AStallIsCappedAndAFrameStepsAtMostEightTimes) {
    struct Steps : Script {
        int count = 0;
        void OnPhysicsStep() override { ++count; }
    };
    // `real` is the time handed to World::Frame in seconds. `gameDelta` is that time after the
    // cap, multiplied by `timeScale`.
    struct Frame {
        float real;
        float timeScale;
        int steps;
        float gameDelta;
    };
    // At 0.02 s a step, a 0.5 s stall counts as 0.1 s and gives 5 steps. At scale 4, 0.1 s becomes
    // 0.4 s, worth 20 steps: 8 run, and the next frame of 0.02 s runs just its own one. Game time
    // still moves by the full 0.4 s, so the step cap does not shorten it.
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    } cases[] = {
        {"a half-second stall counts as 0.1 s", {{0.5f, 1, 5, 0.1f}}},
        {"a clock that runs back counts as no time", {{-1, 1, 0, 0}}},
        {"twice as fast: ten steps' worth, eight run", {{0.1f, 2, 8, 0.2f}}},
        {"the excess of a capped frame is dropped", {{0.1f, 4, 8, 0.4f}, {0.02f, 1, 1, 0.02f}}},
        {"a normal frame after a stall", {{3, 1, 5, 0.1f}, {0.04f, 1, 2, 0.04f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        auto* steps = w.CreateEntity("S")->AddScript<Steps>();
        // A frame of no length lets the script begin without leaving time over that would add to
        // the first measured frame.
        w.Frame(0);  // begun
        for (const Frame& f : c.frames) {
            w.SetTimeScale(f.timeScale);
            steps->count = 0;
            // The frames of a case share one world, so both clocks are compared by how far they
            // move.
            const double time = w.Time(), real = w.RealTime();
            w.Frame(f.real);
            EXPECT_EQ(steps->count, f.steps) << "at " << f.real << " s";
            EXPECT_NEAR(w.DeltaTime(), f.gameDelta, 1e-6);
            EXPECT_NEAR(w.Time() - time, f.gameDelta, 1e-6);
            // Real time is held between 0 and 0.1 s a frame and ignores the time scale.
            EXPECT_NEAR(w.RealTime() - real, std::max(0.0f, std::min(f.real, 0.1f)), 1e-6);
        }
    }
}

TEST(Faults, AFaultInAHookIsLoggedAndOthersGoOn) {
    struct Faulty : Script {
        Ref<Entity> gone;
        // Using a Ref whose entity is gone raises a fault in the hook; the world catches it and
        // logs the hook with the entity's name.
        void OnFrame() override { gone->SetActive(false); }  // a gone reference
    };
    World w;
    LogCapture log;
    auto* f = w.CreateEntity("F")->AddScript<Faulty>();
    auto* doomed = w.CreateEntity("D");
    f->gone = doomed;
    doomed->Destroy();
    // Made after the faulty script, so its OnFrame comes later in the same frame and shows that
    // the fault did not cut the frame short.
    auto* r = w.CreateEntity("R")->AddScript<Recorder>();
    r->label = "ok";
    w.Frame(kFrame);  // the destroy completes here
    // Emptied so that the "ok:frame" looked for below can only come from the frame in which the
    // fault happens.
    TakeJournal();
    w.Frame(kFrame);
    EXPECT_TRUE(log.Contains("OnFrame on 'F'")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    auto j = TakeJournal();
    EXPECT_NE(std::find(j.begin(), j.end(), "ok:frame"), j.end());
}

// A hook that fails the same way every frame is reported once when it starts and once when it
// stops; another fault, or the same one after a clean run, is reported again.
TEST(Faults, AFaultThatRepeatsEveryFrameIsWrittenOnceAndItsEndToo) {
    struct Flaky : Script {
        std::string fault;  // "" runs clean
        void OnFrame() override {
            if (!fault.empty()) throw std::runtime_error(fault);
        }
    };
    World w;
    LogCapture log;
    auto* f = w.CreateEntity("F")->AddScript<Flaky>();
    // The rows run one after another on the same script, so each depends on the one before: the
    // second "stuck" row expects no error because the fault is still going on. Changing to
    // "jammed" without a clean frame writes a new error but no closing line for "stuck".
    struct Step {
        const char* fault;
        int frames;
        int errors;  // lines written by the step
        int infos;
    } steps[] = {
        {"stuck", 60, 1, 0},
        {"stuck", 10, 0, 0},
        {"jammed", 5, 1, 0},
        {"", 5, 0, 1},
        {"stuck", 1, 1, 0},
        {"", 3, 0, 0},  // it came once: nothing repeated to close
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("fault '") + s.fault + "'");
        log.Clear();
        f->fault = s.fault;
        for (int i = 0; i < s.frames; ++i) w.Frame(kFrame);
        int errors = 0, infos = 0;
        // Any line that is not an error is counted as an info.
        for (const LogLine& l : log.Lines()) ++(l.level == LogLevel::Error ? errors : infos);
        EXPECT_EQ(errors, s.errors);
        EXPECT_EQ(infos, s.infos);
    }
    log.Clear();
    f->fault = "stuck";
    w.Frame(kFrame);
    w.Frame(kFrame);
    f->fault = "";
    w.Frame(kFrame);
    // One error at the start and one closing line after the clean frame. The count in the closing
    // line includes the fault already reported: two faulty frames give 2. An ASSERT, because the
    // next check reads the second line.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].text.find("the fault came 2 times in a row"), std::string::npos) << log.Lines()[1].text;
}

}  // namespace
}  // namespace draug::test
