#pragma once
// A tap on this entity's collider opens a panel of the hub, but only while the panel's
// exclamation mark shows (the player stands in its zone); so does the action "Interact" (the
// keyboard's and the pad's way), unless a menu is open already. `Panel` is the script that
// owns the panel (the first one of the scene, found when this begins), `Open` its operation
// that shows it, and `PanelField` the content's name of the field that holds it.
#include <string>

#include "content/Reflect.h"
#include "core/World.h"
#include "hub/HubUi.h"
#include "input/Input.h"
#include "ui/UiFocus.h"

namespace draug::game {

template <class Panel, void (Panel::*Open)(), const char* PanelField>
class PanelTouchScript final : public Script {
    Ref<Panel> panel_;

    std::string hintText_;

public:
    Ref<Entity> exclamationMark;  // the panel's mark (the same entity as the panel script's)
    // Optional: a label shown on the desktop while the mark shows and no menu is open, its
    // text led by the key or pad button of "Interact" ("[E] Trade"). Hidden at start.
    Ref<Label> keyHint;

    void OnBegin() override {
        panel_ = GetWorld().template FindScript<Panel>();
        if (Label* l = keyHint.Get()) {
            hintText_ = l->Text();
            l->GetEntity().SetActive(false);
        }
    }
    void OnTapped() override {
        if (!hub::IsShowing(exclamationMark)) return;
        if (Panel* p = panel_.Get()) (p->*Open)();
    }
    void OnFrame() override {
        const bool menuOpen = UiFocus::PanelOpen(GetWorld());
        if (Label* l = keyHint.Get()) {
            std::string key = BindingHint(GetWorld().GetInput(), "Interact");
            bool show = ShowBindingHints() && !key.empty() && hub::IsShowing(exclamationMark) && !menuOpen;
            if (show) l->SetText(key + " " + hintText_);
            if (l->GetEntity().ActiveSelf() != show) l->GetEntity().SetActive(show);
        }
        if (!GetWorld().GetInput().GetButtonDown("Interact") || menuOpen) return;
        OnTapped();
    }
    void Reflect(Reflector& r) override {
        r.Field(PanelField, panel_);
        r.Field("exclamationMark", exclamationMark);
        r.Field("keyHint", keyHint);
    }
};

}  // namespace draug::game
