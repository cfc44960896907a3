#pragma once
// What the engine's rooms reach of a world and its scripts do not (World.h keeps it private):
// handing their services over as the world is made (AddWorldSetup, core/Registry.h), and the
// steps of building a scene or a template (content/). Included by the rooms' sources only;
// the game's scripts see World.h alone.
#include <memory>
#include <string>
#include <vector>

#include "core/World.h"

namespace draug {

class WorldRooms {
public:
    // The world frees what it is given to own after its entities, last given first.
    // physics and frame are one object: as the game reaches it, and as the frame steps it.
    static void InstallPhysics(World& w, PhysicsWorld& physics, std::shared_ptr<FramePhysics> frame) {
        w.InstallPhysics(physics, std::move(frame));
    }
    // taps: the input's queue of taps (screen pixels) that the frame hands to colliders.
    static void InstallInput(World& w, std::shared_ptr<Input> input, std::vector<Vec2>& taps) {
        w.InstallInput(std::move(input), taps);
    }
    static void InstallSceneLoader(World& w, SceneLoader load) { w.InstallSceneLoader(std::move(load)); }
    static void InstallCameras(World& w, CameraLookup mainCamera, ScreenToWorld screenToWorld) {
        w.InstallCameras(std::move(mainCamera), std::move(screenToWorld));
    }
    // The stand-ins used until the app hands over the real ones.
    static void InstallSilentAudio(World& w, AudioDevice& silent) { w.InstallSilentAudio(silent); }
    static void InstallMemoryStore(World& w, std::shared_ptr<SettingsStore> store) { w.InstallMemoryStore(std::move(store)); }

    // Building a scene or a template: scripts attached between BeginDeferredCreate and
    // TakeDeferredCreates wait for their OnCreate, which RunCreate runs.
    static size_t BeginDeferredCreate(World& w) { return w.BeginDeferredCreate(); }
    static std::vector<Script*> TakeDeferredCreates(World& w, size_t mark) { return w.TakeDeferredCreates(mark); }
    static void RunCreate(World& w, Script* s) { w.RunCreate(s); }
    // Destroys every entity not kept across scenes, at once; then the systems hear of the load.
    static void ClearSceneForLoad(World& w) { w.ClearSceneForLoad(); }
    static void NotifySceneLoaded(World& w) { w.NotifySceneLoaded(); }
};

}  // namespace draug
