/*
 * Registers the arena pages with the lifetime system, after the shell UI types and the arena
 * types. ArenaPage and ArenaChallengePage are declared perceivers of ArenaOnlineManager, which
 * RegisterMetaArenaTypes has registered by then; EnterNicknamePage is registered with its base
 * alone.
 */
#include "meta/arena/register_meta_arena_page_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_challenge_page.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/arena_page.h"
#include "meta/arena/enter_nickname_page.h"
#include "meta/arena/register_meta_arena_types.h"
#include "shell/ui/register_ui_types.h"

namespace Tovarin {

void RegisterMetaArenaPageTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;

    RegisterShellUiTypes();
    RegisterMetaArenaTypes();
    Lifetime::RegisterType<ArenaPage, LifetimeBehaviour, ILifetimePerceiver<ArenaOnlineManager>>();
    Lifetime::RegisterType<ArenaChallengePage, LifetimeBehaviour, ILifetimePerceiver<ArenaOnlineManager>>();
    Lifetime::RegisterType<EnterNicknamePage, LifetimeBehaviour>();
}

}  // namespace Tovarin
