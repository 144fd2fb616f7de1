#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/army/team_character.h"
#include "battle/flow/war_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"
#include "meta/wallet/currency_type.h"

namespace Tovarin {

class BattleManager;
class UIStateController;

// The main screen's frame: the bottom bar of page buttons with its indicator, the coin counters and the
// live army counts of both sides. The fight button can be pressed only while the player has a unit.
class CanvasManager final
    : public TimeManagement::EngineComponentOf<engine::Behaviour, TimeManagement::IUpdatable> {
  public:
    // Bottom-bar pages the modes select.
    static constexpr int kLevelsPage = 2;
    static constexpr int kMissionsPage = 3;
    static constexpr int kArenaPage = 4;
    // How long a page button takes to grow or shrink, and the indicator to move.
    static constexpr float kPageTweenDuration = 0.125f;
    static constexpr float kSelectedButtonScale = 1.3f;

    struct Team {
        engine::Ref<TeamCharacter> character;
        engine::Ref<engine::Text> armyCount;
    };

    // Found among the loaded objects and kept for the game.
    static CanvasManager* Instance();

    // ---- editor values ----
    Team player;
    Team enemy;
    engine::Ref<BattleManager> battleManager;
    engine::Ref<WarManager> warManager;
    engine::Ref<UIStateController> uiStateController;
    engine::Ref<engine::Slider> mainButtonsSlider;
    // By page index; a missing or empty entry is a page without a button.
    std::vector<engine::Ref<engine::GameObject>> mainButtons;
    engine::Ref<engine::Text> softCoinText;
    engine::Ref<engine::Text> hardCoinText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> startBattleButton;

    // ---- state ----
    int previousPage = kLevelsPage;

    // Finishes a running grow of the current page's button; for another page shrinks the old button,
    // moves the indicator to idPage + 1 and grows the new button.
    void SelectPage(int idPage);
    // The wallet's counters.
    void ShowCoins(CurrencyType type, const std::string& text);
    // The wallet's counter hook, bound to this frame (nothing once it is gone).
    std::function<void(CurrencyType type, const std::string& text)> CoinCounters();

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Transform* PageButton(int page) const;

    bool started_ = false;
};

}  // namespace Tovarin
