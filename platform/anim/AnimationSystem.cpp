/*
 * Steps the animators of active entities that are not about to be destroyed; those of inactive
 * entities keep their state and time.
 */
#include "anim/AnimationSystem.h"

#include "anim/Animator.h"
#include "core/Entity.h"
#include "core/Registry.h"

namespace draug {

void AnimationSystem::AfterSequences(World& world) {
    float dt = world.DeltaTime();
    for (Animator* a : world.ComponentsOf<Animator>()) {
        const Entity& e = a->GetEntity();
        if (!e.ActiveInHierarchy() || e.IsDestroyPending()) continue;
        a->Advance(dt);
    }
}

namespace {
// The initialiser's side effect adds the factory; the bool just gives it somewhere to run.
const bool kRegistered = [] {
    AddSystemFactory([](World&) { return std::make_unique<AnimationSystem>(); });
    return true;
}();
}  // namespace

}  // namespace draug
