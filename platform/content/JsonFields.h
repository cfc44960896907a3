/*
 * Turns the values of a JSON object into C++ values with strict checks, one key per call. A reader
 * looks its key up through Find; an absent key gives the fallback, or fails where there is none,
 * while a present value of the wrong type fails even if a fallback was passed. Keys is the
 * separate check for unknown keys, without which a misspelled optional field would silently read
 * as its fallback. Failures go through Fail as an exception, so a caller never gets a half-checked
 * value.
 */
#pragma once
// Small readers for the JSON of sprite sheets, animation graphs and the sprite, animator and
// particles parts. Every reader names the field it reads; a problem throws FieldError with
// "field 'a.b': what went wrong", which the caller prefixes with the file and the entity.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "core/Math.h"

namespace draug::jf {

using nlohmann::json;

// Not derived from std::exception, so a catch of that or of ContentError lets it through; callers
// must catch this type by name.
struct FieldError {
    std::string text;
};

// "states.Idle.speed" style names; `path` is where the object sits ("" at the top).
inline std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
inline std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

[[noreturn]] inline void Fail(const std::string& field, const std::string& what) {
    throw FieldError{field.empty() ? what : "field '" + field + "': " + what};
}

// The object at `path` must be an object whose keys are all in `allowed`.
inline void Keys(const json& obj, std::initializer_list<const char*> allowed, const std::string& path) {
    // items() also walks lists, with the indexes as keys, so without this check a list would be
    // reported as having an unknown field 0.
    if (!obj.is_object()) Fail(path, "expected an object, got " + JsonKindName(obj));
    for (auto& [k, v] : obj.items()) {
        bool ok = false;
        for (const char* a : allowed)
            if (k == a) ok = true;
        if (!ok) Fail(Join(path, k), "unknown field");
    }
}

// The pointer refers into obj, so it lasts only while obj stays alive and unchanged. On a value
// that is not an object, find gives end(), so the key counts as absent.
inline const json* Find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

inline const json& Need(const json& obj, const char* key, const std::string& path) {
    const json* j = Find(obj, key);
    if (!j) Fail(Join(path, key), "missing");
    return *j;
}

inline std::string Str(const json& obj, const char* key, const std::string& path, std::optional<std::string> fallback = {}) {
    const json* j = Find(obj, key);
    if (!j) {
        // Only an absent key reaches the fallback; an explicit null in the JSON is present and
        // fails the type check below.
        if (fallback) return *fallback;
        Fail(Join(path, key), "missing");
    }
    if (!j->is_string()) Fail(Join(path, key), "expected a string, got " + JsonKindName(*j));
    return j->get<std::string>();
}

inline float Num(const json& obj, const char* key, const std::string& path, std::optional<float> fallback = {}) {
    const json* j = Find(obj, key);
    if (!j) {
        if (fallback) return *fallback;
        Fail(Join(path, key), "missing");
    }
    float f = 0;
    if (auto e = JsonToFloat(*j, f); !e.empty()) Fail(Join(path, key), e);
    return f;
}

inline int Int(const json& obj, const char* key, const std::string& path, std::optional<int> fallback = {}) {
    const json* j = Find(obj, key);
    if (!j) {
        if (fallback) return *fallback;
        Fail(Join(path, key), "missing");
    }
    int i = 0;
    if (auto e = JsonToInt(*j, i); !e.empty()) Fail(Join(path, key), e);
    return i;
}

inline bool Bool(const json& obj, const char* key, const std::string& path, std::optional<bool> fallback = {}) {
    const json* j = Find(obj, key);
    if (!j) {
        if (fallback) return *fallback;
        Fail(Join(path, key), "missing");
    }
    if (!j->is_boolean()) Fail(Join(path, key), "expected true or false, got " + JsonKindName(*j));
    return j->get<bool>();
}

inline std::vector<float> Numbers(const json& j, size_t min, size_t max, const std::string& field) {
    // Equal limits shorten the message: 2 and 2 read "a list of 2 numbers", 3 and 4 read "a list
    // of 3 to 4 numbers".
    if (!j.is_array() || j.size() < min || j.size() > max)
        Fail(field, "expected a list of " + std::to_string(min) + (min == max ? "" : " to " + std::to_string(max)) + " numbers");
    std::vector<float> out;
    for (auto& x : j) {
        float f = 0;
        if (auto e = JsonToFloat(x, f); !e.empty()) Fail(field, "in the list: " + e);
        out.push_back(f);
    }
    return out;
}

inline Color ColorOf(const json& obj, const char* key, const std::string& path, Color fallback) {
    const json* j = Find(obj, key);
    if (!j) return fallback;
    auto f = Numbers(*j, 3, 4, Join(path, key));
    // Alpha is optional: [1, 0, 0] gives {1, 0, 0, 1}.
    return {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
}

inline Vec2 Vec2Of(const json& obj, const char* key, const std::string& path, Vec2 fallback) {
    const json* j = Find(obj, key);
    if (!j) return fallback;
    auto f = Numbers(*j, 2, 2, Join(path, key));
    return {f[0], f[1]};
}

// A number, or a [min, max] pair to draw from (min <= max).
struct Span {
    float min = 0, max = 0;
};
inline Span SpanOf(const json& obj, const char* key, const std::string& path, Span fallback) {
    const json* j = Find(obj, key);
    if (!j) return fallback;
    // A single number is a range of no width: 5 gives {5, 5}, [1, 3] gives {1, 3}, and [3, 1]
    // fails below.
    if (j->is_number()) {
        float f = 0;
        if (auto e = JsonToFloat(*j, f); !e.empty()) Fail(Join(path, key), e);
        return {f, f};
    }
    auto f = Numbers(*j, 2, 2, Join(path, key));
    if (f[0] > f[1]) Fail(Join(path, key), "the first number (the least) is greater than the second");
    return {f[0], f[1]};
}

}  // namespace draug::jf
