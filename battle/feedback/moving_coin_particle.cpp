/*
 * Moves a pooled coin along an eased line to its target, then plays a rate-limited sound and hands
 * the coin back. OnEnable stamps the start time, OnUpdate derives the position from the time
 * elapsed, and the coins share one CoinSounds record for the next permitted sound.
 */
#include "battle/feedback/moving_coin_particle.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/updatable_extensions.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

namespace {

// The coin sound spacing, shared by all coins of a game.
struct CoinSounds {
    float nextPossibleSFXTime = 0;
};

}  // namespace

// Gives 0 without a current player or a record, the same as before the first sound.
float MovingCoinParticle::NextPossibleSFXTime() {
    engine::Player* player = engine::Player::Current();
    const CoinSounds* sounds = player ? player->FindService<CoinSounds>() : nullptr;
    return sounds ? sounds->nextPossibleSFXTime : 0;
}

void MovingCoinParticle::OnEnable() {
    // Stamped on every enable, so a reused coin starts a fresh flight.
    startTime = static_cast<float>(engine::Time::unscaledTime());
    TimeManagement::EnableUpdates(this);
}

void MovingCoinParticle::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void MovingCoinParticle::OnUpdate() {
    float now = static_cast<float>(engine::Time::unscaledTime());
    float elapsed = now - startTime;
    // Squared: the coin leaves slowly and speeds up towards the counter.
    float progress = std::clamp(elapsed * elapsed * (1.0f / (kFlightTime * kFlightTime)), 0.0f, 1.0f);
    engine::Vector3 position = engine::Vector3::Lerp(startPos, target, progress);
    engine::Transform& moved = rectTransform ? rectTransform->transform() : transform();
    moved.set_position(position);
    // Drifts after the position is taken, so the first frame uses the start as given. The start's
    // weight is 1 - progress, so the drift fades out and the coin still ends on target.
    startPos += velocity * engine::Time::unscaledDeltaTime();
    // At full progress the distance is 0, so every flight ends here; one of 1000 units arrives
    // once progress passes 0.99.
    if (engine::Vector3::Distance(position, target) >= kArrivalDistance) return;
    CoinSounds& sounds = *engine::PerPlayer<CoinSounds>();
    if (now > sounds.nextPossibleSFXTime) {
        // Cosmetic stream: how coins sound never changes a battle.
        float spacing = engine::Random::Cosmetic().Range(kMinSoundSpacing, kMaxSoundSpacing);
        // Moved on even when there is no AudioManager to play the sound.
        sounds.nextPossibleSFXTime = now + spacing;
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(coinSoundGroup, 0);
    }
    LifetimeManagement::LifetimePool::RestoreInstance(&gameObject());
}

}  // namespace Tovarin
