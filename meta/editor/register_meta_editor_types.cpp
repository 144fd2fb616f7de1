/*
 * Connects the editor to the lifetime framework and to the inventory manager. The first function
 * registers the editor's lifetime types; the second installs callbacks through which the inventory
 * manager gets its tiles built and its army moves recovered.
 */
#include "meta/editor/register_meta_editor_types.h"

#include "battle/army/army_manager.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/register_meta_cards_types.h"
#include "meta/editor/army_cell_drag_handler.h"
#include "meta/editor/army_move_journal.h"
#include "meta/editor/inventory_panel.h"
#include "meta/editor/new_troops_effect.h"
#include "meta/editor/new_troops_effect_manager.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/register_meta_wallet_types.h"

namespace Tovarin {

void RegisterMetaEditorTypes() {
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    // The wallet and cards types that the editor works with are registered along with its own, so
    // one call is enough for a caller such as the test world.
    RegisterMetaWalletTypes();
    RegisterMetaCardsTypes();
    Lifetime::RegisterType<SquadInfoUI, LifetimeBehaviour>();
    Lifetime::RegisterType<InventoryPanel, LifetimeBehaviour>();
    Lifetime::RegisterType<ArmyCellDragHandler, LifetimeBehaviour>();
    // The perceiver interface is listed as well, since it carries the cards manager's
    // OnInitialized and OnDisposed calls.
    Lifetime::RegisterType<NewTroopsEffectManager, LifetimeBehaviour,
                           LifetimeManagement::ILifetimePerceiver<CardsManager>>();
    Lifetime::RegisterType<NewTroopsEffect, LifetimeBehaviour>();
}

void InstallArmyEditorHooks(InventoryManager& inventory) {
    inventory.makeTile = [](InventoryManager& manager, const Squad& squad) {
        // Without a template or a container no tile is made; the squad itself is not touched.
        if (!manager.squadInfo || !manager.squadsContainer) return;
        engine::GameObject* object = manager.squadInfo.Instantiate(manager.squadsContainer.get());
        if (auto* item = object ? object->GetComponent<SquadInfoUI>() : nullptr)
            item->Setup(squad, manager.squadsContainer.get(), false);
    };
    inventory.onInventoryLoaded = [](InventoryManager& manager) {
        ArmyManager* army = ArmyManager::Instance();
        ArmyFieldAbility* field = army ? army->playerArmy.get() : nullptr;
        InventoryAbility* inventory = manager.playerInventory.get();
        // Recovery works on the field and the inventory together, so it is skipped unless both are
        // present.
        if (field && inventory) ArmyMoveJournal::Recover(*field, *inventory, &manager);
    };
}

}  // namespace Tovarin
