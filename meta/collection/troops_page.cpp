/*
 * Rebuilds the tab's cards each time it is enabled: BuildCards discards the old ones and makes a
 * card for each army type in the found or not-found group, and OrderCards then arranges both
 * groups. Disabling the page sends the screen controller to the heroes tab and hides the page's
 * object.
 */
#include "meta/collection/troops_page.h"

#include <algorithm>

#include "battle/army/army_manager.h"
#include "engine/core/transform.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void TroopsPage::OnEnable() {
    if (engine::GameObject* mark = checkmark.get()) mark->SetActive(true);
    BuildCards();
}

void TroopsPage::OnDisable() {
    engine::GameObject* parent = gameObject().parent();
    if (UIStateController* screens = parent ? parent->GetComponentInParent<UIStateController>() : nullptr)
        screens->SetState(kHeroesTabState);
    if (engine::GameObject* mark = checkmark.get()) mark->SetActive(false);
    // Needed when just the component is disabled, as its object would otherwise stay active.
    gameObject().SetActive(false);
}

void TroopsPage::BuildCards() {
    for (const engine::Ref<TroopCard>& handle : troopsCards) {
        if (TroopCard* card = handle.get()) {
            // Out of the groups now: destruction waits for the end of the frame, and the new cards' places
            // must not count the old ones.
            card->transform().SetParent(nullptr);
            engine::Destroy(&card->gameObject());
        }
    }
    troopsCards.clear();
    ArmyManager* army = ArmyManager::Instance();
    if (!army || !troopCardTemplate) return;
    for (const SquadInfoPtr& type : army->squadInfos) {
        bool found = army->SquadIsFound(type);
        engine::GameObject* group = (found ? foundTroopTarget : notFoundTroopTarget).get();
        engine::GameObject* copy = troopCardTemplate.Instantiate(group ? &group->transform() : nullptr);
        TroopCard* card = copy ? copy->GetComponent<TroopCard>() : nullptr;
        if (!card) continue;
        card->SetTroop(type, found);
        troopsCards.emplace_back(card);
    }
    OrderCards();
}

void TroopsPage::OrderCards() {
    std::vector<TroopCard*> sorted;
    for (const engine::Ref<TroopCard>& handle : troopsCards)
        if (TroopCard* card = handle.get(); card && card->squadInfo) sorted.push_back(card);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TroopCard* a, const TroopCard* b) {
        if (a->squadInfo->rare != b->squadInfo->rare) return a->squadInfo->rare < b->squadInfo->rare;
        return a->squadInfo->index < b->squadInfo->index;
    });
    // Cards are placed from the lowest rarity up at falling places, from count - 1 down to 0 when
    // each card has a type. sorted is never longer than troopsCards, so the subtraction below
    // cannot wrap around.
    const size_t count = troopsCards.size();
    for (size_t k = 0; k < sorted.size(); ++k) {
        engine::Transform& card = sorted[k]->transform();
        size_t siblings = card.parent() ? card.parent()->childCount() : 1;
        // The places count the cards of both groups, so a smaller group needs the clamp to its own
        // last place.
        card.SetSiblingIndex(std::min(count - 1 - k, siblings - 1));
    }
}

}  // namespace Tovarin
