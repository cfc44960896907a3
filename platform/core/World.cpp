/*
 * Keeps the entities and scripts of a running game, finds them by name or class, calls their hooks
 * once a frame and frees them when they are destroyed. Frame sets the order: input and taps,
 * pending begins, physics steps, OnFrame, sequences, late hooks, drawing, then the clean-up and a
 * requested scene load. Ending something has two stages: Destroy and OnScriptRemoved only set
 * flags, and FlushDestroyed later frees what they flagged, so raw pointers in the lists stay good
 * in between. scripts_ and unusedHooks_ are parallel lists tied to each script's slot_, so they
 * must change together.
 */
#include "core/World.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "core/Prefetch.h"
#include "core/Registry.h"
#include "log/Log.h"

namespace draug {

World::World() : namesStamp_(0) {
    // Draws a first stamp of 1 or more, so it cannot equal the 0 that a fresh EntityName starts
    // with.
    NamesChanged();
    // Frame and DispatchTaps use framePhysics_ and taps_ without a null check, so both must be
    // installed before the first frame.
    SetUpWorld(*this);
}

void World::NamesChanged() {
    // One count serves all worlds, and it is atomic so that worlds on different threads still draw
    // different stamps.
    static std::atomic<uint64_t> count{0};
    namesStamp_ = ++count;
}

World::~World() {
    // Coroutine frames go first: freeing one runs the destructors of its locals, which may still
    // refer to scripts and entities.
    for (auto& s : sequences_) s->Destroy();
    sequences_.clear();
    // Children before parents does not matter: entities hold no owning pointers to each other.
    for (auto& e : entities_)
        for (auto& c : e->components_) c->OnDeactivated();
    entities_.clear();
    // This is a second share of an object that services_ also holds. Dropping it here lets the
    // loop below decide when physics is freed, in its place among the services.
    framePhysics_.reset();
    while (!services_.empty()) services_.pop_back();
}

void World::InstallPhysics(PhysicsWorld& physics, std::shared_ptr<FramePhysics> frame) {
    physics_ = &physics;
    // One share is kept for stepping; the other goes into services_, which sets the order of
    // freeing.
    framePhysics_ = frame;
    services_.push_back(std::move(frame));
}

void World::InstallInput(std::shared_ptr<Input> input, std::vector<Vec2>& taps) {
    // The raw pointer is read before the move below empties the shared one. InstallMemoryStore
    // does the same.
    input_ = input.get();
    taps_ = &taps;
    services_.push_back(std::move(input));
}

void World::InstallCameras(CameraLookup mainCamera, ScreenToWorld screenToWorld) {
    cameraLookup_ = std::move(mainCamera);
    screenToWorld_ = std::move(screenToWorld);
}

void World::InstallMemoryStore(std::shared_ptr<SettingsStore> store) {
    memoryStore_ = store.get();
    services_.push_back(std::move(store));
}

void World::AddSystem(System* s) {
    // upper_bound places s after those of equal order. With orders -1, 0, 0 in the list, a new 0
    // goes to index 3 and a new -1 to index 1.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), s, [](System* a, System* b) { return a->Order() < b->Order(); });
    systems_.insert(at, s);
}

// Does nothing when s is not listed. Frame walks systems_ with range loops, so a system must not
// be added or removed from inside one of those callbacks.
void World::RemoveSystem(System* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// ---------------------------------------------------------------- entities and indexes

Entity* World::CreateEntity(const std::string& name, Entity* parent) {
    // Serials only rise, and the indexes are maps keyed by serial, so walking an index entry gives
    // creation order without sorting.
    uint64_t serial = NextSerial();
    entities_.push_back(std::unique_ptr<Entity>(new Entity(*this, name, serial)));
    Entity* e = entities_.back().get();
    auto [it, added] = byName_.try_emplace(name);
    it->second.emplace(serial, e);
    // Only a new key changes the stamp. Another entity under a known name changes the map inside
    // the entry, and the pointers that EntityName keeps to that entry stay good, even when byName_
    // rehashes.
    if (added) NamesChanged();
    if (parent) e->SetParent(parent, false);
    return e;
}

namespace {
// Walks from the lowest serial up, so the earliest created match wins.
Entity* FirstActive(const std::map<uint64_t, Entity*>& entry) {
    for (auto& [serial, e] : entry)
        if (e->ActiveInHierarchy() && !e->IsDestroyPending()) return e;
    return nullptr;
}
}  // namespace

Entity* World::FindEntity(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : FirstActive(it->second);
}

Entity* World::FindEntity(const EntityName& name) const {
    // The world is compared as well as the stamp, as one EntityName may be used with several
    // worlds in turn.
    if (name.world_ != this || name.stamp_ != namesStamp_) {
        auto it = byName_.find(name.name_);
        // A missing name is remembered as null, so asking again costs no hash until the stamp
        // changes.
        name.entry_ = it == byName_.end() ? nullptr : &it->second;
        name.world_ = this;
        name.stamp_ = namesStamp_;
    }
    // Only the index entry is cached. Whether an entity is active is checked at each call, since
    // that changes without a new stamp.
    return name.entry_ ? FirstActive(*name.entry_) : nullptr;
}

// Moves e between name entries under its old serial, so a renamed entity keeps its place in
// creation order.
void World::RenameIndexed(Entity* e, const std::string& oldName, const std::string& newName) {
    auto it = byName_.find(oldName);
    if (it != byName_.end()) {
        it->second.erase(e->Serial());
        if (it->second.empty()) {
            // Erasing the entry leaves cached pointers to it dangling, so a new stamp must follow
            // at once. The same pair of steps is in FlushDestroyed.
            byName_.erase(it);
            NamesChanged();
        }
    }
    auto [to, added] = byName_.try_emplace(newName);
    to->second.emplace(e->Serial(), e);
    if (added) NamesChanged();
}

// A class's name is one string for as long as the program runs, so its hash is kept by the
// name's address. Two copies of one class's type information (one per shared library) have
// equal names, so they hash alike and the table takes them for one class, as type_index does.
size_t World::TypeHash::operator()(std::type_index type) const noexcept {
    struct Slot {
        const char* name = nullptr;
        size_t hash = 0;
    };
    // The names lie side by side in the program's data: the address is mixed before it picks
    // a slot, so that the few classes asked for every frame seldom share one.
    constexpr int kSlotBits = 9;
    // One table per thread, so the look-up needs no lock.
    thread_local Slot slots[1 << kSlotBits];
    const char* name = type.name();
    // The product's top 9 bits (a shift by 55) give an index from 0 to 511.
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    // Two names that fall on one slot just replace each other: the cost is a hash worked out
    // again, not a wrong answer.
    if (slot.name != name) slot = {name, type.hash_code()};
    return slot.hash;
}

void World::Register(Object* o, std::type_index type, uint64_t serial) {
    typeIndex_[type].emplace(serial, o);
    ++componentSetVersion_;
}

// The version rises even when nothing is found, which at worst makes a reader rebuild its list. An
// emptied map stays in typeIndex_ for the next object of that type.
void World::Unregister(Object* o, std::type_index type, uint64_t serial) {
    ++componentSetVersion_;
    auto it = typeIndex_.find(type);
    if (it == typeIndex_.end()) return;
    it->second.erase(serial);
}

// The cast needs a type derived from Script, though typeIndex_ holds components too. Scripts are
// registered under their exact class, so one of a derived class is not found through its base.
Object* World::FirstLive(std::type_index type) const {
    auto it = typeIndex_.find(type);
    if (it == typeIndex_.end()) return nullptr;
    for (auto& [serial, o] : it->second)
        if (Findable(*static_cast<Script*>(o))) return o;
    return nullptr;
}

void World::RefreshLive(const Script* s) {
    size_t i = s->slot_;
    // slot_ can be out of date: FlushDestroyed may have dropped s from the list while its entity
    // still waits to be torn down. The slot may then lie past the end or belong to another script,
    // whose bits must not change.
    if (i >= scripts_.size() || scripts_[i] != s) return;
    // Only the top bit changes; the hook bits learned by ForEachScript stay. For example, 0x81
    // becomes 0x01 when the script goes live.
    if (s->IsLive()) unusedHooks_[i] &= static_cast<uint8_t>(~kNotLive);
    else unusedHooks_[i] |= kNotLive;
}

void World::RefreshLiveOf(const Entity& e) {
    for (auto& s : e.scripts_) RefreshLive(s.get());
}

void World::OnScriptAttached(Script* s) {
    // The slot is the index that the two push_backs below fill, so it is taken before them.
    s->slot_ = static_cast<uint32_t>(scripts_.size());
    scripts_.push_back(s);
    unusedHooks_.push_back(s->IsLive() ? 0 : kNotLive);
    Register(s, typeid(*s), s->serial_);
    if (createDefer_ > 0) pendingCreate_.push_back(s);
    else RunCreate(s);
}

void World::RunCreate(Script* s) {
    // A deferred script may have been removed, or its entity destroyed, between attaching and this
    // call.
    if (s->removed_ || s->entity_->IsDestroyPending()) return;
    Guard(s, "OnCreate", [s] { s->OnCreate(); });
    QueueBegin(s);
}

// Returns the scripts attached since the matching BeginDeferredCreate, for the caller to pass to
// RunCreate. Nested loads must finish in reverse order: with 3 scripts waiting, an inner load gets
// mark 3, adds 2, takes just those 2 and leaves the outer 3.
std::vector<Script*> World::TakeDeferredCreates(size_t mark) {
    --createDefer_;
    std::vector<Script*> out(pendingCreate_.begin() + static_cast<std::ptrdiff_t>(mark), pendingCreate_.end());
    pendingCreate_.resize(mark);
    return out;
}

// Takes s out of the class index and ends its sequences at once, but leaves the object allocated
// until FlushDestroyed, so a script may be removed from within its own hook.
void World::OnScriptRemoved(Script* s) {
    s->removed_ = true;
    RefreshLive(s);
    EndSequencesOf(s);
    Unregister(s, typeid(*s), s->serial_);
    scriptsRemoved_ = true;
}

void World::Destroy(Entity* e) {
    // Stops at an entity already marked, whose children were marked with it, so a second call
    // costs nothing.
    if (!e || e->destroyPending_) return;
    e->destroyPending_ = true;
    // The live bits are refreshed now, not at the frame's end, so later hook passes of this frame
    // already see the change.
    RefreshLiveOf(*e);
    destroyPending_ = true;
    for (Entity* c : e->children_) Destroy(c);
}

// ---------------------------------------------------------------- hooks

void World::RunHook(Script* s, const char* hook, const std::function<void()>& fn) {
    if (!s->IsLive()) return;
    EnsureBegun(s);
    // Asked again because OnBegin may itself have removed, disabled or destroyed the script.
    if (s->IsLive()) Guard(s, hook, fn);
}

// Calls fn and keeps the script's last fault in its Rare record. hookDepth_ is a count rather than
// a flag, since hooks nest: a tap can run OnBegin first, and any hook can attach a script whose
// OnCreate runs inside it.
template <class Fn>
void World::Guard(Script* s, const char* hook, Fn&& fn) {
    ++hookDepth_;
    try {
        fn();
        // faulted_ is tested first, as rare_ need not exist before a fault. Success in another
        // hook leaves the record alone.
        if (s->faulted_ && s->rare_->hook == hook) {
            Script::Rare& f = *s->rare_;
            if (f.repeats > 0)
                Log::Info(s->ClassName() + "." + hook + " on '" + s->GetEntity().Path() + "' runs again; the fault came " +
                          std::to_string(f.repeats + 1) + " times in a row");
            // Clearing the hook name makes the same fault, should it return later, count as new
            // and be logged again. A fault that came three times was logged once, left repeats at
            // 2, and is reported as 3.
            f.hook.clear();
            s->faulted_ = false;
            f.repeats = 0;
        }
    } catch (const std::exception& ex) {
        // The same fault again from the same hook is counted, not written again.
        Script::Rare& f = s->GetRare();
        if (f.hook == hook && f.text == ex.what()) {
            ++f.repeats;
        } else {
            Log::Error(s->ClassName() + "." + hook + " on '" + s->GetEntity().Path() + "': " + ex.what());
            f.hook = hook;
            s->faulted_ = true;
            f.text = ex.what();
            f.repeats = 0;
        }
    }
    --hookDepth_;
}

void World::QueueBegin(Script* s) {
    if (!s->begun_) beginQueue_.push_back(s);
}

void World::EnsureBegun(Script* s) {
    if (s->begun_ || !s->IsLive()) return;
    // Set before the call, so a RunHook on this script from inside OnBegin does not begin it
    // twice, and an OnBegin that faults is not tried again.
    s->begun_ = true;
    Guard(s, "OnBegin", [&] { s->OnBegin(); });
}

void World::RunPendingBegins() {
    while (!beginQueue_.empty()) {
        std::vector<Script*> batch;
        // OnBegin may queue more scripts. They land in the emptied queue and the outer loop takes
        // them in this same call. A script that is not live now leaves the queue unbegun, until it
        // is queued again or a RunHook begins it.
        batch.swap(beginQueue_);
        for (Script* s : batch) {
            // A freed script has left the queue already (FlushDestroyed takes it out); one removed
            // since it was queued, or begun early by EnsureBegun, is passed over.
            if (!s->begun_ && !s->removed_) EnsureBegun(s);
        }
    }
}

template <class Fn>
void World::ForEachScript(const char* hook, uint8_t unused, Fn&& fn) {
    // The count is fixed up front: scripts attached by a hook are appended and wait for the next
    // pass. The loop uses indexes because such an append may move the vector.
    size_t n = scripts_.size();
    for (size_t i = 0; i < n; ++i) {
        // The scripts lie all over the heap: ask for those a few ahead while this one runs.
        if (i + kPrefetchAhead < n) Prefetch(scripts_[i + kPrefetchAhead], 2);
        // kNotLive is tested along with the hook's own bit, so a hook passed as 0 still skips
        // scripts that are not live.
        if (unusedHooks_[i] & (unused | kNotLive)) continue;
        Script* s = scripts_[i];
        // A script that has not begun yet was made or enabled during this frame: it waits
        // for the next frame's OnBegin.
        if (!s || !s->begun_) continue;
        Guard(s, hook, [&] { fn(s); });
        // Read after the call: once the script marks this hook as unused, the bit is copied here
        // and later passes skip it without touching the script.
        unusedHooks_[i] |= s->unusedHooks_ & unused;
    }
}

void World::EnterBackground() {
    ForEachScript("OnBackground", 0, [](Script* s) { s->OnBackground(); });
}

// ---------------------------------------------------------------- sequences

SequenceHandle World::StartSequence(Script& owner, Sequence seq) {
    // Release hands over the coroutine frame, so each path from here must either destroy it or
    // store it in a state.
    Sequence::Handle h = seq.Release();
    if (!h) return {};
    if (owner.removed_ || !owner.entity_->ActiveInHierarchy()) {
        Log::Warning("a sequence was started on " + owner.ClassName() + " of '" + owner.entity_->Path() +
                     "', which is removed or inactive; it does not run");
        h.destroy();
        return {};
    }
    auto st = std::make_shared<SequenceState>();
    st->handle = h;
    st->world = this;
    st->owner = &owner;
    st->ownerRef = &owner;
    // Must be set before the first resume, as the body runs up to its first wait inside that call.
    // The pointer is raw; the share in sequences_ keeps the state alive.
    h.promise().state = st.get();
    sequences_.push_back(st);
    // Forget ended sequences now and then, so a script that starts one every frame does not
    // collect them for the rest of the battle.
    auto& mine = owner.GetRare().sequences;
    // True only at 16, 32, 64 and so on (16 & 15 is 0, 17 & 16 is not), so the sweep's cost is
    // spread over many starts.
    if (mine.size() >= 16 && (mine.size() & (mine.size() - 1)) == 0)
        mine.erase(std::remove_if(mine.begin(), mine.end(), [](auto& w) { return w.expired(); }), mine.end());
    mine.push_back(st);
    st->running = true;
    ++hookDepth_;
    h.resume();
    --hookDepth_;
    st->running = false;
    // Reached the end, or was marked done while it ran. The coroutine frame is freed only now,
    // after resume has returned; the state stays listed until ResumeSequences erases it.
    if (h.done() || st->done) {
        st->done = true;
        sequencesEnded_ = true;
        h.destroy();
        st->handle = {};
    } else {
        earliestWake_ = std::min(earliestWake_, st->wakeTime);
    }
    return SequenceHandle(st);
}

size_t World::RunningSequenceCount() const {
    // Ended sequences can stay in the list until the next pass, so the list's size would count too
    // many.
    return static_cast<size_t>(std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->done; }));
}

void World::EndSequencesOf(Script* s) {
    if (!s->rare_) return;
    for (auto& w : s->rare_->sequences)
        if (auto st = w.lock()) st->Destroy();
    s->rare_->sequences.clear();
}

void World::EndSequencesOf(Entity* e) {
    for (auto& s : e->scripts_) EndSequencesOf(s.get());
    for (Entity* c : e->children_) EndSequencesOf(c);
}

void World::ResumeSequences() {
    // time_ is a sum of many small deltas and may fall just short of a wake time: 0.9999995 counts
    // as having reached 1.0.
    constexpr double kEpsilon = 1e-6;
    // Nothing wakes before the earliest wake and nothing ended: the pass would find nothing.
    if (!sequencesEnded_ && time_ + kEpsilon < earliestWake_) return;
    // Reset before the pass so that StartSequence, called from a resumed body, can lower it; the
    // result is merged with `waking` afterwards.
    earliestWake_ = std::numeric_limits<double>::infinity();
    double waking = earliestWake_;  // of those that wait on
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) Prefetch(sequences_[i + kPrefetchAhead].get(), 1);
        {
            // Most sequences are waiting: look without taking a share of the state.
            const SequenceState& waiting = *sequences_[i];
            if (waiting.done || !waiting.handle) continue;
            // A sequence suspended during this frame waits at least until the next one, even if
            // its wake time has already come.
            if (waiting.suspendedFrame >= frame_ || time_ + kEpsilon < waiting.wakeTime) {
                waking = std::min(waking, waiting.wakeTime);
                continue;
            }
        }
        // Holds its own share: the resumed body may start sequences, and the push_back can move
        // the vector's elements.
        std::shared_ptr<SequenceState> st = sequences_[i];
        Script* owner = st->ownerRef.Get();
        if (!owner || owner->removed_ || !owner->entity_->ActiveInHierarchy() || owner->entity_->IsDestroyPending()) {
            // The sequence of an inactive owner is paused, not ended. Its wake time, already past,
            // keeps the early return above from skipping later passes, so it goes on soon after
            // the owner is active again.
            waking = std::min(waking, st->wakeTime);
            continue;
        }
        st->running = true;
        ++hookDepth_;
        st->handle.resume();
        --hookDepth_;
        st->running = false;
        if (st->handle.done() || st->done) {
            st->done = true;
            st->handle.destroy();
            st->handle = {};
        } else {
            waking = std::min(waking, st->wakeTime);
        }
    }
    earliestWake_ = std::min(earliestWake_, waking);  // with those started during the pass
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return s->done; }),
                     sequences_.end());
    sequencesEnded_ = false;
}

void World::TakeWrittenTransforms(std::vector<Entity*>& out) {
    out.clear();
    // The swap gives the world the caller's old buffer, so the two vectors are reused from call to
    // call. Clearing the flags below lets the next write list an entity again.
    out.swap(writtenTransforms_);
    for (Entity* e : out) e->transformListed_ = false;
}

// ---------------------------------------------------------------- the frame

void World::Frame(float realDelta) {
    ++frame_;
    // The cap limits how far one slow frame can move the game: with the default 0.1, a delta of
    // 0.5 s counts as 0.1 s, and at time scale 2 as 0.2 game seconds.
    unscaledDelta_ = std::clamp(realDelta, 0.0f, maxDelta_);
    realTime_ += unscaledDelta_;
    deltaTime_ = unscaledDelta_ * timeScale_;
    time_ += deltaTime_;

    for (System* s : systems_) s->AfterInput(*this);
    DispatchTaps();
    RunPendingBegins();

    physicsAccumulator_ += deltaTime_;
    int steps = 0;
    constexpr int kMaxSteps = 8;
    while (physicsAccumulator_ + 1e-7 >= fixedDelta_ && steps < kMaxSteps) {
        physicsAccumulator_ -= fixedDelta_;
        ++steps;
        // Raised before the scripts' hook, so that movement made by OnPhysicsStep counts as part
        // of this step.
        ++stepSerial_;
        stepping_ = true;
        ForEachScript("OnPhysicsStep", Script::kPhysicsStepHook, [](Script* s) { s->OnPhysicsStep(); });
        framePhysics_->Step(fixedDelta_);
        framePhysics_->DispatchEvents();
    }
    stepping_ = false;
    // With 0.2 s to cover and steps of 0.02, 8 steps use 0.16; the 0.04 left is more than one step
    // and is dropped, so the debt cannot grow from frame to frame.
    if (steps == kMaxSteps && physicsAccumulator_ > fixedDelta_) physicsAccumulator_ = 0;  // a stall: drop it
    // With 0.005 s left of a 0.02 step the fraction is 0.25. The clamp also covers a remainder
    // just below zero, which the tolerance in the loop allows.
    stepFraction_ = static_cast<float>(std::clamp(physicsAccumulator_ / fixedDelta_, 0.0, 1.0));
    // A second round, so scripts made or enabled during the physics steps have begun before
    // OnFrame.
    RunPendingBegins();

    ForEachScript("OnFrame", Script::kFrameHook, [](Script* s) { s->OnFrame(); });
    ResumeSequences();
    for (System* s : systems_) s->AfterSequences(*this);
    ForEachScript("OnLateFrame", Script::kLateFrameHook, [](Script* s) { s->OnLateFrame(); });
    for (System* s : systems_) s->Draw(*this);
    FlushDestroyed();
    if (!pendingScene_.empty()) {
        std::string name;
        // The request is cleared before loading, so a LoadScene call made during the load is kept
        // for the end of the next frame.
        name.swap(pendingScene_);
        LoadSceneNow(name);
    }
}

Vec2 World::DrawOffset(const Entity& e) const {
    const Entity* root = &e;
    while (root->parent_) root = root->parent_;
    if (root->fromStep_ != stepSerial_) return {};  // not moved in the last step
    Vec2 to = root->toStep_ == stepSerial_ ? root->stepTo_ : root->localPosition_.xy();
    // Something moved the root after the step, so its position is drawn as it is.
    if (!(root->localPosition_.xy() == to)) return {};
    Vec2 back = root->stepFrom_ - to;
    if (back.Length() > kMaxDrawnStep) return {};
    // For a step from x = 0 to x = 1 and a fraction of 0.25, back is -1 and the offset -0.75, so
    // the entity is drawn at 0.25.
    return back * (1.0f - stepFraction_);
}

void World::DispatchTaps() {
    auto& taps = *taps_;
    if (taps.empty()) return;
    Camera* cam = MainCamera();
    std::vector<Vec2> points;
    // The queue is emptied before any hook runs, so a tap added by a handler waits for the next
    // frame.
    points.swap(taps);
    std::vector<Entity*> hits;
    for (Vec2 screen : points) {
        Vec2 world = cam ? screenToWorld_(*cam, screen) : screen;
        hits.clear();
        framePhysics_->EntitiesAt(world, hits);
        Entity* top = nullptr;
        float bestOrder = -std::numeric_limits<float>::infinity();
        for (Entity* e : hits) {
            float order = tapOrder_ ? tapOrder_(*e) : static_cast<float>(e->Serial());
            // On equal order the later hit wins.
            if (!top || order >= bestOrder) {
                top = e;
                bestOrder = order;
            }
        }
        if (!top) continue;
        // The Ref reads as null once the entity is gone, which ends the loop below. The count is
        // fixed, so a script added by a tap does not receive that same tap.
        Ref<Entity> target = top;
        size_t n = target->scripts_.size();
        for (size_t i = 0; i < n && target; ++i) {
            Script* s = target->scripts_[i].get();
            RunHook(s, "OnTapped", [s] { s->OnTapped(); });
        }
    }
}

// ---------------------------------------------------------------- end of frame

void World::DeleteEntityTree(Entity* e) {
    // Colliders leave their zones while everything is still alive, so exits can be reported.
    e->torn_ = true;
    // The entity is about to be freed, and its raw pointer must not be handed out by
    // TakeWrittenTransforms.
    if (e->transformListed_) {
        writtenTransforms_.erase(std::remove(writtenTransforms_.begin(), writtenTransforms_.end(), e), writtenTransforms_.end());
        e->transformListed_ = false;
    }
    EndSequencesOf(e);
    for (auto& s : e->scripts_) {
        // A script removed earlier already left the index in OnScriptRemoved.
        if (!s->removed_) Unregister(s.get(), typeid(*s), s->serial_);
        s->removed_ = true;
        RefreshLive(s.get());
    }
    for (auto& c : e->components_) {
        c->OnDeactivated();
        Unregister(c.get(), typeid(*c), c->Serial());
    }
    for (Entity* c : e->children_) DeleteEntityTree(c);
}

void World::FlushDestroyed() {
    // Exit events and destructors may destroy more, which calls for another round. After 16 rounds
    // the flags stay set and the rest waits for the next call.
    for (int round = 0; round < 16 && (destroyPending_ || scriptsRemoved_); ++round) {
        bool entities = destroyPending_;
        // Cleared before the work, so whatever is destroyed during this round sets it again.
        destroyPending_ = false;
        scriptsRemoved_ = false;
        if (entities) {
            std::vector<Entity*> roots;
            for (auto& e : entities_)
                if (e->destroyPending_ && !(e->parent_ && e->parent_->destroyPending_)) roots.push_back(e.get());
            for (Entity* e : roots) DeleteEntityTree(e);
            // Exits are reported after the tear-down but before anything is freed, so handlers
            // still get valid entities.
            framePhysics_->DispatchEvents();
            // A parent destroyed by one of those exits is torn down in the next round, without
            // this child, which is freed in this one.
            for (Entity* e : roots)
                if (e->parent_ && !e->parent_->torn_) {
                    auto& sib = e->parent_->children_;
                    sib.erase(std::remove(sib.begin(), sib.end(), e), sib.end());
                    e->parent_ = nullptr;
                }
        }
        // Drop freed scripts from the hook list, then free scripts and entities.
        size_t kept = 0;
        // Closes the gaps in place and in order: with A, B, C and B removed, C moves to slot 1 and
        // its hook bits move with it.
        for (size_t i = 0; i < scripts_.size(); ++i) {
            Script* s = scripts_[i];
            if (!s || s->removed_ || s->entity_->destroyPending_) continue;
            scripts_[kept] = s;
            s->slot_ = static_cast<uint32_t>(kept);
            unusedHooks_[kept++] = unusedHooks_[i];
        }
        scripts_.resize(kept);
        unusedHooks_.resize(kept);
        // Must come before the scripts are freed below, as the test reads each one.
        beginQueue_.erase(std::remove_if(beginQueue_.begin(), beginQueue_.end(),
                                         [](Script* s) { return s->removed_ || s->entity_->destroyPending_; }),
                          beginQueue_.end());
        for (auto& e : entities_) {
            if (e->destroyPending_) continue;
            auto& v = e->scripts_;
            v.erase(std::remove_if(v.begin(), v.end(), [](auto& s) { return s->removed_; }), v.end());
        }
        if (entities) {
            for (auto& e : entities_)
                if (e->destroyPending_) {
                    auto it = byName_.find(e->name_);
                    // The entry may already be gone: an entity destroyed by an exit event loses
                    // its name in that round but is freed in the next.
                    if (it != byName_.end()) {
                        it->second.erase(e->serial_);
                        if (it->second.empty()) {
                            byName_.erase(it);
                            NamesChanged();
                        }
                    }
                }
            // Only what was torn down in this round is freed: an entity destroyed by a zone's
            // exit above waits for the next round, which tears it down first.
            std::vector<std::unique_ptr<Entity>> doomed;
            // The stable form keeps the survivors in creation order.
            auto mid = std::stable_partition(entities_.begin(), entities_.end(),
                                             [](auto& e) { return !e->torn_; });
            std::move(mid, entities_.end(), std::back_inserter(doomed));
            entities_.erase(mid, entities_.end());
            // The entities have left entities_ by now, so a destructor that looks through the
            // world does not meet one that is half freed.
            doomed.clear();
        }
    }
}

// Frees everything flagged so far, not just e, so pointers to other entities awaiting destruction
// end here too.
void World::DestroyNow(Entity* e) {
    Destroy(e);
    FlushDestroyed();
}

bool World::LoadSceneNow(const std::string& name) {
    if (!content_ || !sceneLoader_) {
        Log::Error("cannot load scene '" + name + "': no content library");
        return false;
    }
    return sceneLoader_(*this, name);
}

void World::ClearSceneForLoad() {
    // Only roots are asked, and a child shares its root's fate whatever its own flag says. Destroy
    // merely marks, so entities_ does not change under this loop.
    for (auto& e : entities_)
        if (!e->parent_ && !e->keepAcrossScenes_) Destroy(e.get());
    FlushDestroyed();
    framePhysics_->ResetLayerCollisions();
}

}  // namespace draug
