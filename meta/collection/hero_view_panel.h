#pragma once

#include <memory>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/util/engine_object.h"
#include "meta/collection/hero_view_renderer.h"
#include "meta/collection/spell_ui_info.h"
#include "meta/collection/stats_description_ui.h"

namespace Tovarin {

class BagAbility;

// The hero panel of the collection screen: the hero's model on the stage, its name, stats with the
// gains of the next level, card progress, spells, and the buttons that make it the active hero, upgrade
// it and browse to the next or previous hero. The first upgrade ever is free, later ones cost the stored
// level × 2000 coins.
class HeroViewPanel : public LifetimeManagement::LifetimeBehaviour, public virtual IEngineObject {
  public:
    static constexpr const char* kOpenTrigger = "Next";
    static constexpr const char* kFirstUpgradeKey = "First_Upgrade";
    static constexpr const char* kFreeKey = "Free_Button_Name";
    static constexpr const char* kProgressFormat = "{0}/{1}";
    static constexpr int kPricePerLevel = 2000;
    static constexpr float kEffectSeconds = 3.0f;
    static constexpr float kMenuClipLead = 0.2f;
    static constexpr float kIdleFadeSeconds = 0.7f;

    // The first panel of the current game constructed; null when there is none.
    static HeroViewPanel* Instance();

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // ---- editor values ----
    engine::Template heroViewRendererTemplate;  // carries a HeroViewRenderer
    engine::Template upgradeEffect;
    engine::Ref<engine::GameObject> levelsProgressObject;
    engine::Ref<engine::Image> levelsProgressBar;
    engine::Ref<engine::Text> levelProgressText;
    engine::Ref<engine::RawImage> heroViewImage;
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Button> upgradeButton;
    std::string enableButton;   // the upgrade button's picture when an upgrade can be made
    std::string disableButton;  // and when not
    engine::Ref<engine::Text> heroName;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Text> defenseText;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Text> nextHealthText;  // each inside a group that is shown or hidden
    engine::Ref<engine::Text> nextDefenseText;
    engine::Ref<engine::Text> nextDamageText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> priceObject;
    engine::Ref<engine::GameObject> upgradeText;
    engine::Ref<engine::GameObject> claimText;
    std::shared_ptr<const CharacterAnimationType> menuAnimationType;
    std::shared_ptr<const CharacterAnimationType> menuIdleAnimationType;
    engine::Ref<engine::Button> statsInfoButton;
    engine::Ref<StatsDescriptionUI> statsDescriptionUI;
    engine::Ref<SpellDescriptionUI> spellDescriptionUI;
    engine::Template spellInfoTemplate;  // carries a SpellUIInfo
    engine::Ref<engine::Transform> spellsContainer;

    // ---- state ----
    engine::Ref<HeroViewRenderer> heroViewRenderer;
    std::vector<engine::Ref<SpellUIInfo>> heroSpellsInfos;
    bool setAnimation = false;
    engine::Ref<AnimatorAbility> heroModelInstance;

    const SquadInfoPtr& SelectedHero() const { return selectedHero; }
    // Shows the hero (none: clears the model and stops).
    void SetSelectedHero(SquadInfoPtr hero);
    // Selects the hero and fires "Next" on the screens at the root of the panel's tree.
    void OpenHero(SquadInfoPtr hero);
    void Select();
    void UpgradeHero();
    void TapRight();
    void TapLeft();

    // The stat index the panel shows for a stored level: the one the hero fights at (level - 1), kept
    // within the hero's levels.
    static int ShownStatIndex(const SquadInfo& hero, int storedLevel);
    // 0 while the first upgrade has not been made, else level × 2000.
    static int UpgradePrice(int storedLevel);

  protected:
    void Construct() override;
    void Destroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void ClearModel();
    void Browse(int step);
    void ShowSpells(const SquadInfo& hero);
    engine::Routine IdleRoutine();
    BagAbility* Wallet() const;

    SquadInfoPtr selectedHero;
    engine::RoutineHandle idleRoutine;
};

}  // namespace Tovarin
