#pragma once
// Advances every Animator of an active entity by the frame's game time, after the sequences
// have resumed (so triggers, bools and plays of this frame's hooks and sequences are seen in the
// same frame). Registered with the app's systems; tests add one to their World by hand.
#include "core/World.h"

namespace draug {

class AnimationSystem : public System {
public:
    void AfterSequences(World& world) override;
};

}  // namespace draug
