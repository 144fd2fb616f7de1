#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/army/squad_info.h"
#include "battle/world/characters_group.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Tovarin {

class AgressiveSystem;
class AnimationContent;
class AreaDamageSystem;
class ArmyContent;
class ArmyFieldAbility;
class ArmyManager;
class BallisticSystem;
class CharacterAnimationType;
class CharacterSystem;
class NavigationSystem;
class TeamCharacter;
class WarManager;

// Which parts a battlefield has besides the character registry, which it always has. A slice of the world
// for a test of the parts below leaves the rest out.
struct BattlefieldParts {
    // Target search.
    bool agressive = true;
    bool areaDamage = true;
    // Projectiles.
    bool ballistics = true;
    bool navigation = true;
    bool war = true;
    // The two team units with their fields.
    bool teams = true;

    // The registry alone; a slice turns on what it needs.
    static constexpr BattlefieldParts None() { return {false, false, false, false, false, false}; }
};

// How the battlefield is laid out and what it carries.
struct BattlefieldOptions {
    BattlefieldOptions() = default;
    explicit BattlefieldOptions(BattlefieldParts parts_) : parts(parts_) {}

    // Distance between neighbouring cell centres; a 3 x 3 formation at one-unit spacing is 2 units wide,
    // so anything above 3 keeps neighbouring squads apart.
    float cellSpacing = 3.5f;
    // Distance from z = 0 to the centres of each field's front row.
    float frontDistance = 5.0f;
    // Name of the animation kind the winners play (looked up in the animation content).
    std::string winAnimation = "Victory";
    // What it has besides the registry.
    BattlefieldParts parts;
    // The enemy's field starts unlocked like the player's (cells tappable, grid shown). The war never
    // locks or unlocks it either way.
    bool editableEnemyField = false;
    // Adds the army registry (the troop and hero types, playerArmy = the player's field). It reads the
    // army save when it starts, so the scene must hold the save manager by the first frame. Needs the teams.
    bool withArmyManager = false;
    // Called with the player's team object while it is still inactive, after its field was added: whatever
    // is put on it or under it now is gathered as the team unit's abilities when the unit constructs.
    std::function<void(engine::GameObject& playerTeam)> addPlayerAbilities;
    // The same for the enemy's team object.
    std::function<void(engine::GameObject& enemyTeam)> addEnemyAbilities;
};

// What a battlefield is built over; the content overload of BuildBattlefield reads it from the army and
// animation content.
struct BattlefieldAssets {
    BattlefieldAssets() = default;
    BattlefieldAssets(CharactersGroupPtr playerSide_, CharactersGroupPtr enemySide_,
                      std::vector<CharactersGroupPtr> otherSides_ = {})
        : playerSide(std::move(playerSide_)),
          enemySide(std::move(enemySide_)),
          otherSides(std::move(otherSides_)) {}

    CharactersGroupPtr playerSide;
    CharactersGroupPtr enemySide;
    // Sides the registry lists after those two; neither the war nor the target search's defaults take them.
    std::vector<CharactersGroupPtr> otherSides;
    // What the winners play; null for none.
    std::shared_ptr<const CharacterAnimationType> winAnimation;
    // The army registry's types (with BattlefieldOptions::withArmyManager).
    std::vector<SquadInfoPtr> troops;
    std::vector<SquadInfoPtr> heroes;
};

// The battlefield slice of the main scene. Both fields are 7 x 7 cells facing each other across z = 0:
// the player's on z < 0, the enemy's on z > 0, rotated 180 degrees about y. On both, row 0 is the front
// row (nearest z = 0) and higher rows lie further back; columns run left to right as seen by the field's
// own side, so the enemy's column 0 is at +x. Each team unit's object ("PlayerTeam", "EnemyTeam") carries
// its field too; the field's grid view ("Grid") and its cells are that object's children, the cells in
// row-major order (armyCells[row * 7 + column]), each with a box collider of one cell's footprint. The
// player's field starts unlocked (cells tappable, grid shown); the enemy's is locked for good unless
// BattlefieldOptions::editableEnemyField. Parts left out are null.
struct Battlefield {
    CharactersGroupPtr playerSide;
    CharactersGroupPtr enemySide;
    CharacterSystem* characters = nullptr;
    AgressiveSystem* agressive = nullptr;
    AreaDamageSystem* areaDamage = nullptr;
    BallisticSystem* ballistics = nullptr;
    NavigationSystem* navigation = nullptr;
    WarManager* war = nullptr;
    TeamCharacter* player = nullptr;
    TeamCharacter* enemy = nullptr;
    ArmyFieldAbility* playerField = nullptr;
    ArmyFieldAbility* enemyField = nullptr;
    // Null unless BattlefieldOptions::withArmyManager.
    ArmyManager* armyManager = nullptr;
};

// Builds the battle systems (the character registry over the sides given, player's first, then the
// enemy's and the others; target search, area damage, projectiles, navigation), the war manager (the two
// sides, the win animation; no clips) and the two team units with their fields, in the active scene, in
// that order. The lifecycle types must already be registered and the unit templates built. Throws
// std::invalid_argument for the army registry without the teams.
Battlefield BuildBattlefield(const BattlefieldAssets& assets, const BattlefieldOptions& options = {});

// The same over the sides "Player" and "Enemy" of the content, its win animation and all its troop and
// hero types. Throws engine::ContentError when the content lacks a side or the win animation.
Battlefield BuildBattlefield(const ArmyContent& army, const AnimationContent& animations,
                             const BattlefieldOptions& options = {});

// Registers every lifecycle type the battlefield needs (for callers that do not register the whole game).
void RegisterBattlefieldTypes();

}  // namespace Tovarin
