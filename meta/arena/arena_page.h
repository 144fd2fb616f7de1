#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/random.h"
#include "engine/routines/routine.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/arena/arena_user.h"
#include "meta/battlefield/i_ads_facade.h"
#include "shell/ui/i_initializable_ui.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

class ArenaOnlineManager;
class ArenaUserView;

// The arena page: the lock below the unlock level, the nickname entry on a first visit, a short loading
// view, then the ladder of rivals with the player's own row. Its routines run on the frame driver's object
// so a fight started here outlives the page.
class ArenaPage : public LifetimeManagement::LifetimeBehaviour,
                  public IInitializableUI,
                  public LifetimeManagement::ILifetimePerceiver<ArenaOnlineManager> {
  public:
    static constexpr int kUnlockLevelIndex = 30;
    static constexpr int kLadderRows = 100;
    // The ladder fills in a frame per this many rows.
    static constexpr int kRowsPerFrame = 10;
    static constexpr const char* kFullScreenLog = "全屏";
    static constexpr const char* kNextTrigger = "Next";

    // ---- editor values ----
    engine::Template rowTemplate;
    engine::Ref<engine::Transform> userViewTarget;
    engine::Ref<ArenaUserView> playerUserView;
    engine::Ref<UIPanel> loadingPanel;
    engine::Ref<UIPanel> mainPanel;
    engine::Ref<UIPanel> challengePanel;
    engine::Ref<UIPanel> enterNicknamePage;
    engine::Ref<engine::GameObject> lockedLevelPage;
    UnitFramework::InterfaceRef<IAdsFacade> adsFacade;

    // ---- state ----
    std::vector<engine::Ref<ArenaUserView>> userViews;
    engine::Ref<ArenaOnlineManager> arenaOnlineManager;
    engine::Ref<UIPanel> uiPanel;
    engine::RoutineHandle mainRoutine;
    engine::RoutineHandle fightRoutine;
    // The simulated wait before a fight.
    engine::Random random{0xA7E4A};

    // The page's challenge button.
    void Challenge();
    // The page's rename button.
    void RenamePlayer();
    // Starts the fight against `user` unless one runs; true when this call started it.
    bool Fight(const ArenaUser& user);

    bool Loading() const { return static_cast<bool>(mainRoutine); }
    bool Fighting() const { return static_cast<bool>(fightRoutine); }

    void OnInitialized(ArenaOnlineManager* initialized) override;
    void OnDisposed(ArenaOnlineManager* disposed) override;

  protected:
    void InitializeUI() override;
    void Initialize() override;
    void Dispose() override;
    void OnEnable() override;

  private:
    void OnRevealed(UIPanel* panel);
    void OnClosed(UIPanel* panel);
    static engine::Routine LoadRoutine(engine::Ref<ArenaPage> self);
    static engine::Routine FightRoutine(engine::Ref<ArenaPage> self, ArenaUser user);
    static engine::Routine RenameRoutine(engine::Ref<ArenaPage> self);
    static int CurrentLevel();
    ArenaOnlineManager* Service() const;

    bool subscribed = false;
};

}  // namespace Tovarin
