#pragma once
// The first visit's hint of the controls: a short line for each thing to try (walk, jump,
// attack, roll, crouch; use in the longhouse), written for the device in use (the keys and
// the pad name their bindings, a touch screen its stick and buttons), each going away once
// the player has done it. When every one is done the hint goes for good: `seenFlag` (a bit
// of its own per place) is kept in the player's options ("ControlsHint"), so later starts do
// not show it again. Its lines are the labels of its entity's children, top to bottom; with
// more things to try than labels the last lines are dropped.
//
// `teach`: the things, by name, comma-separated: "walk", "jump", "attack", "roll",
// "crouch", "use".
#include <string>
#include <vector>

#include "content/Reflect.h"
#include "input/Input.h"

namespace draug::game {

class PlayerController;

class ControlsHintScript : public Script {
public:
    std::string teach = "walk,jump,attack,roll,crouch";
    int seenFlag = 1;

    void OnBegin() override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;

    // The line that tells how to do a thing on this device ("Jump  [Space]").
    static std::string LineFor(const std::string& thing, const Input& in);

private:
    bool Done(const std::string& thing, Entity* player, const PlayerController* controller) const;
    std::vector<std::string> left_;  // still to try
    // What the lines were last written for: they change only with the things left, the
    // device and the pause (bindings change only in the paused Controls screen).
    std::vector<std::string> written_;
    InputDevice writtenFor_ = InputDevice::Keyboard;
    bool writtenPaused_ = false;
    bool linesWritten_ = false;
    Vec3 start_{};
    bool jumpedReady_ = false;  // stood on the ground, so leaving it is a jump
};

}  // namespace draug::game
