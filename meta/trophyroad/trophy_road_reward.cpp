/*
 * Pays a road reward and then shows what was paid. Claim is the one public way in: OnClaim raises
 * the box counts and hands out hero cards, isClaimed is set, Claimed is raised, and ClaimReward
 * comes last to fill the card window. WindowRewards and WindowSquads read just the reward's own
 * amounts, so calling them changes nothing.
 */
#include "meta/trophyroad/trophy_road_reward.h"

#include "meta/campaign/match_rewards_manager.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/i_heroes_manager.h"
#include "meta/cards/new_cards_window.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/shop/products_manager.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Without a products manager or an entry for the type the icon is empty, yet the tile is still
// listed, because the list checks the count alone.
std::string CurrencyIcon(CurrencyType type) {
    ProductsManager* products = ProductsManager::Instance();
    const CurrencyInfo* info = products ? products->GetCurrencyInfoByType(type) : nullptr;
    return info ? info->icon : "";
}

std::string RewardSprite(UniqueMatchReward reward) {
    MatchRewardsManager* rewards = MatchRewardsManager::Instance();
    return rewards ? rewards->GetRewardSprite(reward) : "";
}

}  // namespace

RewardList TrophyRoadReward::WindowRewards() const {
    RewardList list;
    // Drops zero and negative amounts: 100 soft coins, 0 hard, 2 troop boxes and 0 hero boxes give
    // two tiles, Money 100 and then TroopsChest 2.
    auto add = [&list](int count, std::string icon, UniqueMatchReward kind) {
        if (count > 0) list.push_back(Reward{count, std::move(icon), kind, false});
    };
    add(softCoins, CurrencyIcon(CurrencyType::Soft), UniqueMatchReward::Money);
    add(hardCoins, CurrencyIcon(CurrencyType::Hard), UniqueMatchReward::Crystals);
    add(troopsChests, RewardSprite(UniqueMatchReward::TroopsChest), UniqueMatchReward::TroopsChest);
    add(heroChests, RewardSprite(UniqueMatchReward::HeroChest), UniqueMatchReward::HeroChest);
    return list;
}

std::vector<Squad> TrophyRoadReward::WindowSquads() const {
    std::vector<Squad> squads;
    // The same condition under which OnClaim goes on to hand out hero cards; keep the two in step.
    if (heroesCount > 0 && heroInfo) squads.emplace_back(heroInfo, 0);
    return squads;
}

void TrophyRoadReward::Claim() {
    if (isClaimed) return;
    // Paid and marked in one step: a claim shown but never confirmed must not be lost.
    OnClaim();
    // Set before the event, so a listener already reads the reward as claimed and a nested Claim
    // returns at once.
    isClaimed = true;
    Claimed.Invoke(this);
    ClaimReward();
}

void TrophyRoadReward::ClaimReward() {
    const RewardList rewards = WindowRewards();
    const std::vector<Squad> squads = WindowSquads();
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kNewCardTrigger);
    CardsManager* cards = CardsManager::Instance();
    // Null when there is no window or it is of another type; the trigger has been sent by then and
    // the claim stands.
    auto* window = cards ? dynamic_cast<NewCardsWindow*>(cards->newCardsWindow.get()) : nullptr;
    // The window only shows what the claim has already paid.
    if (window) window->SetupRewards(rewards, squads, kNextPage, {});
}

void TrophyRoadReward::OnClaim() {
    InventoryManager* inventory = InventoryManager::Instance();
    if (BagAbility* bag = inventory ? inventory->playerBag.get() : nullptr) {
        if (softCoins > 0) bag->SoftCoin + softCoins;
        if (hardCoins > 0) bag->HardCoin + hardCoins;
        if (troopsChests > 0) bag->SetSimpleBoxCount(bag->SimpleBoxCount() + troopsChests);
        if (heroChests > 0) bag->SetHeroBoxCount(bag->HeroBoxCount() + heroChests);
    }
    // Hero cards go through HeroesManager, so they are granted even when no bag was found above.
    if (heroesCount <= 0 || !heroInfo) return;
    // The first card finds the hero, each further one is an upgrade card.
    if (HeroesManager* heroes = HeroesManager::Instance())
        for (int i = 0; i < heroesCount; ++i) heroes->AddOrUpgrade(heroInfo);
}

}  // namespace Tovarin
