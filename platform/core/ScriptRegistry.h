#pragma once
// Scripts are created by class name from content. Each game script registers itself once:
//   DRAUG_SCRIPT(PlayerController)   // at namespace scope in PlayerController.cpp
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace draug {

class Script;

class ScriptRegistry {
public:
    using Factory = std::function<std::unique_ptr<Script>()>;

    template <class T>
    static bool Register(const char* name) {
        Add(name, typeid(T), [] { return std::unique_ptr<Script>(new T()); });
        return true;
    }
    static void Add(const std::string& name, std::type_index type, Factory factory);
    static std::unique_ptr<Script> Create(const std::string& name);  // null if unknown
    static bool Has(const std::string& name);
    static const std::string* NameOf(std::type_index type);  // null if not registered
    static std::type_index TypeOf(const std::string& name);  // typeid(void) if unknown
    static std::vector<std::string> Names();
};

}  // namespace draug

#define DRAUG_SCRIPT(ClassName) \
    [[maybe_unused]] static const bool draugRegistered_##ClassName = ::draug::ScriptRegistry::Register<ClassName>(#ClassName)
