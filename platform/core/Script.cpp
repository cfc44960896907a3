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
    GetWorld().RefreshLive(this);
    if (enabled) GetWorld().QueueBegin(this);
}

bool Script::IsLive() const {
    return enabled_ && !removed_ && entity_->ActiveInHierarchy() && !entity_->IsDestroyPending();
}

SequenceHandle Script::Start(Sequence sequence) { return GetWorld().StartSequence(*this, std::move(sequence)); }

void Script::StopAllSequences() { GetWorld().EndSequencesOf(this); }

float Script::DeltaTime() const { return GetWorld().DeltaTime(); }
float Script::FixedDeltaTime() const { return GetWorld().FixedDeltaTime(); }

Script::Faults& Script::GetFaults() {
    if (!faults_) faults_ = std::make_unique<Faults>();
    return *faults_;
}

bool Script::RepeatsSequenceFault(const std::string& fault) {
    Faults& f = GetFaults();
    if (fault == f.sequence) return true;
    f.sequence = fault;
    return false;
}

}  // namespace draug
