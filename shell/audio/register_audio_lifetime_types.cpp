/*
 * Tells the lifetime registry which lifecycle interfaces the audio types carry, so that
 * GameplaySoundsManager is known as a perceiver of ISoftCoinWallet. The wallet interface is
 * registered first, then the type that perceives it.
 */
#include "shell/audio/register_audio_lifetime_types.h"

#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/audio/gameplay_sounds_manager.h"
#include "shell/audio/i_soft_coin_wallet.h"

namespace Tovarin {

void RegisterAudioLifetimeTypes() {
    using LifetimeManagement::ILifetime;
    using LifetimeManagement::ILifetimePerceiver;
    using LifetimeManagement::Lifetime;
    using LifetimeManagement::LifetimeBehaviour;
    Lifetime::RegisterInterface<ISoftCoinWallet, ILifetime>();
    Lifetime::RegisterType<GameplaySoundsManager, LifetimeBehaviour, ILifetimePerceiver<ISoftCoinWallet>>();
}

}  // namespace Tovarin
