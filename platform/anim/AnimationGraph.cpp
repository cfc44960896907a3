/*
 * Turns an animation graph's JSON file into a checked AnimationGraph and keeps the result in a
 * cache, so later loads of the same path get the same object. LoadAnimationGraph validates the
 * name, looks in the cache and otherwise hands the parsed JSON to ReadGraph, which calls one
 * reader per section. Names become indices on the way, so parameters and states must be read
 * before the default state, transitions and events that refer to them. A bad field stops the load
 * with a jf::FieldError, which is rethrown as a ContentError carrying the file name, and nothing
 * is cached.
 */
#include "anim/AnimationGraph.h"

#include <fstream>

#include "content/Content.h"
#include "content/JsonFields.h"
#include "render/Sprite.h"

namespace draug {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using G = AnimationGraph;

// Keyed by normalized file path. The map holds strong references, so a graph stays loaded with no
// Animator using it until ClearAnimationGraphs. Being a function-local static, it is built on
// first use and does not depend on initialization order across source files.
std::map<std::string, std::shared_ptr<const G>>& Cache() {
    static std::map<std::string, std::shared_ptr<const G>> c;
    return c;
}

constexpr const char* kAny = "Any";

// Needs the graph's states to be read already. The index it returns is valid for `states`, so
// callers use it without a check.
int StateRef(const G& g, const json& obj, const char* key, const std::string& path) {
    std::string n = jf::Str(obj, key, path);
    int i = g.FindState(n);
    if (i < 0) jf::Fail(jf::Join(path, key), "unknown state '" + n + "'");
    return i;
}

G::Condition ReadCondition(const G& g, const json& c, const std::string& path) {
    // Two elements pass this test and are refused by the size check further down; one and three
    // are the accepted lengths.
    if (!c.is_array() || c.empty() || c.size() > 3 || !c[0].is_string())
        jf::Fail(path, "expected [\"Trigger\"], [\"Bool\"], [\"Bool\", \"==\", false] or [\"Float\", \">\", 0.1]");
    std::string pname = c[0].get<std::string>();
    G::Condition out;
    out.param = g.FindParam(pname);
    if (out.param < 0) jf::Fail(path, "unknown parameter '" + pname + "'");
    G::ParamKind kind = g.params[out.param].kind;
    if (c.size() == 1) {
        if (kind == G::ParamKind::Float) jf::Fail(path, "float '" + pname + "' needs a comparison, as in [\"" + pname + "\", \">\", 0.1]");
        // Bools and triggers share this test: it holds while the stored value is not 0.
        out.test = G::Test::Set;
        return out;
    }
    if (c.size() != 3 || !c[1].is_string()) jf::Fail(path, "expected [name, test, value]");
    std::string op = c[1].get<std::string>();
    const json& v = c[2];
    if (kind == G::ParamKind::Trigger) jf::Fail(path, "trigger '" + pname + "' takes no test: write [\"" + pname + "\"]");
    if (kind == G::ParamKind::Bool) {
        if (op != "==" && op != "!=") jf::Fail(path, "bool '" + pname + "' is tested with == or !=, got '" + op + "'");
        if (!v.is_boolean()) jf::Fail(path, "bool '" + pname + "' is compared with true or false, got " + JsonKindName(v));
        out.test = op == "==" ? G::Test::Equals : G::Test::NotEquals;
        // The Animator keeps its parameter values as floats whatever their kind, so a bool operand
        // is stored as 0 or 1 to be comparable with them.
        out.value = v.get<bool>() ? 1.0f : 0.0f;
        return out;
    }
    if (op != ">" && op != "<") jf::Fail(path, "float '" + pname + "' is tested with > or <, got '" + op + "'");
    if (!v.is_number()) jf::Fail(path, "float '" + pname + "' is compared with a number, got " + JsonKindName(v));
    // JsonToFloat writes the operand straight into the condition and returns a message, empty on
    // success.
    if (auto e = JsonToFloat(v, out.value); !e.empty()) jf::Fail(path, e);
    out.test = op == ">" ? G::Test::Greater : G::Test::Less;
    return out;
}

// "parameters": name to kind.
void ReadParameters(G& graph, const json& j) {
    const json* params = jf::Find(j, "parameters");
    if (!params) return;
    if (!params->is_object()) jf::Fail("parameters", "expected an object of name: kind");
    // nlohmann's json iterates object keys in sorted order, so indices follow the names and not
    // the file: "Speed" written before "Attack" still gives Attack 0 and Speed 1.
    for (auto& [pname, kind] : params->items()) {
        std::string path = jf::Join("parameters", pname);
        // A kind that is not a string leaves `k` empty, which matches no kind and ends in the
        // failure below, where the JSON type is reported.
        std::string k = kind.is_string() ? kind.get<std::string>() : "";
        G::ParamKind pk;
        if (k == "bool") pk = G::ParamKind::Bool;
        else if (k == "float") pk = G::ParamKind::Float;
        else if (k == "trigger") pk = G::ParamKind::Trigger;
        else jf::Fail(path, "expected \"bool\", \"float\" or \"trigger\", got " + (kind.is_string() ? "'" + k + "'" : JsonKindName(kind)));
        // The size before the push is the index the parameter is about to get, so this line has to
        // come before push_back.
        graph.paramIndex.emplace(pname, static_cast<int>(graph.params.size()));
        graph.params.push_back({pname, pk});
    }
}

// "states": each names an animation of its sheet (the graph's unless it gives its own).
void ReadStates(G& graph, const json& j) {
    const json& states = jf::Need(j, "states", "");
    if (!states.is_object() || states.empty()) jf::Fail("states", "expected an object with one or more states");
    // Each animation's frames are copied once, however many states show it.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const std::vector<std::string>>> shown;
    for (auto& [sname, sj] : states.items()) {
        std::string path = jf::Join("states", sname);
        if (sname == kAny) jf::Fail(path, "'Any' stands for every state in transitions and cannot name a state");
        jf::Keys(sj, {"animation", "speed", "loop", "sheet", "comment"}, path);
        G::State st;
        st.name = sname;
        st.sheet = jf::Str(sj, "sheet", path, graph.sheet);
        // The graph's own sheet was checked by ReadGraph before any state was read, so only a
        // differing one is checked here.
        if (st.sheet != graph.sheet)
            if (std::string p = SpriteLibrary::Check(st.sheet); !p.empty()) jf::Fail(jf::Join(path, "sheet"), p);
        st.animation = jf::Str(sj, "animation", path);
        const SpriteSheet* sheet = SpriteLibrary::Get(st.sheet);
        const SpriteAnimation* anim = sheet ? sheet->Animation(st.animation) : nullptr;
        if (!anim) jf::Fail(jf::Join(path, "animation"), "sprite sheet '" + st.sheet + "' has no animation '" + st.animation + "'");
        // The lookup creates an empty pointer the first time a sheet and animation pair is seen,
        // and the next line fills it. Three states showing the same animation of one sheet thus
        // hold one vector.
        auto& frames = shown[{st.sheet, st.animation}];
        if (!frames) frames = std::make_shared<const std::vector<std::string>>(anim->frames);
        st.frames = frames;
        st.fps = anim->fps;
        // Without "loop" the animation's own setting applies. The frame rate has no override here;
        // "speed" scales the state's time instead, so 10 fps at speed 0.5 shows 5 frames a second.
        st.loop = jf::Bool(sj, "loop", path, anim->loop);
        st.speed = jf::Num(sj, "speed", path, 1.0f);
        // Written as a negated comparison so that NaN is refused too. Zero is allowed and holds
        // the state at its current time.
        if (!(st.speed >= 0)) jf::Fail(jf::Join(path, "speed"), "must not be negative");
        graph.stateIndex.emplace(sname, static_cast<int>(graph.states.size()));
        graph.states.push_back(std::move(st));
    }
}

// One of "transitions": from a state, a list of them or "Any", to a state, on conditions or an
// exit time.
G::Transition ReadTransition(const G& graph, const json& tj, size_t i) {
    std::string path = jf::Index("transitions", i);
    jf::Keys(tj, {"from", "to", "when", "exitTime", "comment"}, path);
    G::Transition t;
    const json& from = jf::Need(tj, "from", path);
    std::vector<std::string> names;
    if (from.is_string()) names.push_back(from.get<std::string>());
    else if (from.is_array() && !from.empty()) {
        for (auto& f : from) {
            if (!f.is_string()) jf::Fail(jf::Join(path, "from"), "expected state names");
            names.push_back(f.get<std::string>());
        }
    } else jf::Fail(jf::Join(path, "from"), "expected a state name, \"Any\" or a list of state names");
    for (auto& n : names) {
        if (n == kAny) {
            if (names.size() > 1) jf::Fail(jf::Join(path, "from"), "\"Any\" cannot be listed with other states");
            t.fromAny = true;
            // `from` stays empty for "Any"; the Animator looks at fromAny first and does not
            // search the list then.
            continue;
        }
        int s = graph.FindState(n);
        if (s < 0) jf::Fail(jf::Join(path, "from"), "unknown state '" + n + "'");
        t.from.push_back(s);
    }
    t.to = StateRef(graph, tj, "to", path);
    if (const json* when = jf::Find(tj, "when")) {
        if (!when->is_array()) jf::Fail(jf::Join(path, "when"), "expected a list of conditions");
        for (size_t c = 0; c < when->size(); ++c)
            t.when.push_back(ReadCondition(graph, (*when)[c], jf::Index(jf::Join(path, "when"), c)));
    }
    // Presence is tested first so that the optional stays unset when the key is absent, which
    // differs from an exit time of 0.
    if (jf::Find(tj, "exitTime")) {
        t.exitTime = jf::Num(tj, "exitTime", path);
        if (*t.exitTime < 0) jf::Fail(jf::Join(path, "exitTime"), "must not be negative");
    }
    // Both may be given, and the transition then waits for the exit time and the conditions
    // together.
    if (t.when.empty() && !t.exitTime) jf::Fail(path, "needs conditions ('when') or an 'exitTime', else it would fire at once");
    return t;
}

// One of "events": on a frame of a state, exactly one of a call, a child switched on or off, a
// sound.
G::Event ReadEvent(const G& graph, const json& ej, size_t i) {
    std::string path = jf::Index("events", i);
    jf::Keys(ej, {"state", "frame", "call", "activate", "deactivate", "sound", "comment"}, path);
    G::Event e;
    e.state = StateRef(graph, ej, "state", path);
    e.frame = jf::Int(ej, "frame", path);
    // ReadStates has set `frames` for each state, so the pointer is valid. With 4 frames, 0 to 3
    // are accepted.
    int n = static_cast<int>(graph.states[e.state].frames->size());
    if (e.frame < 0 || e.frame >= n)
        jf::Fail(jf::Join(path, "frame"), "state '" + graph.states[e.state].name + "' has frames 0 to " + std::to_string(n - 1));
    int kinds = static_cast<int>(ej.contains("call")) + static_cast<int>(ej.contains("activate")) +
                static_cast<int>(ej.contains("deactivate")) + static_cast<int>(ej.contains("sound"));
    // With exactly one key present, the branches below can find the kind by elimination.
    if (kinds != 1) jf::Fail(path, "an event has exactly one of \"call\", \"activate\", \"deactivate\" or \"sound\"");
    if (ej.contains("sound")) {
        e.sound = jf::Str(ej, "sound", path);
        if (e.sound.empty()) jf::Fail(jf::Join(path, "sound"), "expected the name of a sound clip");
    } else if (!ej.contains("call")) {
        e.activate = ej.contains("activate");
        const char* key = e.activate ? "activate" : "deactivate";
        e.child = jf::Str(ej, key, path);
        // The Animator tells events apart by which of `child` and `sound` is filled in, so an
        // empty path would be run as a call.
        if (e.child.empty()) jf::Fail(jf::Join(path, key), "expected the path of a child entity");
    } else {
        e.call = jf::Str(ej, "call", path);
        size_t dot = e.call.find('.');
        // Exactly one dot with text on both sides: "Blade.Strike" has its dot at 5 and splits into
        // "Blade" and "Strike", while ".Strike", "Blade." and "A.B.C" are refused.
        if (dot == std::string::npos || dot == 0 || dot + 1 == e.call.size() || e.call.find('.', dot + 1) != std::string::npos)
            jf::Fail(jf::Join(path, "call"), "expected \"Class.Operation\", got '" + e.call + "'");
        e.className = e.call.substr(0, dot);
        e.operation = e.call.substr(dot + 1);
    }
    return e;
}

// The graph is filled in while still mutable and becomes const for its users once
// LoadAnimationGraph returns it.
std::shared_ptr<G> ReadGraph(const std::string& name, const json& j, std::string file) {
    auto g = std::make_shared<G>();
    g->name = name;
    g->file = std::move(file);
    jf::Keys(j, {"sheet", "parameters", "default", "states", "transitions", "events", "comment"}, "");
    // Read before the states, which fall back to this sheet when they name none.
    g->sheet = jf::Str(j, "sheet", "");
    if (std::string p = SpriteLibrary::Check(g->sheet); !p.empty()) jf::Fail("sheet", p);
    ReadParameters(*g, j);
    ReadStates(*g, j);

    std::string def = jf::Str(j, "default", "");
    g->defaultState = g->FindState(def);
    if (g->defaultState < 0) jf::Fail("default", "unknown state '" + def + "'");

    if (const json* ts = jf::Find(j, "transitions")) {
        if (!ts->is_array()) jf::Fail("transitions", "expected a list");
        for (size_t i = 0; i < ts->size(); ++i) g->transitions.push_back(ReadTransition(*g, (*ts)[i], i));
    }
    if (const json* es = jf::Find(j, "events")) {
        if (!es->is_array()) jf::Fail("events", "expected a list");
        for (size_t i = 0; i < es->size(); ++i) {
            G::Event e = ReadEvent(*g, (*es)[i], i);
            // Stores the index the event gets from the push below. Events of one state keep their
            // file order, which is the order the Animator runs those on the same frame.
            g->states[e.state].events.push_back(static_cast<int>(g->events.size()));
            g->events.push_back(std::move(e));
        }
    }
    return g;
}

}  // namespace

int AnimationGraph::FindState(const std::string& n) const {
    auto it = stateIndex.find(n);
    return it == stateIndex.end() ? -1 : it->second;
}

int AnimationGraph::FindParam(const std::string& n) const {
    auto it = paramIndex.find(n);
    return it == paramIndex.end() ? -1 : it->second;
}

std::shared_ptr<const AnimationGraph> LoadAnimationGraph(const fs::path& contentDir, const std::string& name) {
    std::string shown = "content/anim/" + name + ".json";
    // The name must stay a single file name inside the anim directory, so separators are refused,
    // as is ".." anywhere, even in "a..b".
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
        throw ContentError("animation graph name '" + name + "' is not a plain name");
    fs::path file = contentDir / "anim" / (name + ".json");
    // Normalizing works on the text alone, so "content/./anim/a.json" and "content/anim/a.json"
    // share one entry. The content directory is part of the key, which keeps equal names from
    // different directories apart.
    std::string key = file.lexically_normal().string();
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    // Outside the try block, so whatever reading throws passes on with its own text and gets no
    // second file prefix.
    json j = ReadContentJson(file, shown);
    try {
        auto g = ReadGraph(name, j, shown);
        // Reached only when the whole graph was valid, so a failed file is read again on the next
        // request.
        Cache()[key] = g;
        return g;
    } catch (const jf::FieldError& e) {
        throw ContentError(shown + ": " + e.text);
    } catch (const json::exception& e) {
        throw ContentError(shown + ": " + e.what());
    }
}

// Animators already bound keep their graph through their own shared pointers; a later load of the
// same name builds a separate object.
void ClearAnimationGraphs() { Cache().clear(); }

}  // namespace draug
