/*
 * Runs one full battle between mirrored armies and counts, per troop type, how often each skill is
 * used. Handlers are attached after the squads are placed and before the war starts, so no charge
 * or teleport of the war is missed. The counts are judged only once the war has ended or its time
 * limit has passed.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/charges/assassin_ability.h"
#include "battle/charges/charge_abilities.h"
#include "battle/effects/stun_effect_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "scenes/testing/main_game.h"
#include "scenes/testing/skill_watch.h"

namespace Tovarin::Scenes {
namespace {

// The skilled troops of the content fight a whole battle in the main scene, on both sides: every charge
// picks a target and reaches it, stunning it, and every assassin is teleported.
TEST(MainChargesTest, EverySkilledTroopTypeUsesItsSkillInABattleFoughtToItsEnd) {
    MainGame game;
    WarManager* war = WarManager::Instance();
    ASSERT_NE(war, nullptr);
    auto* teleports = LifetimeManagement::Lifetime::GetCached<AssassinAbilitySystem>();
    ASSERT_NE(teleports, nullptr);
    const std::vector<std::string> types = {"Cavalry", "GryphonRider", "Harpy", "Assassin"};
    std::vector<engine::GameObject*> squads;
    for (size_t i = 0; i < types.size(); ++i) {
        // The types stand at x = -9, -3, 3 and 9, and the two sides at z = -8 and 8, so each squad
        // faces its own type 16 units away.
        float x = -9.0f + 6.0f * static_cast<float>(i);
        for (const CharactersGroupPtr& side : {war->playersGroup, war->botGroup}) {
            float z = side == war->playersGroup ? -8.0f : 8.0f;
            engine::GameObject* squad = PlaceSquad(types[i], side, {x, 0, z});
            ASSERT_NE(squad, nullptr) << types[i];
            squads.push_back(squad);
        }
    }
    game.Step();

    std::map<std::string, int> charged, contacted, stunned;
    int charges = 0;
    for (engine::GameObject* squad : squads)
        for (ChargeAbility* charge : squad->GetComponentsInChildren<ChargeAbility>(true)) {
            std::string type = charge->Unit()->squadInfo->name();
            ++charges;
            // The type name is copied into the handlers because the local ends with its iteration;
            // the count maps are shared by reference.
            charge->Charged.Add([&charged, type](ChargeAbility*) { ++charged[type]; });
            charge->Contacted.Add([&contacted, &stunned, type](ChargeAbility* skill) {
                ++contacted[type];
                Character* target = skill->Target();
                auto* stun = target ? target->GetAbility<StunEffectAbility>() : nullptr;
                // A stun counts only if its source is this very charge, so one left on the target
                // by another unit is not credited here.
                if (stun && stun->source.get() == skill) ++stunned[type];
            });
        }
    ASSERT_GT(charges, 0);
    std::map<std::string, int> teleported;
    teleports->Teleported.Add([&teleported](Character* unit) { ++teleported[unit->squadInfo->name()]; });
    int ended = 0;
    war->Ended.Add([&ended](WarManager*) { ++ended; });

    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    // The limit is 300 seconds of game time; a war still running then leaves the loop and fails
    // the check below.
    float start = static_cast<float>(engine::Time::time());
    while (war->IsWarRunning() && static_cast<float>(engine::Time::time()) < start + 300) game.Step();
    // The extra 60 frames give a repeated Ended event time to show up in the count.
    game.Step(60);
    EXPECT_FALSE(war->IsWarRunning());
    EXPECT_EQ(ended, 1);

    for (const char* type : {"Cavalry", "GryphonRider", "Harpy"}) {
        // Indexing a map adds a zero for a type that had no event, so a missing skill fails the
        // checks below with its count printed.
        std::cout << type << ": " << charged[type] << " charges, " << contacted[type] << " contacts, "
                  << stunned[type] << " stuns\n";
        EXPECT_GT(charged[type], 0) << type;
        EXPECT_GT(contacted[type], 0) << type;
        EXPECT_GT(stunned[type], 0) << type;
    }
    std::cout << "Assassin: " << teleported["Assassin"] << " teleports\n";
    EXPECT_GT(teleported["Assassin"], 0);
    // The lookups above have already added the Assassin key, so a size of 1 means that no other
    // type was teleported.
    EXPECT_EQ(teleported.size(), 1u);
}

}  // namespace
}  // namespace Tovarin::Scenes
