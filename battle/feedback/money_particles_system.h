#pragma once

#include <vector>

#include "battle/combat/damage.h"
#include "battle/combat/health_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/characters_group.h"
#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// The battle's coin tally and the coins that float up where enemies die. Every death of a character of
// enemyGroup pays kCoinsPerKill and shows a coin image that rises from the body, fades, and is destroyed
// after kCoinLifetime; the tally starts again from 0 at every war start. Rewards read moneyCount when
// the war's results are listed.
class MoneyParticlesSystem : public LifetimeManagement::LifetimeBehaviour,
                             public TimeManagement::IUpdatable,
                             public LifetimeManagement::ILifetimePerceiver<HealthAbility>,
                             public LifetimeManagement::ILifetimePerceiver<WarManager> {
  public:
    static constexpr int kCoinsPerKill = 10;
    // Seconds of game time a floating coin lives.
    static constexpr float kCoinLifetime = 1;
    // World units per second of game time the coin rises.
    static constexpr float kRiseSpeed = 1;
    // The tally text jumps to this scale and shrinks back to 1.
    static constexpr float kTextPunchScale = 1.25f;
    static constexpr float kTextPunchDuration = 0.125f;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Deaths of enemyGroup's characters pay; others are not listened to.
    void OnInitialized(HealthAbility* health) override;
    void OnDisposed(HealthAbility* health) override;
    // The tally follows the war's starts while the war lives.
    void OnInitialized(WarManager* war) override;
    void OnDisposed(WarManager* war) override;
    // Fades, lifts and projects the floating coins; forgets the destroyed ones.
    void OnUpdate() override;

    // A floating coin at the world point, and the tally raised.
    void SpawnMoney(engine::Vector3 position);

    // ---- editor values ----
    engine::Ref<engine::Text> moneyText;
    CharactersGroupPtr enemyGroup;
    engine::Template moneyTemplate;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Transform> moneyParent;
    // Screen offset added to every projected coin.
    engine::Vector3 canvasMoneyOffset{};

    // ---- state ----
    // The battle's coin tally.
    int moneyCount = 0;
    // One entry per floating coin in each list.
    std::vector<engine::Ref<engine::RectTransform>> moneyTransfroms;
    std::vector<engine::Vector3> moneyPositions;
    std::vector<engine::Ref<engine::Image>> moneySprites;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnKilled(HealthAbility* health, Damage hit);
    void OnWarStarted(WarManager* war);
    void ShowMoney();
    void RemoveCoinAt(size_t index);
};

}  // namespace Tovarin
