/*
 * Checks the display names, level clamping and localization of a squad type. The first tests use
 * bare assets; the localization tests share a fixture with a small English and French table, a
 * troop and a hero, and a list that records each Changed event by asset name. Clearing that list
 * between steps shows which assets reacted to the latest language change.
 */
#include "battle/army/squad_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/localization/localization.h"

namespace Tovarin {
namespace {

TEST(SquadInfoTest, FormatNamePutsABlankBeforeEveryCapitalButTheFirst) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // The cases cover capitals in a row, a name that starts in lower case and so has no blank to
    // strip, and an empty name.
    for (const Case& c : std::vector<Case>{{"ABCd", "A B Cd"},
                                           {"Swordsman", "Swordsman"},
                                           {"BombThrower", "Bomb Thrower"},
                                           {"MoltenGiant", "Molten Giant"},
                                           {"lowerStart", "lower Start"},
                                           {"", ""}}) {
        EXPECT_EQ(SquadInfo(c.name).FormatName(), c.shown) << c.name;
    }
}

TEST(SquadInfoTest, FormationAndLevelIndexClampToTheirOwnLists) {
    SquadInfo info("Soldier");
    info.squadLevels.resize(2);
    info.squadLevels[0].squadBuilding[4] = true;
    info.squadLevels[1].squadBuilding[0] = true;
    auto setup = std::make_shared<UnitLevelsSetup>();
    // More modifiers than formations, so the two results part: level 4 clamps to formation 1 but
    // keeps level index 4.
    setup->levelModifiers.resize(5);
    info.levelsSetup = setup;
    struct Case {
        int level;
        int formation;
        int levelIndex;
    };
    for (const Case& c : std::vector<Case>{{-3, 0, 0}, {0, 0, 0}, {1, 1, 1}, {4, 1, 4}, {10, 1, 4}}) {
        EXPECT_EQ(info.GetLastPosibleSquadBuild(c.level), info.squadLevels[static_cast<size_t>(c.formation)])
            << c.level;
        EXPECT_EQ(info.GetLastPosibleLevelIndex(c.level), c.levelIndex) << c.level;
    }
    // Nothing authored: an empty formation and level 0, never a fault.
    SquadInfo bare("Bare");
    EXPECT_EQ(bare.GetLastPosibleSquadBuild(3), SquadInfo::SquadBuild{});
    EXPECT_EQ(bare.GetLastPosibleLevelIndex(3), 0);
    // With no levels setup the level is ignored and the level 0 stats come back.
    bare.unitStats = {10, 1, 2, 1};
    EXPECT_EQ(bare.GetStatsForLevel(3), bare.unitStats);
}

class SquadInfoLocalizationTest : public ::testing::Test {
  protected:
    SquadInfoLocalizationTest() {
        // French has no hero texts, which the fallback checks below rely on.
        table.LoadJson(R"({
            "en": {"Troop_Archer_Name": "Archer", "Troop_Archer_Description": "Shoots.",
                   "Hero_Zeus_Name": "Zeus", "Hero_Zeus_Description": "Thunder."},
            "fr": {"Troop_Archer_Name": "Archer FR", "Troop_Archer_Description": "Tire."}
        })",
                       "test.json", "en");
        // A single spell, even a blank one, makes the type a hero and switches its keys to
        // "Hero_".
        hero.spells.push_back({});
        connections.push_back(
            troop.Changed.Add([this](const SquadInfo* info) { changed.push_back(info->name()); }));
        connections.push_back(
            hero.Changed.Add([this](const SquadInfo* info) { changed.push_back(info->name()); }));
    }
    // The handlers write to changed, which is destroyed before the two assets because it is
    // declared after them, so they are cut off first.
    ~SquadInfoLocalizationTest() override {
        for (engine::Connection& connection : connections) connection.Disconnect();
    }

    // Declared before the assets so that it outlives them: members are destroyed in reverse order.
    engine::Localization table;
    SquadInfo troop{"Archer"};
    SquadInfo hero{"Zeus"};
    std::vector<std::string> changed;
    std::vector<engine::Connection> connections;
};

TEST_F(SquadInfoLocalizationTest, TroopAndHeroKeysFollowTheSpells) {
    EXPECT_EQ(troop.NameKey(), "Troop_Archer_Name");
    EXPECT_EQ(hero.DescriptionKey(), "Hero_Zeus_Description");
    EXPECT_EQ(SquadInfo::SpellInfo::Name(), "_Spell_Name");
    EXPECT_EQ(SquadInfo::SpellInfo::Description(), "_Spell_Description");
}

TEST_F(SquadInfoLocalizationTest, LocalizesWhenEnabledAndOnEveryLanguageChangeUntilDisabled) {
    troop.OnEnable(table);
    hero.OnEnable(table);
    troop.OnEnable(table);  // a second enable neither localizes nor subscribes again
    EXPECT_EQ(troop.LocalizedName(), "Archer");
    EXPECT_EQ(hero.LocalizedDescription(), "Thunder.");
    EXPECT_EQ(changed, (std::vector<std::string>{"Archer", "Zeus"}));

    changed.clear();
    engine::CapturingLogSink sink;  // the hero's texts fall back with a warning
    ASSERT_TRUE(table.SetLanguage("fr"));
    EXPECT_EQ(troop.LocalizedName(), "Archer FR");
    EXPECT_EQ(troop.LocalizedDescription(), "Tire.");
    EXPECT_EQ(hero.LocalizedName(), "Zeus");  // falls back to English
    // The hero raises Changed too, although its text stays the same.
    EXPECT_EQ(changed, (std::vector<std::string>{"Archer", "Zeus"}));

    changed.clear();
    troop.OnDisable();
    ASSERT_TRUE(table.SetLanguage("en"));
    // A disabled asset keeps its last texts and stays French.
    EXPECT_EQ(troop.LocalizedName(), "Archer FR");
    EXPECT_EQ(changed, (std::vector<std::string>{"Zeus"}));
}

TEST_F(SquadInfoLocalizationTest, ListensOnceWhileEnabledAndLeavesWhenDisabled) {
    troop.OnEnable(table);
    troop.OnEnable(table);
    EXPECT_EQ(table.LanguageChanged.Count(), 1u);
    troop.OnDisable();
    troop.OnDisable();
    // The second disable finds no table and returns at once.
    EXPECT_EQ(table.LanguageChanged.Count(), 0u);
}

}  // namespace
}  // namespace Tovarin
