/*
 * Governs the coroutine frames of sequences: who frees them, what a wait records and how a fault
 * is reported. A Sequence owns its frame until Release or a move gives it up, while a
 * SequenceState frees the one it holds through Destroy.
 */
#include "core/Sequence.h"

#include "core/World.h"
#include "log/Log.h"

namespace draug {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();  // never started: free the frame
}

void Sequence::promise_type::unhandled_exception() {
    // The raw owner pointer is followed only while ownerRef shows that the script still exists.
    Script* owner = state && state->owner && !state->ownerRef.IsGone() ? state->owner : nullptr;
    std::string where = owner ? owner->ClassName() + " on '" + owner->GetEntity().Path() + "'" : std::string("a sequence");
    std::string fault;
    try {
        throw;
    } catch (const std::exception& e) {
        fault = std::string("stopped: ") + e.what();
    } catch (...) {
        fault = "stopped by an unknown fault";
    }
    // The same fault as the owner's last stopped sequence (one started again and again): once.
    if (owner && owner->RepeatsSequenceFault(fault)) return;
    Log::Error("sequence of " + where + " " + fault);
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState* st = h.promise().state;
    // Wait(0.5) begun at game time 12 sets a wake time of 12.5.
    st->wakeTime = st->world->Time() + seconds;
    st->suspendedFrame = st->world->FrameCount();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceState* st = h.promise().state;
    st->wakeTime = st->world->Time();
    st->suspendedFrame = st->world->FrameCount();
}

bool SequenceHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done;
}

void SequenceHandle::Stop() {
    if (auto s = state_.lock()) s->Destroy();
}

void SequenceState::Destroy() {
    if (done && !handle) return;
    done = true;
    if (world) world->sequencesEnded_ = true;
    // A coroutine may be destroyed only while suspended, so one that stops itself as it runs is
    // just marked done; its handle is kept, and a later Destroy can still free the frame.
    if (!running && handle) {
        handle.destroy();
        handle = {};
    }
}

}  // namespace draug
