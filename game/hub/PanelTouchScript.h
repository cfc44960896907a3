#pragma once
// A tap on this entity's collider opens a panel of the hub, but only while the panel's
// exclamation mark shows (the player stands in its zone); so does the action "Interact" (the
// keyboard's and the pad's way), unless a menu is open already. `Panel` is the script that
// owns the panel (the first one of the scene, found when this begins), `Open` its operation
// that shows it, and `PanelField` the content's name of the field that holds it.
#include "content/Reflect.h"
#include "core/World.h"
#include "hub/HubUi.h"
#include "input/Input.h"
#include "ui/UiFocus.h"

namespace draug::game {

template <class Panel, void (Panel::*Open)(), const char* PanelField>
class PanelTouchScript final : public Script {
    Ref<Panel> panel_;

public:
    Ref<Entity> exclamationMark;  // the panel's mark (the same entity as the panel script's)

    void OnBegin() override { panel_ = GetWorld().template FindScript<Panel>(); }
    void OnTapped() override {
        if (!hub::IsShowing(exclamationMark)) return;
        if (Panel* p = panel_.Get()) (p->*Open)();
    }
    void OnFrame() override {
        if (!GetWorld().GetInput().GetButtonDown("Interact") || UiFocus::PanelOpen(GetWorld())) return;
        OnTapped();
    }
    void Reflect(Reflector& r) override {
        r.Field(PanelField, panel_);
        r.Field("exclamationMark", exclamationMark);
    }
};

}  // namespace draug::game
