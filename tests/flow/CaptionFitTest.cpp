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
#include <sstream>

#include "FlowTest.h"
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

TEST(CaptionFit, EveryCaptionFitsItsBoxInEveryPanelAtBothTextSizesAndEveryShape) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1600, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto canvas = std::make_unique<SdlCanvas>(renderer, Vec2{1280, 720}, DRAUG_GAME_ASSETS_DIR "/fonts", 8);
    SpriteLibrary::SetAssetsDir(DRAUG_GAME_ASSETS_DIR);
    std::ostringstream faults;
    int measured = 0;
    // The picture is 720 lines high; 1600 and 960 wide are 20:9 and 4:3, with a phone's notch.
    for (const char* scene : {"StartMenu", "Longhouse_2", "SampleScene", "WildTrail"})
        for (Vec2 screen : {Vec2{1280, 720}, Vec2{1600, 720}, Vec2{960, 720}})
            for (int large : {0, 1}) {
                GameWorld g;
                PlayerOptions options("");
                options.UseIn(g.world);
                options.Set("LargeText", large);
                g.world.SetScreenSize(screen);
                g.world.SetSafeAreaInset({48, 0});
                ASSERT_TRUE(g.world.LoadSceneNow(scene));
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
                const float scale = PlayerOptions::TextScale(g.world);
                for (Widget* w : WidgetsInDrawOrder(g.world))
                    for (const Drawn& d : CaptionsOf(*w, scale)) {
                        if (d.text.empty()) continue;
                        ++measured;
                        const float wide = canvas->MeasureText(d.text, d.size, d.bold).x + d.shadow;
                        const char* what = wide > d.room ? " does not fit" : d.size < kSmallestReadable * scale ? " is too small" : nullptr;
                        if (what)
                            faults << scene << " " << screen.x << "x" << screen.y << (large ? " large" : "") << ": "
                                   << w->GetEntity().Path() << " \"" << d.text << "\"" << what << ": " << wide << " wide in "
                                   << d.room << " at " << d.size << " px\n";
                    }
            }
    // Every scene has captions to measure; a scene that lost its panels would pass unseen.
    EXPECT_GT(measured, 1000);
    EXPECT_EQ(faults.str(), "") << measured << " captions measured";
    canvas.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace draug
