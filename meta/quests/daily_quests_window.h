#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_ads_facade.h"
#include "meta/battlefield/i_receive_coins_view.h"
#include "meta/quests/daily_quest.h"
#include "meta/quests/daily_quests_manager.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

class DailyQuestsWindow;

// The quest text: its description key localized, with "unitCount" filled for kill quests.
std::string DailyQuestText(const DailyQuest& quest);

// One row of the quest window, bound to one quest; it destroys itself with the quest.
class DailyQuestView : public LifetimeManagement::LifetimeBehaviour,
                       public LifetimeManagement::ILifetimeObserver<DailyQuest> {
  public:
    static constexpr const char* kProgressFormat = "({0}/{1}) {2}";

    engine::Ref<DailyQuest> dailyQuest;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::GameObject> rewardInfo;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::GameObject> disabledClaimButton;
    engine::Ref<DailyQuestsWindow> dailyQuestsWindow;
    UnitFramework::InterfaceRef<IReceiveCoinsView> receiveCoinsView;

    void SetQuest(DailyQuest* quest);
    void OnClaimButtonClicked();

    void OnInitialized(DailyQuest* initialized) override;
    void OnDisposed(DailyQuest* disposed) override;

  protected:
    void Dispose() override;

  private:
    void OnChanged(DailyQuest* quest);
};

// The quest window: a row per quest of the day, claimed ones in their own list, and the countdown to the
// next quest day. Opening it reads the quests' save again, which also starts a new day when one is due.
class DailyQuestsWindow : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                                   TimeManagement::IUpdatable>,
                          public IInitializableUI,
                          public LifetimeManagement::ILifetimePerceiver<DailyQuest> {
  public:
    static constexpr const char* kCountdownFormat = "{0}: {1:00}:{2:00}:{3:00}";
    static constexpr const char* kCountdownKey = "Arena_Refresh_In_Time";
    static constexpr const char* kFullScreenLog = "全屏";

    // ---- editor values ----
    engine::Template rowTemplate;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> compliteQuests;
    engine::Ref<engine::Text> resetText;
    UnitFramework::InterfaceRef<IAdsFacade> adsFacade;

    // ---- state ----
    engine::Ref<DailyQuestsManager> questsManager;

    bool NeedsRebuild() const { return needsRebuild; }
    void SetNeedsRebuild(bool value);
    bool RebuildPending() const { return static_cast<bool>(rebuildRoutine); }

    void OnInitialized(DailyQuest* initialized) override;
    void OnDisposed(DailyQuest*) override {}
    void OnUpdate() override;

  protected:
    void InitializeUI() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Rebuild();
    bool needsRebuild = false;
    engine::RoutineHandle rebuildRoutine;
};

// The home page's quest button: its badge shows while a reward waits to be claimed.
class DailyQuestButton : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                                  TimeManagement::IUpdatable> {
  public:
    engine::Ref<engine::GameObject> claimBadge;
    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tovarin
