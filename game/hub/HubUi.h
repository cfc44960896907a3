#pragma once
// Small helpers the hub's scripts share for the entities and labels set at design time.
// A reference that is unset or whose target is gone is left alone: the hub's pieces never
// reach through a destroyed entity.
#include <string>

#include "core/Entity.h"
#include "ui/Widgets.h"

namespace draug::game::hub {

// Whether the entity is showing: set, alive, itself and every ancestor active.
inline bool IsShowing(const Ref<Entity>& e) {
    Entity* p = e.Get();
    return p && p->ActiveInHierarchy() && !p->IsDestroyPending();
}

inline void SetText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.Get()) l->SetText(std::move(text));
}

// Numbers in labels are plain decimal integers.
inline void SetNumber(const Ref<Label>& label, int value) { SetText(label, std::to_string(value)); }

}  // namespace draug::game::hub
