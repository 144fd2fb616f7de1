#pragma once

#include <deque>

#include "battle/army/squad.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

class ArmyCell;
class CardsManager;
class SquadInfoUI;

// Queues a flying effect for every squad the cards grant and plays them all when the player opens the
// battle-setup page, so the new squads are seen arriving. A squad granted onto a cell stays hidden until
// its effect lands.
class NewTroopsEffectManager : public LifetimeManagement::LifetimeBehaviour,
                               public LifetimeManagement::ILifetimePerceiver<CardsManager> {
  public:
    static constexpr const char* kBattlePage = "BattleSettingsPage";
    static constexpr float kCameraDistance = 5.0f;

    struct TroopsEffectData {
        bool isToField = false;
        engine::Vector3 targetPosition;
        engine::Ref<ArmyCell> armyCell;
    };

    // ---- editor values and state ----
    engine::Template newTroopsEffectTemplate;
    std::deque<TroopsEffectData> troopsEffectDatas;
    bool isInBattlePage = false;

    // The cards manager's grant events.
    void OnAddedToCell(CardsManager* cardsManager, const Squad& squad, ArmyCell* cell);
    void OnAddedToInventory(CardsManager* cardsManager, const Squad& squad, SquadInfoUI* item);
    void OnStateChanged(UIStateController::State* state);
    // Starts every queued effect now, in queue order.
    void PlayQueued();

    void OnInitialized(CardsManager* cardsManager) override;
    void OnDisposed(CardsManager* cardsManager) override;

  protected:
    void Initialize() override;
    void Dispose() override;
};

}  // namespace Tovarin
