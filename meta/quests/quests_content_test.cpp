/*
 * Checks the quest content's loading and error texts, and the daily reset time. The shipped file
 * is loaded as it is, while faulty quests are passed to Parse as text through ErrorOf, which turns
 * the thrown error into a string. The reset tests call GetNextResetTime with fixed UTC times, so
 * they do not depend on the current clock.
 */
#include "meta/quests/quests_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/content_reader.h"
#include "meta/quests/daily_quests_manager.h"

namespace Tovarin {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Wraps the given quest objects in an otherwise valid document, so an error can only come from the
// quests. Returns the error's text, or an empty string when the content is accepted. Only
// ContentError is caught; another exception fails the test.
std::string ErrorOf(const std::string& quests) {
    try {
        QuestsContent::Parse(R"({"questsPerDay": 6, "quests": [)" + quests + "]}", "quests.json");
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(QuestsContentTest, TheShippedQuestsLoadInOrderWithTheirLockers) {
    const QuestsContent content = QuestsContent::LoadDefault();
    EXPECT_EQ(content.questsPerDay, 6);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_GE(content.quests.size(), 7u);
    EXPECT_EQ(content.quests[0].name, "WinLevels1");
    EXPECT_EQ(content.quests[1].lockedBy, 0);
    for (const QuestsContent::Quest& quest : content.quests) EXPECT_GE(quest.neededProgress, 1) << quest.name;
}

TEST(QuestsContentTest, AFaultyQuestIsRefusedNamingTheFileAndField) {
    // The valid quest is the accepted baseline and, listed twice, the duplicate-name case.
    const std::string win =
        R"({"name": "Win", "neededProgress": 1, "moneyReward": 5, "condition": "CompleteLevelQuest"})";
    struct Case {
        std::string quests;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {win, ""},
        {R"({"name": "Win", "neededProgress": 0, "moneyReward": 5, "condition": "CompleteLevelQuest"})",
         "quests.json: quests[0].neededProgress: must be from 1 to"},
        {R"({"name": "Win", "neededProgress": 1, "moneyReward": -1, "condition": "CompleteLevelQuest"})",
         "quests.json: quests[0].moneyReward: must be from 0 to"},
        {R"({"name": "Win", "neededProgress": 1, "moneyReward": 5, "condition": "Dance"})",
         "quests.json: quests[0].condition: names no quest condition: Dance"},
        {R"({"name": "Kill", "neededProgress": 1, "moneyReward": 5, "condition": "SlayArmyDailyQuest", "side": "Enemy"})",
         "quests.json: quests[0].squad: missing"},
        {R"({"name": "Win", "neededProgress": 1, "moneyReward": 5, "condition": "CompleteLevelQuest", "squad": "A"})",
         "quests.json: quests[0].squad: is only for SlayArmyDailyQuest"},
        {win + "," + win, "quests.json: quests[1].name: repeats the quest Win"},
        {R"({"name": "Win", "neededProgress": 1, "moneyReward": 5, "condition": "CompleteLevelQuest", "lockedBy": "Gone"})",
         "quests.json: quests[0].lockedBy: names no quest: Gone"},
    };
    // Expected errors are compared as prefixes: rfind with position 0 can match only at the start.
    // That lets the range cases leave out the upper bound that follows "to".
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.quests);
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "") << c.quests;
        else
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// The day ends at the next UTC midnight, which is always after the given time.
TEST(DailyQuestsResetTest, TheNextResetIsTheComingUtcMidnight) {
    // One second before midnight, the reset is one second away.
    EXPECT_EQ(DailyQuestsManager::GetNextResetTime(DateTime(2026, 3, 1, 23, 59, 59, DateTimeKind::Utc)),
              DateTime(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc));
    // Exactly at midnight the new day has already begun, so the result is a full day later and not
    // the given time.
    EXPECT_EQ(DailyQuestsManager::GetNextResetTime(DateTime(2026, 3, 2, 0, 0, 0, DateTimeKind::Utc)),
              DateTime(2026, 3, 3, 0, 0, 0, DateTimeKind::Utc));
    // The day after December 31 carries over into the next month and year.
    EXPECT_EQ(DailyQuestsManager::GetNextResetTime(DateTime(2026, 12, 31, 12, 0, 0, DateTimeKind::Utc)),
              DateTime(2027, 1, 1, 0, 0, 0, DateTimeKind::Utc));
}

}  // namespace
}  // namespace Tovarin
