#pragma once

#include <functional>

#include "battle/army/inventory_ability.h"
#include "battle/army/squad.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "meta/wallet/bag_ability.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// The scene's access point to the player's wallet and inventory, and the inventory's tile set-up for the
// army editor. It reads the inventory save on its first frame; every inventory change is written through
// SaveInventory.
class InventoryManager : public engine::Behaviour {
  public:
    using TileMaker = std::function<void(InventoryManager& manager, const Squad& squad)>;

    // The manager in the loaded scenes, found by type and kept for the current game; looked up again once
    // the kept one is gone. Null while there is none.
    static InventoryManager* Instance();
    // The player's wallet: the inventory's bag, else the first bag in the scene (before the inventory
    // is set up); null when there is none.
    static BagAbility* PlayerBag();

    // ---- editor values ----
    // Makes the tile of one inventory squad under squadsContainer (from the squadInfo template) and sets it
    // up. The tiles belong to the army editor, which sets this; unset, the load makes and removes no tile.
    TileMaker makeTile;
    // Called after a load has filled the inventory and before the tiles are made (the army editor
    // finishes a move that a crash interrupted).
    std::function<void(InventoryManager& manager)> onInventoryLoaded;
    engine::Ref<InventoryAbility> playerInventory;
    engine::Ref<BagAbility> playerBag;
    // Template of one inventory tile.
    engine::Template squadInfo;
    // Parent of the tiles; it holds nothing else.
    engine::Ref<engine::Transform> squadsContainer;
    // The army editor's inventory panel, and the tile it is handling.
    engine::Ref<engine::Behaviour> inventoryPanel;
    engine::Ref<engine::Behaviour> currentSqudUI;
    // Sounds of the army editor.
    AudioClipPtr takeSquad;
    AudioClipPtr putSquad;
    AudioClipPtr removeSquad;
    AudioClipPtr upgradeSquad;

    // Writes playerInventory to "/inventory.json". Called after every inventory change.
    void SaveInventory();
    // Rebuilds playerInventory from the inventory save: each squad and hero whose type is known, at its
    // saved level clamped to 0 .. Squad::kMaxLevel. Marks each as seen in the stored settings ("Squad_" /
    // "Hero_" + name = 1) and brings a found hero's stored level up to at least 1. A saved entry whose
    // type is unknown is logged and dropped, a level out of range is logged and clamped (a hero's to
    // 1 .. Squad::kMaxLevel). Without the army registry or the inventory nothing changes.
    // When the player then has no troop squad on the field or in the inventory, no troop box and cannot
    // buy a card, the field and the troop squads are set to the new-game army (logged and saved).
    void LoadInventory();

  protected:
    void Start() override;

  private:
    bool CanGetAnArmy() const;
    void RestoreNewGameArmy();
    void RebuildTiles();
};

}  // namespace Tovarin
