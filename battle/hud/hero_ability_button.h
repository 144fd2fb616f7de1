#pragma once

#include "battle/combat/damage.h"
#include "battle/flow/war_manager.h"
#include "battle/hud/ability_button.h"
#include "battle/world/character.h"
#include "engine/ui/image.h"

namespace Tovarin {

class HealthAbility;

// The hero button of the fight page: the player's hero of the current war with its portrait, health
// and a spinning mark while its ultimate is ready.
class HeroAbilityButton : public AbilityButton {
  public:
    static constexpr float kReadyMarkSpeed = 50.0f;  // degrees per second of game time

    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::GameObject> effect;

    // The player's hero of the current war (its unit).
    engine::Ref<Character> heroAbility;
    bool isHeroButtonInitialized = false;

    void OnStarted(WarManager* war);
    void OnEnded(WarManager* war);

  protected:
    void InitializeUI() override;
    void OnDestroy() override;
    void UpdateButton() override;

  private:
    void OnDamaged(HealthAbility* health, Damage damage);
    void TakeHero(Character* hero);
    void DropHero();
    void ShowHealthParts(bool shown);

    engine::Ref<WarManager> warManager;
    HealthAbility* health = nullptr;
    engine::Ref<engine::Object> healthObject;
};

}  // namespace Tovarin
