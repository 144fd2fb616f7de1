/*
 * Turns the end of a war into the result screen and its payout. OnWin fills in the title and
 * buttons, then hands the page to the current army source, which answers with its rewards through
 * ShowAndGiveRewards; that builds the rows and passes the list on to GiveRewards. The outcome in
 * victory has to be set before the source is asked, because granting reads it, and closing the
 * page reads it again with savedReward to decide which coins fly.
 */
#include "meta/battlefield/result_page.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "battle/flow/game_state_controller.h"
#include "battle/flow/war_manager.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/ui/rect_transform.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/wallet/bag_ability.h"
#include "shell/config/config_loader.h"

namespace Tovarin {

namespace {

// Callers add or double in 64 bits and clamp here, so a count of 2147483640 plus 10 ends at
// 2147483647 instead of overflowing.
int SaturatedInt(std::int64_t value) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lowest, highest));
}

ArmySetupSource* CurrentSource() {
    BattleManager* manager = BattleManager::Instance();
    return manager ? manager->EnemySetupSource() : nullptr;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

}  // namespace

// Only the first config entry counts. The default also stands in while the config is not loaded
// yet.
int ResultPage::MinLevelToShow() {
    if (!ConfigLoader::ConfigLoaded()) return kDefaultMinLevelToShow;
    ConfigLoader* loader = ConfigLoader::Instance();
    if (!loader || loader->appConfig.configs.empty()) return kDefaultMinLevelToShow;
    return loader->appConfig.configs.front().MinLevelToShow;
}

// Looked up afresh on each call, so the result may be null at one moment and valid later; callers
// test it.
BagAbility* ResultPage::Wallet() const {
    BattleManager* manager = BattleManager::Instance();
    TeamCharacter* team = manager ? manager->player.get() : nullptr;
    return team ? team->GetAbility<BagAbility>() : nullptr;
}

engine::Button* ResultPage::ContinueButton() const {
    EndBattleButton* button = endBattleButton.get();
    return button ? button->gameObject().GetComponent<engine::Button>() : nullptr;
}

void ResultPage::InitializeUI() {
    // Screens set their parts up again at every open and close: subscribe once.
    engine::Button* button = ContinueButton();
    // When the continue button has been replaced, the old one is unhooked first, so just one
    // button leads to CallAds.
    if (button && subscribedButton.get() != button) {
        if (engine::Button* previous = subscribedButton.get())
            previous->onClick.Remove<&ResultPage::CallAds>(this);
        button->onClick.Add<&ResultPage::CallAds>(this);
        subscribedButton = button;
    }
    WarManager* war = WarManager::Instance();
    if (war && subscribedWar.get() != war) {
        if (WarManager* previous = subscribedWar.get()) previous->Win.Remove<&ResultPage::OnWin>(this);
        war->Win.Add<&ResultPage::OnWin>(this);
        subscribedWar = war;
    }
}

// Forgetting the war matters as much as unhooking: with the reference kept, a later InitializeUI
// would take the same war for already subscribed and miss its Win.
void ResultPage::Dispose() {
    if (WarManager* war = subscribedWar.get()) war->Win.Remove<&ResultPage::OnWin>(this);
    subscribedWar.reset();
    LifetimeBehaviour::Dispose();
}

void ResultPage::OnWin(WarManager* war, const CharactersGroup* winner) {
    (void)war;
    // A second Win while the page is open would pay the rewards twice. OnDisable lifts the latch.
    if (isAllreadyShown) return;

    BagAbility* wallet = Wallet();
    // Read before the rewards are granted, because a Money reward spends a charge: with 3 charges
    // the text shows 3 even though 2 remain afterwards.
    const int charges = wallet ? wallet->DoubleCoin() : 0;
    SetShown(doubleCoinsIcon, charges > 0);
    if (engine::Text* text = doubleCoinsLeftText.get()) text->set_text(std::to_string(charges));

    // A war without a winner counts as a defeat; the null test also keeps a missing winner from
    // matching an unset playersGroup.
    const bool isWin = winner && winner == playersGroup.get();
    victory = isWin;
    SetShown(winEffect, isWin);
    if (EndBattleButton* button = endBattleButton.get()) button->isWin = isWin;
    if (EndBattleButton* button = rewardButton.get()) button->isWin = isWin;

    if (engine::Image* image = windowTitleImage.get()) image->sprite = isWin ? winRibbon : loseRibbon;
    if (engine::Text* title = windowTitle.get())
        title->set_text(engine::Localization::Instance().GetText(isWin ? "ResultWindow_Title_Victory_Name"
                                                                       : "ResultWindow_Title_Defeat_Name"));

    ArmySetupSource* source = CurrentSource();
    // The source calls back into this page, so the rows are built and the wallet is paid before
    // this returns.
    if (source) source->GetResult(this, isWin);

    SetShown(winParticles, isWin);
    isAllreadyShown = true;

    // The triple-reward button is offered only after a won campaign battle; a missing source hides
    // it too.
    if (EndBattleButton* button = rewardButton.get())
        button->gameObject().SetActive(isWin && source && source->Kind() == ArmySetupSourceKind::Campaign);
}

// Rows are filtered by isWin but the grant by victory, so callers must pass the same outcome OnWin
// stored. Without a row template no rows appear, yet the rewards are still granted.
void ResultPage::ShowAndGiveRewards(const RewardList& rewards, bool isWin, const RowStyle& style) {
    engine::Transform* container = rewardsContainer ? &rewardsContainer->transform() : nullptr;
    for (const std::optional<Reward>& reward : rewards) {
        if (!reward || (reward->needWin && !isWin) || !rewardTemplate) continue;
        engine::GameObject* view = rewardTemplate.Instantiate(container);
        if (engine::Image* image = view->GetComponentInChildren<engine::Image>(true))
            image->sprite = reward->icon;
        if (engine::Text* text = view->GetComponentInChildren<engine::Text>(true)) {
            text->set_text("x" + std::to_string(reward->count));
            if (style) style(*reward, *text);
        }
        rewardObjects.emplace_back(view);
    }
    GiveRewards(rewards);
}

void ResultPage::GiveRewards(const RewardList& rewards) {
    engine::Log::Info("Give Reward");
    // The whole list is kept, withheld entries included, so whoever reads it later has to filter
    // by victory again.
    savedReward = rewards;
    BagAbility* wallet = Wallet();
    for (const std::optional<Reward>& entry : rewards) {
        if (!entry) continue;
        const Reward& reward = *entry;
        if (reward.needWin && !victory) continue;
        switch (reward.matchReward) {
            case UniqueMatchReward::TroopsChest:
                if (wallet)
                    wallet->SetSimpleBoxCount(
                        SaturatedInt(std::int64_t{wallet->SimpleBoxCount()} + reward.count));
                break;
            case UniqueMatchReward::Money:
                // One charge doubles one Money entry: 50 coins with 2 charges give a coinsReward
                // of 100 and leave 1 charge. A second Money entry would spend another charge and
                // overwrite coinsReward.
                if (wallet && wallet->DoubleCoin() > 0) {
                    coinsReward = SaturatedInt(std::int64_t{reward.count} * 2);
                    wallet->SetDoubleCoin(wallet->DoubleCoin() - 1);
                } else {
                    coinsReward = reward.count;
                }
                if (wallet) wallet->SoftCoin + coinsReward;
                break;
            case UniqueMatchReward::HeroChest:
                if (wallet)
                    wallet->SetHeroBoxCount(
                        SaturatedInt(std::int64_t{wallet->HeroBoxCount()} + reward.count));
                break;
            case UniqueMatchReward::Crystals:
                if (wallet) wallet->HardCoin + reward.count;
                break;
            case UniqueMatchReward::OnlineRating:
                engine::Log::Info("Online Rating");
                break;
            case UniqueMatchReward::None:
                break;
        }
    }
    if (!wallet)
        engine::Log::Error("ResultPage found no wallet on the player's team unit; rewards were not granted");
}

void ResultPage::CallAds() {
    GameStateController* controller = GameStateController::Instance();
    const bool locked = controller && !controller->AdsAvailable();
    BagAbility* wallet = Wallet();
    const int level = wallet ? wallet->CurrentLevel() : 0;
    // With a threshold of 7, level 6 is skipped and level 7 gets the ad. A missing wallet reads as
    // level 0, while a missing controller counts as unlocked.
    if (locked || level < MinLevelToShow()) {
        if (controller) controller->LogAdsLockers();
        return;
    }
    if (IAdsFacade* ads = adsFacade.get()) ads->TryShowInterstitial(kInterstitialPlacement);
}

// Asked for at each opening, without the locker and level checks that CallAds makes.
void ResultPage::OnEnable() {
    engine::Log::Info("全屏");
    if (IAdsFacade* ads = adsFacade.get()) ads->ShowFullReward("");
}

void ResultPage::OnDisable() {
    isAllreadyShown = false;
    for (const engine::Ref<engine::GameObject>& view : rewardObjects)
        if (engine::GameObject* object = view.get()) engine::Destroy(object);
    rewardObjects.clear();
    SetShown(winParticles, false);
    // Empty until the first GiveRewards, so a page closed before any battle flies nothing.
    if (savedReward) PlayCoinFly();
}

void ResultPage::PlayCoinFly() {
    ArmySetupSource* source = CurrentSource();
    const bool lostArena = source && source->Kind() == ArmySetupSourceKind::Arena && !victory;
    EndBattleButton* button = endBattleButton.get();
    engine::Vector3 from = button ? button->transform().position() : engine::Vector3{};
    if (auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
        // The midpoint of two opposite corners is the button's centre wherever its pivot lies:
        // (100, 50) and (300, 150) give (200, 100).
        const auto corners = rect->GetWorldCorners();
        from = (corners[0] + corners[2]) * 0.5f;
    }
    IReceiveCoinsView* view = receiveCoinsView.get();
    for (const std::optional<Reward>& entry : *savedReward) {
        if (lostArena) break;
        if (!entry) continue;
        // A reward held back by the defeat was not paid, so nothing flies for it.
        if (entry->needWin && !victory) continue;
        if (!view) continue;
        if (entry->matchReward == UniqueMatchReward::Money) view->OnReceiveSoftCoins(entry->count, from);
        if (entry->matchReward == UniqueMatchReward::Crystals) view->OnReceiveHardCoins(entry->count, from);
    }
}

}  // namespace Tovarin
