// Sequences: first stretch inside Start, game-time waits under timeScale, stop, end with owner.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestScripts.h"
#include "log/Log.h"

namespace draug::test {
namespace {

// Runs coroutine sequences on small scripts and moves time on by calling World::Frame, so each
// test decides how much real and game time passes. Start runs a sequence at once up to its first
// co_await; later stretches run inside Frame when the wait is over. Progress is read from fields
// the sequences write, while the handle from Start and the world's running count tell whether a
// sequence is still alive. The last tests hold references to entities that are destroyed in the
// meantime.
struct Counter : Script {
    int stage = 0;
    // Stage 1 means the first stretch has run, 2 that the wait is over; RealTimeUntilDone loops
    // until it sees the 2.
    Sequence WaitThen(double seconds) {
        stage = 1;
        co_await Wait(seconds);
        stage = 2;
    }
    // Has no end of its own, so stage counts the stretches run so far.
    Sequence EveryFrame() {
        for (;;) {
            ++stage;
            co_await NextFrame();
        }
    }
};

// Frames of 1/60 s until the stage changes; returns the real time it took.
double RealTimeUntilDone(World& w, Counter& c, float scale) {
    w.SetTimeScale(scale);
    double start = w.RealTime();
    // The frame cap turns a sequence that never resumes into a failed upper bound instead of an
    // endless loop.
    for (int i = 0; i < 100000 && c.stage != 2; ++i) w.Frame(1.0f / 60.0f);
    return w.RealTime() - start;
}

TEST(Sequences, FirstStretchRunsInsideStart) {
    World w;
    auto* c = w.CreateEntity("E")->AddScript<Counter>();
    auto h = c->Start(c->WaitThen(1));
    EXPECT_EQ(c->stage, 1);
    EXPECT_TRUE(h.IsRunning());
}

TEST(Sequences, WaitsFollowTimeScale) {
    // The real time expected is wait / scale, with up to one frame more because a wait can only
    // end on a frame: 0.02 s at scale 0.1 takes 0.2 s, at most about 0.217 s.
    struct Case {
        float scale;
        double wait, realMin, realMax;
    } cases[] = {
        {1.0f, 0.5, 0.5, 0.5 + 1.0 / 60 + 1e-6},
        {0.1f, 0.02, 0.2 - 1e-6, 0.2 + 1.0 / 60 + 1e-6},  // the hit-stop's wait
        {0.5f, 1.0, 2.0 - 1e-6, 2.0 + 1.0 / 60 + 1e-6},
    };
    for (auto& k : cases) {
        World w;
        auto* c = w.CreateEntity("E")->AddScript<Counter>();
        c->Start(c->WaitThen(k.wait));
        double real = RealTimeUntilDone(w, *c, k.scale);
        EXPECT_GE(real, k.realMin) << "scale " << k.scale;
        EXPECT_LE(real, k.realMax) << "scale " << k.scale;
    }
}

TEST(Sequences, NothingMovesAtTimeScaleZero) {
    World w;
    auto* c = w.CreateEntity("E")->AddScript<Counter>();
    c->Start(c->WaitThen(0.02));
    w.SetTimeScale(0);
    // Ten real seconds pass, yet none of the 0.02 s wait is used up.
    for (int i = 0; i < 600; ++i) w.Frame(1.0f / 60.0f);
    EXPECT_EQ(c->stage, 1);
    EXPECT_DOUBLE_EQ(w.Time(), 0.0);
    w.SetTimeScale(1);
    // One frame gives 0.0167 s of game time, still short of 0.02; the second brings it to 0.033
    // and ends the wait.
    w.Frame(1.0f / 60.0f);
    w.Frame(1.0f / 60.0f);
    EXPECT_EQ(c->stage, 2);
}

TEST(Sequences, NextFrameResumesOncePerFrame) {
    World w;
    auto* c = w.CreateEntity("E")->AddScript<Counter>();
    c->Start(c->EveryFrame());
    EXPECT_EQ(c->stage, 1);
    w.Frame(0.01f);
    w.Frame(0.01f);
    // One stretch inside Start and one for each of the two frames.
    EXPECT_EQ(c->stage, 3);
}

// A sequence started from OnFrame has had its first stretch in that frame; what follows its
// wait, however short, comes in a later frame, as it would for one started anywhere else.
TEST(Sequences, OneStartedInOnFrameMovesOnOnlyInTheNextFrame) {
    struct Starter : Script {
        bool zeroWait = false;
        bool started = false;
        int stage = 0;
        Sequence Steps() {
            stage = 1;
            if (zeroWait) co_await Wait(0);
            else co_await NextFrame();
            stage = 2;
        }
        void OnFrame() override {
            // Without this guard a later frame would start a second sequence and set stage back to
            // 1.
            if (started) return;
            started = true;
            Start(Steps());
        }
    };
    for (bool zeroWait : {false, true}) {
        World w;
        auto* s = w.CreateEntity("E")->AddScript<Starter>();
        s->zeroWait = zeroWait;
        // Stops right after the frame whose OnFrame started the sequence, so the check below sees
        // stage as that frame left it.
        for (int i = 0; i < 3 && !s->started; ++i) w.Frame(0.02f);
        ASSERT_TRUE(s->started);
        EXPECT_EQ(s->stage, 1) << (zeroWait ? "Wait(0)" : "NextFrame()") << ": not in the frame that started it";
        w.Frame(0.02f);
        EXPECT_EQ(s->stage, 2) << (zeroWait ? "Wait(0)" : "NextFrame()");
    }
}

// An entity destroyed during OnFrame lives to the end of the frame, but its sequences are over:
// the step that was due in that frame is not taken.
TEST(Sequences, OneWhoseOwnerIsBeingDestroyedTakesNoFurtherStep) {
    struct SelfDestroyer : Script {
        int* steps = nullptr;
        bool destroy = false;
        Sequence Count() {
            for (;;) {
                ++*steps;
                co_await NextFrame();
            }
        }
        void OnFrame() override {
            if (destroy) GetEntity().Destroy();
        }
    };
    // The count lives outside the script, which is gone with its entity by the time the last
    // checks read it. Declared before the world, it also outlasts everything that points to it.
    int steps = 0;
    World w;
    auto* s = w.CreateEntity("E")->AddScript<SelfDestroyer>();
    s->steps = &steps;
    auto h = s->Start(s->Count());
    w.Frame(0.02f);
    // One step in Start, one in the frame.
    ASSERT_EQ(steps, 2);
    s->destroy = true;
    w.Frame(0.02f);
    EXPECT_EQ(steps, 2) << "no step after the owner's Destroy()";
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(w.EntityCount(), 0u);
}

TEST(Sequences, AScriptStartingOneEveryFrameDoesNotCollectThem) {
    World w;
    auto* c = w.CreateEntity("E")->AddScript<Counter>();
    for (int i = 0; i < 5000; ++i) {
        // The wait is shorter than a frame, so each sequence is over before the next one starts.
        c->Start(c->WaitThen(0.001));
        w.Frame(0.02f);
    }
    EXPECT_EQ(w.RunningSequenceCount(), 0u);
    // Finished entries may linger for a while, so the script's own list is only held to a small
    // bound, far below the 5000 started.
    EXPECT_LT(c->TrackedSequenceCount(), 64u);
}

// However long others wait, a sequence wakes as its own wait ends: one started between
// frames, one started inside another's stretch, and one that waits again after it woke.
TEST(Sequences, AShortWaitIsNotHeldBackByLongerOnes) {
    struct Notes : Script {
        std::vector<std::pair<std::string, double>> woke;
        void Note(const std::string& what) { woke.emplace_back(what, GetWorld().Time()); }
        Sequence Long() {
            co_await Wait(10);
            Note("long");
        }
        Sequence Short(std::string what, double seconds) {
            co_await Wait(seconds);
            Note(what);
        }
        Sequence Starter() {
            co_await Wait(0.125);
            Start(Short("started inside", 0.25));
        }
        Sequence Twice() {
            co_await Wait(0.25);
            Note("woke once");
            co_await Wait(0.125);
            Note("woke twice");
        }
    };
    World w;
    auto* n = w.CreateEntity("E")->AddScript<Notes>();
    n->Start(n->Long());
    n->Start(n->Starter());
    n->Start(n->Twice());
    constexpr float kFrameOf = 0.0625f;  // a sixteenth: the times below are exact
    for (int i = 0; i < 8; ++i) w.Frame(kFrameOf);
    n->Start(n->Short("started between frames", 0.25));  // at 0.5, only the long one waiting
    for (int i = 0; i < 8; ++i) w.Frame(kFrameOf);  // to 1.0
    EXPECT_EQ(n->woke, (std::vector<std::pair<std::string, double>>{
                           {"woke once", 0.25}, {"woke twice", 0.375}, {"started inside", 0.375}, {"started between frames", 0.75}}));
}

TEST(Sequences, StopByHandleFreesTheFrame) {
    World w;
    auto* c = w.CreateEntity("E")->AddScript<Counter>();
    auto h = c->Start(c->WaitThen(0.1));
    EXPECT_EQ(w.RunningSequenceCount(), 1u);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    // 0.6 s is well past the 0.1 s wait, so a sequence still alive would have reached stage 2.
    for (int i = 0; i < 30; ++i) w.Frame(0.02f);
    EXPECT_EQ(c->stage, 1);
    EXPECT_EQ(w.RunningSequenceCount(), 0u);
    h.Stop();  // stopping twice is harmless
}

TEST(Sequences, EndWithTheirOwnerNotWithTheScriptWhoseMethodTheyAre) {
    // The sequence is a method of `worker` but is started on `runner`: it belongs to runner.
    World w;
    auto* worker = w.CreateEntity("Worker")->AddScript<Counter>();
    auto* runnerEntity = w.CreateEntity("Runner");
    auto* runner = runnerEntity->AddScript<Recorder>();
    auto h = runner->Start(worker->WaitThen(1));
    worker->GetEntity().RemoveScript(worker);
    EXPECT_TRUE(h.IsRunning()) << "removing the method's script does not end it";
    // Stopped before any frame runs, so the body never resumes on the removed worker.
    h.Stop();

    struct Case {
        const char* how;
    } cases[] = {{"remove"}, {"destroy"}, {"deactivate"}};
    for (auto& k : cases) {
        World w2;
        auto* c = w2.CreateEntity("E")->AddScript<Counter>();
        auto h2 = c->Start(c->WaitThen(0.05));
        std::string how = k.how;
        if (how == "remove") c->GetEntity().RemoveScript(c);
        if (how == "destroy") c->GetEntity().Destroy();
        if (how == "deactivate") c->GetEntity().SetActive(false);
        for (int i = 0; i < 10; ++i) w2.Frame(0.02f);
        // Asked through the handle and the world, not through c, which may no longer exist after a
        // removal or destruction.
        EXPECT_FALSE(h2.IsRunning()) << how;
        EXPECT_EQ(w2.RunningSequenceCount(), 0u) << how;
    }
}

// The wall sensor's pattern: a sequence on one script acts on another entity that may be
// destroyed while it waits. It must finish without touching the gone entity.
TEST(SafeReferences, SequenceOutlivesTheEntityItActsOn) {
    struct Target : Script {
        bool busy = false;
    };
    struct Wall : Script {
        bool finished = false;
        bool sawGone = false;
        // The reference is taken by value, so the coroutine keeps its own copy across the wait.
        Sequence Touch(Ref<Target> t) {
            t->busy = true;
            co_await Wait(0.1);
            // The check must come after the wait: t was alive when the sequence began, and only a
            // fresh look shows that it went meanwhile.
            if (t) t->busy = false;
            else sawGone = true;
            finished = true;
        }
    };
    World w;
    auto* wall = w.CreateEntity("Wall")->AddScript<Wall>();
    auto* target = w.CreateEntity("Draug")->AddScript<Target>();
    wall->Start(wall->Touch(target));
    EXPECT_TRUE(target->busy);
    target->GetEntity().Destroy();
    for (int i = 0; i < 20; ++i) w.Frame(0.02f);
    EXPECT_TRUE(wall->finished);
    EXPECT_TRUE(wall->sawGone);
}

TEST(SafeReferences, ReachingThroughAGoneReferenceEndsTheSequenceWithALogLine) {
    struct Wall : Script {
        bool after = false;
        Sequence Touch(Ref<Entity> e) {
            co_await Wait(0.05);
            // The arrow throws GoneReference, which ends this sequence before the next line; the
            // exception does not escape from Frame, so the test's loop carries on.
            e->SetActive(false);  // gone by now
            after = true;
        }
    };
    World w;
    LogCapture log;
    auto* wall = w.CreateEntity("Wall")->AddScript<Wall>();
    auto* victim = w.CreateEntity("Victim");
    auto h = wall->Start(wall->Touch(victim));
    victim->Destroy();
    for (int i = 0; i < 10; ++i) w.Frame(0.02f);
    EXPECT_FALSE(wall->after);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("sequence of")) << "the fault is named in the log";
}

// A sequence started every frame that stops on the same fault each time (a reference
// never set) is logged once, not once a frame; a different fault is logged again.
TEST(SafeReferences, ASequenceFailingTheSameWayAgainAndAgainIsLoggedOnce) {
    struct Starter : Script {
        Ref<Entity> missing;
        int frames = 0;
        Sequence Use() {
            if (frames > 30) throw std::runtime_error("another fault");
            missing->SetActive(true);
            co_return;
        }
        void OnFrame() override {
            ++frames;
            Start(Use());
        }
    };
    World w;
    LogCapture log;
    w.CreateEntity("Spawner")->AddScript<Starter>();
    for (int i = 0; i < 40; ++i) w.Frame(0.02f);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("on 'Spawner' stopped")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Lines()[1].text.find("another fault") != std::string::npos);
}

TEST(SafeReferences, ReferencesOfEveryKindReadAsGone) {
    World w;
    auto* e = w.CreateEntity("E");
    Ref<Entity> entityRef = e;
    Ref<Recorder> scriptRef = e->AddScript<Recorder>();
    // A reference to the base class made from one to the derived class must follow the same object
    // and go with it.
    Ref<Script> baseRef = scriptRef;
    e->Destroy();
    EXPECT_TRUE(entityRef && scriptRef && baseRef) << "alive until the end of the frame";
    w.Frame(0.02f);
    EXPECT_TRUE(entityRef.IsGone());
    EXPECT_TRUE(scriptRef.IsGone());
    EXPECT_TRUE(baseRef.IsGone());
    EXPECT_THROW(entityRef->Name(), GoneReference);
    try {
        (void)scriptRef->label;
        ADD_FAILURE() << "a gone script reference must throw";
    } catch (const GoneReference& gone) {
        EXPECT_NE(std::string(gone.what()).find("Recorder"), std::string::npos) << gone.what();
        // GCC and Clang give mangled type names, in which a class in namespace draug starts with
        // N5draug; the message must not show that form.
        EXPECT_EQ(std::string(gone.what()).find("N5draug"), std::string::npos) << "the class as a reader writes it";
    }
}

}  // namespace
}  // namespace draug::test
