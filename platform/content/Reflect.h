#pragma once
// Design-time fields and public operations of a script, listed once in Script::Reflect and
// used for loading content, for --dump, and for calling operations from buttons and
// animation events:
//
//   void Reflect(Reflector& r) override {
//       r.Field("moveSpeed", moveSpeed);
//       r.Field("groundCheck", groundCheck);      // Ref<Entity>: a path in the scene or template
//       r.Field("healthBarScript", healthBar);     // Ref<HealthBarScript>: the script on that entity
//       r.Operation("Attack", [this] { Attack(); });
//   }
#include <functional>
#include <string>
#include <type_traits>

#include "core/Entity.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Script.h"

namespace draug {

// A stored entity description (content/templates/NAME.json), set at design time by name.
struct TemplateRef {
    std::string name;
    bool IsSet() const { return !name.empty(); }
};

class Reflector {
public:
    virtual ~Reflector() = default;

    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, LayerMask& v) = 0;
    virtual void Field(const char* name, TemplateRef& v) = 0;

    // A reference to an entity, or to a script or component found on that entity, or to a
    // script found by an interface it implements (T not an Object).
    template <class T>
    void Field(const char* name, Ref<T>& ref) {
        constexpr bool byInterface = !std::is_base_of_v<Object, T>;
        ObjectSlot slot;
        slot.typeName = typeid(T).name();
        slot.resolve = [](Entity* e) -> Object* {
            if constexpr (std::is_same_v<T, Entity>) return e;
            else if constexpr (byInterface) return dynamic_cast<Script*>(e->GetScript<T>());
            else if constexpr (std::is_base_of_v<Script, T>) return e->GetScript<T>();
            else return e->GetComponent<T>();
        };
        slot.assign = [&ref](Object* o) {
            if constexpr (byInterface) ref.Reset(dynamic_cast<T*>(o));
            else ref.Reset(static_cast<T*>(o));
        };
        slot.target = [&ref]() -> Entity* {
            T* p = ref.Get();
            if (!p) return nullptr;
            if constexpr (std::is_same_v<T, Entity>) return p;
            else if constexpr (byInterface) {
                Script* s = dynamic_cast<Script*>(p);
                return s ? &s->GetEntity() : nullptr;
            }
            else return &p->GetEntity();
        };
        ObjectField(name, slot);
    }

    // A public operation that content may call by name.
    virtual void Operation(const char* name, const std::function<void()>& fn) {}

protected:
    struct ObjectSlot {
        const char* typeName = "";
        std::function<Object*(Entity*)> resolve;
        std::function<void(Object*)> assign;
        std::function<Entity*()> target;
    };
    virtual void ObjectField(const char* name, const ObjectSlot& slot) = 0;
};

// Calls the named operation of a script; false if it has none of that name.
bool InvokeOperation(Script& script, const std::string& operation);
bool HasOperation(Script& script, const std::string& operation);

}  // namespace draug
