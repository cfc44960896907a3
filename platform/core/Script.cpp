/*
 * Passes a script's enabling, sequences and frame times on to its World, which is reached through
 * entity_, so those calls need an attached script. The rarely read data behind rare_ may be
 * absent, and GetRare makes it on demand.
 */
#include "core/Script.h"

#include "core/Entity.h"
#include "core/World.h"

namespace draug {

// The hot fields fill the first line exactly: a field added to Script belongs in Rare.
static_assert(sizeof(Script) == 64);

Script::~Script() {
    if (!rare_) return;
    // The sequences are held weakly: states already freed are skipped, and the rest end with their
    // script.
    for (auto& w : rare_->sequences)
        if (auto s = w.lock()) s->Destroy();
}

const std::string& Script::ClassName() const {
    static const std::string none;
    return rare_ ? rare_->className : none;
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

Script::Rare& Script::GetRare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

bool Script::RepeatsSequenceFault(const std::string& fault) {
    Rare& f = GetRare();
    // Only the last fault is remembered, so stops with A, A, B, A return false, true, false,
    // false.
    if (fault == f.sequence) return true;
    f.sequence = fault;
    return false;
}

}  // namespace draug
