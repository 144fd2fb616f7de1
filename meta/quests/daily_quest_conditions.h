#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "battle/army/squad_info.h"
#include "battle/combat/health_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/characters_group.h"
#include "engine/core/event.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "meta/campaign/levels_manager.h"
#include "meta/editor/squad_info_ui.h"
#include "meta/lootbox/loot_box.h"
#include "meta/mine/passive_reward.h"
#include "meta/quests/daily_quest.h"

namespace Tovarin {

// Listens to every live source of type S while the quest lives; Hear runs for each one that initializes.
template <class S>
class PerceivingCondition : public DailyQuestCondition, public LifetimeManagement::ILifetimePerceiver<S> {
  public:
    void OnInitialized(S* initialized) override {
        if (initialized) connections_[initialized->LifetimeSerial()] = Hear(*initialized);
    }
    void OnDisposed(S* disposed) override {
        if (disposed) Forget(disposed->LifetimeSerial());
    }
    void OnFreed(std::uint64_t lifetimeSerial) override { Forget(lifetimeSerial); }

  protected:
    virtual engine::Connection Hear(S& source) = 0;
    void Dispose() override {
        for (auto& [serial, connection] : connections_) connection.Disconnect();
        connections_.clear();
        DailyQuestCondition::Dispose();
    }

  private:
    void Forget(std::uint64_t serial) {
        auto found = connections_.find(serial);
        if (found == connections_.end()) return;
        found->second.Disconnect();
        connections_.erase(found);
    }
    std::map<std::uint64_t, engine::Connection> connections_;
};

// A campaign level won.
class CompleteLevelQuest : public PerceivingCondition<LevelsManager> {
  protected:
    engine::Connection Hear(LevelsManager& source) override;
};

// Two squads merged into a higher level on the setup page.
class UpgradeArmyQuest : public PerceivingCondition<SquadInfoUI> {
  protected:
    engine::Connection Hear(SquadInfoUI& source) override;
};

// A loot box opened.
class OpenChestsRewardQuest : public PerceivingCondition<LootBox> {
  protected:
    engine::Connection Hear(LootBox& source) override;
};

// Coins claimed from the idle mine: progress by the coins just paid.
class EarnChestRewardQuest : public PerceivingCondition<PassiveReward> {
  public:
    engine::Ref<PassiveReward> passiveReward;

  protected:
    engine::Connection Hear(PassiveReward& source) override;
};

// Deaths of one troop type on one side, counted during a war and added when the war ends (won or
// cancelled alike).
class SlayArmyDailyQuest : public DailyQuestCondition,
                           public LifetimeManagement::ILifetimePerceiver<HealthAbility>,
                           public LifetimeManagement::ILifetimePerceiver<WarManager> {
  public:
    // ---- editor values ----
    CharactersGroupPtr enemyCharacters;
    std::shared_ptr<const SquadInfo> squad;

    // ---- state ----
    int addCount = 0;

    // Whether a character of this side and troop type is one this quest counts.
    bool Counts(const Character& character) const;

    void OnInitialized(HealthAbility* initialized) override;
    void OnDisposed(HealthAbility* disposed) override;
    void OnFreed(std::uint64_t lifetimeSerial) override;
    void OnInitialized(WarManager* initialized) override;
    void OnDisposed(WarManager* disposed) override;

  protected:
    void Dispose() override;

  private:
    void OnWarEnded();
    std::map<std::uint64_t, engine::Connection> kills_;
    std::map<std::uint64_t, engine::Connection> wars_;
};

}  // namespace Tovarin
