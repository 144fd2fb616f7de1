/*
 * Draws one mission track as a card and starts that track's fight when its button is pressed. The
 * card keeps no progress of its own: UpdateView rereads the track from MissionsManager whenever
 * the card is enabled, a day resets or a save is loaded. A press hands the selection back by
 * setting the manager's current mode and making it the battle's enemy source.
 */
#include "meta/missions/difficulty_ui_info.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "engine/ui/image.h"
#include "meta/battlefield/battle_manager.h"

namespace Tovarin {

namespace {

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void DifficultyUIInfo::Start() {
    if (engine::Button* button = buttleButton.get())
        button->onClick.Add<&DifficultyUIInfo::SelectDifficulty>(this);
    if (MissionsManager* missions = MissionsManager::Instance()) {
        // A reset that happens during a load raises both events, so the card may redraw twice in a
        // row; UpdateView rebuilds from scratch and ends in the same state.
        missions->onReset.Add<&DifficultyUIInfo::UpdateView>(this);
        missions->onLoaded.Add<&DifficultyUIInfo::UpdateView>(this);
    }
}

void DifficultyUIInfo::OnEnable() {
    if (engine::Button* button = buttleButton.get())
        if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
            label->set_text(engine::Localization::Instance().GetText(kAttackKey));
    UpdateView();
}

void DifficultyUIInfo::ClearRows() {
    for (const engine::Ref<engine::GameObject>& row : rewardObjects)
        if (engine::GameObject* object = row.get()) engine::Destroy(object);
    rewardObjects.clear();
}

void DifficultyUIInfo::UpdateView() {
    MissionsManager* missions = MissionsManager::Instance();
    const MissionsManager::Difficult* track = missions ? missions->GetDifficult(difficulty) : nullptr;
    // Old rows go before the track is checked, so a card without a track keeps no stale rewards
    // and repeated updates never stack rows.
    ClearRows();
    if (!track) {
        // Before the first trusted time there is no progress to show or to play.
        if (engine::Button* button = buttleButton.get()) button->set_interactable(false);
        Show(roundText.get() ? &roundText->gameObject() : nullptr, false);
        Show(rewardText.get() ? &rewardText->gameObject() : nullptr, false);
        Show(rewardContainer.get(), false);
        return;
    }
    // currentLevel is 0-based, so the first fight reads "1/10" and the last, index 9, reads
    // "10/10".
    if (engine::Text* round = roundText.get())
        round->set_text(engine::Format(kRoundFormat, track->currentLevel + 1));
    engine::GameObject* container = rewardContainer.get();
    if (rewardTemplate) {
        for (const std::optional<Reward>& reward : missions->GetRewards(difficulty)) {
            if (!reward) continue;
            engine::GameObject* row =
                rewardTemplate.Instantiate(container ? &container->transform() : nullptr);
            if (!row) continue;
            if (engine::Image* image = row->GetComponentInChildren<engine::Image>(true))
                image->sprite = reward->icon;
            if (engine::Text* text = row->GetComponentInChildren<engine::Text>(true))
                text->set_text("x" + std::to_string(reward->count));
            // Remembered so that the next ClearRows can destroy it; a row left out of this list
            // would stay on the card.
            rewardObjects.emplace_back(row);
        }
    }
    // A locked track still gets its counter and rows filled in above; they are only hidden here,
    // together with the button being turned off.
    const bool open = !track->isLock;
    if (engine::Button* button = buttleButton.get()) button->set_interactable(open);
    Show(roundText.get() ? &roundText->gameObject() : nullptr, open);
    Show(rewardText.get() ? &rewardText->gameObject() : nullptr, open);
    Show(container, open);
}

void DifficultyUIInfo::SelectDifficulty() {
    MissionsManager* missions = MissionsManager::Instance();
    if (!missions || !missions->GetDifficult(difficulty)) return;
    // Set before the battle is given its source, because SetupArmy and the win rewards look up
    // their track through currentMode.
    missions->currentMode = difficulty;
    BattleManager* battle = BattleManager::Instance();
    if (battle) battle->SetEnemySetupSource(missions);
    missions->StartNextAfterDelay();
    // Chosen before UpdateLocation is called below, so the battle is refreshed with this track's
    // scenery already in place.
    missions->location =
        difficulty == DifficultyMode::Normal ? missions->normalLocation : missions->hardLocation;
    if (battle) battle->UpdateLocation();
}

}  // namespace Tovarin
