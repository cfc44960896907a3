// Nothing the player needs lies under a control. The bot fights a battle through all three
// boss fights, and the player walks the longhouse end to end, out through the side door,
// along the trail and back, at three screen shapes (16:9, 20:9, 4:3). Every frame the screen
// box of each thing on show is laid against the boxes of the on-screen stick and buttons and
// the HUD: the player and what it uses (shopkeeper, board, portal, doors) must never be
// under one, enemies and what they throw hardly ever, and a boss that winds up a blow must
// be wholly on the screen. The shares are printed per kind, so a failure shows what to move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "../flow/FlowTest.h"
#include "bot/BotPlayer.h"
#include "bot/BotView.h"
#include "core/Random.h"
#include "core/World.h"
#include "physics/Physics.h"
#include "enemies/common/CoinDropScript.h"
#include "enemies/common/HealthDropScript.h"
#include "player/PlayerStatus.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "ui/Widgets.h"

namespace draug::game {
namespace {

using draug::test::GameWorld;
using draug::test::kFrame;
using draug::test::TempDir;

struct Shape {
    const char* name;
    Vec2 screen;  // the logical picture: 720 high, as wide as the shape
};
const Shape kShapes[] = {{"16x9", {1280, 720}}, {"20x9", {1600, 720}}, {"4x3", {960, 720}}};

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Empty() const { return x1 < x0; }
    void Add(Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    void Add(const Box& b) {
        if (!b.Empty()) Add(Vec2{b.x0, b.y0}), Add(Vec2{b.x1, b.y1});
    }
    bool Overlaps(const Box& o) const { return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

bool Shown(const Entity& e) { return e.ActiveInHierarchy() && !e.IsDestroyPending(); }

// A local rectangle of an entity (its own units, around its position) on the screen.
Box OnScreen(const Camera& cam, const Entity& e, Vec2 lo, Vec2 hi) {
    const Vec3 s = e.WorldScale();
    const Vec2 right = e.Right(), up = e.Up();
    const Vec3 p = e.Position();
    Box b;
    for (Vec2 c : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        const float x = c.x * s.x, y = c.y * s.y;
        b.Add(cam.WorldToScreen({p.x + right.x * x + up.x * y, p.y + right.y * x + up.y * y, 0}));
    }
    return b;
}

Box ColliderBox(const Camera& cam, const Entity& e, bool solidOnly) {
    Box b;
    for (Collider* c : e.GetComponents<Collider>()) {
        if (solidOnly && c->trigger) continue;
        const Vec2 half = c->shape == ShapeKind::Circle ? Vec2{c->radius, c->radius} : Vec2{c->size.x / 2, c->size.y / 2};
        b.Add(OnScreen(cam, e, {c->offset.x - half.x, c->offset.y - half.y}, {c->offset.x + half.x, c->offset.y + half.y}));
    }
    return b;
}

// The body: its solid colliders, else whatever colliders it has.
Box BodyBox(const Camera& cam, const Entity& e) {
    Box b = ColliderBox(cam, e, true);
    return b.Empty() ? ColliderBox(cam, e, false) : b;
}

// Its body and its reach: every collider of the entity and of its shown children (a boss's
// zones are where its blow lands). Its picture's frame is larger, with room for the swing.
Box ReachBox(const Camera& cam, const Entity& e) {
    Box b = ColliderBox(cam, e, false);
    for (Entity* c : e.Children())
        if (Shown(*c)) b.Add(ReachBox(cam, *c));
    return b;
}

// The picture as drawn: every visible sprite of the entity and its shown children.
Box PictureBox(const Camera& cam, const Entity& e) {
    Box b;
    if (auto* sp = e.GetComponent<Sprite>(); sp && sp->visible) {
        SpriteSheet* sheet = nullptr;
        if (const SpriteFrame* f = sp->CurrentFrame(sheet); f && sheet) {
            const float w = f->w / sheet->pixelsPerUnit, h = f->h / sheet->pixelsPerUnit;
            const float px = sp->flipX ? 1 - f->pivot.x : f->pivot.x;
            const Vec2 at = sp->offset;
            b.Add(OnScreen(cam, e, {at.x - px * w, at.y - f->pivot.y * h}, {at.x + (1 - px) * w, at.y + (1 - f->pivot.y) * h}));
        }
    }
    for (Entity* c : e.Children())
        if (Shown(*c)) b.Add(PictureBox(cam, *c));
    return b;
}

Box WidgetBox(const Widget& w) {
    Rect r = w.ScreenRect();
    Box b;
    b.Add(Vec2{r.x, r.y});
    b.Add(Vec2{r.x + r.w, r.y + r.h});
    return b;
}

bool UnderBossBar(const Entity& e) {
    for (const Entity* p = &e; p; p = p->Parent())
        if (p->GetScriptByName("BossHealthBar")) return true;
    return false;
}

// The controls and the HUD: the stick, the virtual buttons and play's own buttons (the
// attack and pause buttons, which keys and pads do not reach as menu buttons), the labels,
// bars and icons that stand on the canvas itself, and a boss's bar and name. Menus and
// dialogs are not counted: they are what the player looks at while they show.
std::vector<std::pair<std::string, Box>> Controls(const World& w) {
    std::vector<std::pair<std::string, Box>> out;
    for (Widget* wd : WidgetsInDrawOrder(w)) {
        const Entity& e = wd->GetEntity();
        const Entity* parent = e.Parent();
        bool control = dynamic_cast<VirtualStick*>(wd) || dynamic_cast<VirtualButton*>(wd);
        if (auto* b = dynamic_cast<Button*>(wd)) control = !b->focusable;
        const bool onCanvas = parent && !parent->Parent() && parent->Name() == "Canvas";
        if (auto* p = dynamic_cast<Panel*>(wd); p && onCanvas && !p->BlocksTouches() && !wd->stretch) control = true;
        if ((dynamic_cast<Label*>(wd) || dynamic_cast<Slider*>(wd)) && onCanvas) control = true;
        if (UnderBossBar(e)) control = true;
        if (control) out.emplace_back(e.Name(), WidgetBox(*wd));
    }
    return out;
}

struct Tally {
    int frames = 0, under = 0;
    std::string by;  // the first control found over it
};

struct Watch {
    Watch(World& world, Vec2 s) : w(world), screen(s) {}
    World& w;
    Vec2 screen;
    std::map<std::string, Tally> kinds;
    std::map<std::string, int> windUps, windUpsCut;
    std::set<std::string> bosses;

    void Count(const std::string& kind, const Box& box, const std::vector<std::pair<std::string, Box>>& controls) {
        if (box.Empty()) return;
        Tally& t = kinds[kind];
        ++t.frames;
        for (const auto& [name, c] : controls)
            if (box.Overlaps(c)) {
                ++t.under;
                if (t.by.empty()) t.by = name;
                return;
            }
    }

    void Look(const BotView& view) {
        Entity* camEntity = w.FindEntity("Main Camera");
        const Camera* cam = camEntity ? camEntity->GetComponent<Camera>() : nullptr;
        if (!cam) return;
        auto controls = Controls(w);
        if (Entity* p = w.FindEntity("Player"); p && Shown(*p)) Count("player", BodyBox(*cam, *p), controls);
        for (const char* name : {"Shopkeeper", "HighScoreBoard", "Portal", "DoorTrail", "DoorHome"})
            if (Entity* e = w.FindEntity(name); e && Shown(*e)) {
                Box b = PictureBox(*cam, *e);
                Count(name, b.Empty() ? BodyBox(*cam, *e) : b, controls);
            }
        for (const auto& f : view.foes) {
            const Entity* e = f.entity.Get();
            if (!e) continue;
            Count(f.name, BodyBox(*cam, *e), controls);
            if (!f.boss) continue;
            bosses.insert(f.name);
            if (!f.swinging) continue;
            Box reach = ReachBox(*cam, *e);
            ++windUps[f.name];
            if (reach.x0 < 0 || reach.x1 > screen.x || reach.y0 < 0 || reach.y1 > screen.y) ++windUpsCut[f.name];
        }
        for (const auto& h : view.hazards)
            if (const Entity* e = h.entity.Get()) Count(h.name, BodyBox(*cam, *e), controls);
        for (CoinDropScript* c : w.FindScripts<CoinDropScript>()) Count("coin", PictureBox(*cam, c->GetEntity()), controls);
        for (HealthDropScript* h : w.FindScripts<HealthDropScript>()) Count("health", PictureBox(*cam, h->GetEntity()), controls);
    }

    // The shares, and the checks: the player and what it uses never, enemies and thrown
    // things under 1 % of their frames. What comes down from the sky (the crow on its way in,
    // a bomb it drops then, a falling bolt) crosses the HUD at the screen's top, and a leaping
    // Peikko's head reaches it on wide screens, where the camera may not draw back past the
    // scenery: those have their own, measured ceilings until their ways are changed (a bomb
    // falls from where the crow flies, so it has the crow's; 8.1 % for the crow at 20:9 with
    // the waves growing 15 % a boss).
    void Report(const std::string& where) {
        static const std::set<std::string> kNever = {"player", "Shopkeeper", "HighScoreBoard", "Portal",
                                                    "DoorTrail", "DoorHome", "coin", "health"};
        static const std::map<std::string, double> kThroughTheHud = {
            {"EnemyCrow", 9}, {"CrowBomb", 9}, {"FallenGodLightning", 4}, {"Peikko", 4}};
        for (const auto& [kind, t] : kinds) {
            const double share = t.frames ? 100.0 * t.under / t.frames : 0;
            std::printf("%s: %-20s %6d frames, %5.2f %% under a control%s%s\n", where.c_str(), kind.c_str(), t.frames, share,
                        t.by.empty() ? "" : " (first: ", t.by.empty() ? "" : (t.by + ")").c_str());
            if (kNever.count(kind)) EXPECT_EQ(t.under, 0) << where << ": " << kind << " under " << t.by;
            else if (auto it = kThroughTheHud.find(kind); it != kThroughTheHud.end()) EXPECT_LT(share, it->second) << where << ": " << kind << " under " << t.by;
            else EXPECT_LT(share, 1.0) << where << ": " << kind << " under " << t.by;
        }
        for (const auto& [boss, n] : windUps) {
            std::printf("%s: %-20s %6d frames winding up, %d not wholly on the screen\n", where.c_str(), boss.c_str(), n,
                        windUpsCut[boss]);
            EXPECT_EQ(windUpsCut[boss], 0) << where << ": " << boss << " winds up partly off the screen";
        }
    }
};

void Prepare(GameWorld& g, const Shape& shape) {
    Random::Seed(11);  // the same battle whatever ran before in this process
    g.world.SetScreenSize(shape.screen);
    g.world.SetSafeAreaInset({48, 0});  // content/game.json's
    SpriteLibrary::SetAssetsDir(DRAUG_GAME_ASSETS_DIR);
}

class ScreenClear : public testing::TestWithParam<Shape> {};

// A strong player against boss fights that come at 3, 6 and 12 kills: all three bosses in a
// few minutes of play.
TEST_P(ScreenClear, BattleWithEveryBoss) {
    const Shape shape = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir.dir / "patch" / "scenes");
    std::ofstream(dir.dir / "patch" / "scenes" / "SampleScene.json")
        << R"({"scene": "SampleScene", "fields": {"EnemySpawner": {"EnemySpawnerScript": {"bossLevelTrigger": 3, "bossLevelTriggerMultiplier": 2}}}})";
    std::ofstream(dir.dir / "profile.store") << "# draugheim store 1\nMaxHealth=1000\nMaxDamage=60\n";
    GameWorld g(dir.dir / "profile.store");
    g.content.SetOverrideDir(dir.dir / "patch");
    Prepare(g, shape);
    World& w = g.world;
    ASSERT_TRUE(w.LoadSceneNow("SampleScene"));
    BotSkill skill;
    std::string error;
    ASSERT_TRUE(BotSkill::Load(std::filesystem::path(DRAUG_GAME_CONTENT_DIR) / "bot" / "skills.json", "good", skill, error)) << error;
    BotPlayer bot(skill, 11, 1);
    Watch watch(w, shape.screen);
    BotView before;
    bool seen = false;
    for (int i = 0; i < 240 / kFrame; ++i) {
        w.GetInput().BeginFrame();
        bot.Feed(w);
        w.Frame(kFrame);
        if (w.FindEntity("GameOverScreen")) break;
        BotView view = BotView::Look(w, skill, seen ? &before : nullptr, kFrame);
        watch.Look(view);
        before = std::move(view);
        seen = true;
        // Done once the Fallen God has wound up its blows for a while.
        if (watch.windUps["FallenGod"] > 600) break;
    }
    watch.Report(std::string("battle ") + shape.name);
    for (const char* boss : {"DraugBoss", "Peikko", "FallenGod"}) EXPECT_TRUE(watch.bosses.count(boss)) << boss << " never came";
    EXPECT_GT(watch.windUps["FallenGod"], 0);
}

// The longhouse from wall to wall, out through the side door, the trail there and back.
TEST_P(ScreenClear, LonghouseAndTrail) {
    const Shape shape = GetParam();
    TempDir dir;
    std::ofstream(dir.dir / "profile.store") << "# draugheim store 1\nMaxHealth=1000\n";
    GameWorld g(dir.dir / "profile.store");
    Prepare(g, shape);
    World& w = g.world;
    ASSERT_TRUE(w.LoadSceneNow("Longhouse_2"));
    Watch watch(w, shape.screen);
    auto walk = [&](float axis, float seconds, const char* untilScene) {
        for (int i = 0; i < seconds / kFrame; ++i) {
            w.GetInput().BeginFrame();
            w.GetInput().SetVirtualAxis("Horizontal", axis);
            w.Frame(kFrame);
            if (untilScene && w.ActiveSceneName() == untilScene) return;
            watch.Look(BotView::Look(w, BotSkill{}, nullptr, kFrame));
        }
    };
    walk(-1, 8, nullptr);
    walk(1, 40, "WildTrail");
    ASSERT_EQ(w.ActiveSceneName(), "WildTrail");
    walk(1, 12, nullptr);
    walk(-1, 40, "Longhouse_2");
    EXPECT_EQ(w.ActiveSceneName(), "Longhouse_2");
    watch.Report(std::string("walk ") + shape.name);
    for (const char* thing : {"player", "Shopkeeper", "HighScoreBoard", "Portal", "DoorTrail", "DoorHome"})
        EXPECT_TRUE(watch.kinds.count(thing)) << thing << " never seen";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenClear, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string("at_") + i.param.name; });

}  // namespace
}  // namespace draug::game
