#pragma once
// One row of the Controls screen: a binding slot (a button action, "Jump", or an axis
// direction, "Horizontal+") with its name, its key button and, for a button action, its pad
// button. The buttons call ChooseKey / ChoosePad, which ask the screen above the row to wait
// for the new binding. The screen fills the row's texts (Show).
//
// Content: on the row's entity; "slot", "nameText" (a label), "keyButton" (a button),
// "padButton" (a button; button actions only: an axis row says in plain content text that the
// stick and the d-pad drive it).
#include <string>

#include "content/Reflect.h"
#include "ui/Widgets.h"

namespace draug {
class ActionMap;
}

namespace draug::game {

class ControlsRowScript : public Script {
  public:
    std::string slot;
    Ref<Label> nameText;
    Ref<Button> keyButton;
    Ref<Button> padButton;

    void ChooseKey();
    void ChoosePad();
    // Writes the slot's bindings from `map`; `keyPrompt` / `padPrompt`, when not empty, stand
    // in the button the screen is waiting on.
    void Show(const ActionMap& map, const std::string& keyPrompt, const std::string& padPrompt);

    void Reflect(Reflector& r) override;

  private:
    void Choose(bool pad);  // asks the screen above the row to wait for a key or a pad button
};

}  // namespace draug::game
