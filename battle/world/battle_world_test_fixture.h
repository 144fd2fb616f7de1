#pragma once

// Shared set-up for the battle world's tests: fresh framework state, a Player, the registry with two sides
// and helpers to spawn characters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/army/battlefield_builder.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "battle/world/characters_group.h"
#include "battle/world/register_battle_world_types.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin::battle_test {

// A quarter second is exact in binary, so velocities come out exact.
constexpr float kFrame = 0.25f;

// The types registered; runs before the fixture's Player.
struct BattleWorldTestTypes {
    BattleWorldTestTypes() { RegisterBattleWorldTypes(); }
};

inline CharactersGroupPtr MakeGroup(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

class BattleWorldTest : public ::testing::Test {
  protected:
    BattleWorldTest() {
        world = BuildBattlefield({playerSide, enemySide}, BattlefieldOptions(BattlefieldParts::None()))
                    .characters;
    }

    // A character object at `position`, constructed now; it registers when it initializes (next frame).
    Character* Make(engine::Vector3 position, const CharactersGroupPtr& side, int squad = -1,
                    const std::string& name = "unit") {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->transform().set_position(position);
        Character* character = object->AddComponent<Character>();
        character->group = side;
        character->SetSquadID(squad);
        object->SetActive(true);
        return character;
    }
    Character* Spawn(engine::Vector3 position, const CharactersGroupPtr& side, int squad = -1,
                     const std::string& name = "unit") {
        Character* character = Make(position, side, squad, name);
        player.Step(kFrame);
        return character;
    }

    BattleWorldTestTypes types;
    engine::Player player;
    CharactersGroupPtr playerSide = MakeGroup("Player");
    CharactersGroupPtr enemySide = MakeGroup("Enemy");
    CharacterSystem* world = nullptr;
};

}  // namespace Tovarin::battle_test
