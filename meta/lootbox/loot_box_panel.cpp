/*
 * Shows one box's wait and gem price and passes its two buttons' presses on to that box. Setup
 * ties the shared panel to a box; from then on each clock tick redraws it through UpdateText,
 * while the box's OnBecameAvailable refreshes the video button. targetBox is the box being drawn,
 * and subscribedBox remembers which box holds the handler, so that it can be taken off again.
 */
#include "meta/lootbox/loot_box_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "meta/lootbox/loot_box.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

namespace {

std::string Translate(const std::string& key) {
    return engine::Localization::Instance().GetText(key);
}

void SetText(const engine::Ref<engine::Text>& target, std::string text) {
    if (engine::Text* label = target.get()) label->set_text(std::move(text));
}

}  // namespace

void LootBoxPanel::Setup(LootBox* box) {
    if (!box) return;
    Unsubscribe();
    targetBox = box;
    SetText(lootBoxName, Translate(box->boxName + "_Name"));
    if (engine::Image* icon = lootBoxIcon.get()) icon->sprite = box->lootBoxIcon;
    if (engine::Button* video = rewardSkipButton.get()) {
        // The panel is shared, so the previous box's actions must go first; otherwise one press
        // would also act on that box.
        video->onClick.Clear();
        video->onClick.Add<&LootBoxPanel::RequestSkipVideo>(this);
        video->set_interactable(box->openPrice > 0);
    }
    if (engine::Button* gems = buySkipButton.get()) {
        gems->onClick.Clear();
        gems->onClick.Add<&LootBox::BuySkip>(box);
    }
    box->OnBecameAvailable.Add<&LootBoxPanel::UpdateStatus>(this);
    subscribedBox = box;
    UpdateText();
}

void LootBoxPanel::RequestSkipVideo() {
    LootBox* box = targetBox.get();
    IAdsFacade* ads = adsFacade.get();
    if (!box) return;
    if (!ads) {
        engine::Log::Warning("LootBoxPanel: no ad facade, the video is not asked for");
        return;
    }
    // The reward is tied to the box shown when the video was requested, so setting the panel up
    // for another box meanwhile does not redirect the skipped hour.
    engine::Ref<LootBox> shown(box);
    ads->ShowPlacedReward(kSkipPlacement, "", [shown] {
        if (LootBox* target = shown.get()) target->SkipTime("");
    });
}

void LootBoxPanel::UpdateStatus() {
    LootBox* box = targetBox.get();
    if (engine::Button* video = rewardSkipButton.get()) video->set_interactable(box && box->openPrice > 0);
}

void LootBoxPanel::UpdateText() {
    LootBox* box = targetBox.get();
    if (!box) return;
    SetText(rewardHourText, "-1 " + Translate("Hour_Name"));
    SetText(openButtonText, Translate("Open_Button_Name"));
    SetText(skipPrice, std::to_string(box->openPrice));
    const engine::Text* countdown = box->timeLeftText.get();
    SetText(timeLeft, countdown ? countdown->text() : "");
    // A price of 0 or less means the wait is over: a 3 hour box one hour overdue has -100. The
    // price is then hidden, and the countdown copied above is overwritten.
    const bool due = box->openPrice <= 0;
    if (engine::Text* price = skipPrice.get()) price->gameObject().SetActive(!due);
    if (due) SetText(timeLeft, Translate("Available_Name"));
    UpdateStatus();
}

void LootBoxPanel::OnEnable() {
    Listen(true);
    if (engine::GameObject* close = closeButton.get()) close->SetActive(true);
}

void LootBoxPanel::OnDisable() {
    Unsubscribe();
    Listen(false);
}

void LootBoxPanel::Unsubscribe() {
    if (LootBox* box = subscribedBox.get()) box->OnBecameAvailable.Remove<&LootBoxPanel::UpdateStatus>(this);
    subscribedBox.reset();
}

// The flag changes only after the listener was really added, so enabling without a clock leaves it
// false and the next enable tries again. Removal goes to the remembered clock.
void LootBoxPanel::Listen(bool on) {
    if (on == listening) return;
    if (on) {
        CloudTimeManager* clock = CloudTimeManager::Instance();
        if (!clock) return;
        listenedClock = clock;
        clock->AddOnTickListener<&LootBoxPanel::UpdateText>(this);
    } else if (CloudTimeManager* clock = listenedClock.get()) {
        clock->RemoveOnTickListener<&LootBoxPanel::UpdateText>(this);
    }
    listening = on;
}

}  // namespace Tovarin
