#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/trophyroad/trophy_road_controller.h"

namespace Tovarin {

// The home page's trophy-road button: the 1-based level, the bar toward the next level and a badge
// while a reward waits. Coming back with more XP than last shown plays the XP animation: one burst of
// particles flying to the bar, then the bar filling level by level, in real time.
class TrophyRoadButton : public LifetimeManagement::LifetimeBehaviour,
                         public LifetimeManagement::ILifetimePerceiver<TrophyRoadController> {
  public:
    static constexpr float kStartDelay = 0.5f;
    static constexpr int kMinParticles = 5;
    // Exclusive.
    static constexpr int kMaxParticles = 15;
    static constexpr float kParticleSpread = 50;
    static constexpr float kParticleSpeed = 500;
    static constexpr float kFillRate = 4;

    // ---- editor values ----
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::GameObject> hasRewardObject;
    engine::Ref<engine::Image> xpIndicatorImage;
    std::string hasRewardSprite;
    std::string noRewardSprite;
    // One flying particle: a MovingCoinParticle.
    engine::Template xpParticleTemplate;

    // ---- state ----
    engine::Ref<TrophyRoadController> controller;
    int lastXP = 0;
    int lastLevel = 0;
    engine::RoutineHandle viewRoutine;

    bool Animating() const { return static_cast<bool>(viewRoutine); }
    // The bar's fill within `level` for `xp`; null when no level follows it.
    static std::optional<float> LevelFill(const TrophyRoadController& road, int level, int xp);

    void OnInitialized(TrophyRoadController* initialized) override;
    void OnDisposed(TrophyRoadController*) override {}

  protected:
    void OnEnable() override;

  private:
    void UpdateView();
    void UpdateBadge();
    static engine::Routine ShowXP(engine::Ref<TrophyRoadButton> self);
};

}  // namespace Tovarin
