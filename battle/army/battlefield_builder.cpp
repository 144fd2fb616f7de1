#include "battle/army/battlefield_builder.h"

#include <stdexcept>

#include "battle/animation/animation_content.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_content.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/army/team_character.h"
#include "battle/combat/agressive_system.h"
#include "battle/combat/area_damage_system.h"
#include "battle/combat/ballistic_system.h"
#include "battle/flow/war_manager.h"
#include "battle/movement/navigation_system.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/json/content_reader.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {

namespace {

constexpr int kFieldSize = ArmyFieldAbility::kDefaultSize;
// Half a turn about y, exact, so the two fields mirror each other bit for bit.
constexpr engine::Quaternion kHalfTurn{0.0f, 1.0f, 0.0f, 0.0f};
constexpr float kCellHeight = 0.2f;

CharactersGroupPtr RequireSide(const ArmyContent& army, const char* name) {
    CharactersGroupPtr side = army.FindSide(name);
    if (!side)
        throw engine::ContentError(std::string(ArmyContent::kSidesFile) + ": sides: no side named \"" + name +
                                   "\"");
    return side;
}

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
    for (int row = 0; row < kFieldSize; ++row) {
        for (int column = 0; column < kFieldSize; ++column) {
            engine::GameObject* cellObject = engine::GameObject::Create(
                "Cell " + std::to_string(row) + " " + std::to_string(column), fieldObject);
            cellObject->transform().set_localPosition(
                engine::Vector3(static_cast<float>(column - kFieldSize / 2) * spacing, 0.0f,
                                -static_cast<float>(row) * spacing));
            auto* box = cellObject->AddComponent<engine::BoxCollider>();
            box->set_size(engine::Vector3(spacing, kCellHeight, spacing));
            cellObject->AddComponent<ArmyCell>()->interactable = editable;
        }
    }
    if (addAbilities) addAbilities(*root);
    root->SetActive(true);
    return team;
}

template <class T>
T* MakeSystem(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void RegisterBattlefieldTypes() {
    LifetimeManagement::RegisterLifetimeTypes();
    UnitFramework::RegisterUnitFrameworkTypes();
    RegisterShellUiTypes();
    // Also the war, the squads, the attacks, movement, combat and the world below them.
    RegisterBattleArmyTypes();
}

Battlefield BuildBattlefield(const BattlefieldAssets& assets, const BattlefieldOptions& options) {
    const BattlefieldParts& parts = options.parts;
    if (options.withArmyManager && !parts.teams)
        throw std::invalid_argument("BuildBattlefield: the army registry needs the teams");
    Battlefield field;
    field.playerSide = assets.playerSide;
    field.enemySide = assets.enemySide;

    // The registry first: every character registers with it as it initializes.
    engine::GameObject* registry = engine::GameObject::Create("CharacterSystem");
    registry->SetActive(false);
    field.characters = registry->AddComponent<CharacterSystem>();
    for (const CharactersGroupPtr* side : {&field.playerSide, &field.enemySide})
        if (*side) field.characters->allGroups.push_back(*side);
    for (const CharactersGroupPtr& side : assets.otherSides) field.characters->allGroups.push_back(side);
    registry->SetActive(true);

    if (parts.agressive) {
        engine::GameObject* search = engine::GameObject::Create("AgressiveSystem");
        search->SetActive(false);
        field.agressive = search->AddComponent<AgressiveSystem>();
        field.agressive->defaultAgressableGroups = {field.playerSide, field.enemySide};
        search->SetActive(true);
    }
    if (parts.areaDamage) field.areaDamage = MakeSystem<AreaDamageSystem>("AreaDamageSystem");
    if (parts.ballistics) field.ballistics = MakeSystem<BallisticSystem>("BallisticSystem");
    if (parts.navigation) field.navigation = MakeSystem<NavigationSystem>("NavigationSystem");

    // The war before the fields, so each field subscribes its lock when it constructs.
    if (parts.war) {
        field.war = MakeSystem<WarManager>("WarManager");
        field.war->playersGroup = field.playerSide;
        field.war->botGroup = field.enemySide;
        field.war->winAnimation = assets.winAnimation;
    }

    if (parts.teams) {
        Team player =
            MakeTeam("PlayerTeam", field.playerSide, field.enemySide,
                     engine::Vector3(0.0f, 0.0f, -options.frontDistance), engine::Quaternion::identity,
                     options.cellSpacing, true, options.addPlayerAbilities);
        Team enemy = MakeTeam("EnemyTeam", field.enemySide, field.playerSide,
                              engine::Vector3(0.0f, 0.0f, options.frontDistance), kHalfTurn,
                              options.cellSpacing, options.editableEnemyField, options.addEnemyAbilities);
        field.player = player.unit;
        field.playerField = player.field;
        field.enemy = enemy.unit;
        field.enemyField = enemy.field;
    }

    if (options.withArmyManager) {
        engine::GameObject* object = engine::GameObject::Create("ArmyManager");
        object->SetActive(false);
        field.armyManager = object->AddComponent<ArmyManager>();
        field.armyManager->playerArmy = field.playerField;
        field.armyManager->squadInfos = assets.troops;
        field.armyManager->heroInfos = assets.heroes;
        object->SetActive(true);
    }
    return field;
}

Battlefield BuildBattlefield(const ArmyContent& army, const AnimationContent& animations,
                             const BattlefieldOptions& options) {
    BattlefieldAssets assets;
    assets.playerSide = RequireSide(army, "Player");
    assets.enemySide = RequireSide(army, "Enemy");
    assets.winAnimation = animations.FindType(options.winAnimation);
    if (!assets.winAnimation)
        throw engine::ContentError("animations.json: types: no animation kind named \"" +
                                   options.winAnimation + "\"");
    for (const auto& info : army.squadInfos()) assets.troops.push_back(info);
    for (const auto& info : army.heroInfos()) assets.heroes.push_back(info);
    return BuildBattlefield(assets, options);
}

}  // namespace Tovarin
