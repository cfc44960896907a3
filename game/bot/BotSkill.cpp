/*
 * Reads a bot's skill from a JSON file: picks the named skill's level, from 0 to 1, and blends
 * each tunable value between its beginner and good figure by that level. A table ties JSON keys to
 * fields, so one loop checks and fills them all. The first problem found ends the load with a
 * message in `error`, and the caller's skill is replaced only once everything has passed.
 */
#include "bot/BotSkill.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "io/JsonText.h"
#include "io/TextFile.h"

namespace draug::game {

namespace {
using nlohmann::json;

struct Value {
    const char* key;
    float BotSkill::*field;
};
// A key must be listed here to be read; one in the file that is not listed is ignored without an
// error.
constexpr Value kValues[] = {
    {"thinkTime", &BotSkill::thinkTime},         {"standOff", &BotSkill::standOff},
    {"standOffError", &BotSkill::standOffError}, {"strikeInterval", &BotSkill::strikeInterval},
    {"missChance", &BotSkill::missChance},       {"dodgeChance", &BotSkill::dodgeChance},
    {"healBelow", &BotSkill::healBelow},         {"coinReach", &BotSkill::coinReach},
    {"calmDistance", &BotSkill::calmDistance},   {"dangerTime", &BotSkill::dangerTime},
};

// The type test comes first because `get<double>` throws on a string or an object.
bool Finite(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }
}  // namespace

bool BotSkill::Load(const std::filesystem::path& file, const std::string& skill, BotSkill& out,
                    std::string& error) {
    const std::string shown = "content/bot/" + file.filename().string();
    std::string text;
    switch (ReadTextFile(file, kContentFileLimit, text)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::TooLarge:
            error = shown + ": refused, " + LimitText(kContentFileLimit);
            return false;
        default:
            error = shown + ": cannot be read (missing file?)";
            return false;
    }
    json j;
    if (std::string why; !ParseJsonText(text, j, why)) {
        error = shown + ": " + why;
        return false;
    }
    // Returns false so that a check can set the message and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = shown + ": " + what;
        return false;
    };
    if (!j.is_object() || !j.contains("skills") || !j["skills"].is_object())
        return fail("field 'skills': expected an object of skill names and levels");
    const json& skills = j["skills"];
    if (!skills.contains(skill)) {
        std::string known;
        for (auto& [k, v] : skills.items()) known += (known.empty() ? "" : ", ") + k;
        error = "unknown skill '" + skill + "' (" + shown + " has " + known + ")";
        return false;
    }
    const json& level = skills[skill];
    if (!Finite(level) || level.get<double>() < 0 || level.get<double>() > 1)
        return fail("field 'skills." + skill + "': expected a number from 0 to 1, got " +
                    JsonKindName(level));
    BotSkill s;
    s.name = skill;
    s.level = level.get<float>();
    // `value` throws on anything but an object, which the check of `j` above rules out. Without
    // "values" the object is empty and the fields keep their defaults.
    const json values = j.value("values", json::object());
    if (!values.is_object()) return fail("field 'values': expected an object");
    for (const Value& v : kValues) {
        // `values` is const, and `[]` on a const object must not be given a missing key.
        if (!values.contains(v.key)) continue;
        const json& pair = values[v.key];
        if (!pair.is_array() || pair.size() != 2 || !Finite(pair[0]) || !Finite(pair[1]))
            return fail(std::string("field 'values.") + v.key +
                        "': expected [beginner, good] numbers, got " + JsonKindName(pair));
        const float a = pair[0].get<float>(), b = pair[1].get<float>();
        // Level 0 gives the first number, 1 the second, and the pair may fall: [0.6, 0.2] at level
        // 0.25 gives 0.6 - 0.4 * 0.25 = 0.5.
        s.*v.field = a + (b - a) * s.level;
    }
    const json hazards = j.value("hazards", json::array());
    if (!hazards.is_array()) return fail("field 'hazards': expected a list");
    for (size_t i = 0; i < hazards.size(); ++i) {
        const json& h = hazards[i];
        if (!h.is_object() || !h.contains("script") || !h["script"].is_string())
            return fail("field 'hazards[" + std::to_string(i) + "]': expected {\"script\": class}");
        // Checked here since `value` below would throw on a "strike" of another type; left out, it
        // counts as false.
        if (h.contains("strike") && !h["strike"].is_boolean())
            return fail("field 'hazards[" + std::to_string(i) +
                        "].strike': expected true or false");
        s.hazards.push_back({h["script"].get<std::string>(), h.value("strike", false)});
    }
    out = std::move(s);
    return true;
}

}  // namespace draug::game
