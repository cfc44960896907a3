#pragma once
// The one list of what the engine's rooms add to every run: the services every world is made
// with, the systems (made for each world by the app) and the content parts (an entity's keys such as "body" or "sprite", each read by the
// loader that lives beside its part, and written for --dump by its dumper). Each room registers
// its own from a static initialiser in its source (the engine is an object library, so every
// source is linked); nothing here knows the parts or systems themselves. Scripts have their own
// list by class name (core/ScriptRegistry.h).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace draug {

class World;
class System;
class Entity;
class LoadContext;

using SystemFactory = std::function<std::unique_ptr<System>(World&)>;
// Loads an engine part from its JSON value onto an entity; a problem is LoadContext::Fail.
using PartLoader = std::function<void(Entity&, const nlohmann::json&, LoadContext&)>;
// Writes an engine part's state for --dump (may add keys to the entity's object).
using PartDumper = std::function<void(const Entity&, nlohmann::json&)>;
// Applies a scene-wide setting (a top-level key of a scene file) once the scene's entities are
// built; `value` is null when the scene does not give it (the setting then takes its default).
using SceneSettingLoader = std::function<void(World&, const nlohmann::json* value, LoadContext&)>;

// Systems that every run needs, headless or not. A factory may return null (nothing to add).
void AddSystemFactory(SystemFactory factory);
// One of each registered system for `world`, in the order they were registered.
std::vector<std::unique_ptr<System>> MakeSystems(World& world);

void RegisterPart(const std::string& key, PartLoader loader);
void RegisterDumper(PartDumper dumper);
// The loader of an entity key; null for a key that no part has.
const PartLoader* FindPartLoader(const std::string& key);
const std::vector<PartDumper>& PartDumpers();

void RegisterSceneSetting(const std::string& key, SceneSettingLoader loader);
const std::map<std::string, SceneSettingLoader>& SceneSettings();

// Names of the physics layers (0 to 31), which content may write instead of the numbers: the
// game names its own from one list. Unnamed layers are known by their number alone.
void RegisterLayerName(const std::string& name, int layer);
// The layer of that name; -1 for a name no one registered.
int LayerNumber(const std::string& name);
const std::map<std::string, int>& LayerNames();

// What a room hands to every world as it is made (its services, core/Services.h); run by the
// world's constructor, in the order registered.
using WorldSetup = std::function<void(World&)>;
void AddWorldSetup(WorldSetup setup);
void SetUpWorld(World& world);

}  // namespace draug
