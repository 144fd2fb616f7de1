/*
 * Turns presses into a one-frame flag: Press marks the running Player's key as queued, and a hook
 * before the update moves that mark into the flag GetDown reads.
 */
#include "engine/android/back_key.h"

#include "engine/time/player.h"

namespace engine::android {

BackKey::BackKey(Player& player) : player_(player) {
    hookId_ = player_.AddHook(FramePhase::BeforeUpdate, [this] {
        down_ = queued_;
        queued_ = false;
    });
}

BackKey::~BackKey() {
    player_.RemoveHook(hookId_);
}

void BackKey::Press() {
    if (Player* player = Player::Current()) player->Service<BackKey>().queued_ = true;
}

bool BackKey::GetDown() {
    Player* player = Player::Current();
    if (!player) return false;
    BackKey* key = player->FindService<BackKey>();
    // With no key service found, this reads as not pressed.
    return key && key->down_;
}

}  // namespace engine::android
