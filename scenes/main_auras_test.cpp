/*
 * Kills an elemental in a running war and checks the units that take its place. The order matters:
 * the squads are placed before the war starts, the elemental's damage is read while it lives, and
 * the minions are looked up only after its death has had frames to play out.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/auras/hydra_ability.h"
#include "battle/auras/paladin_ability.h"
#include "battle/auras/trigger_skills.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/i_attack_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "scenes/testing/main_game.h"
#include "scenes/testing/skill_watch.h"

namespace Tovarin::Scenes {
namespace {

// Walks the slots of the character system; existingCharacters is tested first, so an unused slot's
// entry in characters is never dereferenced.
std::vector<Character*> Minions() {
    std::vector<Character*> found;
    CharacterSystem* world = CharacterSystem::Instance();
    for (int slot = 0; slot < world->SlotCount(); ++slot)
        if (world->existingCharacters[slot] && world->characters[slot]->GetAbility<ElementalMinionAbility>())
            found.push_back(world->characters[slot]);
    return found;
}

// A fallen elemental's minions fight on with half its damage, set after their own level stats applied.
TEST(MainAurasTest, AnElementalsMinionsDealHalfItsDamageAtItsLevel) {
    MainGame game;
    WarManager* war = WarManager::Instance();
    Character* elemental = FirstMember(PlaceSquad("Elemental", war->botGroup, {0, 0, 6}, 2));
    ASSERT_NE(elemental, nullptr);
    // An opposing squad, 26 units away along z, gives the war two sides.
    ASSERT_NE(PlaceSquad("Swordsman", war->playersGroup, {0, 0, -20}, 2), nullptr);
    game.Step();
    war->StartWar();
    float damage = elemental->GetAbility<IAttackAbility>()->Damage();
    // One blow of a million damage, meant to exceed any health the elemental has at this level.
    elemental->GetAbility<HealthAbility>()->Damage({{}, {}, 1e6f});
    game.Step(2);
    std::vector<Character*> minions = Minions();
    ASSERT_EQ(minions.size(), 2u);
    for (Character* minion : minions) {
        EXPECT_EQ(minion->group, war->botGroup);
        EXPECT_EQ(minion->Level(), 2);
        // If the elemental dealt 40, each minion must deal 20.
        EXPECT_FLOAT_EQ(minion->GetAbility<IAttackAbility>()->Damage(), damage * 0.5f);
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
