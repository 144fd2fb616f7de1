/*
 * Keeps a quest's progress within its goal and raises Changed after progress or a claim.
 * Conditions feed it through their own AddProgress, which does nothing without a quest.
 */
#include "meta/quests/daily_quest.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"

namespace Tovarin {

namespace {

BagAbility* Wallet() {
    if (InventoryManager* inventory = InventoryManager::Instance())
        if (BagAbility* bag = inventory->playerBag.get()) return bag;
    return engine::FindObjectOfType<BagAbility>();
}

}  // namespace

std::string DailyQuest::DescriptionKey() const {
    return description.empty() ? gameObject().name() : description;
}

void DailyQuest::AddProgress(int progressToAdd) {
    // In 64 bits: a huge amount must not wrap past the clamp.
    const long long sum = static_cast<long long>(progress) + progressToAdd;
    // With 3 of 5 done, adding 4 gives 5. A negative goal counts as 0, because clamp needs its
    // upper bound no lower than its lower one.
    progress = static_cast<int>(std::clamp<long long>(sum, 0, std::max(neededProgress, 0)));
    Changed.Invoke(this);
}

void DailyQuest::Claim() {
    if (isClaimed) return;
    // Set before Changed is raised, so a listener that calls Claim again returns at once.
    isClaimed = true;
    if (BagAbility* wallet = Wallet()) wallet->SoftCoin + moneyReward;
    Changed.Invoke(this);
}

void DailyQuestCondition::AddProgress(int amount) {
    if (DailyQuest* quest = Unit()) quest->AddProgress(amount);
}

}  // namespace Tovarin
