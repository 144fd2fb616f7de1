/*
 * Fills a card from a squad or a bare type through the shared Fill, skipping unset widgets, and
 * separately plays a short scale-up whenever the card is enabled.
 */
#include "meta/editor/squad_card_ui_info.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "meta/cards/rare_info_manager.h"

namespace Tovarin {

void SquadCardUIInfo::Setup(const Squad& squad) {
    currentSquad = squad;
    // A level of 2 shows three stars; a level below 0 shows none.
    Fill(squad.squadInfo, std::max(0, squad.level + 1));
}

void SquadCardUIInfo::Setup(const SquadInfoPtr& squadInfo) {
    // Leaves currentSquad as it was.
    Fill(squadInfo, 0);
}

void SquadCardUIInfo::Fill(const SquadInfoPtr& squadInfo, int shownStars) {
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < shownStars);
    // Without a type the stars are already set, but picture, name and rarity keep their last
    // values.
    if (!squadInfo) return;
    if (engine::Image* image = icon.get()) image->sprite = squadInfo->icon;
    if (engine::Text* text = squadName.get()) text->set_text(squadInfo->LocalizedName());
    // Without the rarity table, or for a rarity it lacks, the frame and back stay as authored.
    RareInfoManager* rares = RareInfoManager::Instance();
    if (rares && squadInfo->rare >= 0 && static_cast<size_t>(squadInfo->rare) < rares->rares.size()) {
        const RareInfoManager::Rare& rare = rares->GetRare(squadInfo->rare);
        if (engine::Image* image = rareFrame.get()) image->set_color(rare.color);
        if (engine::Image* image = cardBack.get()) image->sprite = rare.cardBack;
    }
}

void SquadCardUIInfo::OnEnable() {
    engine::Transform* self = &transform();
    // A grow still running from an earlier showing would go on writing the scale, so it is stopped
    // before the reset to zero.
    engine::Tweens::KillAll(this);
    self->set_localScale(engine::Vector3(0, 0, 0));
    engine::Tweens::To<engine::Vector3>(
        this, [self] { return self->localScale(); }, [self](engine::Vector3 v) { self->set_localScale(v); },
        engine::Vector3(1, 1, 1), kGrowDuration);
}

}  // namespace Tovarin
