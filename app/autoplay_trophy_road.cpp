/*
 * Collects trophy-road rewards one per step and prints what each added to the player's bag. The
 * button's badge starts a visit, and `tapping` stops further taps until the current one's callback
 * has run. That callback compares two counts of the bag, one from before the tap and one from
 * after the claim. A visit that claimed nothing sets `fruitless`, which stays set and ends the
 * visits.
 */
#include "app/autoplay_trophy_road.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/trophyroad/trophy_road_button.h"
#include "meta/trophyroad/trophy_road_controller.h"
#include "meta/trophyroad/trophy_road_panel.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "scenes/main_screens.h"
#include "scenes/main_trophy_road.h"

namespace Tovarin {

namespace {

BagAbility* Wallet() {
    InventoryManager* inventory = InventoryManager::Instance();
    return inventory ? inventory->playerBag.get() : nullptr;
}

struct Purse {
    int coins = 0;
    int gems = 0;
    int troopBoxes = 0;
    int heroBoxes = 0;
};

// Copies the balances as plain numbers, so a later claim cannot change an earlier count; without a
// bag all four are 0.
Purse Count() {
    BagAbility* wallet = Wallet();
    if (!wallet) return {};
    return {wallet->SoftCoin.Value(), wallet->HardCoin.Value(), wallet->SimpleBoxCount(),
            wallet->HeroBoxCount()};
}

}  // namespace

bool AutoplayTrophyRoad::OnHomePage(const Press& press) {
    if (fruitless) return false;
    auto* button = engine::FindObjectOfType<TrophyRoadButton>();
    engine::GameObject* badge = button ? button->hasRewardObject.get() : nullptr;
    if (!badge || !badge->activeInHierarchy()) return false;
    if (press(Scenes::kTrophyRoadButton)) claimedThisVisit = false;
    // Also true after a refused press, so the next step can try again.
    return true;
}

void AutoplayTrophyRoad::OnRoadPage(const Press& press, const Tap& tap, std::ostream& out) {
    if (tapping) return;
    auto* road = LifetimeManagement::Lifetime::GetCached<TrophyRoadController>();
    for (TrophyRoadRewardView* cell : engine::FindObjectsOfType<TrophyRoadRewardView>()) {
        TrophyRoadReward* reward = cell->reward.get();
        engine::Button* claim = cell->claimButton.get();
        if (!reward || reward->isClaimed || !claim || !claim->gameObject().activeInHierarchy()) continue;
        const Purse before = Count();
        // Index 0 is printed as level 1; without a controller the level is 0.
        const int level = road ? road->IndexOf(reward) + 1 : 0;
        const bool vip = reward->isVIP;
        engine::Ref<TrophyRoadReward> claimed = reward;
        const bool started = tap(*claim, [this, before, level, vip, claimed, &out] {
            tapping = false;
            const TrophyRoadReward* done = claimed.get();
            if (!done || !done->isClaimed) return;
            // `this->` is needed: the captured reward of the same name hides the counter.
            ++this->claimed;
            claimedThisVisit = true;
            const Purse after = Count();
            // Only what the claim paid.
            std::string paid;
            // Leaves out amounts of zero or less: 500 more coins, no gems and 1 more box give "500
            // coins, 1 troop boxes".
            auto part = [&paid](int amount, const char* what) {
                if (amount <= 0) return;
                paid += (paid.empty() ? "" : ", ") + std::to_string(amount) + " " + what;
            };
            part(after.coins - before.coins, "coins");
            part(after.gems - before.gems, "gems");
            part(after.troopBoxes - before.troopBoxes, "troop boxes");
            part(after.heroBoxes - before.heroBoxes, "hero boxes");
            // Hero cards are not in the bag counts, so their number comes from the reward itself.
            part(done->heroesCount, "hero cards");
            out << "Trophy road: claimed level " << level << (vip ? " (VIP)" : "") << ": "
                << (paid.empty() ? "nothing" : paid) << std::endl;
        });
        if (started) tapping = true;
        return;
    }
    if (press(Scenes::MainScreens::kBackButton) && !claimedThisVisit) fruitless = true;
}

}  // namespace Tovarin
