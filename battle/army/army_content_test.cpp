/*
 * Checks the army loader from two directions: the game's own content must load with the expected
 * types, links and texts, and damaged copies of it must fail with an exact message. The damaged
 * cases work in a temporary copy of the army folder, edit one JSON file through a function, load
 * the folder and compare the text of the thrown error. Both kinds rest on the real content files,
 * so changes to those files, including the order of their records, can require changes here.
 */
#include "battle/army/army_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "engine/core/log.h"
#include "engine/json/content_reader.h"
#include "engine/localization/localization.h"
#include "engine/testing/temp_folder.h"

namespace Tovarin {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The number of units in a formation: one for each flag that is set.
int Units(const SquadInfo::SquadBuild& build) {
    return static_cast<int>(std::count(build.squadBuilding.begin(), build.squadBuilding.end(), true));
}

// GoogleTest builds a new fixture for each test, so each one gets freshly loaded animations and
// shares no state with the others.
class ArmyContentTest : public ::testing::Test {
  protected:
    // The real animation content, since the loader refuses types whose model is not in it.
    AnimationContent animations = AnimationContent::LoadDefault();
};

// Pins the roster and the rough balance of the shipped content, not exact tuning values, so
// numbers can be adjusted without touching the test as long as these relations hold.
TEST_F(ArmyContentTest, TheGameContentLoadsEveryTypeAndSide) {
    ArmyContent army = ArmyContent::LoadDefault(animations);
    // ASSERT rather than EXPECT, because the sides are dereferenced just below and a null would
    // crash the test.
    ASSERT_NE(army.FindSide("Player"), nullptr);
    ASSERT_NE(army.FindSide("Enemy"), nullptr);
    // The two sides must be told apart by colour on the field.
    EXPECT_NE(army.FindSide("Player")->color, army.FindSide("Enemy")->color);

    // Adding or removing a type in the content means changing these lists too, as their sizes are
    // compared with the loaded ones.
    const std::vector<std::string> troops = {
        "Swordsman", "Spearman", "Archer", "BombThrower", "Cavalry", "GryphonRider", "Harpy",
        "Assassin",  "Hydra",    "Priest", "Minotaur",    "Paladin", "MoltenGiant",  "Elemental"};
    const std::vector<std::string> heroes = {"Wizard", "Golem", "Mars",      "Centaur", "Medusa",
                                             "Genie",  "Zeus",  "Barbarian", "Knight",  "Necromancer"};
    // The sizes catch extra types and the loops below catch missing ones. FindType searches all
    // lists, so IsHero is what shows that a name is in the right one.
    EXPECT_EQ(army.troops().size(), troops.size());
    EXPECT_EQ(army.heroes().size(), heroes.size());
    for (const std::string& name : troops) {
        const ArmyContent::UnitType* type = army.FindType(name);
        ASSERT_NE(type, nullptr) << name;
        const SquadInfo& info = *type->info;
        EXPECT_FALSE(info.IsHero()) << name;
        // These two are ASSERTs because front and back below need a list that is not empty.
        ASSERT_GE(info.levelsSetup->levelModifiers.size(), 5u) << name;
        ASSERT_GE(info.squadLevels.size(), 5u) << name;
        // A squad starts with 3 units and ends with the full 9.
        EXPECT_EQ(Units(info.squadLevels.front()), 3) << name;
        EXPECT_EQ(Units(info.squadLevels.back()), 9) << name;
        // Starts at 1 to compare each level with the one before. Equal counts are allowed: 3, 3,
        // 5, 9 would pass, while 3, 5, 4 fails at the third level.
        for (size_t level = 1; level < info.squadLevels.size(); ++level)
            EXPECT_GE(Units(info.squadLevels[level]), Units(info.squadLevels[level - 1])) << name;
    }
    for (const std::string& name : heroes) {
        const ArmyContent::UnitType* type = army.FindType(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->info->IsHero()) << name;
    }
    EXPECT_EQ(army.FindType("Archer")->attack.kind, ArmyContent::AttackKind::Arrow);
    EXPECT_EQ(army.FindType("BombThrower")->attack.kind, ArmyContent::AttackKind::Bomb);
    EXPECT_GT(army.FindType("BombThrower")->attack.blastRadius, 0);
    EXPECT_EQ(army.FindType("Swordsman")->attack.kind, ArmyContent::AttackKind::Melee);
    // Archers are fragile and reach far; swordsmen are sturdy.
    EXPECT_LT(army.FindType("Archer")->info->unitStats.health,
              army.FindType("Swordsman")->info->unitStats.health);
    // Archers must reach more than three times as far as swordsmen.
    EXPECT_GT(army.FindType("Archer")->attack.range, 3 * army.FindType("Swordsman")->attack.range);
    // The info lists keep the file order, so the first record of each file is expected here.
    EXPECT_EQ(army.squadInfos().front()->name(), "Swordsman");
    EXPECT_EQ(army.heroInfos().front()->name(), "Wizard");
    // Every hero has its ultimate; the types ultimates call in are found, and a summon is no card.
    for (const ArmyContent::UnitType& hero : army.heroes()) EXPECT_TRUE(hero.ultimate) << hero.info->name();
    // Compares pointers: the ultimate must share the very asset of the troop type, not hold an
    // equal copy.
    EXPECT_EQ(army.FindType("Knight")->ultimate->summonType, army.FindType("Swordsman")->info);
    const ArmyContent::UnitType* skeleton = army.FindType("Skeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(army.FindType("Necromancer")->ultimate->summonType, skeleton->info);
    // find returning end means the skeleton's asset is in neither list, although FindType does
    // find it.
    for (const auto& infos : {army.squadInfos(), army.heroInfos()})
        EXPECT_EQ(std::find(infos.begin(), infos.end(), skeleton->info), infos.end());
    // Element 0 is the count for hero level 0.
    EXPECT_EQ(army.FindType("Zeus")->ultimate->squadAttacksPerLevel.front(), 1);
}

// Looks up the keys of each troop and hero in the game's localization, so a type added without its
// texts fails here. Summons are not covered, as the loop takes only the troops and heroes.
TEST_F(ArmyContentTest, EveryTypeHasItsTexts) {
    ArmyContent army = ArmyContent::LoadDefault(animations);
    engine::Localization table;
    table.LoadFolder(engine::ContentRoot() / "localization");
    // Must come before the LocalizedName calls below, which read through the table enabled here.
    army.EnableAll(table);
    for (const auto* list : {&army.troops(), &army.heroes()}) {
        for (const ArmyContent::UnitType& type : *list) {
            const SquadInfo& info = *type.info;
            EXPECT_TRUE(table.HasKey(info.NameKey())) << info.NameKey();
            EXPECT_TRUE(table.HasKey(info.DescriptionKey())) << info.DescriptionKey();
            // A name equal to its key would mean that the raw key is shown in place of a text.
            EXPECT_NE(info.LocalizedName(), info.NameKey());
            for (size_t i = 0; i < info.spells.size(); ++i) {
                // Spell keys end in the position of the spell, counted from 0: the type's name,
                // then the spell part, then "_0" for the first.
                std::string index = "_" + std::to_string(i);
                EXPECT_TRUE(table.HasKey(info.name() + SquadInfo::SpellInfo::Name() + index)) << info.name();
                EXPECT_TRUE(table.HasKey(info.name() + SquadInfo::SpellInfo::Description() + index))
                    << info.name();
            }
        }
    }
    // The type name has no blank and the shown name does, which proves that the text comes from
    // the table.
    EXPECT_EQ(army.FindType("BombThrower")->info->LocalizedName(), "Bomb Thrower");
}

// A copy of the game's army files in a temporary folder, one of them changed.
class BrokenArmyContentTest : public ArmyContentTest {
  protected:
    // Working on a copy keeps the game's own files untouched by the edits.
    void SetUp() override { fs::copy(ArmyContent::DefaultFolder(), folder, fs::copy_options::recursive); }

    // Parses one file of the copy, lets the function edit it in memory and writes it back.
    void Change(const std::string& file, const std::function<void(Json&)>& change) {
        Json document;
        {
            // The inner block closes this stream before the same file is opened for writing, which
            // empties it.
            std::ifstream in(folder / file);
            document = Json::parse(in);
        }
        change(document);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before the next load.
        std::ofstream(folder / file) << document.dump(2);
    }

    // Must stay declared before folder: members are initialised in order, and folder refers to a
    // path held by this object.
    engine::TempFolder temp{"tovarin-army"};
    const fs::path& folder = temp.path();
};

// One edit and the fault it must cause. field and message are the parts of the error after the
// file path.
struct Breakage {
    // The file to edit, relative to the army folder.
    const char* file;
    std::function<void(Json&)> change;
    const char* field;
    const char* message;
};

// Each row makes a single edit to valid content, so the fault it causes is the first one the
// loader meets.
TEST_F(BrokenArmyContentTest, EachFaultNamesTheFileAndTheField) {
    // The indices rely on the record order of the content files: heroes[6] must be the one with
    // squadAttacksPerLevel, and troops[9] must have a death effect. Reordering the records means
    // updating these rows.
    const std::vector<Breakage> breakages = {
        {"troops.json", [](Json& d) { d["troops"][0].erase("index"); }, "troops[0].index", "missing"},
        {"troops.json", [](Json& d) { d["troops"][1]["speed"] = 3; }, "troops[1].speed", "unknown field"},
        {"troops.json", [](Json& d) { d["troops"][2]["unitStats"]["defense"] = -1; },
         "troops[2].unitStats.defense", "must not be negative"},
        {"troops.json", [](Json& d) { d["troops"][2]["levelModifiers"][0]["damageModifier"] = -0.5; },
         "troops[2].levelModifiers[0].damageModifier", "must not be negative"},
        {"troops.json", [](Json& d) { d["troops"][3]["name"] = "Bomb Thrower"; }, "troops[3].name",
         "must not contain blanks"},
        {"heroes.json", [](Json& d) { d["heroes"][1]["name"] = "Archer"; }, "heroes[1].name",
         "duplicate name \"Archer\""},
        {"troops.json", [](Json& d) { d["troops"][0]["rare"] = 4; }, "troops[0].rare", "must be from 0 to 3"},
        {"troops.json", [](Json& d) { d["troops"][0]["squadLevels"][1].erase(8); },
         "troops[0].squadLevels[1]", "must be 9 flags (3 rows of 3)"},
        {"troops.json", [](Json& d) { d["troops"][0]["levelModifiers"] = Json::array(); },
         "troops[0].levelModifiers", "needs at least one level modifier"},
        {"heroes.json", [](Json& d) { d["heroes"][0]["squadLevels"] = Json::array(); },
         "heroes[0].squadLevels", "needs at least one formation"},
        {"troops.json", [](Json& d) { d["troops"][0]["spells"] = Json::parse(R"([{"icon": "Icon_Fire"}])"); },
         "troops[0].spells", "a troop type has no spells"},
        {"heroes.json", [](Json& d) { d["heroes"][0]["spells"] = Json::array(); }, "heroes[0].spells",
         "a hero type needs at least one spell"},
        {"troops.json", [](Json& d) { d["troops"][0]["model"] = "Dragon"; }, "troops[0].model",
         "unknown animation model \"Dragon\""},
        {"troops.json", [](Json& d) { d["troops"][0]["attack"]["kind"] = "Magic"; }, "troops[0].attack.kind",
         "unknown attack kind \"Magic\" (Melee, Arrow or Bomb)"},
        {"troops.json", [](Json& d) { d["troops"][3]["attack"].erase("blastRadius"); },
         "troops[3].attack.blastRadius", "missing"},
        {"troops.json", [](Json& d) { d["troops"][0]["sounds"]["hit"] = 3; }, "troops[0].sounds.hit",
         "must be a text"},
        {"troops.json", [](Json& d) { d["troops"][0]["sounds"]["step"] = "SwordHit"; },
         "troops[0].sounds.step", "unknown field"},
        {"troops.json", [](Json& d) { d["troops"][9]["deathEffects"][0]["side"] = "Neutral"; },
         "troops[9].deathEffects[0].side", "unknown side \"Neutral\""},
        {"troops.json", [](Json& d) { d["troops"][9]["deathEffects"][0].erase("effect"); },
         "troops[9].deathEffects[0].effect", "missing"},
        {"heroes.json", [](Json& d) { d["heroes"][0]["ultimate"]["kind"] = "Thunder"; },
         "heroes[0].ultimate.kind", "unknown ultimate \"Thunder\""},
        {"heroes.json", [](Json& d) { d["heroes"][1]["ultimate"]["stunTime"] = 3; },
         "heroes[1].ultimate.stunTime", "not read by a Golem ultimate"},
        {"heroes.json", [](Json& d) { d["heroes"][3]["ultimate"].erase("defenseAdd"); },
         "heroes[3].ultimate.defenseAdd", "missing"},
        {"heroes.json", [](Json& d) { d["heroes"][4]["ultimate"]["cooldown"] = 0; },
         "heroes[4].ultimate.cooldown", "must be above 0"},
        {"heroes.json", [](Json& d) { d["heroes"][6]["ultimate"]["squadAttacksPerLevel"] = Json::array(); },
         "heroes[6].ultimate.squadAttacksPerLevel", "needs at least one count (level 0)"},
        {"heroes.json", [](Json& d) { d["heroes"][6]["ultimate"]["squadAttacksPerLevel"][1] = 0; },
         "heroes[6].ultimate.squadAttacksPerLevel[1]", "must be from 1 to 1000"},
        {"heroes.json", [](Json& d) { d["heroes"][7]["ultimate"].erase("throwDistance"); },
         "heroes[7].ultimate.throwDistance", "missing"},
        {"heroes.json", [](Json& d) { d["heroes"][8]["ultimate"]["spawnSquad"] = "Wizard"; },
         "heroes[8].ultimate.spawnSquad", "unknown troop or summon type \"Wizard\""},
        {"heroes.json", [](Json& d) { d["heroes"][9]["ultimate"]["skeleton"] = "Ghoul"; },
         "heroes[9].ultimate.skeleton", "unknown troop or summon type \"Ghoul\""},
        {"summons.json", [](Json& d) { d["summons"][0]["name"] = "Swordsman"; }, "summons[0].name",
         "duplicate name \"Swordsman\""},
        {"troops.json", [](Json& d) { d["troops"][0]["ultimate"] = Json::parse(R"({"kind": "Mars"})"); },
         "troops[0].ultimate", "a troop type has no ultimate"},
        {"heroes.json", [](Json& d) { d["heroes"][0]["skill"] = Json::parse(R"({"kind": "Cavalry"})"); },
         "heroes[0].skill", "a hero type has no skill"},
        {"troops.json", [](Json& d) { d["troops"][0]["skill"] = Json::parse(R"({"power": 2})"); },
         "troops[0].skill.kind", "missing"},
        {"summons.json", [](Json& d) { d["summons"] = Json::array(); }, "summons", "must not be empty"},
        {"troops.json", [](Json& d) { d["summons"] = d["troops"]; }, "summons", "unknown field"},
        {"sides.json", [](Json& d) { d["sides"][1]["color"].erase(3); }, "sides[1].color",
         "must be 4 numbers (red, green, blue, alpha)"},
    };
    // Taken before the first edit, while folder still holds what SetUp copied.
    const engine::TempFolder pristine("tovarin-army-pristine");
    fs::copy(folder, pristine.path(), fs::copy_options::recursive);
    for (const Breakage& b : breakages) {
        // Starts each row from intact files. Without this the edits would pile up, and the loader
        // would stop at the fault of an earlier row.
        fs::remove_all(folder);
        fs::copy(pristine.path(), folder, fs::copy_options::recursive);
        Change(b.file, b.change);
        // The full text is compared, so this also fixes the format: path, field and message, each
        // separated by a colon and a blank.
        std::string expected = (folder / b.file).string() + ": " + b.field + ": " + b.message;
        try {
            ArmyContent::LoadFolder(folder, animations);
            // Reached only when the load succeeds. It records a failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "loaded despite: " << expected;
        } catch (const engine::ContentError& e) {
            // Only ContentError is caught. Another exception type would end the loop and fail the
            // test.
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

TEST_F(BrokenArmyContentTest, AMissingFileIsNamed) {
    // The sides and troops are read before the heroes and stay intact, so the missing file is the
    // first fault.
    fs::remove(folder / ArmyContent::kHeroesFile);
    // Must exist before the load so that the expected log message goes to the sink.
    engine::CapturingLogSink sink;  // the file layer reports the failed read too
    try {
        ArmyContent::LoadFolder(folder, animations);
        ADD_FAILURE() << "loaded without heroes";
    } catch (const engine::ContentError& e) {
        // A file that cannot be read has no field to name, so the message follows the path
        // directly.
        EXPECT_EQ(std::string(e.what()), (folder / ArmyContent::kHeroesFile).string() + ": cannot be read");
    }
}

}  // namespace
}  // namespace Tovarin
