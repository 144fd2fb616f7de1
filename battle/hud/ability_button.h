#pragma once

#include <functional>
#include <vector>

#include "battle/hud/i_team_ability_view.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

// A battle button of one team ability: shown while the ability is active, its fill shows the reload, a
// press uses the ability.
class AbilityButton : public TimeManagement::EngineComponentOf<engine::Behaviour, TimeManagement::IUpdatable>,
                      public IInitializableUI {
  public:
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kPressDuration = 0.125f;

    // ---- editor values ----
    engine::Ref<engine::Image> cooldownFill;
    engine::Ref<engine::Image> heroImage;
    engine::Ref<engine::Text> additionalInfo;
    std::function<void()> onUseAbility;

    // ---- state ----
    bool isInitialized = false;

    // The ability is an engine object as well, so the button notices when it is gone.
    template <class T>
    void SetAbility(T* target) {
        abilityObject_ = target;
        abilityView_ = target;
    }
    ITeamAbilityView* ability() const { return abilityObject_ ? abilityView_ : nullptr; }

    // Bound to the button's click.
    void UseAbility();
    void OnUpdate() override;

  protected:
    void InitializeUI() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The body behind the per-frame entry.
    virtual void UpdateButton();

  private:
    void OnActivated(ITeamAbilityView* view);
    void OnDeactivated(ITeamAbilityView* view);
    void ApplyState();

    engine::Ref<engine::Object> abilityObject_;
    ITeamAbilityView* abilityView_ = nullptr;
    ITeamAbilityView* subscribed_ = nullptr;
};

// The rally flag's button: while reinforcements are ready, the single fill gives way to the sub fills,
// which show the progress of the next one.
class FlagAbilityButton : public AbilityButton {
  public:
    engine::Ref<engine::Image> warriorAvatar;
    std::string warriorSprite;
    std::string vipWarriorSprite;
    std::vector<engine::Ref<engine::Image>> subCooldownFills;
    bool isSub = false;
    // Whether the player's VIP subscription is on (the shop sets it).
    std::function<bool()> isVipSubscribed;

  protected:
    void OnEnable() override;
    void UpdateButton() override;
};

}  // namespace Tovarin
