#pragma once
// Parts of an entity that the engine itself drives: bodies, colliders, sprites, animators,
// audio sources, UI widgets, cameras. Scripts are not components; they have hooks of their own.
#include <cstdint>

#include "core/Object.h"

namespace draug {

class Entity;
class World;

class Component : public Object {
public:
    ~Component() override = default;
    Entity& GetEntity() const { return *entity_; }
    World& GetWorld() const;

    // Called once, when the entity becomes active for the first time after creation,
    // and again every time it is activated. Off is called when it is deactivated or destroyed.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Called when the entity's scale or parent changes (colliders rebuild their shapes).
    virtual void OnTransformShapeChanged() {}

    uint64_t Serial() const { return serial_; }

private:
    friend class Entity;
    Entity* entity_ = nullptr;
    uint64_t serial_ = 0;
};

}  // namespace draug
