/*
 * Shows the player's level, progress and waiting reward, and replays XP gained since the button
 * was last seen. `lastXP` and `lastLevel` record what the view has shown: OnInitialized sets them
 * to the current state, OnEnable compares the XP with the road's, and ShowXP brings them up to
 * date when it finishes. `viewRoutine` stays set while the animation runs, which keeps a second
 * one from starting.
 */
#include "meta/trophyroad/trophy_road_button.h"

#include <algorithm>

#include "battle/feedback/moving_coin_particle.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"

namespace Tovarin {

// Measures how far `xp` lies between the thresholds of this level and the next. With thresholds
// 100 and 300 and 150 XP, the result is 1 - (300 - 150) / 200 = 0.25. Thresholds that are equal or
// descending count as full, which also avoids a division by zero.
std::optional<float> TrophyRoadButton::LevelFill(const TrophyRoadController& road, int level, int xp) {
    TrophyRoadLevel* current = road.LevelAt(level);
    TrophyRoadLevel* next = road.LevelAt(level + 1);
    if (!current || !next) return std::nullopt;
    const float span = static_cast<float>(next->neededXP) - static_cast<float>(current->neededXP);
    if (span <= 0) return 1.0f;
    return 1.0f - (static_cast<float>(next->neededXP) - static_cast<float>(xp)) / span;
}

void TrophyRoadButton::OnInitialized(TrophyRoadController* initialized) {
    if (!initialized) return;
    controller = initialized;
    // Taking the current values as already shown means that XP earned before this point is
    // displayed directly, without an animation.
    lastXP = initialized->GetGainedXP();
    lastLevel = initialized->GetCurrentLevel();
    UpdateView();
    UpdateBadge();
}

void TrophyRoadButton::OnEnable() {
    LifetimeBehaviour::OnEnable();
    TrophyRoadController* road = controller.get();
    if (!road) return;
    // Any difference starts the routine, but the particle burst inside it needs a gain.
    if (road->GetGainedXP() != lastXP && !viewRoutine)
        if (TimeManagement::TimeManager* driver = TimeManagement::TimeManager::Instance())
            // On the driver, so leaving the page does not cut the animation short.
            viewRoutine = driver->StartRoutine(ShowXP(engine::Ref<TrophyRoadButton>(this)));
    UpdateBadge();
}

void TrophyRoadButton::UpdateView() {
    TrophyRoadController* road = controller.get();
    if (!road) return;
    const int level = road->GetCurrentLevel();
    if (engine::Text* text = levelText.get()) text->set_text(std::to_string(level + 1));
    // At the last level the bar keeps what it shows.
    if (std::optional<float> fill = LevelFill(*road, level, road->GetGainedXP()))
        if (engine::Image* bar = progressBar.get()) bar->set_fillAmount(*fill);
}

void TrophyRoadButton::UpdateBadge() {
    TrophyRoadController* road = controller.get();
    const bool waiting = road && road->HasReward();
    if (engine::GameObject* badge = hasRewardObject.get()) badge->SetActive(waiting);
    if (engine::Image* face = mainImage.get()) face->sprite = waiting ? hasRewardSprite : noRewardSprite;
}

// Static, with the reference taken by value, because the button can be destroyed while the
// coroutine is suspended. The copy lives in the coroutine's frame, and the button is looked up
// through it again after a wait.
engine::Routine TrophyRoadButton::ShowXP(engine::Ref<TrophyRoadButton> self) {
    co_await engine::WaitForSecondsRealtime{kStartDelay};
    TrophyRoadButton* button = self.get();
    TrophyRoadController* road = button ? button->controller.get() : nullptr;
    if (!road) co_return;
    engine::Vector3 target;
    if (engine::Image* indicator = button->xpIndicatorImage.get()) target = indicator->transform().position();
    float speed = 0;
    const int targetLevel = road->GetCurrentLevel();

    if (road->GetGainedXP() > button->lastXP) {
        // One burst per animation, whatever the amount. Cosmetic stream: it never changes a battle.
        engine::Random& random = engine::Random::Cosmetic();
        // The upper bound is exclusive, so a burst has 5 to 14 particles.
        const int count = random.Range(kMinParticles, kMaxParticles);
        for (int i = 0; i < count; ++i) {
            auto* particle = LifetimeManagement::LifetimePool::GetInstance<MovingCoinParticle>(
                button->xpParticleTemplate, &button->transform());
            const engine::Vector2 spread = random.insideUnitCircle() * kParticleSpread;
            const engine::Vector3 push = random.insideUnitSphere() * kParticleSpeed;
            // Checked after both random draws, so the random stream advances equally whether or
            // not the pool delivers a particle.
            if (!particle) continue;
            particle->target = target;
            particle->startPos =
                engine::Vector3(static_cast<float>(engine::Screen::width()) / 2 + spread.x,
                                static_cast<float>(engine::Screen::height()) / 2 + spread.y, 0);
            particle->velocity = push;
            engine::Transform& moved =
                particle->rectTransform ? particle->rectTransform->transform() : particle->transform();
            moved.set_position(particle->startPos);
        }
        co_await engine::NextFrame{};
    }

    // One step of the bar toward `goal`; false once the button is gone.
    auto step = [&self, &speed](float goal) {
        TrophyRoadButton* live = self.get();
        if (!live) return false;
        const float dt = engine::Time::unscaledDeltaTime();
        // `speed` grows by the elapsed seconds up to 1, so the bar takes a second to reach its
        // full rate, and it carries over from level to level. At speed 0.5, a frame of 0.02 s
        // moves the bar by 0.5 * 0.02 * 4 = 0.04.
        speed = std::clamp(speed + dt, 0.0f, 1.0f);
        if (engine::Image* bar = live->progressBar.get())
            bar->set_fillAmount(engine::Mathf::MoveTowards(bar->fillAmount(), goal, speed * dt * kFillRate));
        return true;
    };
    // A missing bar reads as full, so the level loop below still advances, by one level per frame.
    auto fill = [&self] {
        TrophyRoadButton* live = self.get();
        engine::Image* bar = live ? live->progressBar.get() : nullptr;
        return bar ? bar->fillAmount() : 1.0f;
    };

    while (true) {
        button = self.get();
        road = button ? button->controller.get() : nullptr;
        if (!road) co_return;
        // Each pass that fills the bar raises `lastLevel` by one. Going from level 2 to 4
        // therefore fills the bar twice, and the label shows 4 and then 5.
        if (button->lastLevel >= targetLevel) break;
        step(1.0f);
        if (fill() >= 1.0f) {
            // The bar is emptied only if a level follows the target. On reaching the last level it
            // stays full, as there is no further progress to show.
            if (road->LevelAt(targetLevel + 1))
                if (engine::Image* bar = button->progressBar.get()) bar->set_fillAmount(0);
            button->lastLevel += 1;
            if (engine::Text* text = button->levelText.get())
                text->set_text(std::to_string(button->lastLevel + 1));
        }
        co_await engine::NextFrame{};
    }

    // Covers the remaining part within the reached level. At the last level there is no goal, and
    // the bar keeps what the loop above left.
    if (std::optional<float> goal = LevelFill(*road, targetLevel, road->GetGainedXP())) {
        while (fill() != *goal) {
            if (!step(*goal)) co_return;
            co_await engine::NextFrame{};
        }
    }

    button = self.get();
    road = button ? button->controller.get() : nullptr;
    if (!button) co_return;
    if (road) {
        // Recorded only now, at the end, so that the comparison in OnEnable starts from what has
        // been played.
        button->lastXP = road->GetGainedXP();
        button->lastLevel = road->GetCurrentLevel();
    }
    // Clearing the handle ends Animating() and lets the next OnEnable start a new animation.
    button->viewRoutine = {};
}

}  // namespace Tovarin
