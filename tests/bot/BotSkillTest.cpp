// The bot's skills read from content: the three of the game lie on one line between the
// ends, and a damaged skills file is refused naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bot/BotSkill.h"

namespace draug::game {
namespace {

// The game's real file, used by the first test; the second writes its own damaged ones.
const std::filesystem::path kSkills =
    std::filesystem::path(DRAUG_GAME_CONTENT_DIR) / "bot" / "skills.json";

TEST(BotSkill, TheGamesSkillsLieBetweenTheEndsInOrder) {
    BotSkill beginner, average, good;
    std::string error;
    // Stops the test if a skill does not load, since the comparisons below would then use default
    // values.
    ASSERT_TRUE(BotSkill::Load(kSkills, "beginner", beginner, error)) << error;
    ASSERT_TRUE(BotSkill::Load(kSkills, "average", average, error)) << error;
    ASSERT_TRUE(BotSkill::Load(kSkills, "good", good, error)) << error;
    // Better players react sooner, dodge more often and miss less.
    EXPECT_GT(beginner.thinkTime, average.thinkTime);
    EXPECT_GT(average.thinkTime, good.thinkTime);
    EXPECT_LT(beginner.dodgeChance, average.dodgeChance);
    EXPECT_LT(average.dodgeChance, good.dodgeChance);
    // Compares just the two ends, without holding the average to a place between them.
    EXPECT_GT(beginner.missChance, good.missChance);
    // The average has to lie halfway: ends of 0.4 and 0.2, for example, would need 0.3.
    EXPECT_NEAR(average.thinkTime, (beginner.thinkTime + good.thinkTime) / 2, 1e-5);
    EXPECT_FALSE(good.hazards.empty());
}

TEST(BotSkill, BadFilesAndNamesAreRefusedWithWhereTheFaultIs) {
    // A whole skills file, the skill asked of it and a part of the message that must come back.
    struct Case {
        const char* text;
        const char* skill;
        const char* message;
    };
    const Case cases[] = {
        {"{\"skills\": {\"good\": 1}}", "expert", "unknown skill 'expert'"},
        {"{\"skills\": {\"good\": 1}", "good", "bad JSON"},
        {"{\"skills\": [1]}", "good", "field 'skills'"},
        {"{\"skills\": {\"good\": 2}}", "good", "field 'skills.good'"},
        {"{\"skills\": {\"good\": 1}, \"values\": {\"thinkTime\": 0.2}}", "good",
         "field 'values.thinkTime'"},
        {"{\"skills\": {\"good\": 1}, \"values\": {\"thinkTime\": [0.2, \"x\"]}}", "good",
         "field 'values.thinkTime'"},
        {"{\"skills\": {\"good\": 1}, \"hazards\": [{\"strike\": true}]}", "good",
         "field 'hazards[0]'"},
        {"{\"skills\": {\"good\": 1}, \"hazards\": [{\"script\": \"A\", \"strike\": 1}]}", "good",
         "hazards[0].strike"},
    };
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("bot_skills_" + std::to_string(::getpid()) + ".json");
    for (const Case& c : cases) {
        // The unnamed stream is closed at the end of this statement, so the text is fully written
        // before Load reads it. Opening it also empties the file of the previous case.
        std::ofstream(file) << c.text;
        BotSkill s;
        std::string error;
        EXPECT_FALSE(BotSkill::Load(file, c.skill, s, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
        // The message must also name the file, whatever the fault inside it.
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
    }
    std::filesystem::remove(file);
    BotSkill s;
    std::string error;
    // A file that cannot be opened has to give an error and a false result, just as damaged text
    // does.
    EXPECT_FALSE(BotSkill::Load("/nonexistent/skills.json", "good", s, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace draug::game
