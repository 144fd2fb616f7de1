/*
 * Writes the fight button's label whenever the component is enabled, choosing between a numbered
 * campaign level and a plain battle caption by the current source's kind.
 */
#include "meta/battlefield/battle_settings_fight_button.h"

#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/wallet/bag_ability.h"

namespace Tovarin {

void BattleSettingsFightButton::OnEnable() {
    UpdateText();
}

void BattleSettingsFightButton::UpdateText() {
    engine::Text* label = text.get();
    if (!label) return;
    BattleManager* manager = BattleManager::Instance();
    ArmySetupSource* source = manager ? manager->EnemySetupSource() : nullptr;
    const engine::Localization& texts = engine::Localization::Instance();
    if (source && source->Kind() == ArmySetupSourceKind::Campaign) {
        // A non-null source implies a non-null manager, so no second check is needed.
        TeamCharacter* team = manager->player.get();
        BagAbility* wallet = team ? team->GetAbility<BagAbility>() : nullptr;
        // Stored level 7 reads as 8 on the label; a missing team or wallet falls back to 0, shown
        // as 1.
        const int level = wallet ? wallet->CurrentLevel() : 0;
        label->set_text(engine::Format("{0} {1}", texts.GetText(kLevelKey), level + 1));
    } else {
        label->set_text(texts.GetText(kBattleKey));
    }
}

}  // namespace Tovarin
