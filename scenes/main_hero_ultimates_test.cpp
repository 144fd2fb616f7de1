/*
 * Places one hero on each side and checks when their ultimates become usable. Before the war the
 * player's ability must be inactive; after the start the test waits for both cooldowns to end,
 * then casts both by hand and counts the events. Both handlers feed one counter, so the expected
 * total covers the two heroes together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/army/army_manager.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/area_ultimates.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "scenes/testing/main_game.h"

namespace Tovarin::Scenes {
namespace {

// Creates a cell object at the given place, builds the hero's squad there, and returns the
// Character on the squad's first child. The result is null if no hero info has that name, so
// callers must check it.
Character* PlaceHero(const std::string& name, const CharactersGroupPtr& side, engine::Vector3 at) {
    for (const SquadInfoPtr& info : ArmyManager::Instance()->heroInfos) {
        if (info->name() != name) continue;
        engine::GameObject* cell = engine::GameObject::Create("Cell " + name);
        cell->transform().set_position(at);
        engine::GameObject* squad = Squad(info, 0).CreateSquad(&cell->transform(), side);
        return squad->transform().GetChild(0)->gameObject().GetComponent<Character>();
    }
    return nullptr;
}

// A hero of the main scene's roster carries its ultimate: held off until the war starts, first ready half
// a cooldown later, on either side.
TEST(MainHeroUltimatesTest, AHeroInTheMainSceneCastsItsUltimateOnceTheWarHasRunHalfACooldown) {
    MainGame game;
    WarManager* war = WarManager::Instance();
    ASSERT_NE(war, nullptr);
    Character* wizard = PlaceHero("Wizard", war->playersGroup, {0, 0, -3});
    Character* medusa = PlaceHero("Medusa", war->botGroup, {0, 0, 3});
    ASSERT_NE(wizard, nullptr);
    ASSERT_NE(medusa, nullptr);
    game.Step();
    auto* mine = wizard->GetAbility<WizardAbility>();
    auto* theirs = medusa->GetAbility<MedusaAbility>();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_FALSE(mine->IsActive());
    EXPECT_TRUE(mine->IsPlayersHero());
    EXPECT_FALSE(theirs->IsPlayersHero());

    int casts = 0;
    mine->HeroAbilityEvent.Add([&casts](HeroAbility*) { ++casts; });
    theirs->HeroAbilityEvent.Add([&casts](HeroAbility*) { ++casts; });
    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    EXPECT_TRUE(mine->IsActive());
    float start = static_cast<float>(engine::Time::time());
    // The later of the two ends is taken, so a single wait covers both heroes. The loop needs the
    // time to be strictly past it: with an end at 10, a frame at exactly 10 still steps once more.
    float ready = std::max(mine->CooldownEnd(), theirs->CooldownEnd());
    while (war->IsWarRunning() && !(ready < static_cast<float>(engine::Time::time()))) game.Step();
    // The loop also leaves when the war ends, so this tells a finished wait from a battle that was
    // over too soon.
    ASSERT_TRUE(war->IsWarRunning());
    game.Step();
    mine->UseHeroAbility();
    theirs->UseHeroAbility();
    EXPECT_EQ(casts, 2);
    // With a start at 5 and a cooldown of 20, the time must now be past 15.
    EXPECT_GT(static_cast<float>(engine::Time::time()), start + theirs->cooldown * 0.5f);
}

}  // namespace
}  // namespace Tovarin::Scenes
