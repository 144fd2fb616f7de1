/*
 * Builds battlefields in fresh games, steps them and checks what stands in the world afterwards. A
 * test opens a Game before it calls BuildBattlefield, since the builder needs the lifecycle types
 * registered and a Player to run in. The layout, ability and error tests use the default content,
 * the slice test makes bare sides, and the last test plays a whole battle twice with a hand-made
 * troop type. Where a test loops over cases, each case gets its own Game, so nothing built for one
 * is left for the next.
 */
#include "battle/army/battlefield_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_content.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_field_test_fixture.h"
#include "battle/army/army_manager.h"
#include "battle/army/battle_runner.h"
#include "battle/army/inventory_ability.h"
#include "battle/army/team_character.h"
#include "battle/combat/agressive_system.h"
#include "battle/combat/area_damage_system.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/movement/move_ability.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/render/renderer.h"
#include "engine/testing/temp_folder.h"
#include "engine/time/player.h"
#include "engine/time/stopwatch.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin {
namespace {

// The 7 x 7 cells of one field, indexed row * 7 + column, so 48 is the last index.
constexpr int kCells = 49;
constexpr float kFrame = 1.0f / 30.0f;

// A game of its own: the battlefield's types registered, a Player, the ability systems started.
class Game {
  public:
    // The `types` member is already built when this body runs. The lifecycle types are registered
    // before the player exists, and so before a test can build anything in it.
    Game() {
        RegisterBattlefieldTypes();
        player = std::make_unique<engine::Player>();
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    }
    // The world ends here, while `types` is still alive; members are destroyed only after this
    // body.
    ~Game() { player.reset(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame of 1/30 s. The tests that read a built battlefield take one such step first, so
    // its objects have been through a frame when they are checked.
    void Step() { player->Step(kFrame); }

    // Set up first, as for every world of this folder.
    army_test::ArmyTestTypes types;
    std::unique_ptr<engine::Player> player;
};

using army_test::MakeSide;

// The content is loaded before the test body runs and outlives the Game made in it. `animations`
// must stay declared above `army`, because members are initialized in that order and the army
// content is loaded against the animations.
class BattlefieldBuilderTest : public ::testing::Test {
  protected:
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
};

// Runs the same checks with the enemy's field locked and editable: only the enemy's expected
// `editable` changes between the passes, while the positions must stay the same.
TEST_F(BattlefieldBuilderTest, FieldsFaceEachOtherRowZeroInFrontAndMirrored) {
    for (bool editableEnemyField : {false, true}) {
        SCOPED_TRACE(editableEnemyField ? "editable enemy field" : "locked enemy field");
        Game game;
        BattlefieldOptions options;
        options.editableEnemyField = editableEnemyField;
        Battlefield field = BuildBattlefield(army, animations, options);
        game.Step();

        // The order counts as well as the contents: the player's side comes first.
        EXPECT_EQ(field.characters->allGroups,
                  (std::vector<CharactersGroupPtr>{army.FindSide("Player"), army.FindSide("Enemy")}));
        EXPECT_EQ(field.war->playersGroup, army.FindSide("Player"));
        EXPECT_EQ(field.war->botGroup, army.FindSide("Enemy"));
        // Asserted rather than expected, because the next line dereferences it.
        ASSERT_NE(field.war->winAnimation, nullptr);
        EXPECT_EQ(field.war->winAnimation->name(), "Victory");
        EXPECT_EQ(field.armyManager, nullptr);

        // What is expected of one side. Multiplying by zSign (-1 for the player, 1 for the enemy)
        // turns a position into the side's own view, so one set of formulas serves both fields.
        struct Side {
            TeamCharacter* unit;
            const ArmyFieldAbility* field;
            CharactersGroupPtr team;
            CharactersGroupPtr foe;
            float zSign;
            bool editable;
        };
        for (const Side& side :
             {Side{field.player, field.playerField, field.playerSide, field.enemySide, -1, true},
              Side{field.enemy, field.enemyField, field.enemySide, field.playerSide, 1,
                   editableEnemyField}}) {
            EXPECT_EQ(side.unit->group, side.team);
            EXPECT_EQ(side.unit->GetAbility<ArmyFieldAbility>(), side.field);
            EXPECT_EQ(side.field->team, side.team);
            // Exactly one entry: a field that also listed its own side as a target would fail
            // here.
            EXPECT_EQ(side.field->attackTeam, std::vector<CharactersGroupPtr>{side.foe});
            EXPECT_TRUE(side.field->SubscribedToWar());
            // Must stop the test on a wrong size, since the loops below index all 49 cells without
            // a check.
            ASSERT_EQ(side.field->armyCells.size(), static_cast<size_t>(kCells));
            EXPECT_EQ(side.field->viewField->activeSelf(), side.editable);
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 7; ++column) {
                    // Row-major: row 2, column 3 is index 2 * 7 + 3 = 17. The next line checks
                    // that CellAt uses the same order.
                    ArmyCell* cell = side.field->armyCells[static_cast<size_t>(row * 7 + column)].get();
                    ASSERT_EQ(cell, side.field->CellAt(row, column));
                    EXPECT_EQ(cell->armyField.get(), side.field);
                    auto* box = cell->GetComponent<engine::BoxCollider>();
                    ASSERT_NE(box, nullptr);
                    // A field that may not be edited cannot be tapped (and so its squads not picked up).
                    EXPECT_EQ(cell->interactable, side.editable);
                    EXPECT_EQ(box->enabled(), side.editable);
                    // For row 2, column 0 the player's cell is at x = 3.5 * (0 - 3) = -10.5 and z
                    // = -(5 + 7) = -12, and the enemy's at x = 10.5, z = 12. The expected values
                    // are multiples of 0.5, which a float holds exactly, so plain equality works;
                    // a half turn that left a rounding residue would fail.
                    engine::Vector3 at = cell->transform().position();
                    // Rows go back from the front one, which is nearest the middle line.
                    EXPECT_EQ(at.z * side.zSign, 5.0f + 3.5f * static_cast<float>(row))
                        << row << " " << column;
                    // Columns run left to right as seen by the side: the enemy's column 0 is at +x.
                    EXPECT_EQ(-at.x * side.zSign, 3.5f * static_cast<float>(column - 3))
                        << row << " " << column;
                    EXPECT_EQ(at.y, 0.0f);
                }
            }
        }
        // Mirrored exactly, so equal armies meet on equal terms.
        for (int cell = 0; cell < kCells; ++cell) {
            // Index 17 gives row 17 / 7 = 2 and column 17 % 7 = 3 on both fields. Cells of equal
            // index lie opposite each other through the origin, so both x and z change sign.
            engine::Vector3 ours = field.playerField->CellAt(cell / 7, cell % 7)->transform().position();
            engine::Vector3 theirs = field.enemyField->CellAt(cell / 7, cell % 7)->transform().position();
            EXPECT_EQ(theirs.x, -ours.x);
            EXPECT_EQ(theirs.z, -ours.z);
        }
    }
}

// The ability is put on a child of the team object during the callback, and the unit must then
// find it as its own.
TEST_F(BattlefieldBuilderTest, AbilitiesAddedByTheCallbackBelongToTheTeamUnit) {
    Game game;
    int calls = 0;
    BattlefieldOptions options;
    options.addPlayerAbilities = [&](engine::GameObject& team) {
        ++calls;
        // The unit gathers its abilities when it constructs, so the object has to be still
        // inactive for the addition to count.
        EXPECT_FALSE(team.activeSelf());
        engine::GameObject::Create("Inventory", &team)->AddComponent<InventoryAbility>();
    };
    Battlefield field = BuildBattlefield(army, animations, options);
    game.Step();

    EXPECT_EQ(calls, 1);
    auto* inventory = field.player->GetAbility<InventoryAbility>();
    ASSERT_NE(inventory, nullptr);
    // Being found is not enough: the ability must also have gone through its own lifecycle by the
    // end of the first frame.
    EXPECT_TRUE(inventory->IsLifetimeInitialized());
    // The player's callback must not touch the enemy's team.
    EXPECT_EQ(field.enemy->GetAbility<InventoryAbility>(), nullptr);
}

// Each case names the parts to build and, separately, what should exist afterwards, so the
// expectation is not derived from the input it checks.
TEST_F(BattlefieldBuilderTest, ASliceHoldsOnlyThePartsAskedFor) {
    using Parts = BattlefieldParts;
    Parts areaDamageOnly = Parts::None();
    areaDamageOnly.areaDamage = true;
    // Starts with everything on, unlike None(), and turns off just the teams.
    Parts noTeams;
    noTeams.teams = false;
    struct Case {
        const char* name;
        Parts parts;
        // In the order of the fields of BattlefieldParts, which the initializers below rely on.
        bool agressive, areaDamage, ballistics, navigation, war, teams;
    };
    for (const Case& c : {Case{"registry only", Parts::None(), false, false, false, false, false, false},
                          Case{"area damage", areaDamageOnly, false, true, false, false, false, false},
                          Case{"no teams", noTeams, true, true, true, true, true, false},
                          Case{"all", Parts{}, true, true, true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        // The checks that Instance() is null hold only if the systems of the previous case went
        // away with its game.
        Game game;
        CharactersGroupPtr player = MakeSide("Player");
        CharactersGroupPtr enemy = MakeSide("Enemy");
        CharactersGroupPtr neutral = MakeSide("Neutral");
        // The neutral side goes into otherSides; the win animation stays null and the troop and
        // hero lists empty.
        Battlefield field = BuildBattlefield({player, enemy, {neutral}}, BattlefieldOptions(c.parts));
        game.Step();

        ASSERT_NE(field.characters, nullptr);
        EXPECT_EQ(CharacterSystem::Instance(), field.characters);
        EXPECT_EQ(field.characters->allGroups, (std::vector<CharactersGroupPtr>{player, enemy, neutral}));
        EXPECT_EQ(field.agressive != nullptr, c.agressive);
        EXPECT_EQ(AreaDamageSystem::Instance() != nullptr, c.areaDamage);
        // Covers both outcomes: the same system when it was built, null on both sides when it was
        // left out.
        EXPECT_EQ(field.areaDamage, AreaDamageSystem::Instance());
        EXPECT_EQ(field.ballistics != nullptr, c.ballistics);
        EXPECT_EQ(field.navigation != nullptr, c.navigation);
        EXPECT_EQ(WarManager::Instance() != nullptr, c.war);
        EXPECT_EQ(field.war, WarManager::Instance());
        EXPECT_EQ(field.player != nullptr && field.enemy != nullptr, c.teams);
        EXPECT_EQ(field.playerField != nullptr && field.enemyField != nullptr, c.teams);
        // The neutral side is in the registry but must be missing from the default targets. The
        // guard keeps the null pointer of a slice without target search from being read.
        if (c.agressive) {
            EXPECT_EQ(field.agressive->defaultAgressableGroups,
                      (std::vector<CharactersGroupPtr>{player, enemy}));
        }
    }
}

// The other parts stay on, so the missing teams are the one thing for the builder to refuse.
TEST_F(BattlefieldBuilderTest, TheArmyRegistryNeedsTheTeams) {
    Game game;
    BattlefieldOptions options;
    options.parts.teams = false;
    options.withArmyManager = true;
    EXPECT_THROW(BuildBattlefield(army, animations, options), std::invalid_argument);
}

// Checks the whole message, which names the file, the list in it and the missing entry.
TEST_F(BattlefieldBuilderTest, MissingContentIsReportedByName) {
    // The three copied files let the content load normally. The sides file written below names
    // only "Player", so the error comes from BuildBattlefield looking up "Enemy", not from the
    // loading.
    engine::TempFolder folder("tovarin-field");
    for (const char* file : {ArmyContent::kTroopsFile, ArmyContent::kHeroesFile, ArmyContent::kSummonsFile})
        std::filesystem::copy_file(ArmyContent::DefaultFolder() / file, folder.path() / file);
    folder.Write(ArmyContent::kSidesFile, R"({"sides": [{"name": "Player", "color": [0, 0, 1, 1]}]})");
    ArmyContent oneSide = ArmyContent::LoadFolder(folder.path(), animations);
    BattlefieldOptions cheering;
    cheering.winAnimation = "Cheer";

    struct Case {
        const ArmyContent* content;
        BattlefieldOptions options;
        std::string message;
    };
    for (const Case& test :
         {Case{&oneSide, {}, "sides.json: sides: no side named \"Enemy\""},
          Case{&army, cheering, "animations.json: types: no animation kind named \"Cheer\""}}) {
        Game game;
        try {
            BuildBattlefield(*test.content, animations, test.options);
            // Reached only when the call above did not throw.
            ADD_FAILURE() << "no error for " << test.message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), test.message);
        }
    }
}

// The animations of the troop below; what the winners play is `victory`'s kind.
struct MeleeAnimations {
    std::shared_ptr<CharacterAnimationType> idleType = std::make_shared<CharacterAnimationType>("Idle");
    std::shared_ptr<CharacterAnimationType> runType = std::make_shared<CharacterAnimationType>("Run");
    std::shared_ptr<CharacterAnimationType> strikeType = std::make_shared<CharacterAnimationType>("Strike");
    std::shared_ptr<CharacterAnimationType> deathType = std::make_shared<CharacterAnimationType>("Death");
    std::shared_ptr<CharacterAnimationType> victoryType = std::make_shared<CharacterAnimationType>("Victory");
    std::vector<std::shared_ptr<const CharacterAnimation>> clips;

    // The types are ready here, as default member initializers run before the constructor body.
    // Each clip shares its type object with the abilities that SwordsmanType sets up.
    MeleeAnimations() {
        Clip("Idle", idleType, 0.5f, true);
        Clip("Run", runType, 0.5f, true);
        Clip("Strike", strikeType, 1.0f, false);
        Clip("Death", deathType, 0.5f, false);
        Clip("Victory", victoryType, 0.5f, false);
    }
    void Clip(const char* name, const std::shared_ptr<CharacterAnimationType>& type, float duration,
              bool loop) {
        auto clip = std::make_shared<CharacterAnimation>(name);
        clip->type = type;
        clip->slice.duration = duration;
        clip->slice.loop = loop;
        clips.push_back(clip);
    }
};

// Swordsmen three to a squad, who walk up to the nearest foe and strike it; a level up has half again as
// much health.
std::shared_ptr<SquadInfo> SwordsmanType(const MeleeAnimations& animations) {
    auto info = std::make_shared<SquadInfo>("Swordsman");
    info->unitStats = {60, 0, 12, 1};
    auto levels = std::make_shared<UnitLevelsSetup>();
    levels->levelModifiers = {{1.5f, 1.0f, 0}};
    info->levelsSetup = levels;
    SquadInfo::SquadBuild middleRow;
    for (int place : {3, 4, 5}) middleRow.squadBuilding[static_cast<size_t>(place)] = true;
    // One formation for level 0 and the same for level 1, the two levels the battle uses, so a
    // level up changes the stats but not the head count.
    info->squadLevels = {middleRow, middleRow};
    // Copied into locals so that the [=] lambda below takes just these pointers instead of a copy
    // of the whole `animations`.
    auto clips = animations.clips;
    auto runs = animations.runType;
    auto strikes = animations.strikeType;
    auto dies = animations.deathType;
    // Weak: the type holds its template.
    std::weak_ptr<const SquadInfo> type = info;
    info->template_ = engine::Template("Swordsman", [=](engine::GameObject& object) {
        // The lock gives null once the type is gone, so whoever spawns swordsmen has to keep the
        // SquadInfo alive.
        object.AddComponent<Character>()->squadInfo = type.lock();
        object.AddComponent<engine::NavMeshAgent>()->set_speed(3);
        engine::GameObject::Create("Health", &object)->AddComponent<HealthAbility>()->deathAnimation = dies;
        engine::GameObject* model = engine::GameObject::Create("Model", &object);
        model->AddComponent<engine::MeshRenderer>();
        model->AddComponent<AnimatorAbility>()->animations = clips;
        engine::GameObject::Create("Move", &object)->AddComponent<MoveAbility>()->runAnimation = runs;
        auto* attack = engine::GameObject::Create("Attack", &object)->AddComponent<MeleeAttackAbility>();
        attack->attackRate = 1;
        // The two delays add up to 1.0, the duration of the "Strike" clip.
        attack->preAttackDelay = 0.4f;
        attack->postAttackDelay = 0.6f;
        attack->attackRange = 1.5f;
        attack->attackAnimation = strikes;
    });
    return info;
}

// One battle in a game of its own: five squads against four, the player's a level up. Nothing seeds the
// random streams: a fresh game starts from the default seeds.
BattleOutcome PlayBattleInAFreshGame() {
    // The animations and the type are declared before the game and so are destroyed after it,
    // which keeps the type there for the template's weak pointer as long as the world lives.
    MeleeAnimations animations;
    std::shared_ptr<SquadInfo> swordsman = SwordsmanType(animations);
    Game game;
    BattlefieldAssets assets(MakeSide("Player"), MakeSide("Enemy"));
    assets.winAnimation = animations.victoryType;
    Battlefield field = BuildBattlefield(assets);
    std::vector<Squad> ours(kCells);
    std::vector<Squad> theirs(kCells);
    // Not mirrored, so the fights along the line differ.
    for (int cell : {1, 2, 3, 4, 5}) ours[static_cast<size_t>(cell)] = Squad(swordsman, 1);
    // Cells 2 to 4 are in the front row, and 11 = 1 * 7 + 4 is row 1, column 4: 12 swordsmen. As
    // the enemy's columns run the other way, its column 2 faces the player's column 4.
    for (int cell : {2, 3, 4, 11}) theirs[static_cast<size_t>(cell)] = Squad(swordsman, 0);
    return RunBattle(*game.player, field, ours, theirs, {kFrame, 120});
}

TEST(BattlefieldBuilderGames, TwoGamesBuiltOneAfterTheOtherPlayTheSameBattle) {
    // A clock that never moves: the navigation budget is never spent, so every run sends every unit.
    engine::ManualStopwatchClock clock;
    // Covers both battles; the clock is declared first so that it outlives this scope.
    engine::ScopedStopwatchClock clockScope{clock};

    BattleOutcome first = PlayBattleInAFreshGame();
    // Without a winner in the first battle the comparison below would prove little, so the test
    // stops here.
    ASSERT_TRUE(first.ended) << "no winner after " << first.gameSeconds << " s";
    EXPECT_EQ(first.winner, "Player");
    EXPECT_GT(first.playerSurvivors, 0);
    EXPECT_EQ(first.enemySurvivors, 0);
    // One health value for each surviving player unit.
    EXPECT_EQ(first.survivorHealth.size(), static_cast<size_t>(first.playerSurvivors));

    BattleOutcome second = PlayBattleInAFreshGame();
    EXPECT_EQ(second.ended, first.ended);
    EXPECT_EQ(second.winner, first.winner);
    // Exact equality from here on, also for the time and the health values: a single different
    // random draw or order of updates in the second game could show up as a mismatch.
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.gameSeconds, first.gameSeconds);
    EXPECT_EQ(second.survivorHealth, first.survivorHealth);
}

}  // namespace
}  // namespace Tovarin
