/*
 * Turns a coin amount into a budget of steps, which a routine then spends on both coins and
 * frames. Each pooled coin gets a start, a velocity and a target before the routine waits for the
 * next frame. The draws come from one seeded stream, so their order decides how a flight looks.
 */
#include "meta/wallet/receive_coins_view.h"

#include <algorithm>
#include <cmath>

#include "battle/feedback/moving_coin_particle.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/math/random.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "shell/audio/audio_manager.h"

namespace Tovarin {

// A failed search stores null, so the next call searches again instead of keeping the miss.
ReceiveCoinsView* ReceiveCoinsView::Instance() {
    using Registry = engine::PlayerRegistry<ReceiveCoinsView>;
    if (ReceiveCoinsView* kept = Registry::Get()) return kept;
    ReceiveCoinsView* found = engine::FindObjectOfType<ReceiveCoinsView>();
    Registry::Set(found);
    return found;
}

void ReceiveCoinsView::Awake() {
    engine::PlayerRegistry<ReceiveCoinsView>::Set(this);
}

int ReceiveCoinsView::StepsFor(int count) {
    // In double and capped before the conversion: a huge count must not overflow the int.
    const double steps = std::ceil(static_cast<double>(count) / kCoinsPerStep);
    return static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(kMaxSteps)));
}

// The sound starts before the count is looked at, so zero or a negative count still plays it
// although no coin flies.
void ReceiveCoinsView::OnReceiveSoftCoins(int count, engine::Vector3) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(recieveCoinsGroup, 0);
    StartRoutine(Fly(count, softCoinTemplate, softCoinTarget));
}

void ReceiveCoinsView::OnReceiveHardCoins(int count, engine::Vector3) {
    StartRoutine(Fly(count, hardCoinTemplate, hardCoinTarget));
}

engine::Routine ReceiveCoinsView::Fly(int count, engine::Template coinTemplate,
                                      engine::Ref<engine::RectTransform> target) {
    const int steps = StepsFor(count);
    // Cosmetic stream: a coin picture never changes a battle.
    engine::Random& random = engine::Random::Cosmetic();
    int counted = 0;
    // The limit is tested between bursts, not inside one. With 100 steps, a counter at 99 still
    // admits a burst of 14 and reaches 113; a reward of 1 has one step but sends a whole burst.
    while (counted < steps) {
        const int burst = random.Range(kMinBurst, kMaxBurst + 1);
        for (int i = 0; i < burst; ++i) {
            ++counted;
            auto* coin =
                LifetimeManagement::LifetimePool::GetInstance<MovingCoinParticle>(coinTemplate, &transform());
            // Drawn for every coin, even one the pool could not give, so the stream stays in step.
            const engine::Vector2 spread = random.insideUnitCircle() * kStartSpread;
            const engine::Vector3 push = random.insideUnitSphere() * kStartSpeed;
            if (!coin) continue;
            if (engine::RectTransform* counter = target.get()) coin->target = counter->transform().position();
            engine::Transform& moved =
                coin->rectTransform ? coin->rectTransform->transform() : coin->transform();
            // A pooled copy may have flown before, so its scale, start, velocity and position are
            // all written anew.
            moved.set_localScale(engine::Vector3(1, 1, 1));
            coin->startPos = engine::Vector3(static_cast<float>(engine::Screen::width()) / 2 + spread.x,
                                             static_cast<float>(engine::Screen::height()) / 2 + spread.y, 0);
            coin->velocity = push;
            moved.set_position(coin->startPos);
        }
        co_await engine::NextFrame{};
        // The frame uses a step too: bursts of 9 cost 10 steps, so 50 steps last five frames.
        ++counted;
    }
}

}  // namespace Tovarin
