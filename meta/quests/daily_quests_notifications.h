#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"
#include "meta/campaign/levels_manager.h"
#include "meta/quests/daily_quest.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

// A toast sliding in from the screen's edge: a quest's progress (its bar runs from the old value to the
// new one) or a plain text key.
class DailyQuestNotificationView
    : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                               TimeManagement::IUpdatable> {
  public:
    static constexpr const char* kProgressFormat = "{0}/{1}";
    static constexpr float kSlideSpeed = 12.0f;
    static constexpr float kDestroyDelay = 3.0f;

    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<DailyQuest> dailyQuest;
    int previousProgress = 0;
    std::string descriptionKey;
    bool hide = false;
    engine::Ref<engine::RectTransform> rectTransform;

    // Slides out, and the toast is destroyed 3 s later.
    void Hide();
    void OnUpdate() override;

  protected:
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    float Target() const;
};

// The toast queue: a toast for each quest whose progress moved (once however often it moved), and the
// generic ones such as the arena's; one at a time, 1.5 s each, never while a war runs.
class DailyQuestsNotificationsManager : public LifetimeManagement::LifetimeBehaviour,
                                        public IInitializableUI,
                                        public LifetimeManagement::ILifetimePerceiver<DailyQuest>,
                                        public LifetimeManagement::ILifetimePerceiver<LevelsManager> {
  public:
    static constexpr const char* kArenaUnlocked = "Arena_Unlocked";
    static constexpr int kArenaLevelIndex = 30;
    static constexpr float kShowSeconds = 1.5f;
    static constexpr float kGapSeconds = 0.2f;

    struct Notification {
        std::string notificationKey;
    };

    // ---- editor values ----
    engine::Template questNotificationTemplate;
    engine::Template notificationTemplate;
    engine::Ref<engine::Transform> notificationsTarget;
    engine::Ref<engine::GameObject> arenaNotification;

    // ---- state ----
    std::map<std::uint64_t, int> savedProgress;
    std::vector<engine::Ref<DailyQuest>> questsToShow;
    std::vector<Notification> notificationsToShow;

    void ShowNotification(const std::string& notificationKey);
    // The toast on its way now, or null.
    DailyQuestNotificationView* Current() const { return current.get(); }

    void OnInitialized(DailyQuest* initialized) override;
    void OnDisposed(DailyQuest* disposed) override;
    void OnInitialized(LevelsManager* initialized) override;
    void OnDisposed(LevelsManager* disposed) override;

  protected:
    void InitializeUI() override;
    void Initialize() override;
    void Dispose() override;

  private:
    void OnQuestChanged(DailyQuest* quest);
    void OnLevelWin(LevelsManager* levels);
    engine::Routine ShowRoutine();
    DailyQuestNotificationView* MakeToast(const engine::Template& toast);

    engine::RoutineHandle routine;
    engine::Ref<DailyQuestNotificationView> current;
};

}  // namespace Tovarin
