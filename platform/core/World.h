#pragma once
// The running game: every entity of the active scene (and those kept across scenes), the
// frame loop, game time, sequences, lookups, and the services the platform plugs in
// (physics, input, audio, drawing, content). One World per process in the game; tests make
// as many as they like. The world knows the services' classes by name only: each room above
// core hands its own over as the world is made (core/Services.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Entity.h"
#include "core/Script.h"
#include "core/Sequence.h"
#include "core/Services.h"

namespace draug {

class PhysicsWorld;
class Input;
class AudioDevice;
class ContentLibrary;
class Camera;
class Canvas;
class SettingsStore;

// Engine systems that run at fixed points of the frame (UI, animation, drawing).
class System {
public:
    virtual ~System() = default;
    virtual void AfterInput(World&) {}       // after input was read, before OnBegin
    virtual void AfterSequences(World&) {}   // after sequences resumed, before OnLateFrame
    virtual void Draw(World&) {}             // after OnLateFrame
    // Called by the drawing backend, on top of the world and the UI (full-screen overlays).
    virtual void DrawOverlay(World&, Canvas&) {}
    virtual void OnSceneLoaded(World&) {}
    // Systems run in this order, lowest first (then in the order they were added): a
    // full-screen overlay that takes the pointer must see input before the UI does.
    virtual int Order() const { return 0; }
};

class World;

// A name looked up again and again (every frame): it keeps the world's index entry for the
// name until that world's set of indexed names changes, so a repeated look-up hashes no
// string. The entry holds whatever entities bear the name now, so one destroyed since reads
// as gone.
class EntityName {
public:
    explicit EntityName(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    friend class World;
    std::string name_;
    mutable const World* world_ = nullptr;
    mutable uint64_t stamp_ = 0;
    mutable const std::map<uint64_t, Entity*>* entry_ = nullptr;  // null: no such name
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Entities
    Entity* CreateEntity(const std::string& name, Entity* parent = nullptr);
    // The first (earliest created) active entity with this name that is not being destroyed;
    // indexed by name.
    Entity* FindEntity(const std::string& name) const;
    // The same, for a name asked for often.
    Entity* FindEntity(const EntityName& name) const;
    // The first live script of a class: earliest created, not removed, entity active and not
    // being destroyed. Disabled scripts count. Indexed by class, so it does not grow with the
    // scene. T may also be an interface that script classes
    // implement (a class not derived from Script): then the first live script that is one. That
    // lookup walks every script, so it is for what is asked now and then, not every frame.
    template <class T>
    T* FindScript() const {
        if constexpr (std::is_base_of_v<Script, T>) {
            return static_cast<T*>(FirstLive(typeid(T)));
        } else {
            for (Script* s : scripts_)
                if (s && Findable(*s))
                    if (auto* t = dynamic_cast<T*>(s)) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> FindScripts() const {
        std::vector<T*> out;
        AppendLive(typeid(T), out);
        return out;
    }
    // The same for a class known by its type (ScriptRegistry::TypeOf of a class's name): the
    // live scripts of exactly that class, in creation order.
    std::vector<Script*> FindScriptsOfType(std::type_index type) const {
        std::vector<Script*> out;
        AppendLive(type, out);
        return out;
    }
    // Calls fn(T*) for every live script of exactly class T (or of the class known by its type),
    // in creation order, with no list made: for a reader of the world, as fn must not add or
    // remove scripts of that class.
    template <class T, class Fn>
    void ForEachScript(Fn&& fn) const {
        ForEachLive(typeid(T), [&](Script* s) { fn(static_cast<T*>(s)); });
    }
    template <class Fn>
    void ForEachScriptOfType(std::type_index type, Fn&& fn) const {
        ForEachLive(type, fn);
    }
    // Every live component of a type, in creation order.
    template <class T>
    std::vector<T*> ComponentsOf() const {
        std::vector<T*> out;
        auto it = typeIndex_.find(typeid(T));
        if (it == typeIndex_.end()) return out;
        out.reserve(it->second.size());
        for (auto& [serial, o] : it->second) out.push_back(static_cast<T*>(o));
        return out;
    }
    // Calls fn(T*) for every live component of a type, in creation order, without a copy.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        auto it = typeIndex_.find(typeid(T));
        if (it == typeIndex_.end()) return;
        for (auto& [serial, o] : it->second) fn(static_cast<T*>(o));
    }
    // Changes whenever a component or script of any type is added or removed: a list of
    // components kept from an earlier frame is still whole while this reads the same.
    uint64_t ComponentSetVersion() const { return componentSetVersion_; }
    const std::vector<std::unique_ptr<Entity>>& Entities() const { return entities_; }
    size_t EntityCount() const { return entities_.size(); }
    void Destroy(Entity* e);  // marks e and its children; freed at the end of the frame

    // ---- Time
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float DeltaTime() const { return deltaTime_; }            // this frame, game seconds
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float FixedDeltaTime() const { return fixedDelta_; }      // one physics step, game seconds
    double Time() const { return time_; }                     // game seconds since start
    double RealTime() const { return realTime_; }
    uint64_t FrameCount() const { return frame_; }
    void SetMaxDeltaTime(float s) { maxDelta_ = s; }

    // ---- Drawing between the steps
    // How far this frame is from the last physics step to the next, 0 to 1.
    float StepFraction() const { return stepFraction_; }
    // Where drawing puts an entity, relative to where it is: its tree moved back along the
    // last step's motion by the part of a step not yet reached, so that motion stepped at
    // 50 Hz looks even at any frame rate. Zero for a tree moved outside the steps since, or
    // one that jumped more than kMaxDrawnStep in a step (a teleport is not drawn as motion).
    Vec2 DrawOffset(const Entity& e) const;
    static constexpr float kMaxDrawnStep = 2.0f;

    // Runs one whole frame; realDelta is the wall-clock time since the last frame.
    void Frame(float realDelta);

    // ---- Scenes
    void LoadScene(const std::string& name) { pendingScene_ = name; }  // at the end of the frame
    const std::string& ActiveSceneName() const { return sceneName_; }
    void SetActiveSceneName(std::string n) { sceneName_ = std::move(n); }
    // Loads now: used at start-up and by the end of a frame. Returns false (and logs) on error,
    // leaving the current scene running.
    bool LoadSceneNow(const std::string& name);
    void Quit() { quitRequested_ = true; }
    // The app goes to the background or is being ended: every live script's OnBackground.
    // Called by the window backend, which then writes the store if a write of it is owed.
    void EnterBackground();
    bool QuitRequested() const { return quitRequested_; }

    // ---- Services
    PhysicsWorld& Physics() { return *physics_; }
    Input& GetInput() { return *input_; }
    AudioDevice& Audio() { return audio_ ? *audio_ : *silentAudio_; }  // a silent device when none was installed
    void SetAudio(AudioDevice* device) { audio_ = device; }
    ContentLibrary* Content() const { return content_; }
    // The persistent store of named integers (the player's profile). Without one installed,
    // a store that lives in memory only.
    SettingsStore& Store() { return store_ ? *store_ : *memoryStore_; }
    void SetStore(SettingsStore* s) { store_ = s; }
    void SetContent(ContentLibrary* c) { content_ = c; }
    // The first active camera not being destroyed, in creation order; null when there is none.
    Camera* MainCamera() const { return cameraLookup_ ? cameraLookup_(*this) : nullptr; }
    Vec2 ScreenSize() const { return screenSize_; }  // the logical resolution, pixels
    void SetScreenSize(Vec2 s) { screenSize_ = s; }
    // Kept clear at the screen's sides (x) and top and bottom (y) on screens wider than 16:9,
    // phones whose notch and rounded corners sit where the picture ends. Logical pixels.
    void SetSafeAreaInset(Vec2 inset) { safeAreaInset_ = inset; }
    Vec2 SafeAreaInset() const {
        return screenSize_.x * 9.0f > screenSize_.y * 16.0f + 1.0f ? safeAreaInset_ : Vec2{0, 0};
    }
    void AddSystem(System* s);
    void RemoveSystem(System* s);
    // State an engine module keeps per world (a list it maintains, a cache): made on first
    // use, freed with the world after every entity is gone.
    // A world has a handful, asked for many times a frame: a short list, looked through by
    // the address of the type's record first (one per type within a program), so that no
    // lookup hashes the type's name.
    template <class T>
    T& Extension() const {
        const std::type_info& type = typeid(T);
        for (auto& [t, slot] : extensions_)
            if (t == &type) return *static_cast<T*>(slot.get());
        for (auto& [t, slot] : extensions_)
            if (*t == type) return *static_cast<T*>(slot.get());
        std::shared_ptr<void> made = std::make_shared<T>();
        extensions_.emplace_back(&type, made);
        return *static_cast<T*>(made.get());
    }
    const std::vector<System*>& Systems() const { return systems_; }

    // ---- Transforms written (for the physics layer, which watches its bodies' entities)
    // Hands over the watched entities (Entity::WatchTransform) whose transform was written
    // since the last call, each once, in the order first written, and empties the list.
    void TakeWrittenTransforms(std::vector<Entity*>& out);
    // While paused, writes are not listed: the watcher writing back what it worked out itself.
    void PauseTransformWatch(bool paused) { transformWatchPaused_ = paused; }

    // ---- Sequences (Script::Start calls this)
    SequenceHandle StartSequence(Script& owner, Sequence seq);
    size_t RunningSequenceCount() const;

    // Runs a hook of a live script (beginning it first if needed), catching faults so that one
    // script cannot bring the game down: a fault is logged with the class, hook and entity.
    void RunHook(Script* s, const char* hook, const std::function<void()>& fn);
    // How taps choose between overlapping colliders: higher is on top. Default: newest entity.
    void SetTapOrder(std::function<float(Entity&)> f) { tapOrder_ = std::move(f); }

private:
    friend class Entity;
    friend class Script;
    friend class WorldRooms;
    friend struct SequenceState;

    // ---- What the rooms above core hand over as the world is made (AddWorldSetup). The world
    // frees what it is given to own after its entities, last given first.
    // physics and frame are one object: as the game reaches it, and as the frame steps it.
    void InstallPhysics(PhysicsWorld& physics, std::shared_ptr<FramePhysics> frame);
    // taps: the input's queue of taps (screen pixels) that the frame hands to colliders.
    void InstallInput(std::shared_ptr<Input> input, std::vector<Vec2>& taps);
    void InstallSceneLoader(SceneLoader load) { sceneLoader_ = std::move(load); }
    void InstallCameras(CameraLookup mainCamera, ScreenToWorld screenToWorld);
    // The stand-ins used until the app hands over the real ones: kept by the room, and owned.
    void InstallSilentAudio(AudioDevice& silent) { silentAudio_ = &silent; }
    void InstallMemoryStore(std::shared_ptr<SettingsStore> store);

    // ---- For Entity and Script, and the rooms that build scenes (core/WorldRooms.h)
    void Register(Object* o, std::type_index type, uint64_t serial);
    void Unregister(Object* o, std::type_index type, uint64_t serial);
    void RenameIndexed(Entity* e, const std::string& oldName, const std::string& newName);
    void OnScriptAttached(Script* s);
    void OnScriptRemoved(Script* s);
    void QueueBegin(Script* s);
    void EndSequencesOf(Script* s);
    void EndSequencesOf(Entity* e);  // every script of e and its children
    uint64_t NextSerial() { return ++serial_; }
    bool InHook() const { return hookDepth_ > 0; }
    void EnsureBegun(Script* s);
    void DestroyNow(Entity* e);  // frees at once; only for content loading that failed
    // Content loading builds a whole scene or template before any OnCreate runs: between
    // BeginDeferredCreate and TakeDeferredCreates, attached scripts wait; RunCreate runs one.
    size_t BeginDeferredCreate() { ++createDefer_; return pendingCreate_.size(); }
    std::vector<Script*> TakeDeferredCreates(size_t mark);
    void RunCreate(Script* s);
    // Destroys every entity not kept across scenes, at once (a scene load).
    void ClearSceneForLoad();
    void NotifySceneLoaded() {
        for (System* s : systems_) s->OnSceneLoaded(*this);
    }

    static bool Findable(const Script& s) {
        return !s.removed_ && s.entity_->ActiveInHierarchy() && !s.entity_->IsDestroyPending();
    }
    Object* FirstLive(std::type_index type) const;
    // The live scripts of exactly this class, in creation order, straight from the index.
    template <class Fn>
    void ForEachLive(std::type_index type, Fn&& fn) const {
        auto it = typeIndex_.find(type);
        if (it == typeIndex_.end()) return;
        for (auto& [serial, o] : it->second) {
            auto* s = static_cast<Script*>(o);
            if (Findable(*s)) fn(s);
        }
    }
    // The same appended to a list, as T (the class or one of its bases).
    template <class T>
    void AppendLive(std::type_index type, std::vector<T*>& out) const {
        ForEachLive(type, [&](Script* s) { out.push_back(static_cast<T*>(s)); });
    }
    void RunPendingBegins();
    void DispatchTaps();
    void ResumeSequences();
    void FlushDestroyed();
    void DeleteEntityTree(Entity* e);
    // Runs a hook on every begun, live script; `unused` is the hook's bit in Script's
    // unusedHooks_, or 0 for a hook that is always called.
    template <class Fn>
    void ForEachScript(const char* hook, uint8_t unused, Fn&& fn);
    template <class Fn>
    void Guard(Script* s, const char* hook, Fn&& fn);

    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Script*> scripts_;  // creation order; null where removed, compacted at frame end
    // Beside each of scripts_, the hooks of every frame its class leaves alone, and kNotLive
    // while the script is not live (Script::IsLive, kept up to date by RefreshLive as any part
    // of that changes), so a frame's pass over the scripts touches neither those scripts nor
    // the entities of the others.
    std::vector<uint8_t> unusedHooks_;
    static constexpr uint8_t kNotLive = 0x80;
    void RefreshLive(const Script* s);
    void RefreshLiveOf(const Entity& e);  // every script of e
    std::unordered_map<std::string, std::map<uint64_t, Entity*>> byName_;
    // Changes whenever a name is added to byName_ or taken out of it; drawn from one count for
    // every world, so no two worlds (one made where another was) share a value.
    uint64_t namesStamp_;
    void NamesChanged();
    // Asked many times a frame: the hash of a class's name is worked out once per class.
    struct TypeHash {
        size_t operator()(std::type_index type) const noexcept;
    };
    std::unordered_map<std::type_index, std::map<uint64_t, Object*>, TypeHash> typeIndex_;
    uint64_t componentSetVersion_ = 0;  // see ComponentSetVersion
    std::vector<Script*> beginQueue_;
    std::vector<Entity*> writtenTransforms_;
    bool transformWatchPaused_ = false;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    // The earliest time one of sequences_ may wake (at most), and whether one ended since the
    // last pass over them: a frame before that time with none ended skips the pass.
    double earliestWake_ = 0;
    bool sequencesEnded_ = false;
    std::vector<System*> systems_;
    mutable std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> extensions_;
    std::function<float(Entity&)> tapOrder_;
    std::vector<std::shared_ptr<void>> services_;  // owned, in the order given
    PhysicsWorld* physics_ = nullptr;
    std::shared_ptr<FramePhysics> framePhysics_;
    Input* input_ = nullptr;
    std::vector<Vec2>* taps_ = nullptr;
    SceneLoader sceneLoader_;
    CameraLookup cameraLookup_;
    ScreenToWorld screenToWorld_;
    AudioDevice* audio_ = nullptr;
    AudioDevice* silentAudio_ = nullptr;
    Vec2 safeAreaInset_{0, 0};
    ContentLibrary* content_ = nullptr;
    SettingsStore* store_ = nullptr;
    SettingsStore* memoryStore_ = nullptr;
    Vec2 screenSize_{1280, 720};

    float timeScale_ = 1;
    float deltaTime_ = 0, unscaledDelta_ = 0;
    float fixedDelta_ = 0.02f;
    float maxDelta_ = 0.1f;
    float stepFraction_ = 0;
    double time_ = 0, realTime_ = 0, physicsAccumulator_ = 0;
    uint64_t frame_ = 0;
    // The physics steps so far, from 1 (Entity notes which of them moved it), and whether one
    // is under way: from its scripts' OnPhysicsStep to its events, or between two steps of a frame.
    uint32_t stepSerial_ = 1;
    bool stepping_ = false;
    uint64_t serial_ = 0;
    int hookDepth_ = 0;
    bool destroyPending_ = false;
    bool scriptsRemoved_ = false;
    int createDefer_ = 0;
    std::vector<Script*> pendingCreate_;
    std::string sceneName_;
    std::string pendingScene_;
    bool quitRequested_ = false;
};

// State the scheduler keeps for one running sequence.
struct SequenceState {
    Sequence::Handle handle;
    World* world = nullptr;
    Script* owner = nullptr;
    Ref<Script> ownerRef;
    double wakeTime = 0;
    uint64_t suspendedFrame = 0;
    bool running = false;  // inside resume()
    bool done = false;     // finished or stopped; frame freed or about to be
    void Destroy();
};

}  // namespace draug
