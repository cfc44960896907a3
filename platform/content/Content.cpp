/*
 * Turns JSON scene and template files into entities in a World, and dumps a World back to JSON. A
 * file is read, patched by an override if there is one, and cached; BuildEntity then makes the
 * entities and parts but only queues the scripts' fields. FinishLoad fills those fields once all
 * entities exist, runs deferred work and checks the templates that were named. Script creation is
 * held back until all that has succeeded. The queue, the template scopes and the depth counters
 * belong to the library and are shared by nested builds, so the order of steps matters and error
 * paths must clear them.
 */
#include "content/Content.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

#include "core/Numbers.h"
#include "core/Registry.h"
#include "io/FileIndex.h"
#include "io/JsonText.h"
#include "io/SdlThreadData.h"
#include "io/TextFile.h"
#include "core/ScriptRegistry.h"
#include "core/World.h"
#include "core/WorldRooms.h"
#include "log/Log.h"

namespace draug {
using nlohmann::json;

namespace part {

// Works by throwing: Fail does not return, so the vector handed back holds between min and max
// numbers, and callers index the first min of them without a check.
std::vector<float> ReadNumbers(const json& j, size_t min, size_t max, const LoadContext& ctx, const Entity* e, const std::string& field) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        ctx.Fail(e, "field '" + field + "': expected a list of " + std::to_string(min) + " to " + std::to_string(max) + " numbers");
    std::vector<float> out;
    for (auto& x : j) {
        float f = 0;
        if (auto problem = JsonToFloat(x, f); !problem.empty()) ctx.Fail(e, "field '" + field + "': " + problem);
        out.push_back(f);
    }
    return out;
}

// Checks that every key of an object is one of the allowed ones.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const LoadContext& ctx, const Entity* e, const std::string& what) {
    if (!j.is_object()) ctx.Fail(e, what + ": expected an object, got " + JsonKindName(j));
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* a : allowed)
            if (k == a) ok = true;
        // Unknown keys are errors so that a misspelled field is reported instead of silently
        // leaving its default in place.
        if (!ok) ctx.Fail(e, what + ": unknown field '" + k + "'");
    }
}

// The fallback covers a missing key only. A key that is present must have the right type, and null
// counts as present: "volume": null fails with "expected a number, got null".
template <class T>
T Get(const json& j, const char* key, T fallback, const LoadContext& ctx, const Entity* e, const std::string& what) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    std::string problem;
    T value = fallback;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) problem = "expected true or false, got " + JsonKindName(*it);
        else value = it->get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        problem = JsonToInt(*it, value);
    } else if constexpr (std::is_same_v<T, float>) {
        problem = JsonToFloat(*it, value);
    } else {
        if (!it->is_string()) problem = "expected a string, got " + JsonKindName(*it);
        else value = it->get<std::string>();
    }
    if (!problem.empty()) ctx.Fail(e, what + " field '" + key + "': " + problem);
    return value;
}

// The template's body is in this source file, so other sources can link only against the types
// instantiated here. A further T needs its own line as well as a branch above that reads it.
template bool Get<bool>(const json&, const char*, bool, const LoadContext&, const Entity*, const std::string&);
template int Get<int>(const json&, const char*, int, const LoadContext&, const Entity*, const std::string&);
template float Get<float>(const json&, const char*, float, const LoadContext&, const Entity*, const std::string&);
template std::string Get<std::string>(const json&, const char*, std::string, const LoadContext&, const Entity*, const std::string&);

}  // namespace part

using part::CheckKeys;
using part::Get;
using part::ReadNumbers;

namespace {

// Reads script fields from JSON; every key must be consumed by a declared field.
class LoadReflector : public Reflector {
public:
    LoadReflector(const json& fields, LoadContext& ctx, Script& s, Entity* scope)
        : fields_(fields), ctx_(ctx), script_(s), scope_(scope) {}

    // Like the overloads below, this leaves v untouched when the key is missing, so the script
    // keeps the value it was constructed with.
    void Field(const char* n, int& v) override {
        if (auto* j = Take(n))
            if (auto e = JsonToInt(*j, v); !e.empty()) Fail(n, e);
    }
    void Field(const char* n, float& v) override {
        if (auto* j = Take(n))
            if (auto e = JsonToFloat(*j, v); !e.empty()) Fail(n, e);
    }
    void Field(const char* n, bool& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_boolean()) Bad(n, "true or false", *j);
            v = j->get<bool>();
        }
    }
    void Field(const char* n, std::string& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_string()) Bad(n, "a string", *j);
            v = j->get<std::string>();
        }
    }
    void Field(const char* n, Vec2& v) override {
        if (auto* j = Take(n)) {
            auto f = Numbers(n, *j, 2, 2);
            v = {f[0], f[1]};
        }
    }
    void Field(const char* n, Vec3& v) override {
        if (auto* j = Take(n)) {
            // The third number may be left out: [3, 4] gives (3, 4, 0).
            auto f = Numbers(n, *j, 2, 3);
            v = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
        }
    }
    void Field(const char* n, Color& v) override {
        if (auto* j = Take(n)) {
            // A color without alpha is opaque: [1, 0, 0] gives (1, 0, 0, 1).
            auto f = Numbers(n, *j, 3, 4);
            v = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
        }
    }
    void Field(const char* n, LayerMask& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_array()) Bad(n, "a list of layers", *j);
            // The list replaces the script's own mask rather than adding to it. For [0, 3] the
            // bits become 1, then 1 | 8 = 9; an empty list gives a mask of no layers.
            v.bits = 0;
            for (auto& l : *j) {
                int layer = -1;
                if (std::string e = JsonToLayer(l, layer); !e.empty()) Fail(n, e);
                // JsonToLayer limits a number to 0 to 31, which keeps the shift within the 32
                // bits.
                v.bits |= 1u << layer;
            }
        }
    }
    void Field(const char* n, TemplateRef& v) override {
        if (auto* j = Take(n)) {
            if (!j->is_string()) Bad(n, "a template name", *j);
            v.name = j->get<std::string>();
            // The template is only noted here. FinishLoad builds it as a check after all fields
            // are set, so a script may name the very template it is part of.
            ctx_.UseTemplate(&script_.GetEntity(), v.name, Where(n));
        }
    }
    // Null empties the slot, while a missing key leaves it alone. A path is resolved to an entity
    // first, then the slot picks from that entity the object of the type the field holds.
    void ObjectField(const char* n, const ObjectSlot& slot) override {
        if (auto* j = Take(n)) {
            if (j->is_null()) {
                slot.assign(nullptr);
                return;
            }
            if (!j->is_string()) Bad(n, "a path to an entity", *j);
            Entity* e = ctx_.ResolvePath(&script_.GetEntity(), j->get<std::string>(), Where(n));
            Object* o = slot.resolve(e);
            // ResolvePath throws when it finds nothing, so e is not null here and can be named in
            // the message.
            if (!o) Fail(n, "entity '" + e->Path() + "' has no part or script of the type this field needs");
            slot.assign(o);
        }
    }

    // Must run after Reflect, since used_ is filled by the Take calls that the script's declared
    // fields cause. What is left over is a key that no field asked for.
    void CheckAllUsed() {
        for (auto& [key, value] : fields_.items())
            if (!used_.count(key)) ctx_.Fail(&script_.GetEntity(), "script " + script_.ClassName() + ": unknown field '" + key + "'");
    }

private:
    // A key is marked as used even if its value then turns out to be bad; that case ends in a
    // throw anyway. Null means the key is absent, which differs from a JSON null.
    const json* Take(const char* n) {
        auto it = fields_.find(n);
        if (it == fields_.end()) return nullptr;
        used_.insert(n);
        return &*it;
    }
    std::string Where(const char* n) const { return "script " + script_.ClassName() + " field '" + n + "'"; }
    // Declared noreturn so that the Field methods can go on to use the value right after a failed
    // check, without an else.
    [[noreturn]] void Fail(const char* n, const std::string& what) { ctx_.Fail(&script_.GetEntity(), Where(n) + ": " + what); }
    [[noreturn]] void Bad(const char* n, const char* expected, const json& got) {
        Fail(n, std::string("expected ") + expected + ", got " + JsonKindName(got));
    }
    std::vector<float> Numbers(const char* n, const json& j, size_t min, size_t max) {
        // Equal limits give one count in the message: "a list of 2 numbers" for a Vec2, "a list of
        // 2 to 3 numbers" for a Vec3.
        if (!j.is_array() || j.size() < min || j.size() > max) Fail(n, "expected a list of " + std::to_string(min) + (min == max ? "" : " to " + std::to_string(max)) + " numbers");
        std::vector<float> out;
        for (auto& x : j) {
            float f = 0;
            if (auto e = JsonToFloat(x, f); !e.empty()) Fail(n, "in the list: " + e);
            out.push_back(f);
        }
        return out;
    }

    const json& fields_;
    LoadContext& ctx_;
    Script& script_;
    Entity* scope_;
    std::set<std::string> used_;
};

// Collects a script's fields by going through the same Reflect call that loads them, so a field
// declared once is both read and dumped. The values come as plain references, but nothing is
// written to them.
class DumpReflector : public Reflector {
public:
    json out = json::object();
    void Field(const char* n, int& v) override { out[n] = v; }
    void Field(const char* n, float& v) override { out[n] = v; }
    void Field(const char* n, bool& v) override { out[n] = v; }
    void Field(const char* n, std::string& v) override { out[n] = v; }
    void Field(const char* n, Vec2& v) override { out[n] = {v.x, v.y}; }
    void Field(const char* n, Vec3& v) override { out[n] = {v.x, v.y, v.z}; }
    void Field(const char* n, Color& v) override { out[n] = {v.r, v.g, v.b, v.a}; }
    void Field(const char* n, LayerMask& v) override {
        json l = json::array();
        // Writes the mask as layer numbers in rising order, a form that LoadReflector accepts:
        // bits 9 become [0, 3].
        for (int i = 0; i < 32; ++i)
            if (v.Has(i)) l.push_back(i);
        out[n] = l;
    }
    void Field(const char* n, TemplateRef& v) override { out[n] = v.name; }
    void ObjectField(const char* n, const ObjectSlot& slot) override {
        // An empty slot is written as null, the same value that clears the slot on loading.
        Entity* e = slot.target();
        out[n] = e ? json(e->Path()) : json(nullptr);
    }
};

// Finds a script's named operation by letting Reflect walk over everything the script declares.
// The field overloads are empty so that the walk leaves the fields alone, and only Operation
// compares names.
class OperationFinder : public Reflector {
public:
    explicit OperationFinder(std::string name, bool invoke) : name_(std::move(name)), invoke_(invoke) {}
    bool found = false;
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, bool&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vec2&) override {}
    void Field(const char*, Vec3&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char*, LayerMask&) override {}
    void Field(const char*, TemplateRef&) override {}
    void ObjectField(const char*, const ObjectSlot&) override {}
    void Operation(const char* n, const std::function<void()>& fn) override {
        // The first match wins. Without the test on found, a name declared twice would run both
        // functions.
        if (found || name_ != n) return;
        found = true;
        if (invoke_) fn();
    }

private:
    std::string name_;
    bool invoke_;
};

// The z argument stands in for a missing third number. Scales pass 1, so [2, 3] becomes (2, 3, 1)
// and does not flatten the entity; positions and rotations take 0.
Vec3 ReadVec3(const json& j, const LoadContext& ctx, const Entity* e, const std::string& field, float z = 0) {
    auto f = ReadNumbers(j, 2, 3, ctx, e, field);
    return {f[0], f[1], f.size() > 2 ? f[2] : z};
}

// A ContentError already names its file; anything else a loader let through is put in its file.
std::string ContentMessage(const std::exception& e, const std::string& file) {
    if (dynamic_cast<const ContentError*>(&e)) return e.what();
    return file + ": " + e.what();
}

// Keys outside this set must be registered scene settings. A "comment" is accepted and ignored.
const std::set<std::string> kSceneKeys = {"scene", "entities", "comment"};
// These keys are handled by BuildEntity itself. Any other key is looked up as a part, so a new
// built-in key must be added here or it is refused as an unknown field.
const std::set<std::string> kEntityKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                           "keepAcrossScenes", "scripts", "children", "template", "comment"};

}  // namespace

std::string JsonKindName(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a bool";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}

// Every way to fail ends in a ContentError that begins with the shown name, so callers need not
// add the file to the message.
json ReadContentJson(const std::filesystem::path& file, const std::string& shown) {
    std::string text, why;
    switch (ReadTextFile(file, kContentFileLimit, text, &why)) {
        case ReadStatus::Ok: break;
        case ReadStatus::TooLarge: throw ContentError(shown + ": refused, " + LimitText(kContentFileLimit));
        case ReadStatus::Missing: throw ContentError(shown + ": cannot be read (missing file?)");
        case ReadStatus::Failed: throw ContentError(shown + ": cannot be read (" + why + ")");
    }
    json j;
    if (std::string error; !ParseJsonText(text, j, error)) throw ContentError(shown + ": " + error);
    return j;
}

// Returns the problem as text, empty on success, and leaves it to the caller to add the file,
// entity and field. JSON numbers are read as doubles, so 1e300 parses well but is refused here.
std::string JsonToFloat(const json& j, float& out) {
    if (!j.is_number()) return "expected a number, got " + JsonKindName(j);
    if (!ToFloat(j.get<double>(), out)) return "the number " + j.dump() + " is beyond what a float holds";
    return "";
}

std::string JsonToInt(const json& j, int& out) {
    // A number written with a decimal point is not an integer to the JSON library, so 2.0 is
    // refused just as 2.5 is.
    if (!j.is_number_integer()) return "expected a whole number, got " + (j.is_number() ? j.dump() : JsonKindName(j));
    // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would become
    // -1 and pass the range test.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                       : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                             j.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return "the whole number " + j.dump() + " is beyond what an int holds";
    out = static_cast<int>(j.get<int64_t>());
    return "";
}

std::string JsonToLayer(const nlohmann::json& j, int& out) {
    if (j.is_string()) {
        // A negative number from LayerNumber means the name is unknown; the message then lists the
        // names that exist.
        out = LayerNumber(j.get<std::string>());
        if (out >= 0) return "";
        std::string known;
        for (auto& [name, layer] : LayerNames()) known += (known.empty() ? "" : ", ") + name;
        return "no layer named '" + j.get<std::string>() + "' (the layers named are " + (known.empty() ? "none" : known) + ")";
    }
    if (!j.is_number_integer()) return "expected a layer, a number from 0 to 31 or a name, got " + JsonKindName(j);
    if (std::string e = JsonToInt(j, out); !e.empty()) return e;
    if (out < 0 || out > 31) return "expected a layer from 0 to 31, got " + std::to_string(out);
    return "";
}

// ------------------------------------------------------------------ operations

bool InvokeOperation(Script& script, const std::string& operation) {
    // The finder runs the function in the middle of the Reflect walk. The result tells whether the
    // name was declared, not what the operation did.
    OperationFinder f(operation, true);
    script.Reflect(f);
    return f.found;
}

bool HasOperation(Script& script, const std::string& operation) {
    OperationFinder f(operation, false);
    script.Reflect(f);
    return f.found;
}

// ------------------------------------------------------------------ LoadContext

void LoadContext::Fail(const Entity* e, const std::string& what) const {
    // Builds messages such as "FILE: entity 'A/B': WHAT". The entity part is left out when there
    // is none to blame, as for errors of the scene itself.
    std::string msg = file_;
    if (e) msg += ": entity '" + e->Path() + "'";
    throw ContentError(msg + ": " + what);
}

Entity* LoadContext::ResolvePath(const Entity* from, const std::string& path, const std::string& field) const {
    // Within a template, paths start at the template's root; in a scene, at the scene's roots.
    const Entity* scope = nullptr;
    // Walks up from the referring entity to the nearest template root noted in scopes_. With one
    // template placed inside another, the inner root is met first, so its paths stay within the
    // inner template.
    for (const Entity* e = from; e; e = e->Parent()) {
        auto it = lib_.scopes_.find(e);
        if (it != lib_.scopes_.end()) {
            scope = it->second;
            break;
        }
    }
    if (scope) {
        // An empty path or "." means the template's root itself. The cast undoes the const added
        // by the scope map's walk; callers need an entity they can store.
        if (path.empty() || path == ".") return const_cast<Entity*>(scope);
        if (Entity* e = scope->FindChild(path)) return e;
        // A path that fails inside a template does not fall back to the scene, so a template
        // cannot come to depend on the scene it is placed in.
        Fail(from, field + ": no entity at path '" + path + "' in the template");
    }
    // Splits at the first slash: "Menu/Panel/Play" gives the root name "Menu" and the rest
    // "Panel/Play". Without a slash the rest is empty and the root itself is meant.
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
    // Several roots may share a name; they are tried in order until one holds the rest of the
    // path. The name is compared again because the index keeps names as they were when it was
    // made.
    for (Entity* root : sceneRoots_->Named(first))
        if (root->Name() == first) {
            if (rest.empty()) return root;
            if (Entity* e = root->FindChild(rest)) return e;
        }
    // Entities kept across scenes can be referred to as well.
    for (auto& e : world_.Entities())
        if (!e->Parent() && e->KeptAcrossScenes() && e->Name() == first) {
            if (rest.empty()) return e.get();
            if (Entity* c = e->FindChild(rest)) return c;
        }
    // Fail throws, so the function never runs off its end without a result.
    Fail(from, field + ": no entity at path '" + path + "'");
}

// References are resolved once every root is built and named (a placed template takes its
// name after it is added), so the index is made when a lookup finds roots added since the last.
const std::vector<Entity*>& LoadContext::SceneRoots::Named(const std::string& name) {
    if (indexed != list.size()) {
        byName.clear();
        for (Entity* root : list) byName[root->Name()].push_back(root);
        indexed = list.size();
    }
    // Static because a reference is returned: a local empty list would be gone by the time the
    // caller loops over it.
    static const std::vector<Entity*> none;
    auto it = byName.find(name);
    return it == byName.end() ? none : it->second;
}

// Notes who named the template and in which field, so that a fault found later in FinishLoad can
// still be reported at the place that refers to it.
void LoadContext::UseTemplate(const Entity* e, const std::string& name, const std::string& field) {
    templates_.push_back({e, name, field});
}

// ------------------------------------------------------------------ ContentLibrary

ContentLibrary::ContentLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}

ContentLibrary::~ContentLibrary() {
    {
        // The flag is set under the mutex because the worker reads it under the same one. The lock
        // is released before the join; held during it, the worker would wait for the mutex and
        // this thread for the worker.
        std::lock_guard<std::mutex> lock(prefetchMutex_);
        stopPrefetch_ = true;
    }
    FinishPrefetch();
}

void ContentLibrary::FinishPrefetch() {
    // A thread can be joined once, so the test makes repeated calls harmless. Files already
    // prefetched stay available to ReadContent.
    if (prefetcher_.joinable()) prefetcher_.join();
}

void ContentLibrary::PrefetchFiles() {
    // A worker that has been started and not yet joined blocks a second start. Assigning to a
    // joinable std::thread would end the program.
    if (prefetcher_.joinable() || !index_) return;
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* kind : {"scenes", "templates"})
        for (const std::string& name : index_->Names(kind)) files.emplace_back(kind, name);
    // The names are copied on the calling thread and moved in, so the worker does not use the
    // index. It does use this object, which is why the destructor joins it.
    prefetcher_ = std::thread([this, files = std::move(files)] {
        FreeSdlThreadData freeOnExit;  // the files are read through SDL
        for (const auto& [kind, name] : files) {
            {
                // The flag is looked at between files, so a closing library waits for at most the
                // file being read.
                std::lock_guard<std::mutex> lock(prefetchMutex_);
                if (stopPrefetch_) return;
            }
            ParsedFile f;
            // Must match the name the scene and template loads give the same file, since
            // ReadContent hands this one out in place of theirs.
            f.shown = "content/" + kind + "/" + name + ".json";
            try {
                // Reading and parsing happen outside the lock, so a load on another thread can
                // look for its file meanwhile.
                f.json = std::make_shared<const json>(ReadContentFile(kind, name, f.shown));
            } catch (const std::exception&) {
                continue;  // its load reads it again and says what is wrong
            }
            std::lock_guard<std::mutex> lock(prefetchMutex_);
            prefetched_.emplace(kind + "/" + name, std::move(f));
        }
    });
}

// Looks in the parsed files first, then among the prefetched ones, and reads the file itself last.
// The shown argument goes both ways: it comes in as the plain name and leaves as the stored one,
// which may also name a patch. A failed read throws before anything is stored, so the next call
// tries again.
std::shared_ptr<const json> ContentLibrary::ReadContent(const std::string& kind, const std::string& name, std::string& shown) {
    const std::string key = kind + "/" + name;
    auto it = parsed_.find(key);
    if (it == parsed_.end()) {
        ParsedFile f;
        {
            std::lock_guard<std::mutex> lock(prefetchMutex_);
            // A file whose prefetch is not done is read here instead of being waited for. Only
            // prefetched_ is shared with the worker; parsed_ is used without the lock and must
            // stay off that thread.
            if (auto p = prefetched_.find(key); p != prefetched_.end()) {
                f = std::move(p->second);
                prefetched_.erase(p);
            }
        }
        if (!f.json) {
            f.shown = shown;
            f.json = std::make_shared<const json>(ReadContentFile(kind, name, f.shown));
        }
        it = parsed_.emplace(key, std::move(f)).first;
    }
    shown = it->second.shown;
    return it->second.json;
}


json ContentLibrary::ReadJson(const std::filesystem::path& file, const std::string& shown) {
    return ReadContentJson(file, shown);
}

namespace {

// The descriptions of entities by path of names: from a list of root entities, each step down
// through "children"; a placed template is a leaf, what it holds being the template's own. Each
// list is indexed by name the first time a path passes through it (the first of a name is the
// one found), and each entity's scripts by class (the last of a class), so a patch of many
// paths over a scene of many entities costs a pass over each, not their product.
class EntityJsonIndex {
public:
    // Takes one name per turn. For "Level/Door" the first step is "Level", found in the roots; its
    // children become the list, start moves past the slash, and "Door" is the last step and the
    // result. A missing or malformed list on the way gives null.
    json* Find(json& roots, const std::string& path) {
        json* list = &roots;
        size_t start = 0;
        for (;;) {
            size_t slash = path.find('/', start);
            std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!list || !list->is_array()) return nullptr;
            const auto& names = NamesOf(*list);
            auto it = names.find(step);
            if (it == names.end()) return nullptr;
            json* found = it->second;
            if (slash == std::string::npos) return found;
            // Reached only with steps still to go, so a placed template can be found itself but
            // not entered.
            if (found->contains("template")) return nullptr;
            list = found->contains("children") ? &(*found)["children"] : nullptr;
            start = slash + 1;
        }
    }

    json* Script(json& entity, const std::string& cls) {
        // Entities are keyed by their address in the JSON tree. The first lookup fills the entry
        // even if it stays empty, so an entity without scripts is scanned once.
        auto [it, fresh] = scripts_.try_emplace(&entity);
        if (fresh && entity.contains("scripts") && entity["scripts"].is_array())
            for (json& s : entity["scripts"])
                if (s.is_object() && s.contains("class") && s["class"].is_string()) it->second[s["class"].get<std::string>()] = &s;
        auto found = it->second.find(cls);
        return found == it->second.end() ? nullptr : found->second;
    }

private:
    const std::unordered_map<std::string, json*>& NamesOf(json& list) {
        auto [it, fresh] = lists_.try_emplace(&list);
        if (fresh)
            for (json& e : list) {
                if (!e.is_object()) continue;
                // Follows the naming in BuildEntity: the entity's own name, else the template's
                // name for a placed one, else "Entity". If the two rules drift apart, patch paths
                // stop matching the built entities.
                std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>()
                                   : e.contains("template") && e["template"].is_string() ? e["template"].get<std::string>()
                                                                                          : "Entity";
                it->second.try_emplace(std::move(name), &e);
            }
        return it->second;
    }

    // Nothing is added to or removed from a list while the patch's fields are applied, so
    // the pointers stay good.
    std::unordered_map<const json*, std::unordered_map<std::string, json*>> lists_;
    std::unordered_map<const json*, std::unordered_map<std::string, json*>> scripts_;
};

// Applies an override patch: {"fields": {PATH: {CLASS: {FIELD: VALUE}}}, "add": [ENTITY, ...]}.
// In a scene, paths start at the scene's roots and added entities become roots; in a template
// ("entity" given) they start at the template's root ("." is the root itself) and added
// entities become the root's children. The values are checked later, as the scene's own are.
void ApplyOverride(json& content, json* templateRoot, const json& patch, const std::string& shown) {
    // Throws in every case, and the code below relies on it: entity and script are dereferenced
    // right after their null checks.
    auto fail = [&](const std::string& field, const std::string& what) {
        throw ContentError(shown + ": field '" + field + "': " + what);
    };
    if (!patch.is_object()) throw ContentError(shown + ": expected an object, got " + JsonKindName(patch));
    for (auto& [key, value] : patch.items())
        if (key != "fields" && key != "add" && key != "comment" && key != "scene" && key != "template")
            throw ContentError(shown + ": unknown field '" + key + "'");
    if (patch.contains("fields")) {
        const json& fields = patch["fields"];
        if (!fields.is_object()) fail("fields", "expected an object of entity paths, got " + JsonKindName(fields));
        EntityJsonIndex index;
        for (auto& [path, classes] : fields.items()) {
            const std::string where = "fields." + path;
            json* entity = nullptr;
            // Only a template has a root to address this way. In a scene "." is looked up as an
            // ordinary name.
            if (templateRoot && (path.empty() || path == ".")) {
                entity = templateRoot;
            } else if (templateRoot) {
                if (templateRoot->contains("children")) entity = index.Find((*templateRoot)["children"], path);
            } else if (content.contains("entities")) {
                entity = index.Find(content["entities"], path);
            }
            if (!entity) fail(where, "no entity at path '" + path + "' (an entity of a placed template cannot be reached)");
            if (!classes.is_object()) fail(where, "expected an object of script classes, got " + JsonKindName(classes));
            for (auto& [cls, values] : classes.items()) {
                if (!values.is_object()) fail(where + "." + cls, "expected an object of fields, got " + JsonKindName(values));
                json* script = index.Script(*entity, cls);
                if (!script) fail(where + "." + cls, "entity '" + path + "' has no script " + cls);
                if (!script->contains("fields")) (*script)["fields"] = json::object();
                // Replaces the fields the patch names and keeps the others, a list or object value
                // being replaced whole. A field name the script lacks is stored too, and is
                // reported when the script is loaded.
                for (auto& [name, v] : values.items()) (*script)["fields"][name] = v;
            }
        }
    }
    // Comes after the fields on purpose: paths therefore reach only entities of the original file,
    // and growing a list can move its elements, which would spoil the index's pointers.
    if (patch.contains("add")) {
        const json& add = patch["add"];
        if (!add.is_array()) fail("add", "expected a list of entities, got " + JsonKindName(add));
        // Indexing a missing key creates it as null, which the next line turns into an empty list.
        // A template root without children can thus be added to.
        json& list = templateRoot ? (*templateRoot)["children"] : content["entities"];
        if (list.is_null()) list = json::array();
        if (!list.is_array()) fail("add", "the entities it adds to are not a list");
        for (const json& e : add) list.push_back(e);
    }
}

}  // namespace

// Reads the base file, then applies the patch of the same kind and name from the override folder.
// It also runs on the prefetch thread, so it must not touch the library's caches. A patch has no
// effect without a base file, since the base is read first and throws when missing.
json ContentLibrary::ReadContentFile(const std::string& kind, const std::string& name, std::string& shown) {
    json j = ReadJson(dir_ / kind / (name + ".json"), shown);
    if (overrideDir_.empty()) return j;
    const std::filesystem::path patchFile = overrideDir_ / kind / (name + ".json");
    const std::string patchShown = patchFile.string();
    // No patch for this file is the common case; one that is there but unreadable (a folder,
    // no permission, a pipe) is an error, not a patch quietly left out.
    std::string text, why;
    switch (ReadTextFile(patchFile, kContentFileLimit, text, &why)) {
        case ReadStatus::Missing: return j;
        case ReadStatus::Ok: break;
        case ReadStatus::TooLarge: throw ContentError(patchShown + ": refused, " + LimitText(kContentFileLimit));
        case ReadStatus::Failed: throw ContentError(patchShown + ": cannot be read (" + why + ")");
    }
    json patch;
    if (std::string error; !ParseJsonText(text, patch, error)) throw ContentError(patchShown + ": " + error);
    // The name inside a patch may be left out, but if given it must equal the file's name.
    const char* nameKey = kind == "templates" ? "template" : "scene";
    if (patch.is_object() && patch.contains(nameKey) && patch[nameKey] != name)
        throw ContentError(patchShown + ": field '" + nameKey + "' says " + patch[nameKey].dump() + ", the file is named '" + name + "'");
    json* root = nullptr;
    // The shape is checked before patching because ApplyOverride works through a pointer to the
    // template's root, which must be an object inside j for the edits to land in the result.
    if (kind == "templates") {
        if (!j.is_object() || !j.contains("entity") || !j["entity"].is_object())
            throw ContentError(shown + ": expected {\"template\": name, \"entity\": {...}}");
        root = &j["entity"];
    } else if (!j.is_object()) {
        throw ContentError(shown + ": expected an object, got " + JsonKindName(j));
    }
    ApplyOverride(j, root, patch, patchShown);
    // A bad value may be the patch's: every later error names both files.
    shown += " as patched by " + patchShown;
    return j;
}

std::vector<std::string> ContentLibrary::SceneNames() const {
    // From the build's index: a folder of an APK's assets cannot be listed.
    return index_ ? index_->Names("scenes") : std::vector<std::string>{};
}

// Reads a template's file on first use and returns the kept entry afterwards. CheckTemplate holds
// on to the returned reference while other templates are being added, so the container must not
// move its entries.
const ContentLibrary::TemplateData& ContentLibrary::GetTemplate(const std::string& name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second;
    // The name becomes part of a file path, so separators and ".." are refused before a path is
    // made from it.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw ContentError("template name '" + name + "' is not a plain name");
    std::string shown = "content/templates/" + name + ".json";
    // The returned pointer is a temporary, but the reference stays good because parsed_ holds its
    // own share of the document.
    const json& j = *ReadContent("templates", name, shown);
    if (!j.is_object() || !j.contains("entity")) throw ContentError(shown + ": expected {\"template\": name, \"entity\": {...}}");
    if (!j["entity"].is_object()) throw ContentError(shown + ": field 'entity': expected an object, got " + JsonKindName(j["entity"]));
    if (j.contains("template")) {
        if (!j["template"].is_string()) throw ContentError(shown + ": field 'template': expected a string, got " + JsonKindName(j["template"]));
        if (j["template"] != name) throw ContentError(shown + ": field 'template' says '" + j["template"].get<std::string>() + "', the file is named '" + name + "'");
    }
    TemplateData d;
    d.entity = j["entity"];
    // After a patch this is the longer name from ReadContent, so errors in the built entities
    // mention both files.
    d.file = shown;
    return templates_.emplace(name, std::move(d)).first->second;
}

// Marks the outermost build (a scene load, a template instance) for the count of what it creates.
struct LoadSize {
    ContentLibrary& lib;
    LoadSize(ContentLibrary& l, const World& world) : lib(l) {
        // Only the outermost build sets the base. With 200 entities present, the limit lies at 200
        // plus kEntitiesAtOnce, and builds started before the outermost one ends count towards the
        // same limit.
        if (lib.loadDepth_++ == 0) lib.loadBase_ = world.Entities().size();
    }
    ~LoadSize() { --lib.loadDepth_; }
};

namespace {
// Counts a call under way for as long as it runs, however it ends.
struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
};
}  // namespace

Entity* ContentLibrary::BuildEntity(World& world, const json& j, Entity* parent, LoadContext& ctx) {
    return BuildEntity(world, j, parent, ctx, nullptr);
}

// Makes one entity and, by recursion, its children. A placed template goes its own way: its build
// supplies the entity and the keys here adjust it. A given name overrides the one in the
// description. Script fields are queued, not read, because they may point to entities that come
// later in the file.
Entity* ContentLibrary::BuildEntity(World& world, const json& j, Entity* parent, LoadContext& ctx, const std::string* name) {
    if (!j.is_object()) ctx.Fail(parent, "an entity must be an object, got " + JsonKindName(j));
    if (world.Entities().size() >= loadBase_ + kEntitiesAtOnce)
        ctx.Fail(nullptr, "more than " + std::to_string(kEntitiesAtOnce) + " entities created at once: refused");
    if (j.contains("template")) {
        if (!j["template"].is_string()) ctx.Fail(parent, "field 'template': expected a template name");
        std::string tname = j["template"].get<std::string>();
        // Tag, layer, parts, scripts and children belong to the template's own file and cannot be
        // set where it is placed.
        static const std::set<std::string> placed = {"template", "name", "position", "rotation", "scale", "active", "comment"};
        for (auto& [k, v] : j.items())
            if (!placed.count(k)) ctx.Fail(parent, "placed template '" + tname + "': unknown field '" + k + "'");
        Entity* e = BuildTemplate(world, tname, parent, ctx);
        // A template's root is built without a parent and is not listed during that build. It
        // counts as a scene root only here, when it is placed at the top level of a scene.
        if (!parent && !ctx.inTemplate_) ctx.sceneRoots_->list.push_back(e);
        if (name) e->SetName(*name);
        else if (j.contains("name")) e->SetName(Get<std::string>(j, "name", "", ctx, e, "entity"));
        // Each value is set only if its key is given, so the template's own position, rotation,
        // scale and active state stand otherwise.
        if (j.contains("position")) e->SetLocalPosition(ReadVec3(j["position"], ctx, e, "position"));
        if (j.contains("rotation")) e->SetRotation(ReadVec3(j["rotation"], ctx, e, "rotation"));
        if (j.contains("scale")) e->SetLocalScale(ReadVec3(j["scale"], ctx, e, "scale", 1));
        if (j.contains("active")) e->SetActive(Get<bool>(j, "active", true, ctx, e, "entity"));
        return e;
    }
    // A placed template is counted as the template's root, which the template's build makes.
    Nesting nesting(entityDepth_);
    // The counter rises with each recursion through children and falls on return or throw. The
    // limit keeps a deeply nested file from exhausting the call stack.
    if (entityDepth_ > kNestingLimit)
        ctx.Fail(parent, "entities inside one another more than " + std::to_string(kNestingLimit) + " deep: refused");
    std::string ownName = "Entity";
    if (name) {
        ownName = *name;
    } else if (j.contains("name")) {
        if (!j["name"].is_string()) ctx.Fail(parent, "field 'name': expected a string");
        ownName = j["name"].get<std::string>();
    }
    Entity* e = world.CreateEntity(ownName, nullptr);
    if (parent) e->SetParent(parent, false);
    else if (!ctx.inTemplate_) ctx.sceneRoots_->list.push_back(e);
    e->SetActive(Get<bool>(j, "active", true, ctx, e, "entity"));
    e->SetTag(Get<std::string>(j, "tag", "Untagged", ctx, e, "entity"));
    int layer = 0;
    if (j.contains("layer"))
        if (std::string err = JsonToLayer(j["layer"], layer); !err.empty()) ctx.Fail(e, "field 'layer': " + err);
    e->SetLayer(layer);
    if (j.contains("position")) e->SetLocalPosition(ReadVec3(j["position"], ctx, e, "position"));
    if (j.contains("rotation")) e->SetRotation(ReadVec3(j["rotation"], ctx, e, "rotation"));
    if (j.contains("scale")) e->SetLocalScale(ReadVec3(j["scale"], ctx, e, "scale", 1));
    if (Get<bool>(j, "keepAcrossScenes", false, ctx, e, "entity")) e->KeepAcrossScenes();

    // The JSON library keeps object keys sorted, so parts are added in the order of their names,
    // not in the order they were written.
    for (auto& [key, value] : j.items()) {
        if (kEntityKeys.count(key)) continue;
        const PartLoader* load = FindPartLoader(key);
        if (!load) ctx.Fail(e, "unknown field '" + key + "'");
        try {
            (*load)(*e, value, ctx);
        } catch (const json::exception& x) {
            // A part loader that met a value of a shape it did not expect.
            ctx.Fail(e, "field '" + key + "': " + x.what());
        }
    }
    if (j.contains("scripts")) {
        const json& scripts = j["scripts"];
        if (!scripts.is_array()) ctx.Fail(e, "field 'scripts': expected a list");
        for (auto& s : scripts) {
            CheckKeys(s, {"class", "enabled", "fields", "comment"}, ctx, e, "script");
            std::string cls = Get<std::string>(s, "class", "", ctx, e, "script");
            if (!ScriptRegistry::Has(cls)) ctx.Fail(e, "unknown script class '" + cls + "'");
            bool enabled = Get<bool>(s, "enabled", true, ctx, e, "script " + cls);
            Script* script = e->AddScriptByName(cls, enabled);
            // Static because the queue keeps a pointer to the fields until ApplyScripts reads
            // them, long after this block has ended.
            static const json kNoFields = json::object();
            auto given = s.find("fields");
            const json& fields = given == s.end() ? kNoFields : *given;
            if (!fields.is_object()) ctx.Fail(e, "script " + cls + ": 'fields' must be an object");
            // The file name is stored along with the script because the queue mixes scripts of the
            // scene with those of its templates. The pointed-to fields must outlive the queue
            // entry.
            pendingScripts_.push_back({script, &fields, ctx.file_, nullptr});
        }
    }
    if (j.contains("children")) {
        const json& children = j["children"];
        if (!children.is_array()) ctx.Fail(e, "field 'children': expected a list");
        for (auto& c : children) BuildEntity(world, c, e, ctx);
    }
    return e;
}

// Builds the template's root and what is below it under a context of its own, whose file name
// serves the error messages. The root is attached to the parent only after it is complete.
// Unfinished work is passed up to the outer context, so that one FinishLoad covers all levels.
Entity* ContentLibrary::BuildTemplate(World& world, const std::string& name, Entity* parent, LoadContext& outer) {
    // building_ holds the templates now being built, outermost first. If A places B and B places
    // A, the second A is found here, before the recursion can run on without end.
    if (std::count(building_.begin(), building_.end(), name) > 0)
        throw ContentError("template '" + name + "' contains itself");
    const TemplateData& t = GetTemplate(name);
    outer.inner_.push_back(std::make_unique<LoadContext>(*this, world, t.file));
    // The outer context owns the inner one, so it still exists when the deferred work handed up
    // below is run.
    LoadContext& ctx = *outer.inner_.back();
    ctx.inTemplate_ = true;
    ctx.sceneRoots_ = outer.sceneRoots_;
    building_.push_back(name);
    Entity* root = nullptr;
    try {
        // The root takes the template's name, whatever its own says.
        root = BuildEntity(world, t.entity, nullptr, ctx, &name);
    } catch (...) {
        // Must happen on failure too; a name left behind would make the next build of this
        // template claim that it contains itself.
        building_.pop_back();
        throw;
    }
    building_.pop_back();
    // Marks the entity as the start of paths for everything below it. This is early enough,
    // because ResolvePath is first needed for the script fields, which are read after the whole
    // build.
    scopes_[root] = root;
    if (parent) root->SetParent(parent, false);
    for (auto& d : ctx.deferred_) outer.deferred_.push_back(std::move(d));
    for (auto& u : ctx.templates_) outer.templates_.push_back(std::move(u));
    return root;
}

void ContentLibrary::ApplyScripts(World& world, LoadContext& ctx) {
    std::vector<PendingScripts> pending;
    // The queue is emptied before any field is read, so an error halfway leaves no entries behind
    // for the next load.
    pending.swap(pendingScripts_);
    for (auto& p : pending) {
        // Errors name the file the script came from, while references resolve against the roots of
        // the whole load.
        LoadContext local(*this, world, p.file);
        local.sceneRoots_ = ctx.sceneRoots_;
        LoadReflector r(*p.fields, local, *p.script, nullptr);
        try {
            p.script->Reflect(r);
        } catch (const json::exception& x) {
            local.Fail(&p.script->GetEntity(), "script " + p.script->ClassName() + ": " + x.what());
        }
        // Runs here rather than in the reflector's destructor because it reports by throwing.
        r.CheckAllUsed();
        for (auto& u : local.templates_) ctx.templates_.push_back(std::move(u));
    }
}

// The order is fixed: script fields need the template scopes to resolve their paths, and
// CheckTemplate clears those scopes. The templates are therefore checked last, when no reference
// of this load is open any more.
void ContentLibrary::FinishLoad(World& world, LoadContext& ctx) {
    ApplyScripts(world, ctx);
    for (auto& d : ctx.deferred_) d();
    ctx.deferred_.clear();
    for (auto& u : ctx.templates_) {
        try {
            CheckTemplate(u.name);
        } catch (const ContentError& e) {
            // The message gains the entity and field that name the template, in front of what is
            // wrong inside it.
            ctx.Fail(u.entity, u.field + ": template '" + u.name + "': " + e.what());
        }
    }
    ctx.templates_.clear();
}

// Proves a template by building it fully in a world of its own, which is dropped at the end. It
// uses the library's shared queue and scopes and clears them, so it must not run between a build
// and that build's ApplyScripts.
void ContentLibrary::CheckTemplate(const std::string& name) {
    TemplateData& t = const_cast<TemplateData&>(GetTemplate(name));
    if (t.checked) return;
    // Counts the chain of checks: a script in A names B, a script in B names C, and so on.
    // Templates placed as entities are covered by building_ instead.
    Nesting nesting(checkDepth_);
    if (checkDepth_ > kNestingLimit)
        throw ContentError(t.file + ": templates naming templates more than " + std::to_string(kNestingLimit) + " deep: refused");
    t.checked = true;  // set first, so a template that names itself does not recurse
    World scratch;
    scratch.SetContent(this);
    // The scripts' creation is held back here and the held list is discarded below, so checking a
    // template does not run it.
    size_t mark = WorldRooms::BeginDeferredCreate(scratch);
    LoadContext ctx(*this, scratch, t.file);
    try {
        BuildTemplate(scratch, name, nullptr, ctx);
        FinishLoad(scratch, ctx);
    } catch (...) {
        // Cleared again so that a later use repeats the check and reports the error, instead of
        // taking the template as good.
        t.checked = false;
        WorldRooms::TakeDeferredCreates(scratch, mark);
        // The entries point to scripts of the scratch world, which ends with this call.
        pendingScripts_.clear();
        scopes_.clear();
        throw;
    }
    WorldRooms::TakeDeferredCreates(scratch, mark);
    scopes_.clear();
}

// Returns an empty text on success and otherwise the error, with the roots built so far destroyed.
// Nothing is thrown to the caller from the build itself, and the name test is inside the try for
// that reason.
std::string ContentLibrary::BuildScene(World& world, const std::string& name) {
    std::string shown = "content/scenes/" + name + ".json";
    LoadSize size(*this, world);
    size_t mark = WorldRooms::BeginDeferredCreate(world);
    LoadContext ctx(*this, world, shown);
    try {
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.find("..") != std::string::npos)
            throw ContentError("scene name '" + name + "' is not a plain name");
        // Held until the function ends, because the queued script fields point into this document.
        std::shared_ptr<const json> file = ReadContent("scenes", name, shown);
        const json& j = *file;
        // The context was made with the plain name. If a patch was applied, shown now names it
        // too, and errors from here on should say so.
        ctx.SetFile(shown);
        if (!j.is_object()) ctx.Fail(nullptr, "scene: expected an object, got " + JsonKindName(j));
        for (auto& [k, v] : j.items())
            if (!kSceneKeys.count(k) && !SceneSettings().count(k)) ctx.Fail(nullptr, "scene: unknown field '" + k + "'");
        if (!j.contains("entities") || !j["entities"].is_array()) ctx.Fail(nullptr, "field 'entities': expected a list");
        for (auto& e : j["entities"]) BuildEntity(world, e, nullptr, ctx);
        FinishLoad(world, ctx);
        // Runs over all registered settings, not over the keys in the file. A setting the scene
        // leaves out is still called, with null, and can act on its absence.
        for (auto& [key, apply] : SceneSettings()) {
            auto it = j.find(key);
            apply(world, it == j.end() ? nullptr : &*it, ctx);
        }
    } catch (const std::exception& e) {
        WorldRooms::TakeDeferredCreates(world, mark);
        pendingScripts_.clear();
        scopes_.clear();
        for (Entity* r : ctx.sceneRoots_->list) world.Destroy(r);
        return ContentMessage(e, shown);
    }
    // Cleared before the scripts' creation runs, because a script may instantiate a template there
    // and that build fills the same map.
    scopes_.clear();
    world.SetActiveSceneName(name);
    // Creation waits until the fields are set, the references resolved and the scene's name is in
    // place, so a script can rely on the whole scene from the start.
    for (Script* s : WorldRooms::TakeDeferredCreates(world, mark)) WorldRooms::RunCreate(world, s);
    return "";
}

std::string ContentLibrary::CheckScene(const std::string& name) {
    World scratch;
    scratch.SetContent(this);
    // BuildScene runs in full, scripts' creation included, but against a world that is dropped on
    // return.
    return BuildScene(scratch, name);
}

bool ContentLibrary::WarmUpOne() {
    if (!index_) return false;
    const std::vector<std::string>& templates = index_->Names("templates");
    const std::vector<std::string>& scenes = index_->Names("scenes");
    if (warmedUp_ >= templates.size() + scenes.size()) return false;
    // The counter covers the templates first, then the scenes. With 3 templates and 2 scenes,
    // calls 1 to 3 take the templates, 4 and 5 the scenes, and the sixth returns false. It moves
    // on before the check, so a broken file is tried once here.
    size_t i = warmedUp_++;
    if (i < templates.size()) {
        try {
            CheckTemplate(templates[i]);
        } catch (const std::exception&) {
            // told when it is used
        }
    } else if (const std::string& scene = scenes[i - templates.size()]; !checkedScenes_.count(scene) && CheckScene(scene).empty()) {
        // A scene that fails is not noted, so LoadScene checks it again and logs the reason.
        checkedScenes_.insert(scene);
    }
    return true;
}

// Checks the scene in a scratch world before the current one is cleared, so a broken file leaves
// the running scene in place. Scenes found good are remembered and skip that step on later loads.
bool ContentLibrary::LoadScene(World& world, const std::string& name) {
    std::string err = checkedScenes_.count(name) ? "" : CheckScene(name);
    if (err.empty()) {
        checkedScenes_.insert(name);
        WorldRooms::ClearSceneForLoad(world);
        err = BuildScene(world, name);
    }
    if (!err.empty()) {
        Log::Error("scene '" + name + "' not loaded: " + err);
        return false;
    }
    // Sent after the scripts' creation has run, and not at all for a failed load.
    WorldRooms::NotifySceneLoaded(world);
    return true;
}

Entity* ContentLibrary::Instantiate(World& world, const TemplateRef& ref) { return Instantiate(world, ref.name); }

// Creates one instance of a template with no parent, or logs the error and returns null. The
// scripts' creation runs last, on the finished and renamed instance.
Entity* ContentLibrary::Instantiate(World& world, const std::string& name) {
    LoadSize size(*this, world);
    size_t mark = WorldRooms::BeginDeferredCreate(world);
    LoadContext ctx(*this, world, "content/templates/" + name + ".json");
    Entity* root = nullptr;
    try {
        // Comes before the real build, so faults in the file show up in a scratch world. It also
        // clears the scopes, which would break the instance's own references if it ran after
        // BuildTemplate.
        CheckTemplate(name);
        root = BuildTemplate(world, name, nullptr, ctx);
        FinishLoad(world, ctx);
    } catch (const std::exception& e) {
        WorldRooms::TakeDeferredCreates(world, mark);
        pendingScripts_.clear();
        scopes_.clear();
        // Null when the check or the build itself failed; set when the error came from FinishLoad.
        if (root) world.Destroy(root);
        Log::Error(std::string("cannot create template '") + name + "': " + ContentMessage(e, ctx.File()));
        return nullptr;
    }
    scopes_.clear();
    // The mark tells instances from entities placed in a scene: "Bullet" becomes "Bullet(Clone)".
    // References inside the template are already resolved, so the new name does not affect them.
    root->SetName(name + "(Clone)");
    for (Script* s : WorldRooms::TakeDeferredCreates(world, mark)) WorldRooms::RunCreate(world, s);
    return root;
}

// ------------------------------------------------------------------ dump

json DumpScript(Script& s) {
    DumpReflector r;
    s.Reflect(r);
    return {{"class", s.ClassName()}, {"enabled", s.IsEnabled()}, {"fields", r.out}};
}

json DumpWorld(const World& world) {
    json out = json::array();
    for (auto& up : world.Entities()) {
        const Entity& e = *up;
        // Entities marked for destruction are still in the world's list but are left out of the
        // dump.
        if (e.IsDestroyPending()) continue;
        Vec3 p = e.Position();
        json j = {{"path", e.Path()},
                  {"name", e.Name()},
                  {"tag", e.Tag()},
                  {"layer", e.Layer()},
                  {"active", e.ActiveSelf()},
                  {"activeInHierarchy", e.ActiveInHierarchy()},
                  {"position", {p.x, p.y, p.z}},
                  {"scale", {e.LocalScale().x, e.LocalScale().y, e.LocalScale().z}}};
        // Each dumper gets the entity's object and can add keys of its own to it, as the part
        // loaders do in the other direction.
        for (auto& d : PartDumpers()) d(e, j);
        json scripts = json::array();
        for (auto& s : e.Scripts())
            if (!s->IsRemoved()) scripts.push_back(DumpScript(*s));
        j["scripts"] = scripts;
        out.push_back(j);
    }
    return out;
}

namespace {
// Every world loads its scenes from the content library the app hands it (World::SetContent).
const bool kScenesOfEveryWorld = [] {
    AddWorldSetup([](World& w) {
        // The library is looked up when a scene is loaded, not when the world is set up, so
        // SetContent may come later but must come before the first load.
        WorldRooms::InstallSceneLoader(w, [](World& world, const std::string& name) { return world.Content()->LoadScene(world, name); });
    });
    return true;
}();
}  // namespace

}  // namespace draug
