#pragma once
// Base of every game behaviour. The engine calls the hooks below; see docs/ARCHITECTURE.md
// for the order within a frame.
//
//  OnCreate      when the script is created (scene load or template instance), after every
//                design-time field of the whole scene or template is set; also for a script
//                that starts disabled. Lookups by name and class work here.
//  OnBegin       once, before the first other hook, when the script is enabled and its entity
//                active (at the start of the next frame, or just before the first hook it gets).
//  OnFrame       every frame.                       OnLateFrame  every frame after all OnFrame.
//  OnPhysicsStep every fixed step, before the physics world steps.
//  OnZoneEnter/OnZoneExit  another collider entered/left a trigger zone of this entity.
//  OnContact     a solid collision of one of this entity's colliders began.
//  OnTapped      a pointer press landed on one of this entity's colliders.
// A disabled script, or one on an inactive entity, gets no hook but OnCreate.
//
// A hook runs only for a script that has begun, is enabled and not removed, and whose entity
// is active in the hierarchy and not being destroyed. A script made during a frame gets its
// first hooks in the next frame, after its OnBegin. A fault in a hook (an exception, say from
// a gone Ref) is caught and logged with the class, the hook and the entity's path, and the
// frame goes on; a hook that fails the same way frame after frame is logged once as it starts
// failing and once (an info line with the count) as it runs clean again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"
#include "core/Sequence.h"

namespace draug {

class Entity;
class World;
class Collider;
class Reflector;

struct ZoneEvent {
    Ref<Collider> collider;  // the other collider
    Ref<Entity> entity;      // its entity
    std::string tag;         // the other entity's tag and name when the event happened
    std::string name;
    Ref<Collider> zone;      // this entity's zone that was entered or left
};

struct ContactEvent {
    Ref<Collider> collider;  // the other collider
    Ref<Entity> entity;      // its entity
    std::string tag;
    std::string name;
    Ref<Collider> own;       // this entity's collider
};

class Script : public Object {
public:
    ~Script() override;

    virtual void OnCreate() {}
    virtual void OnBegin() {}
    // The three hooks of every frame do nothing here and note so: the world then stops calling
    // the ones a script's class leaves alone (an override should not call these).
    virtual void OnFrame() { unusedHooks_ |= kFrameHook; }
    virtual void OnPhysicsStep() { unusedHooks_ |= kPhysicsStepHook; }
    virtual void OnLateFrame() { unusedHooks_ |= kLateFrameHook; }
    virtual void OnZoneEnter(const ZoneEvent&) {}
    virtual void OnZoneExit(const ZoneEvent&) {}
    virtual void OnContact(const ContactEvent&) {}
    virtual void OnTapped() {}
    // The app is going to the background (a phone's home button, a call) or being ended by
    // the system, which may kill it there without another word: pause what runs. Every live
    // script that has begun hears it, between frames; the store is written right after.
    virtual void OnBackground() {}

    // Lists design-time fields (for content loading and --dump) and the public operations that
    // content may call (buttons, animation events).
    virtual void Reflect(Reflector&) {}

    Entity& GetEntity() const { return *entity_; }
    World& GetWorld() const;
    const std::string& ClassName() const;
    uint64_t Serial() const { return serial_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsRemoved() const { return removed_; }
    bool HasBegun() const { return begun_; }
    // Enabled, not removed, entity active and not being destroyed.
    bool IsLive() const;

    // Starts a sequence owned by this script; its first stretch runs before Start returns.
    SequenceHandle Start(Sequence sequence);
    void StopAllSequences();
    size_t TrackedSequenceCount() const { return rare_ ? rare_->sequences.size() : 0; }  // running or not yet forgotten
    // Called as a sequence of this script stops on a fault: true when the last one to stop
    // stopped the same way (a sequence started again every frame is then logged once).
    bool RepeatsSequenceFault(const std::string& fault);

    // Frame time in game seconds (scaled by timeScale), and the fixed step.
    float DeltaTime() const;
    float FixedDeltaTime() const;

private:
    friend class Entity;
    friend class World;
    enum : uint8_t { kFrameHook = 1, kPhysicsStepHook = 2, kLateFrameHook = 4 };
    // What every frame's calls of the hooks read fills the first 64 bytes, and the fields of
    // its class follow at once: a pass over a crowd's scripts reads the hot fields of the base
    // and of a small class in about two cache lines, asked for ahead. The rest waits in rare_.
    Entity* entity_ = nullptr;
    uint32_t slot_ = 0;        // where it is in the world's list of scripts
    bool enabled_ = true;
    bool begun_ = false;
    bool removed_ = false;
    bool faulted_ = false;     // rare_ holds the hook that last failed
    uint8_t unusedHooks_ = 0;  // the hooks of every frame found to be the ones above
    uint64_t serial_ = 0;
    // What a script reads now and then: its class's name, its sequences, and the fault its
    // hook last logged while it keeps repeating (a hook that fails the same way every frame is
    // reported when it starts failing and when it stops). Made as the script is attached.
    struct Rare {
        std::string className;
        std::vector<std::weak_ptr<SequenceState>> sequences;
        std::string hook;
        std::string text;
        int repeats = 0;
        std::string sequence;  // how its last stopped sequence stopped
    };
    std::unique_ptr<Rare> rare_;
    Rare& GetRare();
};

}  // namespace draug
