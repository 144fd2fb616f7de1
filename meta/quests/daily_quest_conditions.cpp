/*
 * Turns game events into quest progress by subscribing to each source as it initializes. Most
 * conditions only supply Hear and leave the connections to their base; the slaying quest keeps its
 * own, tallying deaths until a war ends.
 */
#include "meta/quests/daily_quest_conditions.h"

#include "battle/world/character.h"
#include "engine/core/log.h"

namespace Tovarin {

engine::Connection CompleteLevelQuest::Hear(LevelsManager& source) {
    return source.LevelWin.Add([this](LevelsManager*) { AddProgress(1); });
}

engine::Connection UpgradeArmyQuest::Hear(SquadInfoUI& source) {
    return source.Upgraded.Add([this](SquadInfoUI*, const Squad&) {
        engine::Log::Info("Upgrade");
        AddProgress(1);
    });
}

engine::Connection OpenChestsRewardQuest::Hear(LootBox& source) {
    return source.onOpen.Add([this] { AddProgress(1); });
}

engine::Connection EarnChestRewardQuest::Hear(PassiveReward& source) {
    passiveReward = &source;
    return source.onGetReward.Add([this] {
        // The mine still holds the amount it is paying while it raises the claim.
        if (PassiveReward* mine = passiveReward.get()) AddProgress(mine->softReward);
    });
}

bool SlayArmyDailyQuest::Counts(const Character& character) const {
    // With no side or squad configured, nothing counts.
    if (!enemyCharacters || !squad) return false;
    return character.group == enemyCharacters && character.squadInfo &&
           (character.squadInfo == squad || character.squadInfo->name() == squad->name());
}

void SlayArmyDailyQuest::OnInitialized(HealthAbility* initialized) {
    Character* character = initialized ? initialized->Unit() : nullptr;
    // Checked once, at initialization; a character that changes side later keeps its earlier
    // answer.
    if (!character || !Counts(*character)) return;
    kills_[initialized->LifetimeSerial()] =
        initialized->Killed.Add([this](HealthAbility*, Tovarin::Damage) { ++addCount; });
}

void SlayArmyDailyQuest::OnDisposed(HealthAbility* disposed) {
    if (disposed) OnFreed(disposed->LifetimeSerial());
}

void SlayArmyDailyQuest::OnFreed(std::uint64_t lifetimeSerial) {
    // Both perceiver interfaces share this override and a serial does not say which kind of source
    // it belonged to, so both tables are searched.
    for (auto* table : {&kills_, &wars_}) {
        auto found = table->find(lifetimeSerial);
        if (found == table->end()) continue;
        found->second.Disconnect();
        table->erase(found);
    }
}

void SlayArmyDailyQuest::OnInitialized(WarManager* initialized) {
    if (initialized)
        wars_[initialized->LifetimeSerial()] = initialized->Ended.Add([this](WarManager*) { OnWarEnded(); });
}

void SlayArmyDailyQuest::OnDisposed(WarManager* disposed) {
    if (disposed) OnFreed(disposed->LifetimeSerial());
}

void SlayArmyDailyQuest::OnWarEnded() {
    const int count = addCount;
    // Cleared before AddProgress raises Changed, so the next tally starts from zero. Seven deaths
    // add 7.
    addCount = 0;
    AddProgress(count);
}

void SlayArmyDailyQuest::Dispose() {
    for (auto* table : {&kills_, &wars_}) {
        // The handlers capture this, so they are disconnected before the quest condition goes
        // away.
        for (auto& [serial, connection] : *table) connection.Disconnect();
        table->clear();
    }
    DailyQuestCondition::Dispose();
}

}  // namespace Tovarin
