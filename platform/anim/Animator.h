#pragma once
// The animation controller of an entity: a state machine described in content
// (content/anim/NAME.json, see docs/ARCHITECTURE.md), driving the entity's Sprite frames.
// Content: "animator": {"graph": "player"}.
//
// The game fires triggers, sets bools and floats, plays a state by name and asks whether the
// current state of the first layer has a given name. A name the graph does not know is logged
// once (not a crash); in content it is a load error.
#include <memory>
#include <string>

#include "core/Component.h"

namespace draug {

class Animator : public Component {
public:
    std::string graph;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void Play(const std::string& state);
    bool IsInState(const std::string& state) const;  // current state of the first layer
    const std::string& CurrentState() const;
    float NormalizedTime() const;  // 0 at the state's start, 1 at the end of one pass

    // Advances by game time; runs transitions and animation events. Called by the animation system.
    void Advance(float dt);

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    Animator();
    ~Animator() override;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace draug
