/*
 * Tells the lifetime registry which types here take part in its lifecycle and under which base or
 * interface. The shell UI and wallet registrations run first, ahead of the battlefield types that
 * use them.
 */
#include "meta/battlefield/register_meta_battlefield_types.h"

#include "battle/flow/war_manager.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/pause_button.h"
#include "meta/battlefield/pause_page.h"
#include "meta/battlefield/result_page.h"
#include "meta/wallet/register_meta_wallet_types.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {

void RegisterMetaBattlefieldTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterShellUiTypes();
    RegisterMetaWalletTypes();
    Lifetime::RegisterType<ArmySetupSource, LifetimeBehaviour>();
    Lifetime::RegisterType<BattleManager, LifetimeBehaviour>();
    Lifetime::RegisterType<ResultPage, LifetimeBehaviour>();
    Lifetime::RegisterType<EndBattleButton, LifetimeBehaviour>();
    Lifetime::RegisterType<PausePage, LifetimeBehaviour>();
    // Listed with the perceiver interface as well, because the button relies on OnInitialized and
    // OnDisposed to learn of the war manager.
    Lifetime::RegisterType<PauseButton, LifetimeBehaviour, ILifetimePerceiver<WarManager>>();
}

}  // namespace Tovarin
