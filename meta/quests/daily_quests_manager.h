#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/json/json_record.h"
#include "engine/routines/routine.h"
#include "engine/text/date_time.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/quests/daily_quest.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

// Today's quests: a fresh set each UTC day drawn from the templates (never-completed ones first, then the
// longest-unseen completed ones), their progress saved on every change, and the completion history the
// lockers ask about. It also owns the game's one daily boundary, GetNextResetTime.
class DailyQuestsManager;

struct DailyQuestsSaves {
    struct QuestData {
        int questIndex = 0;
        int progress = 0;
        bool claimed = false;
        static constexpr auto fields = std::make_tuple(engine::Field("questIndex", &QuestData::questIndex),
                                                       engine::Field("progress", &QuestData::progress),
                                                       engine::Field("claimed", &QuestData::claimed));
    };
    struct CompleteQuestsData {
        int questIndex = 0;
        engine::DateTime completeTime;
        static constexpr auto fields =
            std::make_tuple(engine::Field("questIndex", &CompleteQuestsData::questIndex),
                            engine::Field("completeTime", &CompleteQuestsData::completeTime));
    };

    engine::DateTime resetTime;
    std::vector<QuestData> quests;
    std::vector<CompleteQuestsData> completeQuests;

    static constexpr auto fields =
        std::make_tuple(engine::Field("resetTime", &DailyQuestsSaves::resetTime),
                        engine::Field("quests", &DailyQuestsSaves::quests),
                        engine::Field("completeQuests", &DailyQuestsSaves::completeQuests));
};

class DailyQuestsManager : public LifetimeManagement::LifetimeBehaviour,
                           public SaveManager::ISavable<DailyQuestsSaves>,
                           public LifetimeManagement::ILifetimePerceiver<DailyQuest> {
  public:
    static constexpr const char* kSaveName = "dailyQuests";
    static constexpr const char* kProgressLog = " progress";

    using DailyQuestsSaves = Tovarin::DailyQuestsSaves;

    // 00:00:00 UTC of the day after `now`: the next UTC midnight, always after `now`.
    static engine::DateTime GetNextResetTime(engine::DateTime now);
    // The same from the cloud clock's time.
    static engine::DateTime GetNextResetTime();

    // ---- editor values ----
    int questsPerDay = 6;
    // A template's position here is its index in the saves: the order must never change.
    std::vector<engine::Template> questsTemplates;

    // ---- state ----
    engine::DateTime resetTime;
    std::vector<engine::Ref<DailyQuest>> activeQuests;
    DailyQuestsSaves saveData;

    // Any active quest exactly done and not yet claimed.
    bool HasRewardToClaim() const;
    // Whether the history holds the template at `index` (-1 and unknown indices: false).
    bool IsComplete(int index) const;
    bool IsComplete(const DailyQuest& quest) const { return IsComplete(quest.templateIndex); }
    std::vector<DailyQuest*> ActiveQuests() const;

    // A new quest day: today's quests replaced by a fresh draw, then saved.
    void RegenerateQuests();

    // ---- savable ----
    std::string GetSaveName() override { return kSaveName; }
    DailyQuestsSaves Save() override;
    void Load(DailyQuestsSaves data) override;

    void OnInitialized(DailyQuest* initialized) override;
    void OnDisposed(DailyQuest* disposed) override;

  protected:
    void Initialize() override;
    void Dispose() override;

  private:
    engine::Routine WaitForClock();
    void OnChanged(DailyQuest* quest);
    void DestroyActiveQuests();
    // A live quest from the template at `index`, set up before it initializes; null when it cannot be.
    DailyQuest* CreateQuest(int index, int progress, bool claimed);
    // Whether every locker of the template lets it into the draw.
    bool LockersAllow(int index);
    bool ValidIndex(int index) const {
        return index >= 0 && index < static_cast<int>(questsTemplates.size());
    }

    engine::RoutineHandle clockRoutine;
};

// Keeps a quest out of the draw until another quest (by its template index) was completed once.
class PreviousDailyQuestLocker : public DailyQuestLocker {
  public:
    int locker = -1;
    bool IsAvailable() override;
};

}  // namespace Tovarin
