#pragma once
// How well the bot plays: one level between 0 (beginner) and 1 (good) picks every value
// between the two ends that content/bot/skills.json gives it, so the skills are points on
// one line and not three hand-made players.
#include <filesystem>
#include <string>
#include <vector>

namespace draug::game {

struct BotSkill {
    std::string name;
    float level = 0;
    float thinkTime = 0.3f;
    float standOff = 1.2f;
    float standOffError = 0.2f;
    float strikeInterval = 0.5f;
    float missChance = 0.1f;
    float dodgeChance = 0.5f;
    float healBelow = 0.5f;
    float coinReach = 8;
    float calmDistance = 3;
    float dangerTime = 0.6f;
    // Classes of the scripts that mark what is thrown at the player; `strike` ones may be cut.
    struct Hazard {
        std::string script;
        bool strike = false;
    };
    std::vector<Hazard> hazards;

    // Reads the skill named `skill` from the file; false with an error naming the file and
    // the field (or the skills there are) otherwise.
    static bool Load(const std::filesystem::path& file, const std::string& skill, BotSkill& out,
                     std::string& error);
};

}  // namespace draug::game
