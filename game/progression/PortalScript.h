#pragma once
// The longhouse's portal back to battle: while the player stands in its zone a yes/no
// dialog is shown; the on-screen "Yes" enters the battle, "No" hides the dialog until the
// player steps in again.
#include "content/Reflect.h"

namespace draug::game {

class PortalScript : public Script {
public:
    Ref<Entity> portalDialog;

    void OnZoneEnter(const ZoneEvent& other) override;
    void OnZoneExit(const ZoneEvent& other) override;
    void OnFrame() override;
    void Reflect(Reflector& r) override;
};

}  // namespace draug::game
