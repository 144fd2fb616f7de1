#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// One spell of the hero panel: its icon, name and description.
class SpellUIInfo : public LifetimeManagement::LifetimeBehaviour {
  public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> spellName;
    engine::Ref<engine::Text> spellDescription;
    engine::Ref<engine::Button> button;  // found on this object when not set
};

// The popup of one spell over the panel; a click on it closes it.
class SpellDescriptionUI : public LifetimeManagement::LifetimeBehaviour {
  public:
    engine::Ref<engine::Text> spellNameText;
    engine::Ref<engine::Text> spellDescriptionText;
    engine::Ref<SpellUIInfo> targetSpellInfo;
    engine::Ref<engine::Button> button;  // found on this object when not set

    // Shows the view's texts and lifts the view above the popup, not clickable meanwhile.
    void Open(SpellUIInfo& info);
    void Close();

  protected:
    void Construct() override;
    void OnDisable() override;
};

}  // namespace Tovarin
