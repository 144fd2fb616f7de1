/*
 * Checks, for one piece of static state after another, that a game starts without what the
 * previous game left in it. Each case has an action that leaves the state behind and a probe that
 * tells whether the running game holds it. The probe has to succeed in the first game, which shows
 * that it can see the state at all, before its failure in the second game means anything. Objects
 * that both games refer to are declared ahead of the cases, so the end of a game cannot take them
 * away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/animation/animation_atlas_loader.h"
#include "battle/animation/register_battle_animation_types.h"
#include "battle/army/army_cell.h"
#include "battle/army/army_manager.h"
#include "battle/army/register_battle_army_types.h"
#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "battle/camera/camera_unit.h"
#include "battle/camera/register_battle_camera_types.h"
#include "battle/combat/area_damage_system.h"
#include "battle/combat/register_battle_combat_types.h"
#include "battle/effects/color_effect_ability.h"
#include "battle/feedback/moving_coin_particle.h"
#include "battle/flow/game_state.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/war_manager.h"
#include "battle/styles/game_styles_manager.h"
#include "battle/styles/register_battle_styles_types.h"
#include "battle/testing/recording_drag_handler.h"
#include "battle/world/character_system.h"
#include "battle/world/register_battle_world_types.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/lifetime/register_lifetime_types.h"

namespace Tovarin {
namespace {

constexpr float kFrame = 0.25f;

// One game: the battle types registered, then a Player of its own.
struct Game {
    // Registration sits in a constructor so that it can run as a member initialiser, ahead of the
    // Player, without Game needing a constructor of its own.
    struct Types {
        Types() {
            LifetimeManagement::RegisterLifetimeTypes();
            RegisterBattleWorldTypes();
            RegisterBattleCombatTypes();
            RegisterBattleAnimationTypes();
            RegisterBattleCameraTypes();
            RegisterBattleArmyTypes();
            RegisterBattleStylesTypes();
        }
    };
    // Must stay above player: members are initialised in declaration order, so the types are
    // registered before the Player is constructed, and the Player is destroyed first.
    Types types;
    engine::Player player;
};

// Creates a new object holding one component. Most cases ignore the returned pointer and never
// destroy the object, so clearing it away is left to the end of the game.
template <class T>
T* Make(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

TEST(OneGamePerPlayer, WhatAGameLeavesBehindIsGoneInTheNextGame) {
    // These outlive both games.
    engine::Event<GameState> states;
    RecordingDragHandler dragHandler;  // not an engine object: only the end of its game can drop it
    // Captured by reference in a listener that the first game leaves behind, so it has to live as
    // long as the whole test.
    int styleChanges = 0;
    auto emptyType = std::make_shared<SquadInfo>("Empty");
    emptyType->squadLevels = {SquadInfo::SquadBuild{}};
    engine::Template coin("Coin",
                          [](engine::GameObject& object) { object.AddComponent<MovingCoinParticle>(); });

    struct Case {
        const char* name;
        std::function<void(Game&)> play;  // leaves the state behind
        std::function<bool(Game&)> held;  // whether the running game holds it
    };
    // Singletons are probed through Instance(). Plain values are compared with what a fresh game
    // starts from: squad number 0, a default Color, next sound time 0. The action must therefore
    // move the value off that start, as white does for the tint.
    const std::vector<Case> cases = {
        {"character registry", [](Game&) { Make<CharacterSystem>("CharacterSystem"); },
         [](Game&) { return CharacterSystem::Instance() != nullptr; }},
        {"area damage system", [](Game&) { Make<AreaDamageSystem>("AreaDamageSystem"); },
         [](Game&) { return AreaDamageSystem::Instance() != nullptr; }},
        {"war manager", [](Game&) { Make<WarManager>("WarManager"); },
         [](Game&) { return WarManager::Instance() != nullptr; }},
        {"game-state controller", [](Game&) { Make<GameStateController>("GameStateController"); },
         [](Game&) { return GameStateController::Instance() != nullptr; }},
        {"army manager", [](Game&) { Make<ArmyManager>("ArmyManager"); },
         [](Game&) { return ArmyManager::Instance() != nullptr; }},
        {"styles manager", [](Game&) { Make<GameStylesManager>("GameStylesManager"); },
         [](Game&) { return GameStylesManager::Instance() != nullptr; }},
        {"atlas loader", [](Game&) { Make<AnimationAtlasLoader>("AtlasLoader"); },
         [](Game&) { return AnimationAtlasLoader::Instance() != nullptr; }},
        {"camera's source of game states",
         [&](Game&) { CameraUnit::SetGameStateEvents([&] { return &states; }); },
         [](Game& game) {
             // The source has no probe of its own here, so a camera is built to use it and given
             // one frame before it is asked whether it follows game states.
             CameraUnit* unit = Make<CameraUnit>("Main Camera");
             game.player.Step(kFrame);
             return unit->FollowsGameStates();
         }},
        {"style change listeners",
         [&](Game&) { GameStylesManager::StyleChanged()->Add([&](GameStylesManager*) { ++styleChanges; }); },
         [&](Game&) {
             // Compares with the count just before the event, because the counter is not reset
             // between games: the first probe has already raised it, so testing for non-zero would
             // report a listener in the second game too.
             int before = styleChanges;
             Make<GameStylesManager>("GameStylesManager")->ForceStyleChangedEvent();
             return styleChanges != before;
         }},
        {"cell drag handler", [&](Game&) { ArmyCell::SetDragHandler(&dragHandler); },
         [&](Game&) { return ArmyCell::DragHandler() == &dragHandler; }},
        {"squad numbers", [&](Game&) { Squad(emptyType, 0).CreateSquad(nullptr, nullptr); },
         [](Game&) { return Squad::LastSquadID() != 0; }},
        {"next tint", [](Game&) { ColorEffectAbility::SetColorToSet(engine::Color::white); },
         [](Game&) { return ColorEffectAbility::ColorToSet() != engine::Color(); }},
        {"coin sound spacing",
         [&](Game& game) {
             // The spacing is drawn from the cosmetic stream; the tests that follow get it back untouched.
             engine::Random::State cosmetic = engine::Random::Cosmetic().state();
             LifetimeManagement::LifetimePool::GetInstance<MovingCoinParticle>(coin, nullptr);
             game.player.Step(kFrame);  // already at its target: it lands and sounds
             // Puts back only the random stream. The next sound time set by the landing stays, and
             // that is what the probe looks for.
             engine::Random::Cosmetic().SetState(cosmetic);
         },
         [](Game&) { return MovingCoinParticle::NextPossibleSFXTime() != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends the first game before the second is constructed, so the two
            // Players never exist together and the first one's cleanup has finished.
            Game first;
            c.play(first);
            EXPECT_TRUE(c.held(first)) << "in the game that made it";
        }
        // The action is not run in this game, so a probe that succeeds here has found something
        // carried over from the first.
        Game second;
        EXPECT_FALSE(c.held(second)) << "in the next game";
    }
}

}  // namespace
}  // namespace Tovarin
