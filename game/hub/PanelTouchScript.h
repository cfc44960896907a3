#pragma once
// A tap on this entity's collider opens a panel of the hub, but only while the panel's
// exclamation mark shows (the player stands in its zone). `Panel` is the script that owns the
// panel: the first one of the scene, found when this begins.
#include "content/Reflect.h"
#include "core/World.h"
#include "hub/HubUi.h"

namespace draug::game {

template <class Panel>
class PanelTouchScript : public Script {
    Ref<Panel> panel_;
    const char* panelField_;

public:
    Ref<Entity> exclamationMark;  // the panel's mark (the same entity as the panel script's)

    void OnBegin() override { panel_ = GetWorld().template FindScript<Panel>(); }
    void OnTapped() override {
        if (!hub::IsShowing(exclamationMark)) return;
        if (Panel* p = panel_.Get()) Open(*p);
    }
    void Reflect(Reflector& r) override {
        r.Field(panelField_, panel_);
        r.Field("exclamationMark", exclamationMark);
    }

protected:
    // The content's name of the field that holds the panel's script.
    explicit PanelTouchScript(const char* panelField) : panelField_(panelField) {}
    virtual void Open(Panel& panel) = 0;
};

}  // namespace draug::game
