/*
 * Subscribes to a wallet when it is announced and unsubscribes when it is disposed; every change
 * in between is compared with lastCoinsCount.
 */
#include "shell/audio/gameplay_sounds_manager.h"

#include "shell/audio/audio_manager.h"

namespace Tovarin {

void GameplaySoundsManager::OnInitialized(ISoftCoinWallet* wallet) {
    wallet->SoftCoinChanged().Add<&GameplaySoundsManager::OnSoftCoinChanged>(this);
    // Coins already owned stay silent: with 100 held, the first sound comes at 101.
    lastCoinsCount = wallet->SoftCoinValue();
}

void GameplaySoundsManager::OnDisposed(ISoftCoinWallet* wallet) {
    wallet->SoftCoinChanged().Remove<&GameplaySoundsManager::OnSoftCoinChanged>(this);
}

void GameplaySoundsManager::OnSoftCoinChanged(int value) {
    if (value <= lastCoinsCount) return;
    // Moved before the play, so the mark rises even when there is no audio manager.
    lastCoinsCount = value;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(receiveCoinsSoundGroup, 0);
}

}  // namespace Tovarin
