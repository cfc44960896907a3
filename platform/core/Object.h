#pragma once
// Safe references. Every entity, script and component is an Object that owns a life token;
// a Ref<T> watches the token, so once the target has been freed (a destroyed entity, a
// removed script: at the end of the frame) the Ref reads as gone (Get() returns null,
// operator bool is false). Reaching through a gone Ref with -> throws GoneReference, which
// the engine catches around every hook and sequence and logs as an error naming the script:
// never undefined behaviour. Scripts keep Refs, never raw pointers, across frames, and a
// sequence that waits captures Refs.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace draug {

// dynamic_cast<T*>(p), for lookups that try many objects of other classes every frame
// (GetComponent, GetScript, the UI's widgets): a cast that fails compares type names all the
// way up the object's class tree. Whether the object's class is a T cannot change, so the
// answer is kept per class (per thread) and only a cast that succeeds is made.
template <class T, class B>
T* As(B* p) {
    if (!p) return nullptr;
    struct Seen {
        const std::type_info* type;
        bool is;
    };
    thread_local std::vector<Seen> seen;
    const std::type_info* type = &typeid(*p);
    for (const Seen& s : seen)
        if (s.type == type) return s.is ? dynamic_cast<T*>(p) : nullptr;
    T* t = dynamic_cast<T*>(p);
    seen.push_back({type, t != nullptr});
    return t;
}

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

// The name of a type as a reader writes it ("draug::game::LevelManagerScript"), for log lines.
std::string ReadableTypeName(const std::type_info& type);

class GoneReference : public std::runtime_error {
public:
    explicit GoneReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }  // NOLINT: implicit on purpose, like a pointer
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        const Object* o = AsObject(target);
        ptr_ = o ? target : nullptr;
        life_ = o ? o->LifeToken() : std::weak_ptr<char>();
    }

    // The target, or null once it has been destroyed (or if the Ref was never set).
    T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsGone() const { return Get() == nullptr; }

    T* operator->() const {
        T* p = Get();
        if (!p) throw GoneReference("reference to a destroyed or missing " + ReadableTypeName(typeid(T)));
        return p;
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    // T is an Object, or an interface that objects implement (a script's Damageable): a
    // target of such an interface that is no Object cannot be watched, and is not held.
    static const Object* AsObject(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) return target;
        else return dynamic_cast<const Object*>(target);
    }

    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace draug
