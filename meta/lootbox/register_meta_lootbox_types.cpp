/*
 * Registers the UI and wallet types first, then IVipStatus as a lifetime interface and LootBox as
 * a behaviour that perceives it.
 */
#include "meta/lootbox/register_meta_lootbox_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/lootbox/i_vip_status.h"
#include "meta/lootbox/loot_box.h"
#include "meta/wallet/register_meta_wallet_types.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {

void RegisterMetaLootboxTypes() {
    using LifetimeManagement::ILifetime;
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterShellUiTypes();
    RegisterMetaWalletTypes();
    Lifetime::RegisterInterface<IVipStatus, ILifetime>();
    // The perceiver entry names IVipStatus, so a further interface perceived by LootBox needs its
    // own entry here.
    Lifetime::RegisterType<LootBox, LifetimeBehaviour, ILifetimePerceiver<IVipStatus>>();
}

}  // namespace Tovarin
