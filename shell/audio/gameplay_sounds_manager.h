#pragma once

#include <cstdint>

#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/audio/audio_clips_group.h"
#include "shell/audio/i_soft_coin_wallet.h"

namespace Tovarin {

// Plays the coin sound when the player's soft coins rise above the highest balance seen since the wallet
// was announced, so spending and earning back stays quiet until the balance passes that mark.
class GameplaySoundsManager final : public LifetimeManagement::LifetimeBehaviour,
                                    public LifetimeManagement::ILifetimePerceiver<ISoftCoinWallet> {
  public:
    AudioClipsGroupPtr receiveCoinsSoundGroup;
    std::int32_t lastCoinsCount = 0;

    void OnInitialized(ISoftCoinWallet* wallet) override;
    void OnDisposed(ISoftCoinWallet* wallet) override;

  private:
    void OnSoftCoinChanged(int value);
};

}  // namespace Tovarin
