/*
 * Collects what the bot wants done with the controls and passes it on as input events when Apply
 * runs. The other methods only store a wish, which Apply clears once it is sent; a second button
 * name stored before then replaces the first.
 */
#include "bot/BotHands.h"

#include "core/World.h"
#include "input/Input.h"
#include "render/Camera.h"

namespace draug::game {

void BotHands::Stick(float x, float y) {
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    stickMoved_ = true;
}

void BotHands::Jump(float hold) {
    // A jump under way is not restarted or made longer.
    if (jumpLeft_ > 0) return;
    jumpLeft_ = hold;
    jumpDown_ = true;
}

void BotHands::Press(const std::string& button) { press_ = button; }
void BotHands::PressVirtual(const std::string& button) { pressVirtual_ = button; }

void BotHands::TapWorld(Vec2 point) {
    tap_ = true;
    tapAt_ = point;
}

void BotHands::LetGo() {
    Stick(0, 0);
    // The tiny rest keeps Jumping() true until Apply has sent the release, so no new jump can
    // begin before it.
    if (jumpLeft_ > 0) jumpLeft_ = 1e-6f;
}

void BotHands::Apply(World& world, float dt) {
    Input& in = world.GetInput();
    if (stickMoved_) {
        in.SetVirtualAxis("Horizontal", x_);
        in.SetVirtualAxis("Vertical", y_);
        stickMoved_ = false;
    }
    if (jumpDown_) {
        in.VirtualButtonEvent("Jump", true);
        jumpDown_ = false;
        jumpHeld_ = true;
    } else if (jumpHeld_) {
        // Time counts only from the frame after the press: a hold of 0.1 with frames of 0.04 is
        // released on the third one.
        jumpLeft_ -= dt;
        if (jumpLeft_ <= 0) {
            in.VirtualButtonEvent("Jump", false);
            jumpHeld_ = false;
            jumpLeft_ = 0;
        }
    }
    if (!press_.empty()) {
        in.PressUiButton(press_);
        press_.clear();
    }
    if (!pressVirtual_.empty()) {
        in.VirtualButtonEvent(pressVirtual_, true);
        in.VirtualButtonEvent(pressVirtual_, false);
        pressVirtual_.clear();
    }
    if (tap_) {
        Camera* cam = world.MainCamera();
        // Without a camera the world point itself serves as the screen point.
        Vec2 screen = cam ? cam->WorldToScreen({tapAt_.x, tapAt_.y, 0}) : tapAt_;
        in.PointerButton(screen, true);
        in.PointerButton(screen, false);
        tap_ = false;
        lift_ = true;
    } else if (lift_) {
        // The finger leaves the screen: the pointer rests where nothing of the world is, so
        // what reacts to the pointer over it (the score board) does not open by itself.
        in.PointerMoved({world.ScreenSize().x / 2, 1});
        lift_ = false;
    }
}

}  // namespace draug::game
