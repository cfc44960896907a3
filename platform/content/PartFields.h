#pragma once
// Readers for an engine part's object in an entity's JSON ("body", "colliders", "camera", ...),
// for the part loaders that live beside their parts. Every problem is a LoadContext::Fail that
// names the part (`what`) and the field.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/Content.h"

namespace draug::part {

// Every key of `j` must be one of `allowed` (and `j` an object).
void CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const LoadContext& ctx, const Entity* e,
               const std::string& what);
// The value at `key`, or `fallback` when it is absent. T is bool, int, float or std::string.
template <class T>
T Get(const nlohmann::json& j, const char* key, T fallback, const LoadContext& ctx, const Entity* e, const std::string& what);
// A list of min to max finite numbers that floats hold.
std::vector<float> ReadNumbers(const nlohmann::json& j, size_t min, size_t max, const LoadContext& ctx, const Entity* e,
                               const std::string& field);

}  // namespace draug::part
