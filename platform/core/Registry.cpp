/*
 * Gathers what the engine's rooms register into one shared set of lists, which the lookup and
 * making functions below read back. The vectors keep every entry in the order it was added. The
 * maps hold one entry per key, so a later registration under the same key replaces the earlier
 * one.
 */
#include "core/Registry.h"

#include "core/World.h"

namespace draug {

namespace {
struct Lists {
    std::vector<WorldSetup> worldSetups;
    std::vector<SystemFactory> systems;
    std::map<std::string, PartLoader> parts;
    std::vector<PartDumper> dumpers;
    std::map<std::string, SceneSettingLoader> sceneSettings;
    std::map<std::string, int> layerNames;
};
// Made on first use: registrations run from static initialisers in any order.
Lists& All() {
    static Lists lists;
    return lists;
}
}  // namespace

void AddWorldSetup(WorldSetup setup) { All().worldSetups.push_back(std::move(setup)); }

void SetUpWorld(World& world) {
    // Walks the shared vector itself, so a setup must not call AddWorldSetup: push_back could move
    // the elements under the loop.
    for (auto& setup : All().worldSetups) setup(world);
}

void AddSystemFactory(SystemFactory factory) { All().systems.push_back(std::move(factory)); }

std::vector<std::unique_ptr<System>> MakeSystems(World& world) {
    std::vector<std::unique_ptr<System>> out;
    for (auto& f : All().systems)
        if (auto s = f(world)) out.push_back(std::move(s));
    return out;
}

void RegisterPart(const std::string& key, PartLoader loader) { All().parts[key] = std::move(loader); }
void RegisterDumper(PartDumper dumper) { All().dumpers.push_back(std::move(dumper)); }

const PartLoader* FindPartLoader(const std::string& key) {
    auto it = All().parts.find(key);
    // The pointer leads into the map, whose nodes stay put as other keys are added; registering
    // this key again changes the loader behind it.
    return it == All().parts.end() ? nullptr : &it->second;
}

const std::vector<PartDumper>& PartDumpers() { return All().dumpers; }

void RegisterSceneSetting(const std::string& key, SceneSettingLoader loader) {
    All().sceneSettings[key] = std::move(loader);
}
const std::map<std::string, SceneSettingLoader>& SceneSettings() { return All().sceneSettings; }

void RegisterLayerName(const std::string& name, int layer) { All().layerNames[name] = layer; }

int LayerNumber(const std::string& name) {
    auto it = All().layerNames.find(name);
    return it == All().layerNames.end() ? -1 : it->second;
}

const std::map<std::string, int>& LayerNames() { return All().layerNames; }

}  // namespace draug
