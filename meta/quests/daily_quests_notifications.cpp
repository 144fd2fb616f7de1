/*
 * Turns changes in quest progress, and text keys queued through ShowNotification, into toasts
 * shown one after another. OnQuestChanged compares a quest with its value in savedProgress and
 * queues the quest when the two differ. ShowRoutine consumes both queues: it fills a toast while
 * that is still inactive and then activates it, so the toast's Initialize finds its data ready.
 * From there the toast animates itself in OnUpdate until Hide sends it away.
 */
#include "meta/quests/daily_quests_notifications.h"

#include <algorithm>

#include "battle/flow/war_manager.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/time/updatable_extensions.h"
#include "meta/quests/daily_quests_window.h"

namespace Tovarin {

namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* shown = text.get()) shown->set_text(std::move(value));
}

float Fraction(int progress, int needed) {
    // A quest that needs nothing counts as full, which also avoids dividing by zero. Progress 3 of
    // 4 gives 0.75, and 6 of 4 is held at 1.
    return needed > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(needed), 0.0f, 1.0f)
                      : 1.0f;
}

}  // namespace

// ---- toast ----

void DailyQuestNotificationView::Initialize() {
    LifetimeBehaviour::Initialize();
    if (!rectTransform) rectTransform = engine::RectTransform::Ensure(gameObject());
    // Bar and text start from previousProgress, so OnUpdate can animate the change since the last
    // toast.
    if (DailyQuest* quest = dailyQuest.get()) {
        SetText(descriptionText, DailyQuestText(*quest));
        SetText(progressText, engine::Format(kProgressFormat, previousProgress, quest->neededProgress));
        if (engine::Image* bar = progressBar.get())
            bar->set_fillAmount(Fraction(previousProgress, quest->neededProgress));
    } else {
        SetText(descriptionText, engine::Localization::Instance().GetText(descriptionKey));
    }
    if (engine::RectTransform* rect = rectTransform.get()) {
        rect->set_pivot(engine::Vector2(0.5f, 0));
        rect->set_anchoredPosition(engine::Vector2(0, 0));
    }
}

void DailyQuestNotificationView::OnEnable() {
    LifetimeBehaviour::OnEnable();
    TimeManagement::EnableUpdates(this);
}

void DailyQuestNotificationView::OnDisable() {
    TimeManagement::DisableUpdates(this);
    LifetimeBehaviour::OnDisable();
}

float DailyQuestNotificationView::Target() const {
    const DailyQuest* quest = dailyQuest.get();
    return quest ? Fraction(quest->progress, quest->neededProgress) : 1.0f;
}

void DailyQuestNotificationView::OnUpdate() {
    engine::RectTransform* rect = rectTransform.get();
    // At 60 frames per second this is 12 / 60 = 0.2, a fifth of the remaining distance per frame.
    // The cap at 1 keeps a long frame from overshooting the goal.
    const float f = std::clamp(engine::Time::unscaledDeltaTime() * kSlideSpeed, 0.0f, 1.0f);
    if (rect) {
        const engine::Vector2 pivot = rect->pivot();
        // The anchored position is held at zero, so the pivot alone moves the toast: its y runs
        // from 0 towards 1 to show and towards -1 to hide.
        const engine::Vector2 goal(0.5f, hide ? -1.0f : 1.0f);
        rect->set_pivot(pivot + (goal - pivot) * f);
        rect->set_anchoredPosition(engine::Vector2(0, 0));
    }
    if (hide) return;
    DailyQuest* quest = dailyQuest.get();
    engine::Image* bar = progressBar.get();
    if (!quest || !bar) return;
    const float target = Target();
    const float step = engine::Time::deltaTime();
    const float fill = bar->fillAmount();
    // The fill moves by at most one full bar per second of game time, in either direction, so 0.25
    // to 0.5 takes a quarter of a second.
    const float next = fill < target ? std::min(target, fill + step) : std::max(target, fill - step);
    bar->set_fillAmount(next);
    // Exact comparison works because min and max return target itself on arrival. Until then the
    // text keeps the old count.
    if (next == target)
        SetText(progressText, engine::Format(kProgressFormat, quest->progress, quest->neededProgress));
}

void DailyQuestNotificationView::Hide() {
    if (hide) return;
    // The flag makes a second call do nothing, so destruction is scheduled once.
    hide = true;
    engine::Destroy(&gameObject(), kDestroyDelay);
}

// ---- queue ----

void DailyQuestsNotificationsManager::InitializeUI() {
    Pick();
}

void DailyQuestsNotificationsManager::Initialize() {
    LifetimeBehaviour::Initialize();
    routine = StartRoutine(ShowRoutine());
}

void DailyQuestsNotificationsManager::Dispose() {
    if (routine) StopRoutine(routine);
    routine = {};
    LifetimeBehaviour::Dispose();
}

void DailyQuestsNotificationsManager::ShowNotification(const std::string& notificationKey) {
    notificationsToShow.push_back({notificationKey});
}

void DailyQuestsNotificationsManager::OnInitialized(DailyQuest* initialized) {
    if (!initialized) return;
    initialized->Changed.Add<&DailyQuestsNotificationsManager::OnQuestChanged>(this);
    // The starting progress is the baseline, so a quest restored from the save at 4 of 10 raises
    // no toast until it moves away from 4.
    savedProgress[initialized->LifetimeSerial()] = initialized->progress;
}

void DailyQuestsNotificationsManager::OnDisposed(DailyQuest* disposed) {
    if (!disposed) return;
    disposed->Changed.Remove<&DailyQuestsNotificationsManager::OnQuestChanged>(this);
    savedProgress.erase(disposed->LifetimeSerial());
    // The queue is purged as well, so a reload or a new day drops toasts still waiting for old
    // quests.
    std::erase_if(questsToShow,
                  [disposed](const engine::Ref<DailyQuest>& quest) { return quest.get() == disposed; });
}

void DailyQuestsNotificationsManager::OnQuestChanged(DailyQuest* quest) {
    if (!quest) return;
    auto saved = savedProgress.find(quest->LifetimeSerial());
    // After the baseline is set, only ShowRoutine moves savedProgress on. Going from 2 to 3 to 5
    // while waiting therefore gives one toast from 2 to 5, and a change that leaves progress alone
    // gives none.
    const int shown = saved != savedProgress.end() ? saved->second : quest->progress;
    if (quest->progress == shown) return;
    const bool queued =
        std::any_of(questsToShow.begin(), questsToShow.end(),
                    [quest](const engine::Ref<DailyQuest>& waiting) { return waiting.get() == quest; });
    if (!queued) questsToShow.emplace_back(quest);
}

void DailyQuestsNotificationsManager::OnInitialized(LevelsManager* initialized) {
    if (initialized) initialized->LevelWin.Add<&DailyQuestsNotificationsManager::OnLevelWin>(this);
}

void DailyQuestsNotificationsManager::OnDisposed(LevelsManager* disposed) {
    if (disposed) disposed->LevelWin.Remove<&DailyQuestsNotificationsManager::OnLevelWin>(this);
}

void DailyQuestsNotificationsManager::OnLevelWin(LevelsManager* levels) {
    // Raised after the campaign moved on: index 30 is reached by exactly one win.
    if (!levels || levels->CurrentLevel() != kArenaLevelIndex) return;
    ShowNotification(kArenaUnlocked);
    if (engine::GameObject* badge = arenaNotification.get()) badge->SetActive(true);
}

DailyQuestNotificationView* DailyQuestsNotificationsManager::MakeToast(const engine::Template& toast) {
    if (!toast) return nullptr;
    // Created inactive so the caller can fill in the data before activation. A null result is
    // tolerated by ShowRoutine, which carries on without a toast.
    engine::GameObject* object = toast.InstantiateInactive(notificationsTarget.get());
    DailyQuestNotificationView* view = object ? object->GetComponent<DailyQuestNotificationView>() : nullptr;
    if (!view) {
        engine::Log::Error("The toast template " + toast.name() + " has no DailyQuestNotificationView");
        if (object) engine::Destroy(object);
        return nullptr;
    }
    return view;
}

engine::Routine DailyQuestsNotificationsManager::ShowRoutine() {
    co_await engine::NextFrame{};
    engine::Ref<WarManager> war = LifetimeManagement::Lifetime::GetCached<WarManager>();
    for (;;) {
        while (questsToShow.empty() && notificationsToShow.empty()) co_await engine::NextFrame{};
        if (!war) war = LifetimeManagement::Lifetime::GetCached<WarManager>();
        while (war && war->IsWarRunning()) co_await engine::NextFrame{};
        // Checked again because OnDisposed may have emptied the queue during the wait above. The
        // entry is taken out before the next wait for the same reason: the queue can change
        // meanwhile.
        if (!questsToShow.empty()) {
            engine::Ref<DailyQuest> quest = questsToShow.front();
            questsToShow.erase(questsToShow.begin());
            if (DailyQuest* live = quest.get()) {
                if (DailyQuestNotificationView* toast = MakeToast(questNotificationTemplate)) {
                    toast->dailyQuest = live;
                    auto saved = savedProgress.find(live->LifetimeSerial());
                    toast->previousProgress = saved != savedProgress.end() ? saved->second : 0;
                    current = toast;
                    toast->gameObject().SetActive(true);
                }
                // Moved on even when no toast could be made, so the same progress is not queued
                // again. A change during the display differs from this value and queues a new
                // toast.
                savedProgress[live->LifetimeSerial()] = live->progress;
                co_await engine::WaitForSecondsRealtime{kShowSeconds};
                // Fetched again through the handle, since the toast may have been destroyed during
                // the wait.
                if (DailyQuestNotificationView* toast = current.get()) toast->Hide();
                current.reset();
                co_await engine::WaitForSecondsRealtime{kGapSeconds};
            }
        }
        // One plain toast follows each quest toast, so two quests and one key appear as quest,
        // key, quest.
        if (!notificationsToShow.empty()) {
            const Notification next = notificationsToShow.front();
            notificationsToShow.erase(notificationsToShow.begin());
            if (DailyQuestNotificationView* toast = MakeToast(notificationTemplate)) {
                toast->descriptionKey = next.notificationKey;
                current = toast;
                toast->gameObject().SetActive(true);
            }
            co_await engine::WaitForSecondsRealtime{kShowSeconds};
            if (DailyQuestNotificationView* toast = current.get()) toast->Hide();
            current.reset();
            co_await engine::WaitForSecondsRealtime{kGapSeconds};
        }
    }
}

}  // namespace Tovarin
