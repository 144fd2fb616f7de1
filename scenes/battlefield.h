#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/army/army_content.h"
#include "battle/army/squad.h"
#include "battle/world/characters_group.h"
#include "engine/core/event.h"

namespace engine {
class GameObject;
class Player;
}  // namespace engine

namespace Tovarin {

class AgressiveSystem;
class AnimationContent;
class AreaDamageSystem;
class ArmyFieldAbility;
class ArmyManager;
class BallisticSystem;
class CharacterSystem;
class NavigationSystem;
class TeamCharacter;
class WarManager;

// How the battlefield is laid out and what it carries.
struct BattlefieldOptions {
    // Distance between neighbouring cell centres; a 3 x 3 formation at one-unit spacing is 2 units wide,
    // so anything above 3 keeps neighbouring squads apart.
    float cellSpacing = 3.5f;
    // Distance from z = 0 to the centres of each field's front row.
    float frontDistance = 5.0f;
    // Name of the animation kind the winners play.
    std::string winAnimation = "Victory";
    // Adds the army registry (all troop and hero types, playerArmy = the player's field). It reads the army
    // save when it starts, so the scene must already hold the save manager.
    bool withArmyManager = false;
    // Called with the player's team object while it is still inactive, after its field was added: whatever
    // is put on it or under it now is gathered as the team unit's abilities when the unit constructs.
    std::function<void(engine::GameObject& playerTeam)> addPlayerAbilities;
    // The same for the enemy's team object.
    std::function<void(engine::GameObject& enemyTeam)> addEnemyAbilities;
};

// The battlefield slice of the main scene. Both fields are 7 x 7 cells facing each other across z = 0:
// the player's on z < 0, the enemy's on z > 0, rotated 180 degrees about y. On both, row 0 is the front
// row (nearest z = 0) and higher rows lie further back; columns run left to right as seen by the field's
// own side, so the enemy's column 0 is at +x. Each team unit's object ("PlayerTeam", "EnemyTeam") carries
// its field too; the field's grid view ("Grid") and its cells are that object's children, the cells in
// row-major order (armyCells[row * 7 + column]), each with a box collider of one cell's footprint. The
// player's field starts unlocked (cells tappable, grid shown); the enemy's is locked for good.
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

// Builds the battle systems (character registry over the sides "Player" and "Enemy", target search, area
// damage, projectiles, navigation), the war manager (those sides, the win animation; no clips) and the
// two team units with their fields, in the active scene, in that order. The lifecycle types must already
// be registered and the unit templates built (LoadArmy). Throws engine::ContentError when the content lacks
// a side and engine::ContentError when it lacks the win animation.
Battlefield BuildBattlefield(const ArmyContent& army, const AnimationContent& animations,
                             const BattlefieldOptions& options = {});

// Registers every lifecycle type the battlefield needs (for callers that do not register the whole game).
void RegisterBattlefieldTypes();

// How a battle is played out.
struct BattleRunOptions {
    // Unscaled time of one frame.
    float frameTime = 1.0f / 60.0f;
    // Game time after the war's start at which a battle without a winner is given up.
    double maxGameSeconds = 600;
};

// How a battle ended.
struct BattleOutcome {
    // Whether the war ended with a winner (WarManager::Win) before the cap.
    bool ended = false;
    // The winner's side name; empty without a winner.
    std::string winner;
    // Frames stepped from the war's start up to and including the one that raised Win (or the cap).
    int frames = 0;
    // Game time over those frames.
    double gameSeconds = 0;
    // The health of every living unit as bit patterns: the player's field, then the enemy's, each in cell
    // order and within a cell in the squad's unit order.
    std::vector<std::uint32_t> survivorHealth;
    int playerSurvivors = 0;
    int enemySurvivors = 0;
};

// Plays one battle on a built battlefield: fills both fields, starts the war and steps the Player at a
// fixed frame time until a side wins or the game-time cap is reached.
class BattleRunner {
  public:
    BattleRunner(engine::Player& player, const Battlefield& battlefield, BattleRunOptions options = {});
    ~BattleRunner();
    BattleRunner(const BattleRunner&) = delete;
    BattleRunner& operator=(const BattleRunner&) = delete;

    // Places up to 49 squads per field in cell order (a squad without a type leaves its cell empty; cells
    // past the end of a list are emptied), without saving; then steps one frame so that every unit
    // initializes and the war lists it. More than 49 squads throw std::invalid_argument.
    void Fill(const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads);
    // Starts the war; false when it did not start (a side without units, or a war already running).
    bool Start();
    // One frame; false when the battle is over (won, or the cap reached) and nothing was stepped.
    bool Step();
    bool Finished() const;
    // Start, then Step until finished; the outcome.
    BattleOutcome Run();
    // The outcome so far (survivors as they stand now).
    BattleOutcome Outcome() const;

  private:
    void OnWin(const CharactersGroup* winner);

    engine::Player& player;
    Battlefield battlefield;
    BattleRunOptions options;
    engine::Connection winConnection;
    bool started = false;
    bool won = false;
    std::string winner;
    int frames = 0;
    double startTime = 0;
    double gameSeconds = 0;
};

// Fill, then Run.
BattleOutcome RunBattle(engine::Player& player, const Battlefield& battlefield,
                        const std::vector<Squad>& playerSquads, const std::vector<Squad>& enemySquads,
                        BattleRunOptions options = {});

}  // namespace Tovarin
