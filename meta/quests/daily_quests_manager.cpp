/*
 * Runs the daily quest cycle: it waits for the cloud clock, loads the save, then either recreates
 * the stored quests or draws a new set once the reset time has passed. CreateQuest brings each
 * quest to life and records it in activeQuests, while saveData keeps the completion history from
 * one day to the next. A live quest reports through its Changed event to OnChanged, which updates
 * the history and saves. Lockers on the templates can read that history through IsComplete, so it
 * has to be in place before a draw.
 */
#include "meta/quests/daily_quests_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "frameworks/lifetime/lifetime.h"
#include "shell/clock/cloud_time_manager.h"

namespace Tovarin {

namespace {

engine::DateTime NowUtc() {
    return CloudTimeManager::now().ToUniversalTime();
}

}  // namespace

engine::DateTime DailyQuestsManager::GetNextResetTime(engine::DateTime now) {
    // Date() drops the time of day, so 23:59:59 gives the midnight one second later, while exactly
    // 00:00:00 gives the one 24 hours on.
    return engine::DateTime::SpecifyKind(now.Date().AddDays(1), engine::DateTimeKind::Utc);
}

engine::DateTime DailyQuestsManager::GetNextResetTime() {
    return GetNextResetTime(NowUtc());
}

void DailyQuestsManager::Initialize() {
    LifetimeBehaviour::Initialize();
    clockRoutine = StartRoutine(WaitForClock());
}

void DailyQuestsManager::Dispose() {
    if (clockRoutine) StopRoutine(clockRoutine);
    clockRoutine = {};
    DestroyActiveQuests();
    LifetimeBehaviour::Dispose();
}

engine::Routine DailyQuestsManager::WaitForClock() {
    // Before the trusted time is known a day boundary means nothing: hold no quests until then.
    while (CloudTimeManager::currentState() != CloudTimeManager::State::Initialized)
        co_await engine::NextFrame{};
    clockRoutine = {};
    SaveManager::Load(*this);
}

std::vector<DailyQuest*> DailyQuestsManager::ActiveQuests() const {
    // A quest destroyed elsewhere leaves a dead handle in activeQuests. It is skipped here, so
    // callers and Save get live pointers only.
    std::vector<DailyQuest*> quests;
    for (const engine::Ref<DailyQuest>& quest : activeQuests)
        if (DailyQuest* live = quest.get()) quests.push_back(live);
    return quests;
}

bool DailyQuestsManager::HasRewardToClaim() const {
    for (DailyQuest* quest : ActiveQuests())
        if (quest->HasRewardToClaim()) return true;
    return false;
}

bool DailyQuestsManager::IsComplete(int index) const {
    if (index < 0) return false;
    return std::any_of(
        saveData.completeQuests.begin(), saveData.completeQuests.end(),
        [index](const DailyQuestsSaves::CompleteQuestsData& entry) { return entry.questIndex == index; });
}

void DailyQuestsManager::DestroyActiveQuests() {
    // The list is moved out first, so code that runs during Release and asks ActiveQuests finds
    // none of the quests being torn down.
    std::vector<engine::Ref<DailyQuest>> quests = std::move(activeQuests);
    activeQuests.clear();
    for (const engine::Ref<DailyQuest>& handle : quests) {
        DailyQuest* quest = handle.get();
        if (!quest) continue;
        // Disposed now, so neither its conditions nor the views hear of it for the rest of the frame.
        quest->Release();
        engine::Destroy(&quest->gameObject());
    }
}

DailyQuest* DailyQuestsManager::CreateQuest(int index, int progress, bool claimed) {
    if (!ValidIndex(index)) return nullptr;
    engine::GameObject* object = questsTemplates[index].Instantiate();
    DailyQuest* quest = object ? object->GetComponent<DailyQuest>() : nullptr;
    if (!quest) {
        engine::Log::Error("The quest template " + questsTemplates[index].name() + " has no DailyQuest");
        if (object) engine::Destroy(object);
        return nullptr;
    }
    // Set before Pick because observers read these fields as soon as the quest initializes; the
    // notification queue takes progress as its baseline there.
    quest->templateIndex = index;
    quest->isClaimed = claimed;
    // With neededProgress 5, a saved 9 becomes 5 and a saved -2 becomes 0. The inner max keeps the
    // upper bound from dropping below 0, as std::clamp requires.
    quest->progress = std::clamp(progress, 0, std::max(quest->neededProgress, 0));
    activeQuests.emplace_back(quest);
    // Alive at once, so the views and the conditions have it from this frame.
    quest->Pick();
    return quest;
}

bool DailyQuestsManager::LockersAllow(int index) {
    if (!ValidIndex(index)) return false;
    // Asking the lockers takes an instance of the template. It stays inactive and is destroyed
    // before returning, so the check brings no quest to life. A template without lockers is
    // allowed.
    engine::GameObject* probe = questsTemplates[index].InstantiateInactive();
    if (!probe) return false;
    bool allowed = true;
    // Every locker is asked, and the answers are combined.
    for (DailyQuestLocker* locker : probe->GetComponentsInChildren<DailyQuestLocker>(true))
        allowed = locker->IsAvailable() && allowed;
    engine::DestroyImmediate(probe);
    return allowed;
}

void DailyQuestsManager::Load(DailyQuestsSaves data) {
    saveData = std::move(data);
    resetTime = saveData.resetTime;
    DestroyActiveQuests();
    // History entries of templates this version does not have would count as completions of nothing.
    std::erase_if(saveData.completeQuests, [this](const DailyQuestsSaves::CompleteQuestsData& entry) {
        if (ValidIndex(entry.questIndex)) return false;
        engine::Log::Warning("Daily quests: the saved completion of quest " +
                             std::to_string(entry.questIndex) + " names no quest template; skipped");
        return true;
    });
    // The comparison is strict: at the exact reset moment the stored quests are still restored.
    // RegenerateQuests creates and saves its own set, hence the early return.
    if (resetTime < NowUtc()) {
        RegenerateQuests();
        return;
    }
    for (const DailyQuestsSaves::QuestData& entry : saveData.quests) {
        if (!ValidIndex(entry.questIndex)) {
            engine::Log::Warning("Daily quests: the saved quest " + std::to_string(entry.questIndex) +
                                 " names no quest template; skipped");
            continue;
        }
        CreateQuest(entry.questIndex, entry.progress, entry.claimed);
    }
}

void DailyQuestsManager::RegenerateQuests() {
    DestroyActiveQuests();
    resetTime = GetNextResetTime();
    saveData.resetTime = resetTime;

    std::vector<int> candidates;
    // The history check comes first, so a completed template does not cost a probe instance.
    for (int i = 0; i < static_cast<int>(questsTemplates.size()); ++i)
        if (!IsComplete(i) && LockersAllow(i)) candidates.push_back(i);
    if (static_cast<int>(candidates.size()) < questsPerDay) {
        std::stable_sort(saveData.completeQuests.begin(), saveData.completeQuests.end(),
                         [](const auto& a, const auto& b) { return a.completeTime < b.completeTime; });
        for (const DailyQuestsSaves::CompleteQuestsData& entry : saveData.completeQuests)
            if (LockersAllow(entry.questIndex)) candidates.push_back(entry.questIndex);
    }

    // A smaller pool than a day's worth offers what there is.
    engine::Random& random = engine::Random::Cosmetic();
    // Each drawn entry leaves the pool, so no position is drawn twice. With questsPerDay 6 and 4
    // candidates the loop ends after 4 quests.
    for (int drawn = 0; drawn < questsPerDay && !candidates.empty(); ++drawn) {
        const int pick = random.Range(0, static_cast<int>(candidates.size()));
        const int index = candidates[pick];
        candidates.erase(candidates.begin() + pick);
        CreateQuest(index, 0, false);
    }
    SaveManager::Save(*this);
}

DailyQuestsSaves DailyQuestsManager::Save() {
    saveData.resetTime = resetTime;
    // Rebuilt from the live quests, so stored indices that Load skipped disappear with the next
    // save.
    saveData.quests.clear();
    for (DailyQuest* quest : ActiveQuests())
        saveData.quests.push_back({quest->templateIndex, quest->progress, quest->isClaimed});
    return saveData;
}

void DailyQuestsManager::OnInitialized(DailyQuest* initialized) {
    if (initialized) initialized->Changed.Add<&DailyQuestsManager::OnChanged>(this);
}

void DailyQuestsManager::OnDisposed(DailyQuest* disposed) {
    if (disposed) disposed->Changed.Remove<&DailyQuestsManager::OnChanged>(this);
}

void DailyQuestsManager::OnChanged(DailyQuest* quest) {
    if (!quest) return;
    engine::Log::Info(quest->gameObject().name() + kProgressLog);
    if (quest->IsComplete() && quest->templateIndex >= 0) {
        const engine::DateTime now = NowUtc();
        // An existing entry gets a new time instead of a second record, so finishing template 3 on
        // two different days leaves one entry with the later time.
        auto found =
            std::find_if(saveData.completeQuests.begin(), saveData.completeQuests.end(),
                         [quest](const auto& entry) { return entry.questIndex == quest->templateIndex; });
        if (found != saveData.completeQuests.end())
            found->completeTime = now;
        else
            saveData.completeQuests.push_back({quest->templateIndex, now});
    }
    SaveManager::Save(*this);
}

// Asks the cached manager, or one found in the scene when none is cached. With no manager, or with
// locker left at -1, the answer is false and the quest stays out of the draw.
bool PreviousDailyQuestLocker::IsAvailable() {
    DailyQuestsManager* manager = LifetimeManagement::Lifetime::GetCached<DailyQuestsManager>();
    if (!manager) manager = engine::FindObjectOfType<DailyQuestsManager>();
    return manager && manager->IsComplete(locker);
}

}  // namespace Tovarin
