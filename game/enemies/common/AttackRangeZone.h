#pragma once
// An enemy's zone on one of its children that tells the enemy's controller (the nearest one at
// or above it, found once the entity is built) when the player comes in and goes out. Once the
// enemy or the player is dead the controller has been removed: the zone then does nothing.
// `Controller` is the enemy's controller class, complete where the zone is declared.
#include "content/Reflect.h"
#include "core/Entity.h"

namespace draug::game {

template <class Controller>
class PlayerZone : public Script {
public:
    void OnCreate() override { controller_ = GetEntity().template GetScriptInParent<Controller>(); }
    void OnZoneEnter(const ZoneEvent& other) override {
        if (other.tag != "Player") return;
        if (Controller* c = controller_.Get()) PlayerEntered(*c, other);
    }
    void OnZoneExit(const ZoneEvent& other) override {
        if (other.tag != "Player") return;
        if (Controller* c = controller_.Get()) PlayerLeft(*c);
    }
    void Reflect(Reflector& r) override { r.Field(controllerField_, controller_); }

protected:
    // The content's name of the field that holds the controller.
    explicit PlayerZone(const char* controllerField) : controllerField_(controllerField) {}
    virtual void PlayerEntered(Controller& c, const ZoneEvent& other) = 0;
    virtual void PlayerLeft(Controller& c) = 0;

private:
    const char* controllerField_;
    Ref<Controller> controller_;
};

// The attack zone every fighting enemy has: the player inside it is in attack range, and
// entering it starts an attack at once (whatever the enemy is doing).
template <class Controller>
class AttackRangeZone : public PlayerZone<Controller> {
protected:
    using PlayerZone<Controller>::PlayerZone;
    void PlayerEntered(Controller& c, const ZoneEvent&) override {
        c.inAttackRange = true;
        c.Attack();
    }
    void PlayerLeft(Controller& c) override { c.inAttackRange = false; }
};

}  // namespace draug::game
