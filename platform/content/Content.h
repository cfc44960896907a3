#pragma once
// Scenes and templates as JSON files under the content folder:
//   content/scenes/NAME.json     {"scene": NAME, "layerCollisionsOff": [["Player", "Enemies"]] (layers by name or number), "entities": [...]}
//   content/templates/NAME.json  {"template": NAME, "entity": {...}}
// An entity: {"name", "tag", "layer", "active", "position", "rotation", "scale",
//   "keepAcrossScenes", "scripts": [{"class", "enabled", "fields": {...}}], "children": [...],
//   and engine parts by key ("body", "colliders", "camera", "audioSource", "sprite", ...)}.
// Or a placed template: {"template": NAME, "name"?, "position"?, "rotation"?, "scale"?, "active"?}.
// References to entities are paths: from the scene's roots in a scene ("Canvas/HealthBar"),
// from the template's root in a template ("" or "." is the root itself).
// See docs/ARCHITECTURE.md for the whole format.
//
// A content error (bad JSON, an unknown class, field or part, a wrong type, a reference that
// does not resolve) stops the load with one log line naming the file, the entity and the field,
// and nothing of the failed load runs.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "content/Reflect.h"
#include "core/Entity.h"
#include "core/Registry.h"

namespace draug {

class World;
class FileIndex;
class ContentLibrary;

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

// What a part loader gets: where it is (for messages) and how to resolve references.
class LoadContext {
public:
    LoadContext(ContentLibrary& lib, World& world, std::string file) : lib_(lib), world_(world), file_(std::move(file)) {}

    ContentLibrary& Library() { return lib_; }
    World& GetWorld() { return world_; }
    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    // Throws a ContentError: "<file>: entity '<path>': <what>".
    [[noreturn]] void Fail(const Entity* e, const std::string& what) const;
    // Resolves a path to an entity of the scene or template being loaded, or fails.
    Entity* ResolvePath(const Entity* from, const std::string& path, const std::string& field) const;
    // Work to do once every entity and field exists (bindings, validations). May Fail.
    void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    // Every template name used must exist and load cleanly; checked once the load is built.
    void UseTemplate(const Entity* e, const std::string& name, const std::string& field);

private:
    friend class ContentLibrary;
    ContentLibrary& lib_;
    World& world_;
    std::string file_;
    bool inTemplate_ = false;             // set while loading a template
    // The roots of the scene being loaded, shared by every context of the load (a template's,
    // a script's), and by name for the paths that start at them.
    struct SceneRoots {
        std::vector<Entity*> list;
        std::unordered_map<std::string, std::vector<Entity*>> byName;  // as of `indexed` roots
        size_t indexed = 0;
        const std::vector<Entity*>& Named(const std::string& name);
    };
    std::shared_ptr<SceneRoots> sceneRoots_ = std::make_shared<SceneRoots>();
    std::vector<std::function<void()>> deferred_;
    struct TemplateUse {
        const Entity* entity;
        std::string name, field;
    };
    std::vector<TemplateUse> templates_;
    // Contexts of templates built inside this load: their deferred work may refer to them.
    std::vector<std::unique_ptr<LoadContext>> inner_;
};

class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path contentDir);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    // A folder of patches laid out like the content folder (scenes/NAME.json and
    // templates/NAME.json), each applied to the scene or template of its name when that is
    // read: script fields set by entity path, entities added. The format is in
    // docs/ARCHITECTURE.md ("Content overrides"). A patch that does not apply is a content
    // error of that scene or template, naming the patch file and the field.
    void SetOverrideDir(std::filesystem::path dir) { overrideDir_ = std::move(dir); }
    const std::filesystem::path& OverrideDir() const { return overrideDir_; }

    // Replaces the current scene (all but the entities kept across scenes). On an error the
    // current scene stays as it was; the error is logged and false returned.
    bool LoadScene(World& world, const std::string& name);
    // Checks a scene without loading it: "" when it is fine, else the error.
    std::string CheckScene(const std::string& name);
    // A copy of the template, named NAME(Clone), at the template's own position. Its scripts'
    // OnCreate has run when it returns. Null (and a logged error) if the template is broken.
    Entity* Instantiate(World& world, const TemplateRef& ref);
    Entity* Instantiate(World& world, const std::string& name);

    // Builds one entity description (used for scenes, templates and tests).
    Entity* BuildEntity(World& world, const nlohmann::json& j, Entity* parent, LoadContext& ctx);

    // The scenes the build's index lists (none without an index).
    void SetIndex(const FileIndex* index) { index_ = index; }
    const FileIndex* Index() const { return index_; }
    std::vector<std::string> SceneNames() const;

    // Reads and parses every scene and template the index lists on a thread of its own, so
    // that a scene change later finds its files parsed instead of reading them in its frame.
    // Once per library; call it after the override folder is set. A file the thread cannot
    // read or parse is left for its load, which reports it as before.
    void PrefetchFiles();
    void FinishPrefetch();  // waits for that thread's end
    // Readies one more template or scene the index lists by checking it, as its first use
    // would, so that the frame that later uses it does less: at most one a call, for the
    // spare time between frames. False once every one is done. One that is broken is left
    // for its use to report.
    bool WarmUpOne();

private:
    struct TemplateData {
        nlohmann::json entity;
        std::string file;
        bool checked = false;
    };
    const TemplateData& GetTemplate(const std::string& name);  // throws ContentError
    // As the public one; `name`, when given, stands for the entity's own "name".
    Entity* BuildEntity(World& world, const nlohmann::json& j, Entity* parent, LoadContext& ctx, const std::string* name);
    void CheckTemplate(const std::string& name);
    Entity* BuildTemplate(World& world, const std::string& name, Entity* parent, LoadContext& outer);
    std::string BuildScene(World& world, const std::string& name);  // "" or the error
    void ApplyScripts(World& world, LoadContext& ctx);
    void FinishLoad(World& world, LoadContext& ctx);
    nlohmann::json ReadJson(const std::filesystem::path& file, const std::string& shownName);
    // Reads content/KIND/NAME.json (KIND "scenes" or "templates") with its override applied.
    // The content file with its override patch applied; a patch that applied is added to
    // `shownName`, so that errors name both files.
    // Each file is read once: the parsed result is kept (content does not change while the
    // game runs), and shared with the load that reads it.
    std::shared_ptr<const nlohmann::json> ReadContent(const std::string& kind, const std::string& name, std::string& shownName);
    nlohmann::json ReadContentFile(const std::string& kind, const std::string& name, std::string& shownName);
    struct ParsedFile {
        std::shared_ptr<const nlohmann::json> json;
        std::string shown;
    };
    std::map<std::string, ParsedFile> parsed_;  // by "KIND/NAME"
    // Scenes whose check passed: their files are read once, so a later load need not check
    // them again before it clears the scene in place.
    std::set<std::string> checkedScenes_;
    size_t warmedUp_ = 0;  // of the index's templates, then its scenes
    // What the prefetching thread has parsed and the loads not yet taken, under its mutex.
    std::mutex prefetchMutex_;
    std::map<std::string, ParsedFile> prefetched_;
    bool stopPrefetch_ = false;
    std::thread prefetcher_;

    std::filesystem::path dir_;
    std::filesystem::path overrideDir_;
    const FileIndex* index_ = nullptr;
    std::map<std::string, TemplateData> templates_;
    friend class LoadContext;
    // The entities one scene load or template instance may create: ten times the largest
    // scene. Thousands of bodies at one point would take gigabytes and never finish a frame.
    static constexpr size_t kEntitiesAtOnce = 2000;
    int loadDepth_ = 0;       // builds under way inside one another
    // Entities inside entities (placed templates' included) and templates checked for the
    // templates they name are built by recursion: a chain longer than this is refused
    // rather than left to overflow the stack.
    static constexpr int kNestingLimit = 64;
    int entityDepth_ = 0;     // BuildEntity calls under way inside one another
    int checkDepth_ = 0;      // CheckTemplate calls under way inside one another
    size_t loadBase_ = 0;     // the world's entity count when the outermost one began
    friend struct LoadSize;
    std::vector<std::string> building_;
    std::map<const Entity*, Entity*> scopes_;  // template roots of the load under way
    // A script's fields are read from the description it was built from, which outlives
    // the load: the template kept here, or the scene read for it.
    struct PendingScripts {
        Script* script;
        const nlohmann::json* fields;
        std::string file;
        Entity* scope;  // template root for relative paths, null in a scene
    };
    std::vector<PendingScripts> pendingScripts_;
};

// Reads a content file as JSON (comments allowed), at most kContentFileLimit bytes. Throws a
// ContentError naming `shownName` if it is missing, too large or not JSON.
nlohmann::json ReadContentJson(const std::filesystem::path& file, const std::string& shownName);

// What a JSON value is, for messages: "a number", "a list", ... (content errors say what
// they expected and what they got).
std::string JsonKindName(const nlohmann::json& j);

// Numbers of content as the type they are read into. "" when `j` is a number that fits, else
// what is wrong, for the caller to put after the field's name: JSON holds numbers that no
// float (1e39) or int (1e10) can, and converting those silently gives inf or garbage.
std::string JsonToFloat(const nlohmann::json& j, float& out);
std::string JsonToInt(const nlohmann::json& j, int& out);
// A physics layer: its number (0 to 31) or a registered name (core/Registry.h, RegisterLayerName).
std::string JsonToLayer(const nlohmann::json& j, int& out);

// For --dump and tests: every entity, its transform, active flag, parts and scripts with fields.
nlohmann::json DumpWorld(const World& world);
nlohmann::json DumpScript(Script& s);

}  // namespace draug
