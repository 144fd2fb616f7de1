#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/world/characters_group.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/i_ads_facade.h"
#include "meta/battlefield/i_receive_coins_view.h"
#include "meta/battlefield/reward.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

class BagAbility;
class CharactersGroup;
class WarManager;

// The page after a war: the title, the rewards of the current source, granting them to the wallet, the
// after-battle ads and the coin fly when it closes. Handles only the first Win of each showing.
class ResultPage : public LifetimeManagement::LifetimeBehaviour, public IInitializableUI {
  public:
    // Campaign level (0-based) from which the interstitial is shown when the config table has none.
    static constexpr int kDefaultMinLevelToShow = 7;
    static constexpr const char* kInterstitialPlacement = "AfterButtle";

    // ---- editor values ----
    // Set by the scene assembly: the publisher layer and the top bar are built above this one.
    UnitFramework::InterfaceRef<IAdsFacade> adsFacade;
    UnitFramework::InterfaceRef<IReceiveCoinsView> receiveCoinsView;
    CharactersGroupPtr playersGroup;
    engine::Ref<engine::GameObject> moneyParticles;
    engine::Ref<engine::Text> windowTitle;
    engine::Ref<engine::Image> windowTitleImage;
    // Sprite ids of the title picture.
    std::string winRibbon;
    std::string loseRibbon;
    engine::Ref<engine::GameObject> winEffect;
    engine::Ref<engine::GameObject> winParticles;
    // One reward view.
    engine::Template rewardTemplate;
    engine::Ref<engine::Transform> rewardsContainer;
    // The triple-reward button with its own EndBattleButton.
    engine::Ref<EndBattleButton> rewardButton;
    engine::Ref<engine::GameObject> doubleCoinsIcon;
    engine::Ref<engine::Text> doubleCoinsLeftText;
    // The continue button's EndBattleButton; its object carries the engine::Button.
    engine::Ref<EndBattleButton> endBattleButton;

    // ---- state ----
    // The reward views shown now.
    std::vector<engine::Ref<engine::GameObject>> rewardObjects;
    bool isAllreadyShown = false;
    // The coins granted by the last Money reward.
    int coinsReward = 0;
    // The last list given to GiveRewards.
    std::optional<RewardList> savedReward;
    bool victory = false;

    // The handler of WarManager::Win.
    void OnWin(WarManager* war, const CharactersGroup* winner);
    // Grants the rewards to the wallet in list order, skipping missing entries and, after a defeat, those
    // that need a win.
    void GiveRewards(const RewardList& rewards);
    // A row under the rewards container for each reward the battle pays (icon and "x" + count; `style` may
    // change the row's text), then GiveRewards.
    using RowStyle = std::function<void(const Reward& reward, engine::Text& text)>;
    void ShowAndGiveRewards(const RewardList& rewards, bool isWin, const RowStyle& style = nullptr);
    // The after-battle interstitial, unless an ad locker is held or the campaign level is too low.
    void CallAds();

    // The campaign level from which the interstitial is shown.
    static int MinLevelToShow();

  protected:
    void InitializeUI() override;
    void Dispose() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    BagAbility* Wallet() const;
    engine::Button* ContinueButton() const;
    void PlayCoinFly();

    engine::Ref<WarManager> subscribedWar;
    engine::Ref<engine::Button> subscribedButton;
};

}  // namespace Tovarin
