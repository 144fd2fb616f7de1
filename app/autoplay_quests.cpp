/*
 * Claims daily quest rewards one tap at a time and reports the coins each brought. The home page
 * opens the quest window while the manager has a reward, and a step there starts at most one
 * claim. The tap's callback checks the claim and clears `tapping`, which holds back further steps
 * until then.
 */
#include "app/autoplay_quests.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/quests/daily_quests_manager.h"
#include "meta/quests/daily_quests_window.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_quests.h"
#include "scenes/main_screens.h"

namespace Tovarin {

namespace {

BagAbility* Wallet() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* player = battle ? battle->player.get() : nullptr;
    return player ? player->GetAbility<BagAbility>() : nullptr;
}

}  // namespace

bool AutoplayQuests::OnHomePage(const Press& press) {
    DailyQuestsManager* manager = LifetimeManagement::Lifetime::GetCached<DailyQuestsManager>();
    // `fruitless` is never cleared, so one visit without a claim ends the quest visits for this
    // object's life.
    if (fruitless || !manager || !manager->HasRewardToClaim()) return false;
    // Busy until the tap lands: a press refused as too soon is tried again on a later step.
    if (press(Scenes::kQuestsButton)) claimedThisVisit = false;
    return true;
}

void AutoplayQuests::OnQuestsWindow(const Press& press, const Tap& tap, std::ostream& out) {
    if (tapping) return;
    for (DailyQuestView* row : engine::FindObjectsOfType<DailyQuestView>()) {
        DailyQuest* quest = row->dailyQuest.get();
        engine::Button* claim = row->claimButton.get();
        if (!quest || !claim || !quest->HasRewardToClaim() || !claim->gameObject().activeInHierarchy())
            continue;
        BagAbility* wallet = Wallet();
        // Balance before the tap; the callback subtracts it, so 1200 before and 1500 after prints
        // 300 coins.
        const int before = wallet ? wallet->SoftCoin.Value() : 0;
        const std::string text = DailyQuestText(*quest);
        engine::Ref<DailyQuest> claimedQuest = quest;
        const bool started = tap(*claim, [this, before, text, claimedQuest, &out] {
            // Cleared before the check, so a tap that claimed nothing does not block later steps.
            tapping = false;
            const DailyQuest* done = claimedQuest.get();
            if (!done || !done->isClaimed) return;
            ++claimed;
            claimedThisVisit = true;
            BagAbility* paidInto = Wallet();
            const int paid = paidInto ? paidInto->SoftCoin.Value() - before : 0;
            out << "Claimed the quest \"" << text << "\": " << paid << " coins" << std::endl;
        });
        if (started) tapping = true;
        // Returns even if the tap was refused: the next step retries instead of going back.
        return;
    }
    // A window that offered nothing to tap is not opened again: the run would go back and forth.
    if (press(Scenes::MainScreens::kBackButton) && !claimedThisVisit) fruitless = true;
}

}  // namespace Tovarin
