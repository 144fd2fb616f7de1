/*
 * Assembles a battlefield from loaded content and plays battles on it without a scene.
 * BuildBattlefield creates the shared systems, then the war, then the two mirrored teams, in an
 * order later objects rely on, and returns plain pointers to objects the running game owns.
 * BattleRunner then works on that result: Fill places the squads and steps one frame, Start opens
 * the war, Step advances it until a win or the time cap, and Outcome reads the units still alive.
 * RunBattle does the whole sequence in one call.
 */
#include "scenes/battlefield.h"

#include <bit>
#include <optional>
#include <stdexcept>

#include "battle/animation/animation_content.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/army/team_character.h"
#include "battle/combat/agressive_system.h"
#include "battle/combat/area_damage_system.h"
#include "battle/combat/ballistic_system.h"
#include "battle/combat/health_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/movement/navigation_system.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {

namespace {

constexpr int kFieldSize = ArmyFieldAbility::kDefaultSize;
// Half a turn about y, exact, so the two fields mirror each other bit for bit.
constexpr engine::Quaternion kHalfTurn{0.0f, 1.0f, 0.0f, 0.0f};
// Thickness of a cell's box along y; its other two sides follow the cell spacing.
constexpr float kCellHeight = 0.2f;

// Turns a missing side into an error that names the content file and the side, so callers can use
// the result without a null check.
CharactersGroupPtr RequireSide(const ArmyContent& army, const char* name) {
    CharactersGroupPtr side = army.FindSide(name);
    if (!side)
        throw engine::ContentError(std::string(ArmyContent::kSidesFile) + ": sides: no side named \"" + name +
                               "\"");
    return side;
}

// Plain pointers to components of the team's object; nothing here is owned.
struct Team {
    TeamCharacter* unit = nullptr;
    ArmyFieldAbility* field = nullptr;
};

// A team unit at `origin` facing `rotation`, with its field, a grid view and 7 x 7 cells, row 0 on the
// team's local z = 0 and later rows behind it (local -z), column 3 on the centre line.
Team MakeTeam(const std::string& name, const CharactersGroupPtr& side, const CharactersGroupPtr& foe,
              engine::Vector3 origin, engine::Quaternion rotation, float spacing, bool editable,
              const std::function<void(engine::GameObject&)>& addAbilities) {
    Team team;
    engine::GameObject* root = engine::GameObject::Create(name);
    // The team is built inactive and switched on last, so the side, the foe, the cells and any
    // added abilities are in place when it comes alive.
    root->SetActive(false);
    root->transform().set_position(origin);
    root->transform().set_rotation(rotation);
    team.unit = root->AddComponent<TeamCharacter>();
    team.unit->group = side;

    // The field sits on the team object itself: every level of nesting is paid again by each unit's
    // world placement, which is read and written many times a frame.
    engine::GameObject* fieldObject = root;
    team.field = fieldObject->AddComponent<ArmyFieldAbility>();
    team.field->team = side;
    team.field->attackTeam = {foe};
    engine::GameObject* grid = engine::GameObject::Create("Grid", fieldObject);
    team.field->viewField = grid;
    // The war unlocks only the player's field, so the other one must start locked: else a press on it
    // would let the player pick up the enemy's squads.
    grid->SetActive(editable);
    // Row by row, seven columns each. With a spacing of 2, row 2, column 0 lands at local x = (0 -
    // 3) * 2 = -6 and z = -4, and column 3 at x = 0. The column offset is subtracted as an
    // integer, so the centre column is exactly 0.
    for (int row = 0; row < kFieldSize; ++row) {
        for (int column = 0; column < kFieldSize; ++column) {
            engine::GameObject* cellObject = engine::GameObject::Create(
                "Cell " + std::to_string(row) + " " + std::to_string(column), fieldObject);
            cellObject->transform().set_localPosition(
                engine::Vector3(static_cast<float>(column - kFieldSize / 2) * spacing, 0.0f,
                                -static_cast<float>(row) * spacing));
            auto* box = cellObject->AddComponent<engine::BoxCollider>();
            // As wide and deep as the spacing, so neighbouring cells meet edge to edge and a press
            // between two squads still lands on a cell.
            box->set_size(engine::Vector3(spacing, kCellHeight, spacing));
            cellObject->AddComponent<ArmyCell>()->interactable = editable;
        }
    }
    // The caller's hook runs while the root is still inactive, so its abilities join together with
    // the field. An empty function is allowed.
    if (addAbilities) addAbilities(*root);
    root->SetActive(true);
    return team;
}

// The object is active from the start, so anything the component needs set can only be set after
// it is running. Systems that need their groups beforehand are built by hand below.
template <class T>
T* MakeSystem(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

// BattleSandbox calls this in every constructor, so a process may run it many times and each
// registration has to bear being repeated.
void RegisterBattlefieldTypes() {
    LifetimeManagement::RegisterLifetimeTypes();
    UnitFramework::RegisterUnitFrameworkTypes();
    RegisterShellUiTypes();
    // Also the war, the squads, the attacks, movement, combat and the world below them.
    RegisterBattleArmyTypes();
}

Battlefield BuildBattlefield(const ArmyContent& army, const AnimationContent& animations,
                             const BattlefieldOptions& options) {
    Battlefield field;
    // Both sides and the win animation are looked up before the first object is created, so an
    // error in the content leaves no half-built battlefield behind.
    field.playerSide = RequireSide(army, "Player");
    field.enemySide = RequireSide(army, "Enemy");
    std::shared_ptr<const CharacterAnimationType> winAnimation = animations.FindType(options.winAnimation);
    if (!winAnimation)
        throw engine::ContentError("animations.json: types: no animation kind named \"" +
                                    options.winAnimation + "\"");

    // The registry first: every character registers with it as it initializes.
    engine::GameObject* registry = engine::GameObject::Create("CharacterSystem");
    // Inactive until allGroups is filled, so the system starts with both sides known; the search
    // system below is built the same way.
    registry->SetActive(false);
    field.characters = registry->AddComponent<CharacterSystem>();
    field.characters->allGroups = {field.playerSide, field.enemySide};
    registry->SetActive(true);

    engine::GameObject* search = engine::GameObject::Create("AgressiveSystem");
    search->SetActive(false);
    field.agressive = search->AddComponent<AgressiveSystem>();
    field.agressive->defaultAgressableGroups = {field.playerSide, field.enemySide};
    search->SetActive(true);
    field.areaDamage = MakeSystem<AreaDamageSystem>("AreaDamageSystem");
    field.ballistics = MakeSystem<BallisticSystem>("BallisticSystem");
    field.navigation = MakeSystem<NavigationSystem>("NavigationSystem");

    // The war before the fields, so each field subscribes its lock when it constructs.
    field.war = MakeSystem<WarManager>("WarManager");
    // Set before the teams exist, so no unit can join while the war does not yet know which side
    // is whose.
    field.war->playersGroup = field.playerSide;
    field.war->botGroup = field.enemySide;
    field.war->winAnimation = winAnimation;

    // The front rows face each other 2 * frontDistance apart, and later rows lie further out. With
    // a distance of 10 and a spacing of 2, row 2 stands at z = -14 for the player and, through the
    // half turn, at +14 for the enemy.
    Team player = MakeTeam("PlayerTeam", field.playerSide, field.enemySide,
                           engine::Vector3(0.0f, 0.0f, -options.frontDistance), engine::Quaternion::identity,
                           options.cellSpacing, true, options.addPlayerAbilities);
    Team enemy = MakeTeam("EnemyTeam", field.enemySide, field.playerSide,
                          engine::Vector3(0.0f, 0.0f, options.frontDistance), kHalfTurn, options.cellSpacing,
                          false, options.addEnemyAbilities);
    field.player = player.unit;
    field.playerField = player.field;
    field.enemy = enemy.unit;
    field.enemyField = enemy.field;

    // Comes last because it needs the finished player field, and stays inactive until that field
    // and the lists of squad and hero types are set.
    if (options.withArmyManager) {
        engine::GameObject* object = engine::GameObject::Create("ArmyManager");
        object->SetActive(false);
        field.armyManager = object->AddComponent<ArmyManager>();
        field.armyManager->playerArmy = field.playerField;
        for (const auto& info : army.squadInfos()) field.armyManager->squadInfos.push_back(info);
        for (const auto& info : army.heroInfos()) field.armyManager->heroInfos.push_back(info);
        object->SetActive(true);
    }
    return field;
}

// ---- BattleRunner ----

BattleRunner::BattleRunner(engine::Player& player_, const Battlefield& battlefield_,
                           BattleRunOptions options_)
    : player(player_), battlefield(battlefield_), options(options_) {
    // The callback holds `this`, so the runner must stay at one address while it is connected.
    winConnection =
        battlefield.war->Win.Add([this](WarManager*, const CharactersGroup* side) { OnWin(side); });
}

BattleRunner::~BattleRunner() {
    // The war outlives the runner, and several runners may follow each other on one battlefield; a
    // win after this point would otherwise call into a destroyed object.
    winConnection.Disconnect();
}

// The first win counts and later ones are ignored. A null side leaves the winner's name empty, so
// `won`, not the name, tells whether the battle was decided.
void BattleRunner::OnWin(const CharactersGroup* side) {
    if (won) return;
    won = true;
    winner = side ? side->name() : std::string();
}

void BattleRunner::Fill(const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads) {
    // Both lists are checked before either field changes.
    for (const auto* squads : {&playerSquads, &enemySquads}) {
        // The limit is the number of cells in that side's own field: 49 squads fit a 7 x 7 field,
        // 50 throw.
        size_t cells =
            (squads == &playerSquads ? battlefield.playerField : battlefield.enemyField)->armyCells.size();
        if (squads->size() > cells)
            throw std::invalid_argument("BattleRunner::Fill: " + std::to_string(squads->size()) +
                                        " squads for " + std::to_string(cells) + " cells");
    }
    // Every existing cell is set, filled or cleared, so a second Fill replaces the earlier line-up
    // instead of adding to it. A short list clears the cells after its end.
    auto fill = [](ArmyFieldAbility* field, const std::vector<Squad>& squads) {
        for (size_t i = 0; i < field->armyCells.size(); ++i) {
            ArmyCell* cell = field->armyCells[i].get();
            // A missing cell still uses up its index, so the squads after it keep their places.
            if (!cell) continue;
            if (i < squads.size() && !squads[i].IsEmpty())
                cell->Setup(squads[i], false);
            else
                cell->Setup(std::nullopt, false);
        }
    };
    fill(battlefield.playerField, playerSquads);
    fill(battlefield.enemyField, enemySquads);
    // The pool initializes what it handed out at the end of the frame; the war lists the units then.
    player.Step(options.frameTime);
}

// True only for the call that gets the war running. When the war does not start, for instance with
// one side empty, `started` stays false and Start may be tried again after another Fill.
bool BattleRunner::Start() {
    if (started) return false;
    battlefield.war->StartWar();
    started = battlefield.war->IsWarRunning();
    // Time is measured from here, so the frame Fill stepped is not part of the battle.
    startTime = player.clock().time;
    return started;
}

// Also true before a successful Start, which makes Step do nothing until there is a war. The cap
// is tested between frames, so the last frame may end slightly past it.
bool BattleRunner::Finished() const {
    return !started || won || gameSeconds >= options.maxGameSeconds;
}

bool BattleRunner::Step() {
    if (Finished()) return false;
    player.Step(options.frameTime);
    ++frames;
    // Taken as a difference from the start time instead of adding up frame times, so it follows
    // the player's clock exactly.
    gameSeconds = player.clock().time - startTime;
    return true;
}

BattleOutcome BattleRunner::Run() {
    // The result is not needed: if no war could start, the first Step returns false and the
    // outcome shows 0 frames; if one was already started, the loop carries it on.
    Start();
    while (Step()) {
    }
    return Outcome();
}

// Reads the live objects, so it describes the field at the moment of the call and may be taken
// before the battle is decided.
BattleOutcome BattleRunner::Outcome() const {
    BattleOutcome outcome;
    outcome.ended = won;
    outcome.winner = winner;
    outcome.frames = frames;
    outcome.gameSeconds = gameSeconds;
    // The order is fixed: the player's cells first, then the enemy's, each squad's units in child
    // order. survivorHealth follows it, which lets two battles be compared entry by entry.
    for (ArmyFieldAbility* field : {battlefield.playerField, battlefield.enemyField}) {
        int& survivors = field == battlefield.playerField ? outcome.playerSurvivors : outcome.enemySurvivors;
        for (const engine::Ref<ArmyCell>& handle : field->armyCells) {
            const ArmyCell* cell = handle.get();
            engine::GameObject* squad = cell ? cell->currentSquadObject.get() : nullptr;
            if (!squad) continue;
            // The dead go back to the pool, which takes them out from under the squad.
            for (size_t i = 0; i < squad->transform().childCount(); ++i) {
                auto* unit = squad->transform().GetChild(i)->gameObject().GetComponent<Character>();
                HealthAbility* health = unit ? unit->GetAbility<HealthAbility>() : nullptr;
                // Skips children that are not characters as well as units that are dead but still
                // under the squad.
                if (!health || !health->IsAlive()) continue;
                // Stored as the float's bits, so comparison is exact: a health of 1.0 becomes
                // 0x3F800000, and a change in the last bit gives another number.
                outcome.survivorHealth.push_back(std::bit_cast<std::uint32_t>(health->Health()));
                ++survivors;
            }
        }
    }
    return outcome;
}

// The runner lives only for this call, so its subscription to the war ends on return. The
// battlefield keeps its units as the battle left them.
BattleOutcome RunBattle(engine::Player& player, const Battlefield& battlefield,
                        const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads,
                        BattleRunOptions options) {
    BattleRunner runner(player, battlefield, options);
    runner.Fill(playerSquads, enemySquads);
    return runner.Run();
}

}  // namespace Tovarin
