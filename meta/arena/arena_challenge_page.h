/*
 * Ties a panel's open and close events to a set of challenger rows and a countdown routine. The
 * editor values are set from outside, the rows are built on initialization, and the manager
 * reference follows the perceiver callbacks. The two text builders are static and need no page,
 * only their arguments and a localized label.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/text/date_time.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/ui/i_initializable_ui.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

class ArenaOnlineManager;
class ArenaUserView;

// The challenge page: five fresh challengers at every opening, the free challenges left today and a
// countdown to their refill, ticking once a second while the page is open.
class ArenaChallengePage : public LifetimeManagement::LifetimeBehaviour,
                           public IInitializableUI,
                           public LifetimeManagement::ILifetimePerceiver<ArenaOnlineManager> {
  public:
    // The number of rows built, not a promise about the manager, which may return fewer or more
    // challengers.
    static constexpr int kChallengers = 5;
    // With 3 of 5 left this gives the label followed by ": 3/5".
    static constexpr const char* kLeftTriesFormat = "{0}: {1}/{2}";
    static constexpr const char* kLeftTriesKey = "Arena_Left_Challenges";
    // Two digits per part: 2 hours, 5 minutes and 9 seconds give the label followed by ":
    // 02:05:09".
    static constexpr const char* kRefreshFormat = "{0}: {1:00}:{2:00}:{3:00}";
    static constexpr const char* kRefreshKey = "Arena_Refresh_In_Time";

    // ---- editor values ----
    engine::Template rowTemplate;
    engine::Ref<engine::Transform> userViewsTarget;
    engine::Ref<engine::Text> leftTriesText;
    engine::Ref<engine::Text> refreshInText;

    // ---- state ----
    std::vector<engine::Ref<ArenaUserView>> userViews;
    engine::Ref<ArenaOnlineManager> arenaOnlineManager;
    engine::Ref<UIPanel> uiPanel;
    // Set while a countdown is running and emptied on close; it doubles as the guard against
    // starting two.
    engine::RoutineHandle timerRoutine;

    // Null before Initialize, or when the page's object has no UIPanel.
    UIPanel* Panel() const { return uiPanel.get(); }

    static std::string LeftTriesText(int left, int total);
    static std::string RefreshText(engine::TimeSpan left);

    void OnInitialized(ArenaOnlineManager* initialized) override;
    void OnDisposed(ArenaOnlineManager* disposed) override;

  protected:
    void InitializeUI() override;
    void Initialize() override;
    void Dispose() override;

  private:
    void OnRevealed(UIPanel* panel);
    void OnClosed(UIPanel* panel);
    static engine::Routine TimerRoutine(engine::Ref<ArenaChallengePage> self);
    ArenaOnlineManager* Service() const;

    bool subscribed = false;
};

}  // namespace Tovarin
