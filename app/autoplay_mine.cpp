/*
 * Makes a single mine visit as a state machine driven by repeated Step calls, with at most one
 * press in each. A refused press keeps the phase, so the same button is tried again next time.
 */
#include "app/autoplay_mine.h"

#include <cstdio>
#include <string>

#include "meta/battlefield/battle_manager.h"
#include "meta/mine/passive_reward.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_mine.h"

namespace Tovarin {

namespace {

BagAbility* Wallet() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* player = battle ? battle->player.get() : nullptr;
    return player ? player->GetAbility<BagAbility>() : nullptr;
}

}  // namespace

bool AutoplayMine::Step(double now, const Press& press, std::ostream& out) {
    switch (phase) {
        case Phase::Waiting:
            // At 19.9 seconds this returns false; from 20.0 on, with a PassiveReward present, the
            // mine button is pressed in the same call.
            if (now < kWaitSeconds || !PassiveReward::Instance()) return false;
            phase = Phase::Open;
            [[fallthrough]];
        case Phase::Open:
            if (press(Scenes::kMineButton)) phase = Phase::Claim;
            return true;
        case Phase::Claim: {
            BagAbility* wallet = Wallet();
            // Taken anew before each try at the claim button, so coins that came in while it was
            // refused are not counted.
            if (wallet) walletBefore = std::make_pair(wallet->SoftCoin.Value(), wallet->HardCoin.Value());
            if (!press(Scenes::kClaimMineButton)) return true;
            phase = Phase::Close;
            return true;
        }
        case Phase::Close: {
            if (!press(Scenes::kCloseMineButton)) return true;
            phase = Phase::Done;
            char waited[32];
            std::snprintf(waited, sizeof waited, "%.1f", now);
            BagAbility* wallet = Wallet();
            // A difference needs both readings, otherwise 0 is printed: 100 coins before and 140
            // now give 40.
            const int coins = wallet && walletBefore ? wallet->SoftCoin.Value() - walletBefore->first : 0;
            const int gems = wallet && walletBefore ? wallet->HardCoin.Value() - walletBefore->second : 0;
            out << "Claimed the mine after " << waited << " game seconds: " << coins << " coins, " << gems
                << " gems" << std::endl;
            return true;
        }
        case Phase::Done:
            return false;
    }
    return false;
}

}  // namespace Tovarin
