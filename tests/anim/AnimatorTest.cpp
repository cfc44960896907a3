// The animation controller: transitions on every parameter kind, playing by name, events,
// game time, and what happens with names the graph does not know.
#include <gtest/gtest.h>

#include <functional>

#include "Sandbox.h"
#include "app/App.h"
#include "core/ScriptRegistry.h"
#include "log/Log.h"

namespace draug::test {

// Counts the animation events that reach it.
class Counter : public Script {
public:
    // ticks counts arrivals at frame 1 of Strike and steps arrivals at frame 0 of Walk, through
    // the two events at the end of kHeroGraph.
    int ticks = 0, steps = 0;
    std::string playOnTick;  // a state the Tick event plays, to change state from inside an event
    void Reflect(Reflector& r) override {
        // The graph calls these as "Counter.Tick" and "Counter.Step", so a rename here has to be
        // made in kHeroGraph too, or the hero no longer loads.
        r.Operation("Tick", [this] {
            ++ticks;
            if (!playOnTick.empty()) GetEntity().GetComponent<Animator>()->Play(playOnTick);
        });
        r.Operation("Step", [this] { ++steps; });
    }
};
DRAUG_SCRIPT(Counter);

namespace {

// Transitions are tried in the order written, so Any to Dead beats Idle to Strike when Hit and Go
// are both set, and Go beats Run in Idle. At a Speed of exactly 0.5 neither Speed test holds, so
// Walk and Fast each stay where they are.
const char* kHeroGraph = R"({"sheet": "hero",
  "parameters": {"Go": "trigger", "Again": "trigger", "Hit": "trigger", "Run": "bool", "Speed": "float"},
  "default": "Idle",
  "states": {"Idle": {"animation": "loop4"}, "Walk": {"animation": "two"}, "Fast": {"animation": "two", "speed": 2},
             "Strike": {"animation": "once3"}, "Dead": {"animation": "once3"}},
  "transitions": [
    {"from": "Any", "to": "Dead", "when": [["Hit"]]},
    {"from": "Idle", "to": "Strike", "when": [["Go"]]},
    {"from": "Strike", "to": "Strike", "when": [["Again"]]},
    {"from": "Idle", "to": "Walk", "when": [["Run"]]},
    {"from": ["Walk", "Fast"], "to": "Idle", "when": [["Run", "==", false]]},
    {"from": "Walk", "to": "Fast", "when": [["Speed", ">", 0.5]]},
    {"from": "Fast", "to": "Walk", "when": [["Speed", "<", 0.5]]},
    {"from": "Strike", "to": "Idle", "exitTime": 1.0}],
  "events": [{"state": "Strike", "frame": 1, "call": "Counter.Tick"},
             {"state": "Walk", "frame": 0, "call": "Counter.Step"}]})";

// Counter has to sit on the animator's own entity, because that is where the graph's event calls
// are looked up.
const char* kHero = R"({"name": "Hero", "sprite": {"sheet": "hero", "frame": "a_0"}, "animator": {"graph": "hero"},
                        "scripts": [{"class": "Counter"}]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.WriteGraph("hero", kHeroGraph);
        hero = box.Load(kHero, "Hero");
        // A null hero means the scene did not load. The assertion ends SetUp before the pointer is
        // used, and GoogleTest then skips the test body.
        ASSERT_NE(hero, nullptr);
        anim = hero->GetComponent<Animator>();
        sprite = hero->GetComponent<Sprite>();
        counter = hero->GetScript<Counter>();
        box.Frames(1);  // the default state's first frame is shown
    }
    // The sprite frames shown over the next n frames.
    std::vector<std::string> Shown(int n) {
        std::vector<std::string> out;
        // Each frame runs before its sprite frame is read, so the first entry is what the next
        // frame shows, not what is on show at the call.
        for (int i = 0; i < n; ++i) {
            box.Frames(1);
            out.push_back(sprite->frame);
        }
        return out;
    }
    using Frames = std::vector<std::string>;

    // The pointers below lead into this sandbox's world and are not freed here. GoogleTest builds
    // a new fixture for each test, so no parameter or state carries over.
    Sandbox box;
    Entity* hero = nullptr;
    Animator* anim = nullptr;
    Sprite* sprite = nullptr;
    Counter* counter = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopsItsAnimation) {
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(sprite->frame, "a_0");
    // SetUp has already shown a_0, so the list begins at a_1 and wraps after a_3.
    EXPECT_EQ(Shown(5), (Frames{"a_1", "a_2", "a_3", "a_0", "a_1"}));
    // Normalized time counts passes and is not cut back at the wrap: five frames of a four-frame
    // loop give 1.25.
    EXPECT_NEAR(anim->NormalizedTime(), 5.0f / 4.0f, 1e-4);
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTakesItAndIsConsumedThen) {
    anim->SetBool("Run", true);
    box.Frames(1);
    ASSERT_TRUE(anim->IsInState("Walk"));
    anim->SetTrigger("Go");  // nothing leaves Walk on Go: it stays set
    box.Frames(3);
    EXPECT_TRUE(anim->IsInState("Walk"));
    EXPECT_TRUE(anim->GetBool("Go"));
    anim->SetBool("Run", false);
    // This frame is spent on Walk to Idle. Only one transition is taken per frame, so Go has to
    // wait for the next one.
    box.Frames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
    box.Frames(1);
    EXPECT_TRUE(anim->IsInState("Strike")) << "the waiting trigger is taken from Idle";
    EXPECT_FALSE(anim->GetBool("Go")) << "and consumed";
    // Strike is at c_0 here, so the four frames are c_1, c_2, the return to Idle, and one more in
    // which a Go still set would strike again.
    box.Frames(4);
    EXPECT_TRUE(anim->IsInState("Idle")) << "a consumed trigger does not strike again";

    anim->SetTrigger("Go");
    anim->ResetTrigger("Go");
    box.Frames(1);
    EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(AnimatorTest, BoolAndFloatConditions) {
    struct Case {
        const char* name;
        std::function<void(Animator&, Sandbox&)> act;
        const char* state;
    };
    // Each case starts in Idle with Run false and Speed 0. Getting to Fast takes two frames, Idle
    // to Walk and then Walk to Fast, which is why the float cases run two and the last case, with
    // both conditions already true, gets only as far as Walk.
    const Case cases[] = {
        {"bool true enters", [](Animator& a, Sandbox& b) { a.SetBool("Run", true); b.Frames(1); }, "Walk"},
        {"bool false leaves", [](Animator& a, Sandbox& b) { a.SetBool("Run", true); b.Frames(1); a.SetBool("Run", false); b.Frames(1); }, "Idle"},
        {"float above", [](Animator& a, Sandbox& b) { a.SetBool("Run", true); a.SetFloat("Speed", 0.6f); b.Frames(2); }, "Fast"},
        {"float at the bound is not above", [](Animator& a, Sandbox& b) { a.SetBool("Run", true); a.SetFloat("Speed", 0.5f); b.Frames(2); }, "Walk"},
        {"float below", [](Animator& a, Sandbox& b) { a.SetBool("Run", true); a.SetFloat("Speed", 1); b.Frames(2); a.SetFloat("Speed", 0.4f); b.Frames(1); }, "Walk"},
        {"one transition per frame", [](Animator& a, Sandbox& b) { a.SetBool("Run", true); a.SetFloat("Speed", 1); b.Frames(1); }, "Walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one animator, so the state and both parameters are put back first. With
        // Run still true, the settling frame would leave Idle again.
        anim->Play("Idle");
        anim->SetBool("Run", false);
        anim->SetFloat("Speed", 0);
        box.Frames(1);
        c.act(*anim, box);
        EXPECT_EQ(anim->CurrentState(), c.state);
    }
    // Reads what the last case set, as nothing resets Speed after the loop; a case added at the
    // end may change this value.
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, ExitTimeLeavesAfterOnePassAndANonLoopingStateHoldsItsLastFrame) {
    anim->SetTrigger("Go");
    EXPECT_EQ(Shown(5), (Frames{"c_0", "c_1", "c_2", "a_0", "a_1"})) << "three frames of the strike, then Idle from its start";

    anim->Play("Dead");
    // Play shows c_0 on the first of the six frames, and Dead has no transition out, so c_2 is
    // held from the third on.
    EXPECT_EQ(Shown(6), (Frames{"c_0", "c_1", "c_2", "c_2", "c_2", "c_2"}));
    // The first frame sits at time 0, which leaves five frames of time over a three-frame
    // animation, 5/3.
    EXPECT_NEAR(anim->NormalizedTime(), 5.0f / 3.0f, 1e-4) << "time runs on past the end";
}

TEST_F(AnimatorTest, AnyNeverReentersItsTargetButAnExplicitSelfTransitionRestarts) {
    anim->SetTrigger("Hit");
    box.Frames(1);
    ASSERT_TRUE(anim->IsInState("Dead"));
    Frames shown;
    for (int i = 0; i < 4; ++i) {
        anim->SetTrigger("Hit");  // fired every frame while dead
        box.Frames(1);
        shown.push_back(sprite->frame);
    }
    // Entering Dead showed c_0. Had Any taken Dead back to itself, c_0 would appear here again.
    EXPECT_EQ(shown, (Frames{"c_1", "c_2", "c_2", "c_2"}));

    // Hit is still set, since no transition took it while dead; left so, it would pull Strike
    // straight back to Dead.
    anim->ResetTrigger("Hit");
    anim->Play("Strike");
    box.Frames(2);
    anim->SetTrigger("Again");
    // Strike had reached c_1, so without the restart the next frame would be c_2.
    EXPECT_EQ(Shown(2), (Frames{"c_0", "c_1"})) << "Strike to Strike starts over";
}

TEST_F(AnimatorTest, AnyTransitionsWinBySittingFirstInTheFile) {
    // Both transitions can leave Idle in this frame, and their place in kHeroGraph alone decides
    // between them.
    anim->SetTrigger("Go");
    anim->SetTrigger("Hit");
    box.Frames(1);
    EXPECT_TRUE(anim->IsInState("Dead"));
    EXPECT_TRUE(anim->GetBool("Go")) << "the trigger of the transition not taken stays set";
}

TEST_F(AnimatorTest, PlayStartsAStateAtOnceFromItsFirstFrame) {
    box.Frames(2);
    anim->Play("Strike");
    EXPECT_TRUE(anim->IsInState("Strike")) << "before the next frame";
    EXPECT_EQ(sprite->frame, "c_0");
    // The first frame after Play shows c_0 once more instead of moving on to c_1, so a played
    // state gets its whole first frame.
    EXPECT_EQ(Shown(2), (Frames{"c_0", "c_1"}));

    anim->Play("Strike");  // a non-looping state played again starts over
    EXPECT_EQ(Shown(1), (Frames{"c_0"}));

    // Walk goes back to Idle when Run is false, so Run must be set for Walk to last through the
    // loop below.
    anim->SetBool("Run", true);
    anim->Play("Walk");
    Frames shown;
    for (int i = 0; i < 3; ++i) {
        anim->Play("Walk");  // a looping state played every frame runs on
        box.Frames(1);
        shown.push_back(sprite->frame);
    }
    EXPECT_EQ(shown, (Frames{"b_0", "b_1", "b_0"}));
}

TEST_F(AnimatorTest, StateSpeedScalesItsTime) {
    anim->SetBool("Run", true);
    anim->SetFloat("Speed", 1);
    box.Frames(2);
    ASSERT_TRUE(anim->IsInState("Fast"));
    // Each frame advances two animation frames here, one full pass of the two-frame animation, so
    // two frames bring the time from 0 to 2.0.
    box.Frames(2);
    EXPECT_NEAR(anim->NormalizedTime(), 2.0, 1e-4) << "two frames at speed 2 are two passes of the two-frame walk";
}

TEST_F(AnimatorTest, EventsCallTheirOperationOncePerPass) {
    anim->SetTrigger("Go");
    box.Frames(1);
    EXPECT_EQ(counter->ticks, 0) << "frame 0 of the strike";
    box.Frames(1);
    EXPECT_EQ(counter->ticks, 1) << "frame 1 reached";
    box.Frames(6);
    EXPECT_EQ(counter->ticks, 1) << "held and left without calling again";
    anim->Play("Strike");
    // These show c_0, c_1 and c_2, and the event falls on the second.
    box.Frames(3);
    EXPECT_EQ(counter->ticks, 2) << "a new pass calls again";

    anim->SetBool("Run", true);
    // Idle takes the first of these frames, because the exit from Strike and the move to Walk
    // cannot share one.
    box.Frames(2);  // Strike ends, then Walk: its frame 0 event on entry
    ASSERT_TRUE(anim->IsInState("Walk"));
    EXPECT_EQ(counter->steps, 1);
    box.Frames(4);  // frames 1, 0, 1, 0
    EXPECT_EQ(counter->steps, 3) << "a looping state calls once each time it wraps";

    counter->SetEnabled(false);
    // Walk stands at b_0, so these two frames wrap it once more, which would make four steps if
    // the script were still called.
    box.Frames(2);
    EXPECT_EQ(counter->steps, 3) << "a disabled script is not called";
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateHandsOverAtOnce) {
    counter->playOnTick = "Walk";
    // Run keeps Walk from falling back to Idle once Tick has played it. Go is listed before Run,
    // so the hero still strikes first.
    anim->SetBool("Run", true);
    anim->SetTrigger("Go");
    box.Frames(2);
    EXPECT_EQ(counter->ticks, 1);
    EXPECT_TRUE(anim->IsInState("Walk"));
    // Strike reached its frame 1 in this same frame, yet the sprite already shows Walk: the state
    // played from the event is not overwritten by c_1.
    EXPECT_EQ(sprite->frame, "b_0");
    box.Frames(1);
    EXPECT_EQ(counter->steps, 1) << "the new state's first frame still runs its event";
}

TEST_F(AnimatorTest, FollowsGameTimeFrozenAtTimeScaleZeroAndSlowInTheHitStop) {
    anim->SetTrigger("Go");
    box.Frames(1);
    ASSERT_TRUE(anim->IsInState("Strike"));
    box.world.SetTimeScale(0);
    box.Frames(20);
    EXPECT_EQ(sprite->frame, "c_0");
    EXPECT_TRUE(anim->IsInState("Strike")) << "no exit time passes while paused";
    EXPECT_EQ(counter->ticks, 0);

    box.world.SetTimeScale(0.1f);
    // Nine frames at a tenth of the speed make 0.9 of an animation frame, still c_0; two more make
    // 1.1, which is c_1.
    box.Frames(9);
    EXPECT_EQ(sprite->frame, "c_0");
    box.Frames(2);
    EXPECT_EQ(sprite->frame, "c_1");

    box.world.SetTimeScale(1);
    hero->SetActive(false);
    // At full speed five frames would finish the strike and return to Idle, so c_1 afterwards
    // shows that no time passed.
    box.Frames(5);
    hero->SetActive(true);
    EXPECT_EQ(sprite->frame, "c_1") << "an inactive entity's animator stands still";
}

TEST_F(AnimatorTest, UnknownNamesAtRunTimeAreWarnedOnceAndChangeNothing) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        anim->SetTrigger("Jump");
        anim->SetBool("Go", true);  // a trigger, not a bool
        anim->SetFloat("Sped", 1);
        anim->Play("Flying");
        EXPECT_FALSE(anim->IsInState("Flying"));
        EXPECT_FALSE(anim->GetBool("Nothing"));
        box.Frames(1);
    }
    EXPECT_EQ(log.Count("no trigger parameter 'Jump'"), 1);
    EXPECT_EQ(log.Count("parameter 'Go' is a trigger, not a bool"), 1);
    EXPECT_EQ(log.Count("no float parameter 'Sped'"), 1);
    EXPECT_EQ(log.Count("no state 'Flying'"), 1);
    EXPECT_EQ(log.Count("no bool parameter 'Nothing'"), 1);
    // Five wrong calls are repeated in three passes, yet five lines come out in all, so IsInState
    // with an unknown name adds no line of its own.
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(log.Contains("animation graph 'hero' (content/anim/hero.json)"));
    EXPECT_TRUE(anim->IsInState("Idle"));
    // SetBool must not fire the trigger. Had it done so, Idle would also have gone to Strike.
    EXPECT_FALSE(anim->GetBool("Go"));
}

TEST_F(AnimatorTest, DumpShowsTheStateAndTheSpriteFrame) {
    // 0.5 is exact in both float and double, so the dump can be compared with == below.
    sprite->tint = {1, 0, 0, 0.5f};
    anim->Play("Strike");
    box.Frames(2);
    nlohmann::json dump = DumpWorld(box.world);
    // Stays null when no entity named Hero is in the dump, and the is_object check then stops the
    // test before the fields are read.
    nlohmann::json mine;
    for (auto& e : dump)
        if (e["name"] == "Hero") mine = e;
    ASSERT_TRUE(mine.is_object());
    EXPECT_EQ(mine["animator"]["state"], "Strike");
    EXPECT_EQ(mine["animator"]["graph"], "hero");
    EXPECT_EQ(mine["sprite"]["frame"], "c_1");
    EXPECT_EQ(mine["sprite"]["tint"], nlohmann::json({1.0, 0.0, 0.0, 0.5}));
}

TEST(AnimationSystems, AreRegisteredWithTheApp) {
    World w;
    auto systems = MakeSystems(w);
    int anim = 0, particles = 0;
    for (auto& s : systems) {
        // Each match adds one, so a system registered twice fails here just as a missing one does.
        anim += dynamic_cast<AnimationSystem*>(s.get()) != nullptr;
        particles += dynamic_cast<ParticleSystem*>(s.get()) != nullptr;
    }
    EXPECT_EQ(anim, 1);
    EXPECT_EQ(particles, 1);
}

}  // namespace
}  // namespace draug::test
