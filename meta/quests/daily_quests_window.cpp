/*
 * Shows the day's quests as rows, with a countdown to the reset and a badge for rewards waiting to
 * be claimed. The window makes a row when a quest initializes; the row then redraws itself on the
 * quest's Changed event and destroys itself when the quest is disposed. Loading the manager, on
 * opening or once the countdown has run out, replaces the quests and through them the rows.
 * Claimed rows move to another parent and request a layout rebuild, which runs a frame later.
 */
#include "meta/quests/daily_quests_window.h"

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/time/updatable_extensions.h"
#include "meta/quests/daily_quest_conditions.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* shown = text.get()) shown->set_text(std::move(value));
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

}  // namespace

std::string DailyQuestText(const DailyQuest& quest) {
    engine::Localization& texts = engine::Localization::Instance();
    engine::LocalizationParameters parameters;
    // Only the first SlayArmyDailyQuest counts: needing 10 of a troop named Archers fills
    // unitCount with "10 Archers". A quest without that component passes no parameters.
    for (SlayArmyDailyQuest* kills : quest.gameObject().GetComponentsInChildren<SlayArmyDailyQuest>(true)) {
        const std::string troop = kills->squad ? kills->squad->LocalizedName() : std::string();
        parameters.emplace_back("unitCount", engine::Format("{0} {1}", quest.neededProgress, troop));
        break;
    }
    return texts.GetText(quest.DescriptionKey(), parameters);
}

// ---- row ----

void DailyQuestView::SetQuest(DailyQuest* quest) {
    if (!quest) return;
    dailyQuest = quest;
    // The row needs both links: observing tells it when the quest is disposed, Changed when its
    // data moves. The direct call to OnChanged fills the row at once instead of at the first
    // change.
    LifetimeManagement::Lifetime::AddObserver<DailyQuest>(quest, this, true);
    quest->Changed.Add<&DailyQuestView::OnChanged>(this);
    OnChanged(quest);
}

void DailyQuestView::OnInitialized(DailyQuest*) {}

void DailyQuestView::OnDisposed(DailyQuest* disposed) {
    if (disposed != dailyQuest.get()) return;
    disposed->Changed.Remove<&DailyQuestView::OnChanged>(this);
    // Cleared so that the row's own Dispose finds no quest left to detach from.
    dailyQuest.reset();
    engine::Destroy(&gameObject());
}

void DailyQuestView::Dispose() {
    if (DailyQuest* quest = dailyQuest.get()) {
        // A row that goes before its quest has to detach, or the quest would keep calling a
        // destroyed object.
        quest->Changed.Remove<&DailyQuestView::OnChanged>(this);
        LifetimeManagement::Lifetime::RemoveObserver<DailyQuest>(quest, this, false);
    }
    LifetimeBehaviour::Dispose();
}

void DailyQuestView::OnChanged(DailyQuest* quest) {
    if (!quest) return;
    // A claimed quest loses its counter and reward info, and its row moves under compliteQuests.
    // The parent check keeps later changes from moving it again.
    if (quest->isClaimed) {
        SetText(descriptionText, DailyQuestText(*quest));
        Show(rewardInfo, false);
        if (DailyQuestsWindow* window = dailyQuestsWindow.get()) {
            if (engine::Transform* claimed = window->compliteQuests.get())
                if (transform().parent() != claimed) transform().SetParent(claimed, false);
            window->SetNeedsRebuild(true);
        }
    } else {
        SetText(descriptionText, engine::Format(kProgressFormat, quest->progress, quest->neededProgress,
                                                DailyQuestText(*quest)));
    }
    if (engine::Button* claim = claimButton.get()) claim->gameObject().SetActive(quest->HasRewardToClaim());
    Show(disabledClaimButton, quest->isClaimed);
    SetText(rewardText, std::to_string(quest->moneyReward));
}

void DailyQuestView::OnClaimButtonClicked() {
    DailyQuest* quest = dailyQuest.get();
    // Checked at the click as well, because the button's visibility is refreshed only when
    // OnChanged runs.
    if (!quest || !quest->HasRewardToClaim()) return;
    if (IReceiveCoinsView* coins = receiveCoinsView.get()) {
        engine::Vector3 from = transform().position();
        if (engine::Button* claim = claimButton.get()) {
            from = claim->transform().position();
            if (auto* rect = claim->gameObject().GetComponent<engine::RectTransform>()) {
                const auto corners = rect->GetWorldCorners();
                // Opposite corners average to the centre of the button: (0, 0) and (100, 40) give
                // (50, 20).
                from = (corners[0] + corners[2]) * 0.5f;
            }
        }
        coins->OnReceiveSoftCoins(quest->moneyReward, from);
    }
    // Comes after the position is read, since OnChanged moves the row of a claimed quest to
    // another parent.
    quest->Claim();
}

// ---- window ----

void DailyQuestsWindow::InitializeUI() {
    // Alive with the screens, so rows exist for quests made while the window is closed.
    Pick();
}

void DailyQuestsWindow::OnInitialized(DailyQuest* initialized) {
    if (!initialized || !rowTemplate) return;
    engine::GameObject* row = rowTemplate.Instantiate(target.get());
    DailyQuestView* view = row ? row->GetComponent<DailyQuestView>() : nullptr;
    if (!view) {
        engine::Log::Error("The quest row template " + rowTemplate.name() + " has no DailyQuestView");
        if (row) engine::Destroy(row);
        return;
    }
    // Set before SetQuest, which calls OnChanged at once: a quest restored as claimed needs the
    // window to move its row.
    view->dailyQuestsWindow = this;
    view->SetQuest(initialized);
}

void DailyQuestsWindow::OnEnable() {
    LifetimeBehaviour::OnEnable();
    TimeManagement::EnableUpdates(this);
    DailyQuestsManager* manager = LifetimeManagement::Lifetime::GetCached<DailyQuestsManager>();
    questsManager = manager;
    // Recreates the quests from the save, which the manager writes on every change. If the reset
    // time has passed, its Load draws a new set instead.
    if (manager) SaveManager::Load(*manager);
    SetNeedsRebuild(true);
    engine::Log::Info(kFullScreenLog);
    if (IAdsFacade* ads = adsFacade.get()) ads->ShowFullReward("");
}

void DailyQuestsWindow::OnDisable() {
    TimeManagement::DisableUpdates(this);
    LifetimeBehaviour::OnDisable();
}

void DailyQuestsWindow::OnUpdate() {
    DailyQuestsManager* manager = questsManager.get();
    if (!manager) return;
    const engine::TimeSpan left = manager->resetTime - CloudTimeManager::now().ToUniversalTime();
    // Strictly below zero, matching the test in DailyQuestsManager::Load: at exactly zero the
    // countdown still shows, and the load waits until a new set is due.
    if (left < engine::TimeSpan()) {
        SaveManager::Load(*manager);
        return;
    }
    const std::string label = engine::Localization::Instance().GetText(kCountdownKey);
    // Whole hours: a day that is more than 24 h away still counts down in hours.
    const long long hours = static_cast<long long>(left.TotalHours());
    SetText(resetText, engine::Format(kCountdownFormat, label, hours, left.Minutes(), left.Seconds()));
}

void DailyQuestsWindow::SetNeedsRebuild(bool value) {
    needsRebuild = value;
    // One routine at a time, so several rows asking in the same frame share a single pass. While
    // the window is inactive only the flag is set, and OnEnable asks again.
    if (value && isActiveAndEnabled() && !rebuildRoutine) rebuildRoutine = StartRoutine(Rebuild());
}

engine::Routine DailyQuestsWindow::Rebuild() {
    co_await engine::NextFrame{};
    for (engine::LayoutGroup* group : gameObject().GetComponentsInChildren<engine::LayoutGroup>(true))
        if (auto* rect = group->gameObject().GetComponent<engine::RectTransform>())
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    needsRebuild = false;
    // Cleared last, so that the next request can start a new routine.
    rebuildRoutine = {};
}

// ---- badge ----

void DailyQuestButton::OnEnable() {
    LifetimeBehaviour::OnEnable();
    TimeManagement::EnableUpdates(this);
}

void DailyQuestButton::OnDisable() {
    TimeManagement::DisableUpdates(this);
    LifetimeBehaviour::OnDisable();
}

void DailyQuestButton::OnUpdate() {
    // Polled on every update, so the badge needs no subscription to the quests. While no manager
    // is cached it keeps its last state.
    if (DailyQuestsManager* manager = LifetimeManagement::Lifetime::GetCached<DailyQuestsManager>())
        Show(claimBadge, manager->HasRewardToClaim());
}

}  // namespace Tovarin
