/*
 * Fills the troop panel for one type and steps through its levels. OpenTroops sets the texts and
 * icon, shows level 0 and fires the opening animation, then takes the highest owned level as the
 * upper limit. The two buttons call SwitchLevel, which keeps currentLevel between 0 and that limit
 * and redraws through SetLevel. SetLevel itself checks no limit and does not touch currentLevel.
 */
#include "meta/collection/troop_view_panel.h"

#include <algorithm>
#include <string>

#include "battle/army/army_cell.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/localization/localization.h"
#include "engine/time/player_registry.h"

namespace Tovarin {

namespace {

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.get()) b->set_interactable(value);
}

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.get()) o->SetActive(value);
}

}  // namespace

TroopViewPanel* TroopViewPanel::Instance() {
    return engine::PlayerRegistry<TroopViewPanel>::Get();
}

void TroopViewPanel::Construct() {
    LifetimeBehaviour::Construct();
    // A later panel stops here: it is not registered and its buttons get no handlers.
    if (engine::PlayerRegistry<TroopViewPanel>::Get()) return;
    engine::PlayerRegistry<TroopViewPanel>::Set(this);
    if (engine::Button* next = nextLevel.get()) next->onClick.Add([this] { SwitchLevel(1); }, this);
    if (engine::Button* previous = previousButton.get())
        previous->onClick.Add([this] { SwitchLevel(-1); }, this);
}

void TroopViewPanel::Destroy() {
    LifetimeBehaviour::Destroy();
    engine::PlayerRegistry<TroopViewPanel>::Forget(this);
}

void TroopViewPanel::OpenTroops(SquadInfoPtr type) {
    SelectedTroops = std::move(type);
    // A null type clears the selection but leaves the panel's last contents and limit as they are.
    if (!SelectedTroops) return;
    std::string key = SelectedTroops->FormatName();
    // Text keys hold no spaces: a formatted name of "Heavy Archer" gives Troop_HeavyArcher_Name.
    std::erase(key, ' ');
    const engine::Localization& texts = engine::Localization::Instance();
    if (engine::Text* text = troopNameText.get()) text->set_text(texts.GetText("Troop_" + key + "_Name"));
    if (engine::Image* icon = troopIcon.get()) icon->sprite = SelectedTroops->icon;
    if (engine::Text* text = descriptionText.get())
        text->set_text(texts.GetText("Troop_" + key + "_Description"));
    if (engine::Text* text = additionalDescriptionText.get()) text->set_text(kAdditionalInfo);

    currentLevel = 0;
    SetLevel(0);
    // The animator is looked up on the topmost object of the hierarchy, not on the panel.
    if (auto* graph = transform().root()->gameObject().GetComponent<engine::Animator>())
        graph->SetTrigger(kOpenTrigger);

    // With no owned squad the limit is 0, so both conditions below are false and both buttons go
    // off.
    maximumLevel = GetMaxFoundLevel(OwnedSquads(SelectedTroops));
    SetInteractable(previousButton, currentLevel > 0);
    SetInteractable(nextLevel, currentLevel < maximumLevel);
}

// Types are compared by pointer, so a squad counts only if it shares this very SquadInfo. The
// result holds copies, and a missing army, inventory or field simply adds nothing.
std::vector<Squad> TroopViewPanel::OwnedSquads(const SquadInfoPtr& type) const {
    std::vector<Squad> owned;
    ArmyManager* army = ArmyManager::Instance();
    if (!army) return owned;
    if (InventoryAbility* inventory = army->PlayerInventory())
        for (const Squad& squad : inventory->squads)
            if (squad.squadInfo == type) owned.push_back(squad);
    if (ArmyFieldAbility* field = army->playerArmy.get())
        for (const engine::Ref<ArmyCell>& handle : field->armyCells)
            if (ArmyCell* cell = handle.get();
                cell && cell->currentSquad && cell->currentSquad->squadInfo == type)
                owned.push_back(*cell->currentSquad);
    return owned;
}

int TroopViewPanel::GetMaxFoundLevel(const std::vector<Squad>& squads) const {
    if (squads.empty()) {
        engine::Log::Info("Get maximum level of " +
                          (SelectedTroops ? SelectedTroops->FormatName() : std::string()) +
                          " from found SquadsInfos was failed");
        return 0;
    }
    int highest = squads.front().level;
    for (const Squad& squad : squads) highest = std::max(highest, squad.level);
    return highest;
}

void TroopViewPanel::SetLevel(int level) {
    // Everything is hidden first, so stepping down from level 3 to 2 does not leave the fourth pip
    // lit.
    for (const engine::Ref<engine::GameObject>& pip : draggetLevelView) Show(pip, false);
    Show(draggLevel, false);
    if (level > kMaxPipsLevel) {
        Show(draggLevel, true);
        if (engine::Text* text = draggLevelText.get()) text->set_text(std::to_string(level + 1));
    } else {
        // Level 2 lights pips 0, 1 and 2; the size check covers a panel with fewer pips than that.
        for (int i = 0; i <= level && i < static_cast<int>(draggetLevelView.size()); ++i)
            Show(draggetLevelView[static_cast<size_t>(i)], true);
    }
    if (!SelectedTroops) return;
    UnitStats stats = SelectedTroops->GetStatsForLevel(level);
    if (TroopStatsUIInfo* info = healthInfo.get()) info->Setup(static_cast<float>(stats.health));
    if (TroopStatsUIInfo* info = attackInfo.get()) info->Setup(static_cast<float>(stats.damage));
    if (TroopStatsUIInfo* info = defenseInfo.get()) info->Setup(static_cast<float>(stats.defense));
    if (TroopStatsUIInfo* info = attackSpeedInfo.get()) info->Setup(stats.attackSpeed);
    SquadInfo::SquadBuild build = SelectedTroops->GetLastPosibleSquadBuild(level);
    // The build marks its places with true or false, so the true ones give the unit count.
    int units = static_cast<int>(std::count(build.squadBuilding.begin(), build.squadBuilding.end(), true));
    if (TroopStatsUIInfo* info = countInfo.get()) info->Setup(static_cast<float>(units));
}

void TroopViewPanel::SwitchLevel(int step) {
    // With a limit of 3, a step up from 2 gives 3 and turns the next button off; one more gives 4,
    // which is refused with currentLevel left at 3.
    int next = currentLevel + step;
    if (next < 0) {
        SetInteractable(previousButton, false);
        return;
    }
    // Past the highest owned level likewise only closes the way, whoever asks.
    if (next > maximumLevel) {
        SetInteractable(nextLevel, false);
        return;
    }
    currentLevel = next;
    SetInteractable(previousButton, next > 0);
    SetInteractable(nextLevel, next < maximumLevel);
    SetLevel(next);
}

}  // namespace Tovarin
