// Every caption fits its box: each button's caption (with its key, as the desktop shows it)
// and each label's text, measured with the game's own font at the size it is drawn, against
// the room its widget gives it, in every panel of every scene, at both text sizes and at
// 16:9, 20:9 and 4:3. A caption fits when it lies inside its box, shadow and all, with a
// margin at each end, without shrinking, and is drawn at a size that still reads.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "FlowTest.h"
#include "content/Content.h"
#include "hub/ShopScript.h"
#include "log/Log.h"
#include "progression/GameManagerScript.h"
#include "progression/LevelManagerScript.h"
#include "sdl/SdlCanvas.h"
#include "ui/ControlsScreenScript.h"
#include "ui/PlayerOptions.h"
#include "ui/Widgets.h"

namespace draug {
namespace {

using test::GameWorld;

// Kept clear between a caption and its box's edges: 3 % of the box and 3 pixels at each end,
// a little more than the point where a button's caption would start to shrink.
float Room(float boxWidth) { return boxWidth * 0.94f - 6; }

// No caption is drawn smaller than this (in the picture's 720 lines), at normal text size.
constexpr float kSmallestReadable = 14;

struct Drawn {
    std::string text;
    float size = 0;   // pixel height as drawn
    float room = 0;   // the width it must fit in
    float shadow = 0; // how far right its shadow reaches past the text
    bool bold = false;
};

// What a button face draws, where Button::Draw and ButtonFace::DrawCaption put it: the caption
// in the button (less a toggle's check box); a square or round button's key under it.
std::vector<Drawn> FaceCaptions(const ButtonFace& b, Rect r, Rect caption, float scale) {
    const std::string key = r.w < r.h * 1.5f && !b.text.empty() ? b.HintText() : std::string{};
    if (key.empty()) return {{b.Caption(), b.fontSize * scale, Room(caption.w), 0, b.bold}};
    const float small = std::max(14.0f, b.fontSize * 0.5f) * scale;
    return {{b.text, b.fontSize * scale, Room(caption.w), 0, b.bold}, {key, small, Room(r.w * 2), 2, b.bold}};
}

std::vector<Drawn> CaptionsOf(Widget& w, float scale) {
    const Rect r = w.ScreenRect();
    if (auto* b = dynamic_cast<Button*>(&w)) {
        Rect caption = r;
        if (!b->option.empty()) caption.w = r.w - std::min(r.h * 0.45f, 28.0f) - r.h * 0.3f;
        return FaceCaptions(*b, r, caption, scale);
    }
    if (auto* v = dynamic_cast<VirtualButton*>(&w)) return FaceCaptions(*v, r, r, scale);
    if (auto* l = dynamic_cast<Label*>(&w)) {
        // A label is not shrunk: it must fit its box as it stands, its shadow with it. A centred
        // one's shadow shifts it right of the middle, so it needs the shift at both ends.
        const float size = l->fontSize * scale;
        const float drop = std::max(1.0f, std::round(size / 16));
        const float shadow = l->align == TextAlign::Center ? 2 * drop : drop;
        return {{l->Text(), size, r.w, shadow, l->bold}};
    }
    return {};
}

// The game's font on a software renderer, and what did not fit.
struct Measure {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlCanvas> canvas;
    std::ostringstream faults;
    int measured = 0;

    Measure() {
        SDL_Init(SDL_INIT_VIDEO);
        target = SDL_CreateRGBSurfaceWithFormat(0, 1600, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        if (renderer) canvas = std::make_unique<SdlCanvas>(renderer, Vec2{1280, 720}, DRAUG_GAME_ASSETS_DIR "/fonts", 8);
        SpriteLibrary::SetAssetsDir(DRAUG_GAME_ASSETS_DIR);
    }
    ~Measure() {
        canvas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }

    // Every caption of the widgets shown now (all of them with `all`).
    void Widgets(const World& world, const std::string& where, bool all) {
        const float scale = PlayerOptions::TextScale(world);
        for (Widget* w : WidgetsInDrawOrder(world)) {
            if (!all && !w->GetEntity().ActiveInHierarchy()) continue;
            // And its box on the screen: a text that fits a box partly off it is cut all the same.
            const Rect r = w->ScreenRect();
            if (!all && dynamic_cast<Label*>(w) && (r.x < 0 || r.y < 0 || r.x + r.w > world.ScreenSize().x || r.y + r.h > world.ScreenSize().y))
                faults << where << ": " << w->GetEntity().Path() << " lies partly off the screen\n";
            for (const Drawn& d : CaptionsOf(*w, scale)) {
                if (d.text.empty()) continue;
                ++measured;
                const float wide = canvas->MeasureText(d.text, d.size, d.bold).x + d.shadow;
                const char* what = wide > d.room ? " does not fit" : d.size < kSmallestReadable * scale ? " is too small" : nullptr;
                if (what)
                    faults << where << ": " << w->GetEntity().Path() << " \"" << d.text << "\"" << what << ": " << wide << " wide in "
                           << d.room << " at " << d.size << " px\n";
            }
        }
    }
};

std::string Where(const char* scene, Vec2 screen, int large) {
    std::ostringstream o;
    o << scene << " " << screen.x << "x" << screen.y << (large ? " large" : "");
    return o.str();
}

// The scene as a player of that text size sees it on that screen, a phone's notch and all.
bool Open(GameWorld& g, PlayerOptions& options, const char* scene, Vec2 screen, int large) {
    options.UseIn(g.world);
    options.Set("LargeText", large);
    g.world.SetScreenSize(screen);
    g.world.SetSafeAreaInset({48, 0});
    return g.world.LoadSceneNow(scene);
}

TEST(CaptionFit, EveryCaptionFitsItsBoxInEveryPanelAtBothTextSizesAndEveryShape) {
    Measure m;
    ASSERT_TRUE(m.canvas) << SDL_GetError();
    // The picture is 720 lines high; 1600 and 960 wide are 20:9 and 4:3, with a phone's notch.
    for (const char* scene : {"StartMenu", "Longhouse_2", "SampleScene", "WildTrail"})
        for (Vec2 screen : {Vec2{1280, 720}, Vec2{1600, 720}, Vec2{960, 720}})
            for (int large : {0, 1}) {
                GameWorld g;
                PlayerOptions options("");
                ASSERT_TRUE(Open(g, options, scene, screen, large));
                test::Frame(g.world);
                // A key pressed: the desktop's captions, keys and all. Then every panel shown at once.
                test::PressKey(g.world, Key::F3);
                // The controls screen writes its keys into its buttons as it opens.
                if (auto* controls = g.world.FindScript<game::ControlsScreenScript>()) {
                    controls->Open();
                    test::Frame(g.world);
                }
                for (const auto& e : g.world.Entities())
                    if (e->GetComponent<Widget>())
                        for (Entity* p = e.get(); p; p = p->Parent()) p->SetActive(true);
                m.Widgets(g.world, Where(scene, screen, large), true);
            }
    // Every scene has captions to measure; a scene that lost its panels would pass unseen.
    EXPECT_GT(m.measured, 1000);
    EXPECT_EQ(m.faults.str(), "") << m.measured << " captions measured";
}

// What the game writes while it is played fits as well: the hint of the controls worded for
// the keys, the pad and the touch screen, the notice that progress cannot be saved, the
// shop's answers, the bosses' names and the game-over screen's score, high score and coins
// at their longest. Each is brought about by playing, and measured where it shows.
TEST(CaptionFit, TextsWrittenWhilePlayingFitTheirBoxesAtBothTextSizesAndEveryShape) {
    Measure m;
    ASSERT_TRUE(m.canvas) << SDL_GetError();
    LogCapture log;  // the unreadable profile is told in the log
    std::set<std::string> seen;
    for (const char* scene : {"Longhouse_2", "SampleScene", "WildTrail"})
        for (Vec2 screen : {Vec2{1280, 720}, Vec2{1600, 720}, Vec2{960, 720}})
            for (int large : {0, 1}) {
                const std::string where = Where(scene, screen, large);
                // A profile that cannot be read: the notice says so, and a purchase is refused.
                test::TempDir dir;
                ASSERT_EQ(::mkfifo((dir.dir / "profile.store").c_str(), 0644), 0);
                GameWorld g(dir.dir / "profile.store");
                PlayerOptions options("");
                ASSERT_TRUE(Open(g, options, scene, screen, large));
                test::Frames(g.world, 2);
                auto look = [&](const std::string& what) {
                    for (Widget* w : WidgetsInDrawOrder(g.world))
                        if (auto* l = dynamic_cast<Label*>(w); l && w->GetEntity().ActiveInHierarchy() && !l->Text().empty())
                            seen.insert(l->Text());
                    m.Widgets(g.world, where + " " + what, false);
                };
                // The hint for each device: a touch in the sky, a key, a pad button that does nothing in play.
                g.world.GetInput().FingerDown(1, {screen.x / 2, 300});
                test::Frame(g.world);
                g.world.GetInput().FingerUp(1, {screen.x / 2, 300});
                test::Frame(g.world);
                look("touch");
                test::PressKey(g.world, Key::F3);
                test::Frame(g.world);
                look("keys");
                g.world.GetInput().BeginFrame();
                g.world.GetInput().PadEvent(PadButton::RightStick, true);
                g.world.Frame(test::kFrame);
                g.world.GetInput().BeginFrame();
                g.world.GetInput().PadEvent(PadButton::RightStick, false);
                g.world.Frame(test::kFrame);
                look("pad");
                if (auto* shop = g.world.FindScript<game::ShopScript>()) {
                    shop->OpenShopUI();
                    shop->UpgradeHealth();  // no coins
                    test::Frame(g.world);
                    look("shop, no coins");
                    game::GameManagerScript::Registered(g.world)->AddMoney(100000);
                    shop->UpgradeDamage();  // coins, but nowhere to save
                    test::Frame(g.world);
                    look("shop, not saved");
                    shop->CloseShopUI();
                }
                if (auto* level = g.world.FindScript<game::LevelManagerScript>()) {
                    // The bosses' bars with their names, all at once.
                    for (const char* boss : {"DraugBoss", "Peikko", "FallenGod"}) {
                        Entity* e = g.content.Instantiate(g.world, boss);
                        ASSERT_NE(e, nullptr) << boss;
                        if (Entity* bar = g.world.FindEntity(std::string(boss) + "(Clone)/HealthBar/Slider")) bar->SetActive(true);
                    }
                    test::Frame(g.world);
                    look("bosses");
                    // A run far beyond any real one: a nine-digit score and coins doubled by the video.
                    level->UpdateScore(999999999);
                    for (int i = 0; i < 9; ++i) level->CoinPickedUp(10000000);
                    level->PlayerDied();
                    level->DoubleMoney();
                    test::Frames(g.world, 30);
                    look("game over");
                }
            }
    for (const char* text : {"Walk: the stick", "Jump  [Space]", "Roll  (B)", "Walk: the stick or d-pad", "Not enough coins",
                             "Progress could not be read: nothing will be saved", "The Fallen God", "New High Score ", "999999999"})
        EXPECT_TRUE(seen.count(text)) << "\"" << text << "\" never shown; shown: " << testing::PrintToString(seen);
    EXPECT_EQ(m.faults.str(), "") << m.measured << " texts measured";
}

}  // namespace
}  // namespace draug
