#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/army/team_character.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/reward.h"
#include "meta/campaign/stage_info.h"
#include "shell/levels/i_campaign_levels.h"
#include "shell/levels/level_layout.h"

namespace Tovarin {

class BagAbility;

// The campaign: the main enemy source. Keeps the table of loaded levels, lays the current level out on
// the enemy field, draws the strip of ten stage tiles, lists the rewards of a campaign battle, and after
// a win finds the level's troop types and moves on to the next level. The current level itself is the
// wallet's.
class LevelsManager : public ArmySetupSource, public ICampaignLevels {
  public:
    static constexpr int kCellCount = 49;
    static constexpr int kStageCount = 10;
    static constexpr const char* kMissingLevelError = "Couldn't find level ";

    // One level's enemy army, one squad per cell (row * 7 + column). A squad without a type or with a
    // level below 0 is an empty cell.
    struct Level {
        std::string levelName;  // not used by the game
        std::array<Squad, kCellCount> squads = EmptySquads();

        static std::array<Squad, kCellCount> EmptySquads();
    };

    // Points the wallet's stage refresh (run once the saved level is known) at the current game's
    // campaign strip.
    static void InstallWalletHooks(BagAbility& wallet);

    // Found among the loaded objects of the current game on first use, then kept for that game.
    static LevelsManager* Instance();

    engine::Event<LevelsManager*> LevelSetUp;
    engine::Event<LevelsManager*> LevelWin;

    // ---- editor values ----
    // Set by the scene assembly: the idle mine and the shop are built later.
    // The idle mine's UpdateMiners(), run after every won campaign battle.
    std::function<void()> updateMiners;
    // The soft currency's icon (sprite id) for the coins a battle drops.
    std::function<std::string()> softCurrencyIcon;
    // The ten tiles of the strip, left to right.
    std::vector<engine::Ref<StageInfo>> stageInfos;

    // ---- state ----
    // Level index (0-based) -> level.
    std::map<int, Level> levels;
    // Level index -> the troop type the level brings; null is a cached none.
    std::map<int, SquadInfoPtr> levelNewSquads;
    // The found troop types as the strip counts them: the army's found list when the strip is first
    // drawn, then every type the strip has shown as new. Unset until then.
    std::optional<std::vector<SquadInfoPtr>> openedSquads;

    // The player's 0-based campaign level, kept by the wallet (0 and unchanged without one).
    int CurrentLevel() const override;
    void SetCurrentLevel(int value) override;

    bool HasLoadedLevel(int index) const override;
    // Stores the level under the index, replacing an older one.
    void SetLevel(Level level, int index);
    // The same from a parsed sheet; a type name the army does not know leaves its cell empty (logged).
    void SetLevel(const LevelLayout& layout, int index) override;
    // The level from the table, else from the level loader (which stores it here). When neither has it:
    // logs "Couldn't find level " + index, gives the lowest-index level of the table (null when empty)
    // and false. The pointer stays valid while this manager lives.
    bool TryGetLevel(int index, const Level*& level);

    // Redraws the strip: the ten levels of the block holding the current level. Nothing before the army
    // registry is live.
    void UpdateStages();
    // The first troop type of the level that the strip has not counted as found (then counted), or null.
    SquadInfoPtr GetLevelNewSquad(int levelIndex);

    // ---- ArmySetupSource ----
    // Lays the current level out on the army's field and raises LevelSetUp. A level that is not loaded
    // empties the field (logged), so no earlier army is fought in its place.
    void SetupArmy(TeamCharacter* army) override;
    // On a win the level's special reward; always the coins dropped in this battle as a Money reward
    // (added to the special one when that is Money).
    RewardList GetRewards(bool isWin) override;
    void GetResult(ResultPage* resultPage, bool isWin) override;
    ArmySetupSourceKind Kind() const override { return ArmySetupSourceKind::Campaign; }

    // After a won battle: finds the level's new troop types, moves to the next level when there is one,
    // raises LevelWin and updates the idle mine. Nothing after a loss.
    void CheckWin(bool isWin);

    // ---- ICampaignLevels ----
    void UpdateBattleStages() override;

  protected:
    void Destroy() override;

  private:
    BagAbility* Bag() const;
    bool IsOpened(const SquadInfo* squadInfo) const;
};

}  // namespace Tovarin
