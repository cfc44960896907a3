#include "anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "anim/AnimationGraph.h"
#include "audio/Audio.h"
#include "content/Content.h"
#include "content/JsonFields.h"
#include "content/Reflect.h"
#include "core/Entity.h"
#include "core/World.h"
#include "log/Log.h"
#include "render/Sprite.h"

namespace draug {
using nlohmann::json;
using G = AnimationGraph;

namespace {
constexpr double kFrameEpsilon = 1e-6;  // float game time lands a hair short of frame edges
}

struct Animator::Impl {
    std::shared_ptr<const G> graph;
    std::string boundName;   // `graph` when it was bound
    std::string failedName;  // a graph name that could not be loaded (logged once)
    std::vector<float> values;
    int state = -1;
    double time = 0;          // seconds in the state, times the state's speed
    long eventsUpTo = -1;     // absolute frame whose events have run
    bool fresh = false;       // entered since the last time step: shows frame 0 first
    uint64_t entries = 0;     // counts state entries, so an event that changes state is noticed
    // The sprite it shows its frames on: the entity's first, found once (an entity keeps its
    // components until it is gone, so its first sprite stays its first).
    Ref<Sprite> sprite;

    void Bind(std::shared_ptr<const G> g, const std::string& name) {
        graph = std::move(g);
        boundName = name;
        values.assign(graph->params.size(), 0.0f);
        Enter(graph->defaultState);
        fresh = true;
    }
    void Enter(int s) {
        state = s;
        time = 0;
        eventsUpTo = -1;
        ++entries;
    }
    const G::State& Current() const { return graph->states[state]; }
    long AbsoluteFrame() const {
        const G::State& st = Current();
        long abs = static_cast<long>(std::floor(time * st.fps + kFrameEpsilon));
        long n = static_cast<long>(st.frames->size());
        if (!st.loop && abs > n - 1) abs = n - 1;
        return abs;
    }
    int FrameIndex() const {
        long n = static_cast<long>(Current().frames->size());
        return static_cast<int>(AbsoluteFrame() % n);
    }
    double Normalized() const {
        const G::State& st = Current();
        return time * st.fps / static_cast<double>(st.frames->size());
    }
    bool Holds(const G::Condition& c) const {
        float v = values[c.param];
        switch (c.test) {
            case G::Test::Set: return v != 0;
            case G::Test::Equals: return (v != 0) == (c.value != 0);
            case G::Test::NotEquals: return (v != 0) != (c.value != 0);
            case G::Test::Greater: return v > c.value;
            case G::Test::Less: return v < c.value;
        }
        return false;
    }
    // Takes the first transition that holds; true if the state changed.
    bool TryTransitions() {
        for (const G::Transition& t : graph->transitions) {
            if (t.fromAny) {
                if (t.to == state) continue;
            } else if (std::find(t.from.begin(), t.from.end(), state) == t.from.end()) {
                continue;
            }
            if (t.exitTime && Normalized() + kFrameEpsilon < *t.exitTime) continue;
            bool ok = true;
            for (const G::Condition& c : t.when) ok = ok && Holds(c);
            if (!ok) continue;
            for (const G::Condition& c : t.when)
                if (graph->params[c.param].kind == G::ParamKind::Trigger) values[c.param] = 0;
            Enter(t.to);
            return true;
        }
        return false;
    }
};

Animator::Animator() : impl_(std::make_unique<Impl>()) {}
Animator::~Animator() = default;

namespace {

// Binds the graph named by `a.graph` if it is not bound yet; false (logged once) if it cannot be.
bool Ready(const Animator& a) {
    Animator::Impl& im = *a.impl();
    // Comparing names makes a change of the graph field take effect at the next call, with a new
    // bind that resets values and state.
    if (im.graph && im.boundName == a.graph) return true;
    // A name that failed is not tried again, which would read the file and log at each step; a
    // different name gets its own attempt.
    if (a.graph.empty() || im.failedName == a.graph) return false;
    ContentLibrary* lib = a.GetWorld().Content();
    try {
        if (!lib) throw ContentError("no content library to read it from");
        im.Bind(LoadAnimationGraph(lib->Dir(), a.graph), a.graph);
        return true;
    } catch (const ContentError& e) {
        im.failedName = a.graph;
        Log::Error("animator on '" + a.GetEntity().Path() + "': graph '" + a.graph + "' not loaded: " + e.what());
        return false;
    }
}

void WarnOnce(const Animator& a, const std::string& what) {
    const G& g = *a.impl()->graph;
    // The set lives in the shared graph, so one animator's warning silences the same one for all
    // animators using that graph.
    if (!g.warned.insert(what).second) return;
    Log::Warning("animation graph '" + g.name + "' (" + g.file + "): " + what + " (asked on '" + a.GetEntity().Path() +
                 "'; further requests for it are not reported)");
}

const char* KindName(G::ParamKind k) {
    switch (k) {
        case G::ParamKind::Bool: return "bool";
        case G::ParamKind::Float: return "float";
        case G::ParamKind::Trigger: return "trigger";
    }
    return "?";
}

// The parameter's index if it exists with one of the kinds, else -1 (warned once).
int Param(const Animator& a, const std::string& name, G::ParamKind kind, bool triggerToo = false) {
    if (!Ready(a)) return -1;
    const G& g = *a.impl()->graph;
    int i = g.FindParam(name);
    if (i < 0) {
        WarnOnce(a, std::string("no ") + KindName(kind) + " parameter '" + name + "'");
        return -1;
    }
    G::ParamKind k = g.params[i].kind;
    if (k != kind && !(triggerToo && k == G::ParamKind::Trigger)) {
        WarnOnce(a, "parameter '" + name + "' is a " + KindName(k) + ", not a " + KindName(kind));
        return -1;
    }
    return i;
}

void ShowFrame(Animator& a) {
    Animator::Impl& im = *a.impl();
    Sprite* sprite = im.sprite.Get();
    if (!sprite) {
        sprite = a.GetEntity().GetComponent<Sprite>();
        if (!sprite) return;
        im.sprite = sprite;
    }
    const G::State& st = im.Current();
    if (sprite->sheet != st.sheet) sprite->sheet = st.sheet;
    sprite->frame = (*st.frames)[im.FrameIndex()];
}

// Calls the events of every frame reached since the last call, once per pass. Stops early when
// an event changed the state (it then belongs to the new state's first step).
void RunEvents(Animator& a) {
    Animator::Impl& im = *a.impl();
    const G::State& st = im.Current();
    long upTo = im.AbsoluteFrame();
    if (upTo <= im.eventsUpTo) return;
    long n = static_cast<long>(st.frames->size());
    long from = std::max(im.eventsUpTo + 1, upTo - 2 * n);  // a huge step replays two passes at most
    if (st.events.empty()) {
        im.eventsUpTo = upTo;
        return;
    }
    uint64_t entries = im.entries;
    Entity& e = a.GetEntity();
    for (long f = from; f <= upTo; ++f) {
        im.eventsUpTo = f;
        int frame = static_cast<int>(f % n);
        for (int ei : st.events) {
            const G::Event& ev = im.graph->events[ei];
            if (ev.frame != frame) continue;
            if (!ev.child.empty()) {
                // Content decides when a part of the character is on: a blade's damage area
                // during the frames of a swing, for example.
                if (Entity* child = e.FindChild(ev.child)) child->SetActive(ev.activate);
                continue;
            }
            if (!ev.sound.empty()) {
                // A wing beat or a cry belongs to the frame that shows it, whatever script
                // the entity still has; the entity's own audio source sets its volume.
                if (auto* source = e.GetComponent<AudioSource>()) {
                    source->PlayOneShot(ev.sound);
                } else {
                    AudioDevice& audio = e.GetWorld().Audio();
                    audio.PlayOneShot(audio.LoadClip(ev.sound), 1, SoundCategory::Effects);
                }
                continue;
            }
            Script* s = e.GetScriptByName(ev.className);
            if (!s || !s->IsLive()) continue;
            Ref<Animator> self = &a;
            e.GetWorld().RunHook(s, "animation event", [s, &ev] { InvokeOperation(*s, ev.operation); });
            if (!self || im.entries != entries) return;
        }
    }
}

}  // namespace

void Animator::SetTrigger(const std::string& name) {
    if (int i = Param(*this, name, G::ParamKind::Trigger); i >= 0) impl_->values[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (int i = Param(*this, name, G::ParamKind::Trigger); i >= 0) impl_->values[i] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Param(*this, name, G::ParamKind::Bool); i >= 0) impl_->values[i] = value ? 1.0f : 0.0f;
}

// A raised trigger reads as true until a transition spends it or ResetTrigger lowers it.
bool Animator::GetBool(const std::string& name) const {
    int i = Param(*this, name, G::ParamKind::Bool, /*triggerToo=*/true);
    return i >= 0 && impl_->values[i] != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Param(*this, name, G::ParamKind::Float); i >= 0) impl_->values[i] = value;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Param(*this, name, G::ParamKind::Float);
    return i >= 0 ? impl_->values[i] : 0.0f;
}

void Animator::Play(const std::string& state) {
    if (!Ready(*this)) return;
    int s = impl_->graph->FindState(state);
    if (s < 0) {
        WarnOnce(*this, "no state '" + state + "'");
        return;
    }
    // Asking again for a looping state leaves it running, so this can be called each frame; one
    // that does not loop starts over.
    if (s == impl_->state && impl_->Current().loop) return;
    impl_->Enter(s);
    // The next Advance then adds no time, so frame 0 gets a full step on screen; its events run
    // there, not here.
    impl_->fresh = true;
    ShowFrame(*this);
}

bool Animator::IsInState(const std::string& state) const {
    if (!Ready(*this)) return false;
    if (impl_->graph->FindState(state) < 0) {
        WarnOnce(*this, "no state '" + state + "'");
        return false;
    }
    return impl_->Current().name == state;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    if (!Ready(*this)) return none;
    return impl_->Current().name;
}

float Animator::NormalizedTime() const {
    if (!Ready(*this)) return 0;
    return static_cast<float>(impl_->Normalized());
}

int Animator::CurrentFrameIndex() const {
    if (!Ready(*this)) return 0;
    return impl_->FrameIndex();
}

void Animator::Advance(float dt) {
    if (!Ready(*this)) return;
    Impl& im = *impl_;
    // If an event changes the state, transitions wait for the next step, so a state just entered
    // is not left before its first frame has run.
    uint64_t entries = im.entries;
    if (im.fresh) im.fresh = false;
    else im.time += static_cast<double>(dt) * im.Current().speed;
    RunEvents(*this);
    // At most one transition is taken per step, and time beyond the exit point is not carried
    // over. The second RunEvents gives the new state's frame 0 its events at once.
    if (im.entries == entries && im.TryTransitions()) RunEvents(*this);
    ShowFrame(*this);
}

// ------------------------------------------------------------------ content

namespace {

void LoadAnimator(Entity& e, const json& j, LoadContext& ctx) {
    std::string name;
    try {
        jf::Keys(j, {"graph"}, "");
        name = jf::Str(j, "graph", "");
    } catch (const jf::FieldError& err) {
        ctx.Fail(&e, "animator " + err.text);
    }
    std::shared_ptr<const G> g;
    try {
        g = LoadAnimationGraph(ctx.Library().Dir(), name);
    } catch (const ContentError& err) {
        ctx.Fail(&e, "animator field 'graph': " + std::string(err.what()));
    }
    auto* a = e.AddComponent<Animator>();
    a->graph = name;
    // Binding here stores the name too, so Ready finds a match and does not load again.
    a->impl()->Bind(g, name);
    if (g->events.empty()) return;
    // Scripts are attached after the parts: check the events once the whole load exists.
    std::string file = ctx.File();
    Entity* entity = &e;
    // The lambda holds the graph by shared_ptr but the entity by plain pointer, so the entity must
    // still exist when the deferred checks run.
    ctx.Defer([file, entity, g] {
        for (size_t i = 0; i < g->events.size(); ++i) {
            const G::Event& ev = g->events[i];
            std::string problem;
            if (!ev.sound.empty()) continue;  // a clip that is missing plays silence
            if (!ev.child.empty()) {
                if (!entity->FindChild(ev.child)) problem = "no child entity '" + ev.child + "'";
                if (!problem.empty())
                    throw ContentError(file + ": entity '" + entity->Path() + "': animator graph '" + g->name + "': " + g->file +
                                       ": field 'events[" + std::to_string(i) + "]." + (ev.activate ? "activate" : "deactivate") +
                                       "': " + problem);
                continue;
            }
            Script* s = entity->GetScriptByName(ev.className);
            if (!s) problem = "no script " + ev.className + " on this entity";
            else if (!HasOperation(*s, ev.operation)) problem = "script " + ev.className + " has no operation '" + ev.operation + "'";
            if (!problem.empty())
                throw ContentError(file + ": entity '" + entity->Path() + "': animator graph '" + g->name + "': " + g->file +
                                   ": field 'events[" + std::to_string(i) + "].call': '" + ev.call + "': " + problem);
        }
    });
}

void DumpAnimator(const Entity& e, json& out) {
    auto* a = e.GetComponent<Animator>();
    if (!a) return;
    // CurrentState goes through Ready, so a dump can bind a graph that was set but not yet used.
    out["animator"] = {{"graph", a->graph}, {"state", a->CurrentState()}};
}

const bool kAnimatorPart = [] {
    RegisterPart("animator", LoadAnimator);
    RegisterDumper(DumpAnimator);
    return true;
}();

}  // namespace

}  // namespace draug
