#include "ads/DesktopAdsService.h"

#include <algorithm>
#include <cmath>

#include "core/World.h"
#include "input/Input.h"

namespace draug {

bool DesktopAdsService::IsReady(const std::string& placementId) const {
    return ready_ && !showing_ && placementId == kPlacement;
}

std::vector<std::string> DesktopAdsService::ReadyPlacements() const {
    if (ready_ && !showing_) return {kPlacement};
    return {};
}

void DesktopAdsService::OnInitialize() { readyAt_ = clock_ + readySeconds_; }

void DesktopAdsService::OnShow(const std::string& placementId) {
    placement_ = placementId;
    showing_ = true;
    ready_ = false;
    firstShownFrame_ = true;
    elapsed_ = 0;
    PostStart(placementId);
}

Rect DesktopAdsService::SkipButtonRect(Vec2 screen) {
    const float w = 180, h = 64, margin = 32;
    return {screen.x - w - margin, screen.y - h - margin, w, h};
}

bool DesktopAdsService::SkipPressed(World& world) {
    Input& in = world.GetInput();
    Rect skip = SkipButtonRect(world.ScreenSize());
    bool pressed = false;
    // The video owns the screen: every finger is taken and no tap reaches the game.
    for (auto& f : in.Fingers()) {
        if (f.downFrame == in.Frame() && skip.Contains(f.downPosition)) pressed = true;
        f.claimed = true;
    }
    for (Vec2 t : in.PendingTaps())
        if (skip.Contains(t)) pressed = true;
    in.PendingTaps().clear();
    auto& presses = in.PendingUiPresses();
    if (std::find(presses.begin(), presses.end(), kSkipName) != presses.end()) pressed = true;
    presses.clear();
    // The pause key or the menus' back, whichever the player bound, skips the video.
    if (in.GetButtonDown("Escape") || in.GetButtonDown("Cancel")) pressed = true;
    // The video owns the keyboard and the pad too: no press reaches a menu behind it (Confirm
    // would press the game-over screen's marked button) or opens the pause menu.
    // Nor do the arrows move the marked button behind it.
    for (const Action& a : in.Actions().Actions())
        if (!a.axis) in.ConsumeButtonDown(a.name);
    in.TakeAxesForFrame();
    return pressed;
}

void DesktopAdsService::Tick(World& world) {
    float dt = world.UnscaledDeltaTime();
    clock_ += dt;
    if (showing_) {
        // Presses of the frame in which the show was asked for belong to whatever asked.
        bool skip = SkipPressed(world) && !firstShownFrame_;
        if (!firstShownFrame_) elapsed_ += dt;
        firstShownFrame_ = false;
        if (skip) End(ShowResult::Skipped);
        else if (elapsed_ + 1e-6f >= videoSeconds_) End(ShowResult::Finished);
    }
    if (readyAt_ >= 0 && clock_ + 1e-9 >= readyAt_ && !showing_) {
        readyAt_ = -1;
        ready_ = true;
        PostReady(kPlacement);
    }
}

void DesktopAdsService::End(ShowResult result) {
    showing_ = false;
    PostFinish(placement_, result);
    readyAt_ = clock_ + readySeconds_;  // the next video loads
}

void DesktopAdsService::DrawOverlay(World&, Canvas& canvas) {
    if (!showing_) return;
    const Vec2 s = canvas.Size();
    const float t = elapsed_;
    // A dusk sky in bands.
    const int bands = 12;
    for (int i = 0; i < bands; ++i) {
        float k = static_cast<float>(i) / (bands - 1);
        Color c{0.05f + 0.35f * k, 0.06f + 0.12f * k, 0.16f + 0.10f * (1 - k), 1};
        canvas.FillRect({0, s.y * i / bands, s.x, s.y / bands + 1}, c);
    }
    // A turning wheel of sun rays behind everything.
    Vec2 sun{s.x * 0.72f, s.y * 0.36f};
    for (int i = 0; i < 24; ++i) {
        float a = t * 0.8f + static_cast<float>(i) * 6.2831853f / 24;
        float r0 = 40, r1 = 110 + 20 * std::sin(t * 3 + static_cast<float>(i));
        canvas.Line({sun.x + r0 * std::cos(a), sun.y + r0 * std::sin(a)}, {sun.x + r1 * std::cos(a), sun.y + r1 * std::sin(a)},
                    {1.0f, 0.78f, 0.3f, 0.8f});
    }
    canvas.FillRect({sun.x - 34, sun.y - 34, 68, 68}, {1.0f, 0.82f, 0.35f, 1});
    // The sea, and a longship that rides it.
    float seaY = s.y * 0.68f;
    canvas.FillRect({0, seaY, s.x, s.y - seaY}, {0.06f, 0.16f, 0.28f, 1});
    for (int x = 0; x < static_cast<int>(s.x); x += 16) {
        float fx = static_cast<float>(x);
        canvas.Line({fx, seaY + 6 * std::sin(fx * 0.03f + t * 2)}, {fx + 16, seaY + 6 * std::sin((fx + 16) * 0.03f + t * 2)},
                    {0.6f, 0.8f, 0.95f, 1});
    }
    float shipX = std::fmod(t * 120.0f, s.x + 300) - 150, bob = 5 * std::sin(t * 2.5f);
    Color wood{0.45f, 0.27f, 0.12f, 1};
    canvas.FillRect({shipX - 90, seaY - 18 + bob, 180, 18}, wood);
    canvas.Line({shipX - 90, seaY - 18 + bob}, {shipX - 110, seaY - 44 + bob}, wood);
    canvas.Line({shipX + 90, seaY - 18 + bob}, {shipX + 110, seaY - 44 + bob}, wood);
    canvas.FillRect({shipX - 3, seaY - 110 + bob, 6, 92}, wood);
    canvas.FillRect({shipX - 50, seaY - 104 + bob, 100, 64}, {0.75f, 0.12f, 0.1f, 1});
    for (int i = 0; i < 4; ++i) canvas.FillRect({shipX - 50, seaY - 98 + bob + 16.0f * i, 100, 6}, {0.92f, 0.88f, 0.8f, 1});
    // Coins that rain down.
    for (int i = 0; i < 14; ++i) {
        float k = static_cast<float>(i);
        float fx = std::fmod(k * 97.0f + 40, s.x) + 12 * std::sin(t * 3 + k);
        float fy = std::fmod(t * (140.0f + 13.0f * k) + k * k * 71.0f, s.y + 40) - 20;
        canvas.FillRect({fx, fy, 14, 14}, {1.0f, 0.8f, 0.15f, 1});
        canvas.OutlineRect({fx, fy, 14, 14}, {0.55f, 0.38f, 0.05f, 1});
    }
    // Words, the countdown and the Skip button.
    canvas.Text("Sail west for gold!", {s.x * 0.5f, s.y * 0.08f}, 56, Color::White(), TextAlign::Center, true);
    int left = static_cast<int>(std::ceil(std::max(0.0f, videoSeconds_ - elapsed_)));
    canvas.FillRect({24, 24, 220, 48}, {0, 0, 0, 0.6f});
    canvas.Text("Reward in " + std::to_string(left), {36, 34}, 28, Color::White(), TextAlign::Left, false);
    Rect skip = SkipButtonRect(s);
    canvas.FillRect(skip, {0, 0, 0, 0.7f});
    canvas.OutlineRect(skip, Color::White());
    canvas.Text("Skip", {skip.x + skip.w / 2, skip.y + 14}, 32, Color::White(), TextAlign::Center, true);
    canvas.Text("Advertisement", {s.x - 24, 28}, 20, {1, 1, 1, 0.7f}, TextAlign::Right, false);
}

}  // namespace draug
