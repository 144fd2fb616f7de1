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

namespace Tovarin::Scenes {
namespace {

const std::vector<std::string> kSkilled = {"Hydra",    "Paladin",     "Priest",
                                           "Minotaur", "MoltenGiant", "Elemental"};

// The squad's first member, or null when the type is not among the cards.
Character* PlaceSquad(const std::string& name, const CharactersGroupPtr& side, engine::Vector3 at) {
    for (const SquadInfoPtr& info : ArmyManager::Instance()->squadInfos) {
        if (info->name() != name) continue;
        engine::GameObject* cell = engine::GameObject::Create("Cell " + name);
        cell->transform().set_position(at);
        engine::GameObject* squad = Squad(info, 2).CreateSquad(&cell->transform(), side);
        return squad->transform().GetChild(0)->gameObject().GetComponent<Character>();
    }
    return nullptr;
}

std::vector<Character*> Minions() {
    std::vector<Character*> found;
    CharacterSystem* world = CharacterSystem::Instance();
    for (int slot = 0; slot < world->SlotCount(); ++slot)
        if (world->existingCharacters[slot] && world->characters[slot]->GetAbility<ElementalMinionAbility>())
            found.push_back(world->characters[slot]);
    return found;
}

// What the skills did, seen from the outside: each character's health events and skill states.
struct SkillWatch {
    std::map<std::string, int> fired;
    std::set<int> watched;
    std::set<int> minions;

    void Look() {
        CharacterSystem* world = CharacterSystem::Instance();
        for (int slot = 0; slot < world->SlotCount(); ++slot) {
            if (!world->existingCharacters[slot]) continue;
            Character* character = world->characters[slot];
            auto* health = character->GetAbility<HealthAbility>();
            if (!health) continue;
            for (const auto& modifier : health->DefenseModifiers)
                if (dynamic_cast<HydraAbility*>(modifier.get())) ++fired["Hydra"];
            if (auto* paladin = character->GetAbility<PaladinAbility>();
                paladin && paladin->State() == PaladinAbility::AbilityState::InProgress)
                ++fired["Paladin"];
            if (character->GetAbility<ElementalMinionAbility>() &&
                minions.insert(character->GetInstanceID()).second)
                ++fired["Elemental"];
            if (!watched.insert(health->GetInstanceID()).second) continue;
            if (auto* minotaur = character->GetAbility<MinotaurAbility>()) {
                engine::Ref<MinotaurAbility> held(minotaur);
                health->Damaged.Add(
                    [this, held](HealthAbility*, Damage) {
                        if (held.get() && held->Raging()) ++fired["Minotaur"];
                    },
                    health);
            }
            health->Healed.Add(
                [this](HealthAbility*, Heal heal) {
                    if (Character* source = heal.source.get(); source && source->GetAbility<PriestAbility>())
                        ++fired["Priest"];
                },
                health);
            health->Damaged.Add(
                [this](HealthAbility*, Damage hit) {
                    Character* source = hit.source.get();
                    auto* sourceHealth = source ? source->GetAbility<HealthAbility>() : nullptr;
                    if (source && source->GetAbility<MoltenGiantAbility>() && sourceHealth &&
                        !sourceHealth->IsAlive())
                        ++fired["MoltenGiant"];
                },
                health);
        }
    }
};

// Squads of the six aura and trigger types fight on both sides to the end of the battle; each skill is
// seen at work.
TEST(MainAurasTest, TheAuraAndTriggerTypesFightABattleToItsEndEachSkillFiring) {
    MainGame game;
    WarManager* war = WarManager::Instance();
    ASSERT_NE(war, nullptr);
    for (size_t i = 0; i < kSkilled.size(); ++i) {
        float x = -10 + 4 * static_cast<float>(i);
        ASSERT_NE(PlaceSquad(kSkilled[i], war->playersGroup, {x, 0, -4}), nullptr) << kSkilled[i];
        ASSERT_NE(PlaceSquad(kSkilled[i], war->botGroup, {-x, 0, 4}), nullptr) << kSkilled[i];
    }
    game.Step();
    SkillWatch watch;
    watch.Look();
    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    for (int frame = 0; frame < 30 * 600 && war->IsWarRunning(); ++frame) {
        game.Step();
        watch.Look();
    }
    EXPECT_FALSE(war->IsWarRunning());
    for (const std::string& kind : kSkilled) {
        std::printf("skill %s fired %d\n", kind.c_str(), watch.fired[kind]);
        EXPECT_GT(watch.fired[kind], 0) << kind;
    }
}

// A fallen elemental's minions fight on with half its damage, set after their own level stats applied.
TEST(MainAurasTest, AnElementalsMinionsDealHalfItsDamageAtItsLevel) {
    MainGame game;
    WarManager* war = WarManager::Instance();
    Character* elemental = PlaceSquad("Elemental", war->botGroup, {0, 0, 6});
    ASSERT_NE(elemental, nullptr);
    ASSERT_NE(PlaceSquad("Swordsman", war->playersGroup, {0, 0, -20}), nullptr);
    game.Step();
    war->StartWar();
    float damage = elemental->GetAbility<IAttackAbility>()->Damage();
    elemental->GetAbility<HealthAbility>()->Damage({{}, {}, 1e6f});
    game.Step(2);
    std::vector<Character*> minions = Minions();
    ASSERT_EQ(minions.size(), 2u);
    for (Character* minion : minions) {
        EXPECT_EQ(minion->group, war->botGroup);
        EXPECT_EQ(minion->Level(), 2);
        EXPECT_FLOAT_EQ(minion->GetAbility<IAttackAbility>()->Damage(), damage * 0.5f);
    }
}

}  // namespace
}  // namespace Tovarin::Scenes
