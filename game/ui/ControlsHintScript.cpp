/*
 * Teaches the controls by keeping a list of things still to try. OnBegin fills the list from
 * `teach`, unless the player's options already hold this hint's flag. Each frame OnFrame strikes
 * out what Done finds the player doing, then rewrites the child labels through LineFor if
 * something they depend on has changed. An empty list stores the flag and switches the entity off.
 */
#include "ui/ControlsHintScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "input/Input.h"
#include "player/PlayerAttack.h"
#include "player/PlayerController.h"
#include "ui/PlayerOptions.h"
#include "ui/Widgets.h"

namespace draug::game {

namespace {

bool Touch(const Input& in) {
#ifdef __ANDROID__
    (void)in;
    // On Android the touch wording is used whatever device was last active, so LineFor's pad lines
    // do not appear there.
    return true;
#else
    return in.LastDevice() == InputDevice::Pointer;
#endif
}

// "[A] [D]" for the keys of an axis's two directions (or the positive one alone).
std::string AxisKeys(const Input& in, bool negative, bool positive) {
    // Both directions together mean Horizontal, one alone means Vertical: crouch asks for the
    // negative side only and gets Vertical's first negative key.
    const Action* a = in.Actions().Find(negative && positive ? "Horizontal" : "Vertical");
    if (!a) return "";
    std::string out;
    if (negative && !a->negativeKeys.empty()) out += std::string("[") + KeyName(a->negativeKeys.front()) + "]";
    if (positive && !a->keys.empty()) out += std::string(out.empty() ? "" : " ") + "[" + KeyName(a->keys.front()) + "]";
    return out;
}

bool Shown(const World& w, const char* name) {
    const Entity* e = w.FindEntity(name);
    return e && e->ActiveInHierarchy();
}

}  // namespace

std::string ControlsHintScript::LineFor(const std::string& thing, const Input& in) {
    const bool touch = Touch(in);
    const bool pad = !touch && in.LastDevice() == InputDevice::Pad;
    if (thing == "walk") return touch ? "Walk: the stick" : pad ? "Walk: the stick or d-pad" : "Walk  " + AxisKeys(in, true, true);
    if (thing == "jump") return touch ? "Jump: the Jump button" : "Jump  " + BindingHint(in, "Jump");
    if (thing == "attack") return touch ? "Attack: the Attack button" : "Attack  " + BindingHint(in, "Attack");
    if (thing == "roll") return touch ? "Roll: walk, then stick down" : "Roll  " + BindingHint(in, "Fire3");
    if (thing == "crouch") return touch ? "Crouch: stick down" : pad ? "Crouch: down" : "Crouch  " + AxisKeys(in, true, false);
    if (thing == "use") return touch ? "Use: tap it when its ! shows" : "Use  " + BindingHint(in, "Interact");
    return thing;
}

void ControlsHintScript::OnBegin() {
    PlayerOptions* options = PlayerOptions::Of(GetWorld());
    // A bit test, so places do not disturb each other: with 1 stored, a hint whose seenFlag is 2
    // still shows, and finishing it stores 1 | 2 = 3. Without player options the hint counts as
    // unseen.
    const bool seen = options && (options->Get("ControlsHint") & seenFlag) != 0;
    left_.clear();
    linesWritten_ = false;
    if (!seen) {
        std::stringstream list(teach);
        for (std::string thing; std::getline(list, thing, ',');)
            if (!thing.empty()) left_.push_back(thing);
    }
    // Walking and jumping are both measured from here.
    if (Entity* p = GetWorld().FindEntity("Player")) start_ = p->Position();
    if (left_.empty()) GetEntity().SetActive(false);
}

bool ControlsHintScript::Done(const std::string& thing, Entity* p, const PlayerController* c) const {
    World& w = GetWorld();
    // Judged by the open window alone, so it comes before the test for a player.
    if (thing == "use") return Shown(w, "ShopWindow") || Shown(w, "ScorePanel");
    if (!p) return false;
    // Distance from the start, not the path walked: pacing within 1 unit of it does not count.
    if (thing == "walk") return std::fabs(p->Position().x - start_.x) > 1;
    // Being off the ground is not enough. The player must have stood on it before, which rules out
    // dropping in at the start, must not be rolling, and must be more than 0.5 above the starting
    // height, which rules out stepping off a ledge.
    if (thing == "jump") return c && jumpedReady_ && !c->isGrounded && !c->IsRolling() && p->Position().y > start_.y + 0.5f;
    if (thing == "roll") return c && c->IsRolling();
    if (thing == "crouch") return c && c->crouching;
    if (thing == "attack") {
        auto* a = p->GetScript<PlayerAttack>();
        return a && !a->canAttack;
    }
    // A name not known here is never done and keeps the hint up. Names must match exactly: "walk,
    // jump" yields " jump" with its space.
    return false;
}

void ControlsHintScript::OnFrame() {
    static const std::string kPlayer = "Player";
    Entity* p = GetWorld().FindEntity(kPlayer);
    const PlayerController* c = p ? p->GetScript<PlayerController>() : nullptr;
    if (c && c->isGrounded) jumpedReady_ = true;
    left_.erase(std::remove_if(left_.begin(), left_.end(), [&](const std::string& t) { return Done(t, p, c); }), left_.end());
    if (left_.empty()) {
        if (PlayerOptions* options = PlayerOptions::Of(GetWorld()))
            options->Set("ControlsHint", options->Get("ControlsHint") | seenFlag);
        GetEntity().SetActive(false);
        return;
    }
    const Input& in = GetWorld().GetInput();
    // While a menu holds the game still, its panels have the screen: the hint waits, blank.
    const bool paused = GetWorld().TimeScale() == 0;
    if (linesWritten_ && paused == writtenPaused_ && in.LastDevice() == writtenFor_ && left_ == written_) return;
    linesWritten_ = true;
    writtenPaused_ = paused;
    writtenFor_ = in.LastDevice();
    written_ = left_;
    size_t i = 0;
    for (Entity* child : GetEntity().Children()) {
        auto* label = child->GetComponent<Label>();
        if (!label) continue;
        // Labels past the end of the list are blanked, so the remaining lines move up as things
        // are done.
        label->SetText(!paused && i < left_.size() ? LineFor(left_[i], in) : std::string());
        ++i;
    }
}

void ControlsHintScript::Reflect(Reflector& r) {
    r.Field("teach", teach);
    r.Field("seenFlag", seenFlag);
}

DRAUG_SCRIPT(ControlsHintScript);

}  // namespace draug::game
