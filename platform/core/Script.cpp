#include "core/Script.h"

#include "core/Entity.h"
#include "core/World.h"

namespace draug {

Script::~Script() {
    for (auto& w : sequences_)
        if (auto s = w.lock()) s->Destroy();
}

World& Script::GetWorld() const { return entity_->GetWorld(); }

void Script::SetEnabled(bool enabled) {
    if (enabled_ == enabled || removed_) return;
    enabled_ = enabled;
    if (enabled) GetWorld().QueueBegin(this);
}

bool Script::IsLive() const {
    return enabled_ && !removed_ && entity_->ActiveInHierarchy() && !entity_->IsDestroyPending();
}

SequenceHandle Script::Start(Sequence sequence) { return GetWorld().StartSequence(*this, std::move(sequence)); }

void Script::StopAllSequences() { GetWorld().EndSequencesOf(this); }

float Script::DeltaTime() const { return GetWorld().DeltaTime(); }
float Script::FixedDeltaTime() const { return GetWorld().FixedDeltaTime(); }

bool Script::RepeatsSequenceFault(const std::string& fault) {
    if (fault == sequenceFault_) return true;
    sequenceFault_ = fault;
    return false;
}

}  // namespace draug
