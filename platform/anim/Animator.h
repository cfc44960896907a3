#pragma once
// The animation controller of an entity: a state machine described in content
// (content/anim/NAME.json), driving the entity's Sprite frames.
// Content: "animator": {"graph": "player"}.
//
// The game fires triggers, sets bools and floats, plays a state by name and asks whether the
// current state of the first layer has a given name. A name the graph does not know is logged
// once (not a crash); in content it is a load error.
//
// Graph format (every key is checked; "comment" is allowed in the graph, states, transitions
// and events):
//   {"sheet": "draug",                              sprite sheet of every state
//    "parameters": {"Idle": "bool", "Speed": "float", "Attack": "trigger"},
//    "default": "Draug_idle_anim",                  the state it starts in
//    "states": {"Draug_idle_anim": {"animation": "idle"},        a sheet animation (frames, fps, loop)
//               "Draug_walk_anim": {"animation": "walk", "speed": 1.0, "loop": true, "sheet": "draug"}},
//    "transitions": [
//      {"from": "Draug_idle_anim", "to": "Draug_attack_anim", "when": [["Attack"]]},
//      {"from": "Any", "to": "Draug_death_anim", "when": [["Death"]]},
//      {"from": ["Draug_idle_anim", "Draug_walk_anim"], "to": "X", "when": [["Idle", "==", false]]},
//      {"from": "Draug_attack_anim", "to": "Draug_idle_anim", "exitTime": 1.0},
//      {"from": "Walk", "to": "Idle", "when": [["Speed", "<", 0.1]], "exitTime": 0.5}],
//    "events": [{"state": "Draug_attack_anim", "frame": 3, "call": "DraugController.Strike"}]}
//
// Conditions (all of a transition's must hold): ["T"] trigger T is set or bool T is true;
// ["B", "==", false] / ["B", "!=", true] bools; ["F", ">", 0.1] / ["F", "<", 0.1] floats.
// exitTime: the transition waits until the state's normalized time (1 = one pass of its
// animation, counting on over loops) has reached it.
// Once per frame, after the time step, the transitions are tried in file order and the first
// that holds is taken (at most one per frame); the triggers it tests are consumed. A trigger
// that nothing takes stays set until a transition uses it or ResetTrigger. "Any" matches every
// state except the target itself, so a trigger fired every frame does not restart its state;
// an explicit "from" X "to" X restarts X.
// Entering a state (default, transition or Play) starts it at frame 0; Play of a looping state
// that is already current lets it run on (a script may play a walk state every frame), any
// other Play restarts the state. A non-looping state holds its last frame.
// Events: when a state reaches the frame (once per pass), the operation "Class.Operation" is
// called on the live script of that class on the same entity (Reflect's r.Operation). At load
// the class must be a script on the entity and have that operation. Instead of "call", an
// event may say {"activate": "Child/Path"} or {"deactivate": "Child/Path"} to switch a child
// entity of the animated one (a blade's damage area during the frames of a swing), or
// {"sound": "clip"} to play a clip as a one-shot (through the entity's AudioSource if it has
// one, else as an effect at full volume): wing beats, cries, thuds.
// Time is game time (World::DeltaTime): it stops at timeScale 0 and slows in the hit-stop.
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

    int CurrentFrameIndex() const;  // index into the current state's animation frames

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    Animator();
    ~Animator() override;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace draug
