#pragma once
// What the world drives in the rooms above core without knowing their classes. Each room hands
// its part to every world as the world is made (AddWorldSetup in core/Registry.h): physics its
// world, input its state, render the camera lookup, content the scene loader, audio and the
// store their stand-ins until the app hands over the real ones (World::SetAudio, SetStore).
#include <functional>
#include <string>
#include <vector>

#include "core/Math.h"

namespace draug {

class World;
class Entity;
class Camera;

// The physics a frame steps (physics/PhysicsWorld implements it).
class FramePhysics {
public:
    virtual ~FramePhysics() = default;
    // One fixed step: bodies moved to where scripts put their entities, stepped, written back.
    virtual void Step(float dt) = 0;
    // The zone and contact events recorded since, handed to the scripts.
    virtual void DispatchEvents() = 0;
    // A new scene: every pair of layers collides again.
    virtual void ResetLayerCollisions() = 0;
    // The entity of every enabled collider that holds the world point, one per collider, in the
    // order the colliders were made (a tap's candidates).
    virtual void EntitiesAt(Vec2 point, std::vector<Entity*>& out) = 0;
};

// Loads a scene into the world now; false (and logged) on an error, the running scene kept.
using SceneLoader = std::function<bool(World&, const std::string& name)>;
// The camera the world is seen through (null when there is none), and where a screen point
// lands in the world seen through a camera.
using CameraLookup = std::function<Camera*(const World&)>;
using ScreenToWorld = std::function<Vec2(const Camera&, Vec2 screen)>;

}  // namespace draug
