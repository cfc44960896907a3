/*
 * Maps script class names to factories and types, and types back to names, so content can create a
 * script from text and code can find the name of a type. Add fills both tables together, and the
 * lookups read one or the other. The tables are built on first use, since registration runs from
 * static initialisers.
 */
#include "core/ScriptRegistry.h"

#include <map>
#include <unordered_map>

#include "core/Script.h"

namespace draug {
namespace {
struct Entry {
    std::type_index type;
    ScriptRegistry::Factory factory;
};
struct Tables {
    std::map<std::string, Entry> byName;
    std::unordered_map<std::type_index, std::string> byType;
};
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void ScriptRegistry::Add(const std::string& name, std::type_index type, Factory factory) {
    // A repeated name replaces the old entry. operator[] would not compile here, because
    // type_index has no default constructor.
    T().byName.insert_or_assign(name, Entry{type, std::move(factory)});
    T().byType.insert_or_assign(type, name);
}

std::unique_ptr<Script> ScriptRegistry::Create(const std::string& name) {
    auto it = T().byName.find(name);
    if (it == T().byName.end()) return nullptr;
    return it->second.factory();
}

bool ScriptRegistry::Has(const std::string& name) { return T().byName.count(name) > 0; }

const std::string* ScriptRegistry::NameOf(std::type_index type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : &it->second;
}

std::type_index ScriptRegistry::TypeOf(const std::string& name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? std::type_index(typeid(void)) : it->second.type;
}

std::vector<std::string> ScriptRegistry::Names() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, e] : T().byName) out.push_back(name);
    return out;
}

}  // namespace draug
