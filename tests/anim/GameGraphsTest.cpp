// The game's own graphs (content/anim) against the sheets this build generated: every graph
// loads, has the names the game's scripts use, and behaves as those scripts expect.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Sandbox.h"
#include "anim/AnimationGraph.h"
#include "core/ScriptRegistry.h"

namespace draug::test {

// Stand-ins for the game scripts whose operations the graphs' events call.
class DraugBossController : public Script {
public:
    int slides = 0;
    // The operation name has to match the part after the dot in the graph's event:
    // HaveTheNamesTheGameUses expects the call "DraugBossController.Slide".
    void Reflect(Reflector& r) override { r.Operation("Slide", [this] { ++slides; }); }
};
// EntityFor writes this class into the scene by the name it finds in a graph's event, so the class
// name here must stay spelled as the graph spells it.
DRAUG_SCRIPT(DraugBossController);

class DemonMovementScript : public Script {
public:
    // A count rather than a flag, so the demon test can tell one call per strike from several.
    int coolings = 0;
    void Reflect(Reflector& r) override { r.Operation("TriggerCooling", [this] { ++coolings; }); }
};
DRAUG_SCRIPT(DemonMovementScript);

namespace {

const fs::path kContent = DRAUG_GAME_CONTENT_DIR;
const fs::path kAssets = DRAUG_GAME_ASSETS_DIR;

// Lists the graphs by file name without extension, so anim/crow.json gives "crow". Opening a
// missing folder sets ec instead of throwing and leaves the list empty, which is why a caller that
// loops over it should first check that it holds something.
std::vector<std::string> GraphNames() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& f : fs::directory_iterator(kContent / "anim", ec))
        if (f.path().extension() == ".json") out.push_back(f.path().stem().string());
    // The order of a directory listing is unspecified; sorting keeps the order of failures the
    // same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A sandbox whose graphs are the game's and whose sheets are this build's.
class GameGraphs : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here returns before the copying below, and the test body is then not run at
        // all.
        if (!fs::exists(kAssets / "sprites"))
            GTEST_SKIP() << "the sprite sheets of this build are missing (" << kAssets.string() << "); build the 'assets' target";
        // The library in box reads from its own new, empty folder, so the graphs are copied there.
        // copy_file throws if the target exists or the copy fails, which fails the test during
        // set-up.
        for (const auto& name : GraphNames()) fs::copy_file(kContent / "anim" / (name + ".json"), box.content / "anim" / (name + ".json"));
        // Has to come after box is constructed, because the Sandbox constructor points the library
        // at its own folder with just the hero sheet. The Sandbox destructor puts back the folder
        // that was set before it.
        SpriteLibrary::SetAssetsDir(kAssets.string());
    }
    // An entity showing the graph, with the scripts its events call.
    std::string EntityFor(const AnimationGraph& g) {
        // Sets, so that a script or child named by several events is written into the entity once.
        std::set<std::string> classes, children;
        for (auto& e : g.events) {
            // An event aimed at a child needs only that child to exist here; its class is not
            // added to the entity's own scripts.
            if (!e.child.empty()) children.insert(e.child);
            else if (!e.className.empty()) classes.insert(e.className);
        }
        std::string scripts, kids;
        // The comma goes before every item but the first, so no trailing comma breaks the JSON. An
        // empty set leaves an empty list.
        for (auto& c : classes) scripts += std::string(scripts.empty() ? "" : ", ") + R"({"class": ")" + c + R"("})";
        for (auto& c : children) kids += std::string(kids.empty() ? "" : ", ") + R"({"name": ")" + c + R"("})";
        return R"({"name": "E", "sprite": {"sheet": ")" + g.sheet + R"("}, "animator": {"graph": ")" + g.name +
               R"("}, "scripts": [)" + scripts + R"(], "children": [)" + kids + "]}";
    }
    // Reads the graph once by itself to learn which sheet, scripts and children the entity needs,
    // then loads that entity through a scene. The animator belongs to the entity in box.world, and
    // null means the scene did not load, so tests check it before use.
    Animator* Load(const std::string& graph) {
        auto g = LoadAnimationGraph(box.content, graph);
        Entity* e = box.Load(EntityFor(*g), "E");
        return e ? e->GetComponent<Animator>() : nullptr;
    }
    // Steps the world at 60 frames per second until the summed time reaches the given length.
    // Frames(1.0f / 60) runs exactly one frame, since the sum then equals the limit; longer
    // lengths may run one frame more through float rounding, so tests should not count on an exact
    // number.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) box.world.Frame(1.0f / 60);
    }

    Sandbox box;
};

TEST_F(GameGraphs, EveryGraphLoadsOntoAnEntity) {
    auto names = GraphNames();
    // Without this a missing or empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::shared_ptr<const AnimationGraph> g;
        try {
            g = LoadAnimationGraph(box.content, name);
        } catch (const ContentError& e) {
            // Recorded as a failure without ending the test, so one broken graph does not hide the
            // state of those after it.
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(box.Check(EntityFor(*g)), "");
    }
}

TEST_F(GameGraphs, HaveTheNamesTheGameUses) {
    using K = AnimationGraph::ParamKind;
    // The states and params lists name what must be there, and a graph may have more. The calls
    // list is the full set, so a new call in a graph's events has to be added here too.
    struct Names {
        const char* graph;
        std::vector<const char*> states;
        std::vector<std::pair<const char*, K>> params;
        std::vector<const char*> calls;
    };
    const Names table[] = {
        {"player",
         {"Player_crouch_anim", "Player_crouch_up_anim", "Player_roll_anim", "Player_attack_anim", "Player_death_anim"},
         {{"Speed", K::Float}, {"IsJumping", K::Bool}, {"Jump", K::Trigger}},
         {}},
        {"draug",
         {"Draug_walk_anim"},
         {{"Spawn", K::Trigger}, {"Idle", K::Bool}, {"Attack", K::Trigger}, {"Death", K::Trigger}, {"PlayerDead", K::Bool}},
         {}},
        {"witch",
         {"Witch_idle_anim"},
         {{"Walking", K::Bool}, {"Turning", K::Bool}, {"Attack", K::Trigger}, {"Cooldown", K::Bool}, {"Death", K::Trigger}},
         {}},
        {"crow", {"Crow_diveattack_anim", "Crow_death_anim", "Crow_groundhit_anim"}, {}, {}},
        {"demon", {"Demon_attack_animation"}, {{"Attack", K::Bool}}, {"DemonMovementScript.TriggerCooling"}},
        {"fenrir", {}, {}, {}},
        {"peikko", {"Peikko_attack_anim", "Peikko_walk_anim", "Peikko_death_anim"}, {}, {}},
        {"draugboss",
         {"Draug2_spawn_anim", "Draug2_attack_anim", "Draug2_walk_anim", "Peikko_idle_anim", "Draug2_death_anim"},
         {},
         {"DraugBossController.Slide"}},
        {"fallengod", {"FallenGod_attack1_anim", "FallenGod_attack2_anim", "FallenGod_idle_anim", "FallenGod_death_anim"}, {}, {}},
    };
    for (const Names& n : table) {
        SCOPED_TRACE(n.graph);
        std::shared_ptr<const AnimationGraph> g;
        ASSERT_NO_THROW(g = LoadAnimationGraph(box.content, n.graph));
        for (const char* s : n.states) EXPECT_GE(g->FindState(s), 0) << "state " << s;
        for (auto& [p, kind] : n.params) {
            int i = g->FindParam(p);
            // Stops the test on a missing parameter, because i is used as an index on the next
            // line.
            ASSERT_GE(i, 0) << "parameter " << p;
            EXPECT_EQ(g->params[i].kind, kind) << "parameter " << p;
        }
        std::set<std::string> calls;
        for (auto& e : g->events)
            if (!e.call.empty()) calls.insert(e.call);
        // Compared as sets: several events may make the same call, but an empty list in the table
        // means that the graph's events call nothing.
        EXPECT_EQ(calls, std::set<std::string>(n.calls.begin(), n.calls.end()));
    }
}

TEST_F(GameGraphs, DraugDeathIsNotRestartedByTheTriggerFiredEveryFrameNorLeftForASwingOrThePlayersDeath) {
    Animator* a = Load("draug");
    ASSERT_NE(a, nullptr);
    a->SetTrigger("Spawn");
    Frames(0.2f);
    EXPECT_TRUE(a->IsInState("Draug_spawn_anim"));
    Frames(1.2f);
    EXPECT_TRUE(a->IsInState("Draug_idle_anim")) << "the rise ends standing";
    a->Play("Draug_walk_anim");
    Frames(0.1f);
    a->SetTrigger("Death");
    // A single frame has to be enough to leave the walk for the death.
    Frames(1.0f / 60);
    ASSERT_TRUE(a->IsInState("Draug_death_anim"));
    // Starts below any valid index, so the first comparison in the loop holds.
    int last = -1;
    // Two seconds of frames with Death set before each one. Attack comes after half a second (i =
    // 30) and the player's death after one second (i = 60), so both arrive when the fall is
    // already under way.
    for (int i = 0; i < 120; ++i) {
        a->SetTrigger("Death");
        if (i == 30) a->SetTrigger("Attack");
        if (i == 60) a->SetBool("PlayerDead", true);
        box.world.Frame(1.0f / 60);
        ASSERT_TRUE(a->IsInState("Draug_death_anim")) << "frame " << i;
        ASSERT_GE(a->CurrentFrameIndex(), last) << "the fall never starts over";
        last = a->CurrentFrameIndex();
    }
    // A death stuck on its first frame would pass every check in the loop; this shows that it
    // really advanced.
    EXPECT_GT(last, 0);
}

TEST_F(GameGraphs, DemonStrikesWhileAttackIsSetAndItsLastFrameCallsTriggerCooling) {
    Animator* a = Load("demon");
    ASSERT_NE(a, nullptr);
    // Found because the demon graph has an event calling this class, which made EntityFor attach
    // it.
    auto* demon = a->GetEntity().GetScript<DemonMovementScript>();
    a->SetBool("Attack", true);
    Frames(0.05f);
    EXPECT_TRUE(a->IsInState("Demon_attack_animation"));
    // Stops in the frame of the first call, or after two seconds if none comes, so a graph without
    // the event fails the next check instead of hanging.
    for (int i = 0; i < 120 && demon->coolings == 0; ++i) box.world.Frame(1.0f / 60);
    EXPECT_EQ(demon->coolings, 1);
    a->SetBool("Attack", false);  // the demon's reaction to cooling
    Frames(0.05f);
    EXPECT_FALSE(a->IsInState("Demon_attack_animation"));
    a->SetBool("Attack", true);
    // Attack stays set for the whole second, so this also needs that second to hold the end of
    // exactly one strike: another call would make the count 3.
    Frames(1.0f);
    EXPECT_EQ(demon->coolings, 2) << "every strike calls it once";
}

TEST_F(GameGraphs, WitchPatrolsAttacksRestsAndStandsIdleAfterThePlayersDeath) {
    Animator* a = Load("witch");
    ASSERT_NE(a, nullptr);
    // One change of parameters as the game's script would make it, and the state the graph must
    // have settled in afterwards.
    struct Step {
        std::function<void(Animator&)> set;
        const char* state;
    };
    // The steps share one animator, so each starts from the state and parameters the one before
    // left, and their order matters. The fourth sets Attack and Cooldown together: the swing has
    // to finish and give way to the rest within the wait below.
    const Step steps[] = {
        {[](Animator& w) { w.SetBool("Walking", true); }, "Witch_walk_anim"},
        {[](Animator& w) { w.SetBool("Walking", false); w.SetBool("Turning", true); }, "Witch_turn_anim"},
        {[](Animator& w) { w.SetBool("Turning", false); w.SetBool("Walking", true); }, "Witch_walk_anim"},
        {[](Animator& w) { w.SetBool("Walking", false); w.SetTrigger("Attack"); w.SetBool("Cooldown", true); }, "Witch_cooldown_anim"},
        {[](Animator& w) { w.SetBool("Cooldown", false); w.SetBool("Walking", true); }, "Witch_walk_anim"},
        {[](Animator& w) { w.SetBool("Walking", false); w.SetBool("Turning", true); }, "Witch_turn_anim"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].set(*a);
        Frames(1.5f);
        EXPECT_EQ(a->CurrentState(), steps[i].state);
    }
    // The player dies during the turn pause: the idle is played every frame, Walking is set
    // by each physics step and cleared again in the frame.
    for (int i = 0; i < 30; ++i) {
        // Cleared before the frame and set after it, so the graph sees Walking as false whenever
        // it is updated. Turning is still true from the last step, and the idle has to hold
        // against it.
        a->SetBool("Walking", false);
        a->Play("Witch_idle_anim");
        box.world.Frame(1.0f / 60);
        ASSERT_TRUE(a->IsInState("Witch_idle_anim")) << "frame " << i;
        a->SetBool("Walking", true);
    }
    // Walking and Turning are both still true here, so the death has to win over them.
    a->SetTrigger("Death");
    Frames(0.1f);
    EXPECT_TRUE(a->IsInState("Witch_death_anim"));
}

TEST_F(GameGraphs, PlayerJumpsFallsLandsAndReturnsFromItsActionsByTheirEnd) {
    Animator* a = Load("player");
    ASSERT_NE(a, nullptr);
    Frames(0.1f);
    EXPECT_TRUE(a->IsInState("Player_idle_anim"));
    a->SetFloat("Speed", 1);
    Frames(0.05f);
    EXPECT_TRUE(a->IsInState("Player_walk_anim"));

    a->SetTrigger("Jump");  // the take-off frame: not yet off the ground
    // With Jump set but IsJumping still false, the graph must not take this frame for a landing.
    Frames(1.0f / 60);
    EXPECT_TRUE(a->IsInState("Player_jump_anim"));
    a->SetBool("IsJumping", true);
    // Nothing is set during this time: the jump has to pass into the fall by itself while
    // IsJumping stays true.
    Frames(0.6f);
    EXPECT_TRUE(a->IsInState("Player_fall_anim"));
    a->SetBool("IsJumping", false);
    Frames(0.05f);
    EXPECT_TRUE(a->IsInState("Player_walk_anim")) << "landing while moving";

    struct Action {
        const char* state;
        float speed;
        const char* after;
    };
    // Speed decides where an action ends: 0 leads to the idle, 1 to the walk.
    for (const Action& act : {Action{"Player_attack_anim", 0, "Player_idle_anim"}, Action{"Player_roll_anim", 1, "Player_walk_anim"},
                              Action{"Player_crouch_up_anim", 0, "Player_idle_anim"}}) {
        SCOPED_TRACE(act.state);
        a->SetFloat("Speed", act.speed);
        a->Play(act.state);
        // The roll runs with Speed at 1, which must not pull it into the walk before its end.
        Frames(0.1f);
        EXPECT_TRUE(a->IsInState(act.state)) << "plays out before anything else";
        Frames(1.0f);
        EXPECT_TRUE(a->IsInState(act.after));
    }

    a->Play("Player_crouch_anim");
    Frames(1.0f);
    EXPECT_TRUE(a->IsInState("Player_crouch_anim")) << "stays down until it is stood up";
    // Jump and Speed are set before any frame runs, so the death meets both in its first update.
    a->Play("Player_death_anim");
    a->SetTrigger("Jump");
    a->SetFloat("Speed", 1);
    Frames(1.0f);
    EXPECT_TRUE(a->IsInState("Player_death_anim")) << "nothing leaves death";
}

}  // namespace
}  // namespace draug::test
