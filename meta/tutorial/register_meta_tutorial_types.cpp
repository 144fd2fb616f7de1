/*
 * Tells the unit framework which tutorial types exist and which base types and interfaces each one
 * has. The modules the tutorial builds on are registered first, then the Tutorial unit, then its
 * steps, with a shared step base ahead of the steps derived from it.
 */
#include "meta/tutorial/register_meta_tutorial_types.h"

#include "battle/team/register_battle_team_types.h"
#include "battle/world/register_battle_world_types.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "meta/campaign/register_meta_campaign_types.h"
#include "meta/editor/register_meta_editor_types.h"
#include "meta/lootbox/register_meta_lootbox_types.h"
#include "meta/tutorial/battle_tutorials.h"
#include "meta/tutorial/cards_tutorial.h"
#include "meta/tutorial/chest_tutorial.h"
#include "meta/tutorial/first_run_tutorial.h"
#include "meta/tutorial/tutorial.h"
#include "meta/tutorial/tutorial_step.h"

namespace Tovarin {

void RegisterMetaTutorialTypes() {
    using LifetimeManagement::ILifetimePerceiver;
    using UnitFramework::Ability;
    using UnitFramework::IActiveAbility;
    using UnitFramework::IPassiveAbility;
    using UnitFramework::RegisterAbilityType;

    RegisterBattleWorldTypes();
    RegisterBattleTeamTypes();
    RegisterMetaCampaignTypes();
    RegisterMetaEditorTypes();
    RegisterMetaLootboxTypes();
    UnitFramework::RegisterUnitType<Tutorial>();
    RegisterAbilityType<FirstRunTutorial, Ability<Tutorial>, IPassiveAbility>();
    // The active, passive and levels-manager interfaces are stated once here; the pointer steps
    // below name this type as their base and add only what they perceive themselves.
    RegisterAbilityType<TutorialPointerStep, Ability<Tutorial>, IActiveAbility, IPassiveAbility,
                        ILifetimePerceiver<LevelsManager>>();
    RegisterAbilityType<ChestTutorial, TutorialPointerStep>();
    RegisterAbilityType<HeroChestTutorial, ChestTutorial>();
    RegisterAbilityType<CardsTutorial, TutorialPointerStep, ILifetimePerceiver<NewTroopsEffect>>();
    RegisterAbilityType<FlagTutorial, TutorialPointerStep, ILifetimePerceiver<FlagAbility>>();
    RegisterAbilityType<AutoTutorial, TutorialPointerStep, ILifetimePerceiver<AutoAbility>>();
    // Not a pointer step: it sits directly on Ability<Tutorial> and is registered with neither the
    // active nor the passive interface.
    RegisterAbilityType<EnemiesNerfTutorial, Ability<Tutorial>, ILifetimePerceiver<Character>>();
}

}  // namespace Tovarin
