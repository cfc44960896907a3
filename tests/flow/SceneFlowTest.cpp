// The game's own scenes: what they must hold for the scripts that look things up, the whole
// flow from the start menu through the portal into battle and back, the profile kept across
// scene loads, and a damaged profile file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "FlowTest.h"
#include "app/InputScript.h"
#include "log/Log.h"
#include "physics/Physics.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"
#include "progression/MenuScript.h"
#include "progression/PortalScript.h"
#include "player/PlayerStatus.h"
#include "render/Camera.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {
using game::GameManagerScript;
using game::LevelManagerScript;

// Read anew from the shipped game.json at each call. A file without the key gives "", which the
// flow test's ASSERT_EQ reports; a file that cannot be parsed throws instead.
std::string StartScene() {
    std::ifstream in(std::filesystem::path(DRAUG_GAME_CONTENT_DIR) / "game.json");
    return nlohmann::json::parse(in).value("startScene", "");
}

// Keeps the text of Error lines only, in log order, so warnings pass. Callers compare the result
// with an empty list, not its size with 0, so that a failure prints the offending lines.
std::vector<std::string> Errors(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& l : log.Lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// A null entity counts as not shown. EXPECT_FALSE(Shown(...)) therefore also passes for a name
// that is not in the scene; a test that needs the entity to exist must first assert that it is
// shown.
bool Shown(Entity* e) { return e && e->ActiveInHierarchy(); }

// A missing entity or label gives a text naming it instead of a null dereference, so the failed
// comparison tells which lookup went wrong.
std::string LabelText(GameWorld& g, const char* name) {
    Entity* e = g.Find(name);
    Label* l = e ? e->GetComponent<Label>() : nullptr;
    return l ? l->Text() : "<no label " + std::string(name) + ">";
}

// Two checks for each scene: the entities in the table are there with their tag and layer, then
// every script field that dumps as null must be listed in the unset set.
TEST(Scenes, EveryEntityTheScriptsLookUpIsThereAndEveryReferenceIsSet) {
    struct Named {
        const char* scene;
        const char* name;
        const char* tag;
        int layer;
    };
    // StartMenu has no row here, so it gets only the error and reference checks. A row counts only
    // for the scene it names.
    const Named named[] = {
        {"SampleScene", "Player", "Player", 7},        {"SampleScene", "EnemySpawner", "Untagged", 0},
        {"SampleScene", "EnemyLeftSpawnLimit", "Untagged", 0}, {"SampleScene", "EnemyRightSpawnLimit", "Untagged", 0},
        {"SampleScene", "Ground", "Ground", 6},        {"SampleScene", "WallLeft", "Wall", 0},
        {"SampleScene", "WallRight", "Wall", 0},       {"Longhouse_2", "Player", "Player", 7},
        {"Longhouse_2", "Floor", "Ground", 6},         {"Longhouse_2", "Portal", "Untagged", 0},
    };
    // References a scene leaves unset on purpose: the longhouse has no ad dialog, weapons
    // panel, health bar or level manager; the Controls screen's rows of an axis direction have
    // no pad button (ControlsScreenTest checks the other rows have one); the longhouse quits
    // without asking, as nothing is lost there.
    const std::set<std::string> unset = {"Longhouse_2 MenuScript.adsDialog", "Longhouse_2 MenuScript.weaponsPanel",
                                         "Longhouse_2 MenuScript.quitDialog",
                                         "Longhouse_2 PlayerStatus.healthBarScript",
                                         "Longhouse_2 PlayerStatus.levelManagerScript",
                                         "Longhouse_2 ControlsRowScript.padButton", "SampleScene ControlsRowScript.padButton",
                                         "StartMenu ControlsRowScript.padButton"};
    for (const char* scene : {"StartMenu", "Longhouse_2", "SampleScene"}) {
        SCOPED_TRACE(scene);
        LogCapture log;
        GameWorld g;
        ASSERT_TRUE(g.world.LoadSceneNow(scene));
        Frames(g.world, 2);
        EXPECT_EQ(Errors(log), std::vector<std::string>{});
        for (const Named& n : named) {
            // One side is made a std::string so that the texts are compared; two const char* would
            // compare addresses.
            if (std::string(n.scene) != scene) continue;
            Entity* e = g.Find(n.name);
            ASSERT_NE(e, nullptr) << n.name;
            EXPECT_EQ(e->Tag(), n.tag) << n.name;
            EXPECT_EQ(e->Layer(), n.layer) << n.name;
        }
        // Walks every entity the world holds, not just the named ones, so a script added to any of
        // the three scenes is covered without a change here.
        for (auto& up : g.world.Entities()) {
            // Copies the scene made at run time set their own references when they begin.
            if (up->Root()->Name().find("(Clone)") != std::string::npos) continue;
            for (auto& s : up->Scripts()) {
                // The fields are copied out of the dump into a local: items() refers to the object
                // it walks, and the dump itself is a temporary that ends with this statement.
                nlohmann::json fields = DumpScript(*s)["fields"];
                for (auto& [k, v] : fields.items()) {
                    if (!v.is_null()) continue;
                    // The key is scene, class and field, such as "Longhouse_2
                    // MenuScript.adsDialog". It does not name the entity, so one entry excuses
                    // that field on all scripts of the class in that scene. An entry whose field
                    // is set after all goes unnoticed.
                    EXPECT_TRUE(unset.count(std::string(scene) + " " + s->ClassName() + "." + k))
                        << up->Path() << ": " << s->ClassName() << "." << k << " is not set";
                }
            }
        }
    }
}

TEST(Scenes, TheArenaHasItsGroundWallsAndCameraWhereTheEnemiesExpectThem) {
    GameWorld g;
    ASSERT_TRUE(g.world.LoadSceneNow("SampleScene"));
    Frames(g.world, 2);
    Camera* cam = g.world.MainCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->halfHeight, 5.5f);
    auto& physics = g.world.Physics();
    // The ground's top surface is at y -3.2 across the arena, and nothing solid is above it.
    for (float x : {-11.0f, 0.0f, 11.0f}) {
        // The two probes lie 0.05 above and below y -3.2, so the top surface must fall between
        // -3.25 and -3.15 at both sides and in the middle. Layer 6 is the one the table above
        // demands of Ground.
        EXPECT_FALSE(physics.OverlapPoint({x, -3.15f}, LayerMask::Of(6)).size()) << x;
        EXPECT_TRUE(physics.OverlapPoint({x, -3.25f}, LayerMask::Of(6)).size()) << x;
    }
    // Walls at both ends: solid, with the enemies' wall sensor zone, up past the crows' height.
    for (const char* name : {"WallLeft", "WallRight"}) {
        Entity* wall = g.Find(name);
        ASSERT_NE(wall, nullptr);
        int solid = 0, zones = 0;
        // Each collider is counted as a zone or as solid, and each must reach y 2.1 at the wall's
        // own x. A wall whose sensor is tall but whose solid part is low fails.
        for (auto* c : wall->GetComponents<Collider>()) {
            (c->IsTrigger() ? zones : solid)++;
            EXPECT_TRUE(c->ContainsPoint({wall->Position().x, 2.1f})) << name;
        }
        EXPECT_EQ(solid, 1);
        EXPECT_EQ(zones, 1);
    }
    float left = g.Find("EnemyLeftSpawnLimit")->Position().x, right = g.Find("EnemyRightSpawnLimit")->Position().x;
    // The four x positions must rise strictly: left wall, left limit, right limit, right wall.
    // Both spawn limits so lie between the walls, and the range between them is never empty or
    // reversed.
    EXPECT_LT(g.Find("WallLeft")->Position().x, left);
    EXPECT_LT(left, right);
    EXPECT_LT(right, g.Find("WallRight")->Position().x);
    EXPECT_GT(g.Find("WallLeft")->Position().x, -13.0f) << "a ground bolt leaving the arena is removed at x -13";
}

// Where the player waits there is music too: each scene loops its own piece, on the music
// source, so the music slider sets its loudness.
TEST(Scenes, EachSceneLoopsItsOwnMusic) {
    const std::pair<const char*, const char*> cases[] = {
        {"StartMenu", "menu"}, {"Longhouse_2", "longhouse"}, {"SampleScene", "regular"}, {"WildTrail", "regular"}};
    for (auto [scene, track] : cases) {
        SCOPED_TRACE(scene);
        LogCapture log;
        GameWorld g;
        ASSERT_TRUE(g.world.LoadSceneNow(scene));
        Frames(g.world, 2);
        std::vector<std::string> loops;
        // One-shot sounds are skipped. The loops stay a list and not a set, so a second looping
        // entry fails the comparison even when it is the same piece.
        for (const auto& p : g.audio.History())
            if (p.loop) loops.push_back(p.clip);
        EXPECT_EQ(loops, std::vector<std::string>{track});
        Entity* songs = g.Find("SongManager");
        ASSERT_NE(songs, nullptr);
        EXPECT_EQ(songs->GetComponent<AudioSource>()->category, SoundCategory::Music);
        EXPECT_EQ(Errors(log), std::vector<std::string>{});
    }
}

// The input file plays the player's part while the checks below, each due at a time in seconds,
// look at the result and move the player. The two are tuned to each other: shifting an input in
// flow.input can make a check here look too early or too late.
TEST(SceneFlow, WholeFlowFromTheStartMenu) {
    LogCapture log;
    GameWorld g;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(DRAUG_TEST_FLOW_DIR "/flow.input", error)) << error;
    ASSERT_EQ(StartScene(), "StartMenu");
    ASSERT_TRUE(g.world.LoadSceneNow(StartScene()));

    // Refs and not plain pointers, because both are held across scene loads. A Ref to a destroyed
    // script tests false, which is how the restart is proved further down.
    Ref<GameManagerScript> profile;
    Ref<LevelManagerScript> firstBattle;
    auto player = [&] { return g.Find("Player"); };
    // Looked up again at each call, since every scene load brings its own canvas and player; a
    // pointer kept from an earlier scene would be stale.
    auto dialog = [&] { return g.Find("Canvas")->FindChild("PortalDialog"); };
    auto stepTo = [&](float x) { player()->SetPosition({x, -3.2f, 0}); };
    // The count runs over the whole flow and is not reset by a scene load, so the checks expect 0,
    // then 1 after pausing and 2 after resuming.
    auto cancels = [&] { return g.audio.CountOf("menuCancel"); };
    auto menuShown = [&] { return Shown(g.Find("Canvas")->FindChild("PauseMenu")); };

    // Must stay sorted by time, as the loop below only looks at the next entry. An ASSERT inside a
    // check leaves that lambda alone; the later checks still run.
    std::vector<std::pair<double, std::function<void()>>> checks = {
        {0.4, [&] {
             EXPECT_EQ(g.world.ActiveSceneName(), "StartMenu");
             EXPECT_EQ(LabelText(g, "Title"), "Draugheim");
         }},
        {1.0, [&] {
             ASSERT_EQ(g.world.ActiveSceneName(), "Longhouse_2");
             profile = g.world.FindScript<GameManagerScript>();
             ASSERT_TRUE(profile);
             EXPECT_EQ(GameManagerScript::Registered(g.world), profile.Get());
             // These 12 coins are the marker for the rest of the flow: the battle's MoneyLabel
             // must show "12", and the profile must still hold 12 back in the longhouse.
             profile->AddMoney(12);
             EXPECT_FALSE(Shown(dialog()));
             EXPECT_EQ(g.world.TimeScale(), 1);
             // Moving the player is the last act of a check, so the frames up to the next one can
             // react. x 7 is inside the portal's zone, x 0 outside it.
             stepTo(7);
         }},
        {1.5, [&] { EXPECT_TRUE(Shown(dialog())) << "standing in the portal"; }},
        {2.5, [&] {
             EXPECT_FALSE(Shown(dialog())) << "No hides it";
             EXPECT_EQ(g.world.ActiveSceneName(), "Longhouse_2");
             // The player still stood in the zone after "No". Stepping out here makes the next
             // step to 7 a fresh entry.
             stepTo(0);
         }},
        {3.0, [&] {
             EXPECT_FALSE(Shown(dialog()));
             stepTo(7);
         }},
        {3.5, [&] {
             EXPECT_TRUE(Shown(dialog())) << "walking in again shows it again";
             stepTo(0);
         }},
        {3.7, [&] {
             EXPECT_FALSE(Shown(dialog())) << "leaving the zone hides it";
             stepTo(7);
         }},
        {3.9, [&] { EXPECT_TRUE(Shown(dialog())); }},
        {4.5, [&] {
             ASSERT_EQ(g.world.ActiveSceneName(), "SampleScene");
             EXPECT_EQ(g.world.FindScript<GameManagerScript>(), profile.Get()) << "the longhouse's profile went along";
             EXPECT_EQ(g.world.FindScripts<GameManagerScript>().size(), 1u) << "the battle's own copy removed itself";
             firstBattle = g.world.FindScript<LevelManagerScript>();
             ASSERT_TRUE(firstBattle);
             EXPECT_EQ(firstBattle->CurrentScore(), 0);
             EXPECT_EQ(LabelText(g, "MoneyLabel"), "12");
             EXPECT_EQ(g.world.TimeScale(), 1);
             EXPECT_EQ(cancels(), 0);
         }},
        {5.5, [&] {
             EXPECT_EQ(g.world.TimeScale(), 0);
             EXPECT_TRUE(menuShown());
             EXPECT_FALSE(Shown(g.Find("PauseButton")));
             EXPECT_EQ(cancels(), 1);
         }},
        {6.5, [&] {
             EXPECT_EQ(g.world.TimeScale(), 1);
             EXPECT_FALSE(menuShown());
             EXPECT_EQ(cancels(), 2);
             // A score other than 0 is needed here, or the 0 expected after the restart would
             // prove nothing.
             firstBattle->UpdateScore(40);
             EXPECT_EQ(LabelText(g, "ScoreLabel"), "40");
         }},
        {7.25, [&] {
             EXPECT_EQ(g.world.TimeScale(), 0);
             EXPECT_TRUE(menuShown());
         }},
        {8.0, [&] {
             ASSERT_EQ(g.world.ActiveSceneName(), "SampleScene");
             EXPECT_FALSE(firstBattle) << "restart loads the battle afresh";
             auto* lm = g.world.FindScript<LevelManagerScript>();
             ASSERT_NE(lm, nullptr);
             EXPECT_EQ(lm->CurrentScore(), 0);
             EXPECT_EQ(lm->moneyEarned, 0);
             EXPECT_EQ(LabelText(g, "ScoreLabel"), "0");
             EXPECT_EQ(g.world.TimeScale(), 1) << "restarted from the open pause menu, yet running";
             EXPECT_FALSE(menuShown());
         }},
        {8.75, [&] { EXPECT_EQ(g.world.TimeScale(), 0); }},
        {9.5, [&] {
             EXPECT_EQ(g.world.ActiveSceneName(), "Longhouse_2");
             EXPECT_EQ(g.world.TimeScale(), 1);
             EXPECT_EQ(g.world.FindScript<GameManagerScript>(), profile.Get());
             EXPECT_EQ(profile->currentMoney, 12);
             EXPECT_FALSE(Shown(dialog()));
         }},
    };
    size_t next = 0;
    // The cap of 720 frames ends the loop if the clock or the flow gets stuck; the count of checks
    // done is compared afterwards, so the ones not reached still fail the test.
    for (int frame = 0; next < checks.size() && frame < 60 * 12; ++frame) {
        g.world.GetInput().BeginFrame();
        // Input goes in after BeginFrame and before the world runs the frame, so the scripts see
        // it in that same frame. Real time drives both input and checks because the time scale is
        // 0 while the game is paused.
        script.Apply(g.world, g.world.RealTime(), frame);
        g.world.Frame(kFrame);
        // The small allowance covers rounding in the summed frame times, which could leave 0.4 s a
        // hair short and delay the check by a frame. A loop and not an if, so that several checks
        // due by one frame all run in it.
        while (next < checks.size() && g.world.RealTime() + 1e-6 >= checks[next].first) {
            SCOPED_TRACE(testing::Message() << "at " << checks[next].first << " s");
            // The index moves on before the check runs, so a failing check is not repeated.
            checks[next++].second();
        }
    }
    EXPECT_EQ(next, checks.size());
    EXPECT_TRUE(script.Finished(g.world.RealTime(), 0));
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

// At the portal the camera stops short of the hall's right end, and the thumb on the stick
// lies over the high-score board. The thumb belongs to the stick for its whole life: the
// board stays shut, and the portal dialog still takes "Yes" from another finger.
TEST(SceneFlow, AThumbOnTheStickOverTheBoardLeavesThePortalDialogFree) {
    LogCapture log;
    GameWorld g;
    ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
    Frame(g.world);
    g.Find("Player")->SetPosition({7, -3.2f, 0});
    Frames(g.world, 180);  // the camera settles at its limit
    Entity* dialog = g.Find("Canvas")->FindChild("PortalDialog");
    ASSERT_TRUE(Shown(dialog));

    // The board moved under the stick (the hall's own layout keeps them apart), and the
    // stick holding it.
    Camera* camera = g.world.MainCamera();
    Widget* stick = g.Find("Canvas")->FindChild("Stick")->GetComponent<VirtualStick>();
    const Rect sr = stick->ScreenRect();
    const Vec2 board{sr.x + sr.w / 2, sr.y + sr.h / 2};
    const Vec2 under = camera->ScreenToWorld(board);
    Entity* boardEntity = g.Find("ScoreBoard");
    // The shift carries the board's point at (-5, -1.9) to the point under the stick. If that were
    // (3, -4), the shift would be (8, -2.1), and -5 + 8 = 3, -1.9 - 2.1 = -4. The assert below
    // stops the test if no collider ends up there, as a shut board would then prove nothing.
    boardEntity->SetPosition(boardEntity->Position() + Vec3{under.x + 5, under.y + 1.9f, 0});
    Frame(g.world);
    ASSERT_FALSE(g.world.Physics().OverlapPoint(under).empty()) << "the board's collider under the stick";

    FrameWith(g.world, [&](Input& in) { in.FingerDown(1, board); });
    for (int i = 0; i < 30; ++i) {
        // The thumb trembles by one unit either side of the centre, as a resting finger does, and
        // finger 1 is never lifted. It is still down when finger 2 taps "Yes".
        FrameWith(g.world, [&](Input& in) { in.FingerMove(1, {board.x + (i % 2 ? 1.0f : -1.0f), board.y}); });
        ASSERT_FALSE(Shown(g.Find("ScoreBoard")->FindChild("ScorePanel"))) << "frame " << i;
    }
    EXPECT_FALSE(Shown(g.Find("ScoreBoard")->FindChild("BoardExclamationMark")));
    EXPECT_EQ(log.Count("I'm hitting"), 0) << "the thumb is on the stick, not in the hall";

    Widget* yes = dialog->FindChild("YesButton")->GetComponent<VirtualButton>();
    const Rect r = yes->ScreenRect();
    const Vec2 onYes{r.x + r.w / 2, r.y + r.h / 2};
    // Press and release come in separate frames, and one more frame follows before the scene is
    // checked.
    FrameWith(g.world, [&](Input& in) { in.FingerDown(2, onYes); });
    FrameWith(g.world, [&](Input& in) { in.FingerUp(2, onYes); });
    Frame(g.world);
    EXPECT_EQ(g.world.ActiveSceneName(), "SampleScene");
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

TEST(SceneFlow, AProfileThatIsGoneIsReplacedByTheNextScenesCopy) {
    GameWorld g;
    // Put into the store before the scene loads, so the first profile starts from 40. Its 2 more
    // coins are written at once, and the 42 at the end can only come from the store, as the first
    // profile is gone by then.
    g.store->Set("MoneyAmount", 40);
    ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
    Frame(g.world);
    Ref<GameManagerScript> first = g.world.FindScript<GameManagerScript>();
    ASSERT_TRUE(first);
    first->AddMoney(2);
    first->GetEntity().Destroy();
    Frame(g.world);
    EXPECT_FALSE(GameManagerScript::Registered(g.world)) << "reads as gone";
    ASSERT_TRUE(g.world.LoadSceneNow("SampleScene"));
    Frame(g.world);
    auto* second = g.world.FindScript<GameManagerScript>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GameManagerScript::Registered(g.world), second);
    EXPECT_TRUE(second->GetEntity().KeptAcrossScenes());
    EXPECT_EQ(second->currentMoney, 42) << "loaded from the store";
}

TEST(SceneFlow, ADamagedProfileFileStartsWithTheDefaultsAndOneWarning) {
    TempDir tmp;
    auto file = tmp.dir / "profile.store";
    std::ofstream(file, std::ios::binary) << "\x01\x7fMoneyAm\xff\x00ount=9x9\nHighScore=";
    // Capturing starts before the world is built, so what is logged while the store is opened
    // counts too.
    LogCapture log;
    GameWorld g(file);
    ASSERT_TRUE(g.world.LoadSceneNow("Longhouse_2"));
    Frames(g.world, 3);
    auto* profile = g.world.FindScript<GameManagerScript>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->currentMoney, 0);
    EXPECT_EQ(profile->highScore, 0);
    EXPECT_EQ(profile->maxHealth, 100);
    EXPECT_EQ(profile->healthPrice, 20);
    // Counts lines that hold the file's path, whatever their wording. The next check adds that the
    // line is not at Error level.
    EXPECT_EQ(log.Count(file.string()), 1) << "one line about the file";
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
    profile->AddMoney(5);
    // A second store opened on the same path reads the 5 back, so the new file is readable and
    // saving works again after the bad start.
    EXPECT_EQ(SettingsStore(file).Get("MoneyAmount"), 5);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged")) << "the damaged file is kept aside";
}

// The game-over screen stands alone: the score, the coins, the pause button, the health bar
// and the controls go; its own labels and buttons show.
TEST(SceneFlow, TheGameOverScreenHidesTheHud) {
    GameWorld g;
    ASSERT_TRUE(g.world.LoadSceneNow("SampleScene"));
    // Without the spawner no new enemies disturb the frames that follow, and the single hit below
    // is what ends the game.
    g.world.Destroy(g.Find("EnemySpawner"));
    Frames(g.world, 2);
    Entity* canvas = g.Find("Canvas");
    const char* hud[] = {"ScoreLabel", "MoneyLabel", "CoinIcon", "PauseButton", "HealthBar", "HeartIcon", "Stick", "JumpButton", "AttackButton"};
    // Asserted before the hit because Shown is also false for a missing entity: a renamed element
    // would otherwise pass as hidden.
    for (const char* name : hud) ASSERT_TRUE(Shown(canvas->FindChild(name))) << name << " shows in play";
    // Far above the default health of 100, so one hit is enough.
    g.Find("Player")->GetScript<game::PlayerStatus>()->TakeDamage(100000);
    Frames(g.world, 180);
    ASSERT_TRUE(Shown(canvas->FindChild("GameOverScreen")));
    for (const char* name : hud) EXPECT_FALSE(Shown(canvas->FindChild(name))) << name;
    for (const char* name : {"HighScoreText", "FinalScoreLabel", "AdsMoneyText"})
        EXPECT_TRUE(Shown(canvas->FindChild("GameOverScreen")->FindChild(name))) << name;
    EXPECT_EQ(canvas->FindChild("GameOverScreen/HighScoreText")->GetComponent<Label>()->Text(), "Score ");
}

}  // namespace
}  // namespace draug::test
