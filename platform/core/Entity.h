#pragma once
// A scene object: name, tag, layer, active flag, transform, parent and children, the engine's
// components and the game's scripts. Entities are owned by their World; scripts reach them
// through Ref<Entity>, which reads as gone once the entity has been destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace draug {

class Script;
class World;

class Entity : public Object {
public:
    ~Entity() override;

    World& GetWorld() const { return *world_; }
    uint64_t Serial() const { return serial_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; refilters the entity's colliders

    // Active flag of this entity alone, and whether it and every ancestor are active.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }
    void Destroy();  // with its children, at the end of the frame

    // Survive scene loads (only meaningful on a root entity).
    void KeepAcrossScenes() { keepAcrossScenes_ = true; }
    bool KeptAcrossScenes() const { return keepAcrossScenes_; }

    // Transform. Local values are relative to the parent. Rotation is Euler angles in degrees:
    // z turns in the plane; 180 about y mirrors horizontally.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 Position() const;  // world
    void SetPosition(Vec3 world);
    Vec3 Rotation() const { return rotation_; }
    void SetRotation(Vec3 eulerDegrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 WorldScale() const;  // product of the local scales up the chain (mirrors included)
    Vec2 Right() const;       // unit vector of the local x axis in world space, from rotations only
    Vec2 Up() const;
    // World transform of a local point (scale, mirror and rotation of this entity and its parents).
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    Entity* Parent() const { return parent_; }
    const std::vector<Entity*>& Children() const { return children_; }
    void SetParent(Entity* parent, bool keepWorldPosition = true);
    Entity* FindChild(const std::string& path) const;  // "a/b/c" relative to this entity
    std::string Path() const;                           // names from the root, joined by '/'
    Entity* Root();

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (auto* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Scripts. Lookups skip scripts that have been removed.
    template <class T>
    T* AddScript(bool enabled = true);
    Script* AddScriptByName(const std::string& className, bool enabled = true);  // null if unknown
    template <class T>
    T* GetScript() const {
        for (auto& s : scripts_)
            if (auto* t = As<T>(s.get()); t && !IsRemoved(s.get())) return t;
        return nullptr;
    }
    // On this entity, or else on the nearest ancestor that has one.
    template <class T>
    T* GetScriptInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (auto* t = e->GetScript<T>()) return t;
        return nullptr;
    }
    // On this entity, or else on the first descendant (depth first) that has one.
    template <class T>
    T* GetScriptInChildren() const {
        if (auto* t = GetScript<T>()) return t;
        for (Entity* c : children_)
            if (auto* t = c->GetScriptInChildren<T>()) return t;
        return nullptr;
    }
    Script* GetScriptByName(const std::string& className) const;
    const std::vector<std::unique_ptr<Script>>& Scripts() const { return scripts_; }
    void RemoveScript(Script* script);  // hooks and sequences stop at once; freed at frame end

private:
    friend class World;
    // What every frame's passes over the entities read and write comes first, together: where
    // it is and was, its parent, whether it is live and how often its transform was written
    // fill the first 64 bytes, so that a crowd of thousands costs about a cache line an entity
    // as physics writes their places back. (Starting each entity on a line of its own measured
    // slower: the aligned allocations spread the crowd over more memory.)
    Entity* parent_ = nullptr;
    Vec3 localPosition_{};
    // Where the entity was before and after the last physics step (drawing between steps),
    // noted as it is moved, so that a frame does not visit every entity to note them: stepFrom_
    // holds as fromStep_ is the world's last step (it was moved in that step), stepTo_ as
    // toStep_ is (it was moved again since; else it stands where that step left it). stepTo_
    // is written outside the steps only, and sits further down.
    uint32_t fromStep_ = 0;
    Vec2 stepFrom_{};
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool transformWatched_ = false;
    bool transformListed_ = false;  // on the world's list of written transforms

public:
    // Counts the writes of the transform; the physics layer compares it with what it last put
    // a body to, so the body is moved to match before the next step.
    uint32_t transformVersion = 0;
    // From now on a write of this entity's transform puts it on the world's list of written
    // transforms (World::TakeWrittenTransforms): the physics layer watches its bodies' entities
    // so that a step looks only at the ones scripts moved.
    void WatchTransform() { transformWatched_ = true; }
    // For the physics layer, as a step of `world` (this entity's) writes back where a body
    // went: puts the entity at a world point as SetPosition does, when it is not there yet. A
    // root entity moved within a step reads and writes its first cache line only.
    void SetPositionFromStep(Vec2 point, const World& world);

private:
    Entity(World& world, std::string name, uint64_t serial);
    void AttachComponent(std::unique_ptr<Component> c);
    void AttachScript(std::unique_ptr<Script> s, bool enabled);
    static bool IsRemoved(const Script* s);
    void RefreshActiveInHierarchy(bool parentActive);
    void NotifyShapeChanged();
    void NoteTransformWrite();
    void NoteListed();  // puts it on the world's list of written transforms

    // The second line: what placing it in the world reads besides (a zone or a collider on it
    // as the step begins), then the world, and where it went after the last step.
    Vec3 rotation_{};
    Vec3 localScale_{1, 1, 1};
    World* world_;
    Vec2 stepTo_{};
    uint32_t toStep_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint64_t serial_;
    bool activeSelf_ = true;
    bool torn_ = false;  // its parts and scripts have left the world's indexes: it may be freed
    bool keepAcrossScenes_ = false;
    bool everActivated_ = false;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Script>> scripts_;
};

}  // namespace draug

#include "core/Script.h"

namespace draug {
// Shows or hides an entity held by a reference (a panel set at design time); an unset or
// destroyed one is left alone.
inline void SetShown(const Ref<Entity>& entity, bool shown) {
    if (Entity* e = entity.Get()) e->SetActive(shown);
}

template <class T>
T* Entity::AddScript(bool enabled) {
    auto s = std::make_unique<T>();
    T* raw = s.get();
    AttachScript(std::move(s), enabled);
    return raw;
}
}  // namespace draug
