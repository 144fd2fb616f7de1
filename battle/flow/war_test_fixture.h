/*
 * Builds a small battle world around one war manager and lets a test move it forward frame by
 * frame. Construction registers the types, creates the player, then builds the field, audio,
 * camera and controller in that order, since the controller needs the camera unit. Spawn and
 * Remove take characters from the lifetime pool and return them, and Step is what lets time pass.
 * The screens are left out until BuildScreens is called; Page works only after that. The player is
 * torn down first, while the assets it uses still exist.
 */
#pragma once

// Test support only (included by the *_test.cpp files of this folder): a main-scene slice with the
// character registry, the war manager, the game-state controller with the camera rig, the audio manager,
// and the global screen controller running a small page graph whose states carry GameStateUI and
// ArmyControlLocker.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/battlefield_builder.h"
#include "battle/army/unit_blueprint.h"
#include "battle/camera/camera_unit.h"
#include "battle/camera/pan_zoom_ability.h"
#include "battle/camera/target_lerp_ability.h"
#include "battle/combat/health_ability.h"
#include "battle/combat/melee_attack_ability.h"
#include "battle/combat/register_battle_attack_types.h"
#include "battle/flow/army_control_locker.h"
#include "battle/flow/game_state_controller.h"
#include "battle/flow/game_state_ui.h"
#include "battle/flow/i_hero_ability.h"
#include "battle/flow/register_battle_flow_types.h"
#include "battle/flow/war_manager.h"
#include "battle/movement/move_ability.h"
#include "battle/testing/soldier_builder.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/jobs/jobs.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/time/player.h"
#include "engine/time/time.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "frameworks/units/register_unit_framework_types.h"
#include "shell/audio/audio_manager.h"
#include "shell/clock/game_time_controller.h"
#include "shell/ui/register_ui_types.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::war_test {

// A quarter second is exact in binary, so the one-second wait ends on a known frame.
constexpr float kFrame = 0.25f;

// Stands in for a hero's ability: the war holds it off like the real one.
class TestHeroAbility : public UnitFramework::Ability<Character>, public virtual IHeroAbility {};

// The types registered; runs before the fixture's Player.
struct WarTestTypes {
    // TestHeroAbility is registered beside the game's own types because Soldier puts it into a
    // template as a child ability.
    WarTestTypes() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterShellUiTypes();
        RegisterBattleAttackTypes();
        RegisterBattleFlowTypes();
        UnitFramework::RegisterAbilityType<TestHeroAbility>();
    }
};

// Makes a new group on each call, so sides differ by object and not just by name. The name is what
// appears in traces and log lines, such as "Win Player" and "Player won".
inline CharactersGroupPtr MakeSide(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

// The page graph of the tests: each page switches the game state the way the main screen does.
inline constexpr const char* kPagesGraph = R"({
  "name": "Pages",
  "defaultState": "HomePage",
  "triggers": ["Next", "FightPage", "PausePage", "Back", "ResultPage", "HomePage"],
  "states": [
    { "name": "HomePage", "behaviours": [ { "type": "GameStateUI", "gameState": "Menu" } ] },
    { "name": "BattleSettingsPage", "behaviours": [
        { "type": "GameStateUI", "gameState": "BattleSetup" },
        { "type": "ArmyControlLocker", "canControlArmy": true } ] },
    { "name": "FightPage", "behaviours": [
        { "type": "GameStateUI", "gameState": "Battle" },
        { "type": "ArmyControlLocker", "canControlArmy": false } ] },
    { "name": "PausePage", "behaviours": [ { "type": "GameStateUI", "gameState": "Pause" } ] },
    { "name": "ResultPage", "behaviours": [ { "type": "GameStateUI", "gameState": "AfterBattle" } ] }
  ],
  "anyStateTransitions": [ { "trigger": "HomePage", "to": "HomePage" } ],
  "transitions": [
    { "from": "HomePage", "trigger": "Next", "to": "BattleSettingsPage" },
    { "from": "BattleSettingsPage", "trigger": "FightPage", "to": "FightPage" },
    { "from": "FightPage", "trigger": "PausePage", "to": "PausePage" },
    { "from": "PausePage", "trigger": "Back", "to": "FightPage" },
    { "from": "FightPage", "trigger": "ResultPage", "to": "ResultPage" }
  ]
})";

// GoogleTest constructs a new fixture object for each test, so characters, page state and event
// subscribers do not carry over from one test to the next.
class WarFixture : public ::testing::Test {
  protected:
    // Runs after the member initializers, so the sides, animations and clips it hands out already
    // exist. No frame is stepped in here; a test begins with components created and wired but no
    // game time passed.
    WarFixture() {
        // The order of the arguments decides which group the war treats as the player's and which
        // as the bot's. The third group is known to the field but belongs to neither list.
        BattlefieldAssets assets(playerSide, enemySide, {thirdSide});
        assets.winAnimation = victoryType;
        BattlefieldOptions options;
        // Starts from no parts and adds the war alone, so a test that needs fighting or walking
        // has to create those systems itself.
        options.parts = BattlefieldParts::None();
        options.parts.war = true;
        Battlefield field = BuildBattlefield(assets, options);
        world = field.characters;
        war = field.war;
        war->winClip = winClip;
        war->loseClip = loseClip;

        BuildAudio();
        BuildCamera();
        // Its fields are filled after AddComponent but before the first frame is stepped.
        // BuildCamera must have run by then, or cameraUnit would still be null.
        controller = engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();
        controller->cameraUnit = cameraUnit;
        controller->menuMusic = menuMusic;
        controller->battleSetupMusic = battleSetupMusic;
        controller->battleMusic = battleMusic;
        controller->pauseMusic = pauseMusic;
        controller->menuAmbient = menuAmbient;

        // Connects each animation to its type. The war and the soldiers ask for a type, and the
        // test then finds the animation carrying it on the animator's stack. Idle and run are set
        // to loop; victory, death and strike are left at the default.
        idle->type = idleType;
        idle->slice.duration = 0.5f;
        idle->slice.loop = true;
        victory->type = victoryType;
        victory->slice.duration = 0.5f;
        run->type = runType;
        run->slice.duration = 0.5f;
        run->slice.loop = true;
        death->type = deathType;
        death->slice.duration = 0.5f;
        strike->type = strikeType;
        strike->slice.duration = 1.0f;
        // Called after the player exists and before a test can spawn anything, so the ability
        // systems are in place for the first soldier.
        UnitFramework::PassiveSystem::InitializeOnLoad();
        UnitFramework::ActiveAbilitySystem::InitializeOnLoad();
    }
    // Members are destroyed in reverse order of declaration, which would take the clips,
    // animations and sides away before the player. Resetting it here ends the world while they are
    // still alive.
    ~WarFixture() override { player.reset(); }

    // The screens with the page graph; the graph enters its default page (Menu) in the first frame.
    void BuildScreens() {
        // Steps no frame itself, so right after this call the graph has not yet entered HomePage.
        // Tests run a Step before they rely on the current page.
        engine::GameObject* screensObject = engine::GameObject::Create("Screens");
        screens = screensObject->AddComponent<UIStateController>();
        screens->isGlobal = true;
        pages = screensObject->AddComponent<engine::Animator>();
        pages->SetGraph(
            std::make_shared<engine::StateGraph>(engine::StateGraph::Parse(kPagesGraph, "pages")));
    }

    // Fires a page trigger and runs the frame in which the graph takes it.
    void Page(const char* trigger) {
        // Costs one frame of 0.25 s, which counts toward a wait already going on. A trigger with
        // no transition from the current page does not change the page: "FightPage" works from
        // BattleSettingsPage but not from HomePage.
        pages->SetTrigger(trigger);
        Step();
    }

    // A melee soldier; `foes` is the side it attacks (none: the target search's defaults).
    engine::Template Soldier(bool hero = false, float startHealth = 100, CharactersGroupPtr foes = nullptr) {
        // The two delays add up to 0.4 + 0.6 = 1 s, the same length as the strike slice set in the
        // constructor. The damage of 25 is what the health values chosen by the tests are measured
        // against.
        UnitBlueprint::Attack attack;
        attack.attackRate = 1;
        attack.preAttackDelay = 0.4f;
        attack.postAttackDelay = 0.6f;
        attack.attackRange = 1.5f;
        attack.damage = 25;
        attack.attackAnimation = strikeType;
        // With no foes given the list is left as the blueprint made it, rather than being filled
        // with a null group.
        if (foes) attack.agressableCharacters = {foes};
        SoldierBuilder soldier("Soldier");
        soldier.Speed(3)
            .Health(startHealth, 0, deathType)
            .Model({idle, victory, run, death, strike})
            .Move(runType)
            .Attack(attack);
        if (hero) soldier.Child<TestHeroAbility>("Hero");
        return soldier.Build();
    }

    // A pooled copy on `side`, initialized (and so listed) by the end of the frame.
    Character* Spawn(const engine::Template& soldier, const CharactersGroupPtr& side,
                     engine::Vector3 position = {}) {
        // The group has to be set between taking the character from the pool and stepping the
        // frame. The war lists a character by its group when initialization finishes, so setting
        // it after Step would be too late. The step moves the whole world on by 0.25 s, also in
        // the middle of a fight.
        Character* character = LifetimeManagement::LifetimePool::GetInstance<Character>(
            soldier, nullptr, position, engine::Quaternion::identity);
        character->group = side;
        Step();
        return character;
    }

    // Back to the pool: the character is disposed at once.
    static void Remove(Character* character) {
        // Takes effect without a Step, which lets a test empty both sides within one frame and
        // read the war's counts straight afterwards.
        LifetimeManagement::LifetimePool::RestoreInstance(&character->gameObject());
    }

    // Four frames make one second: Step(3) ends at 0.75 s, Step(4) at 1 s and Step(20) at 5 s.
    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    static bool AgentEnabled(Character* character) {
        // Dereferences the agent without a check, so the character must carry one.
        return character->GetComponent<engine::NavMeshAgent>()->enabled();
    }
    // Looks for the war's instance ID among the ability's holders. False means just that the war
    // does not hold it; another holder may still keep it inactive. The ability must not be null.
    bool HeldByWar(UnitFramework::IAbilityBase* ability) const {
        UnitFramework::DeactivatorList holders;
        ability->GetDeactivators(holders);
        for (const auto& holder : holders)
            if (holder.id() == war->GetInstanceID()) return true;
        return false;
    }

    static std::string MusicClip(AudioManager* audio) {
        const auto& clip = audio->musicSource->clip();
        return clip ? clip->id() : "<none>";
    }

    // Declaration order matters here: members are initialized from top to bottom, so the types are
    // registered first, the player comes second and the remaining members follow. Moving one of
    // these two down would break that.
    WarTestTypes types;
    std::unique_ptr<engine::Player> player = std::make_unique<engine::Player>();
    CharactersGroupPtr playerSide = MakeSide("Player");
    CharactersGroupPtr enemySide = MakeSide("Enemy");
    CharactersGroupPtr thirdSide = MakeSide("Neutral");

    // Types are the keys that blueprints and the war refer to; the animations declared below are
    // what is played for them. They share names but are separate objects.
    std::shared_ptr<CharacterAnimationType> idleType = std::make_shared<CharacterAnimationType>("Idle");
    std::shared_ptr<CharacterAnimationType> victoryType = std::make_shared<CharacterAnimationType>("Victory");
    std::shared_ptr<CharacterAnimationType> runType = std::make_shared<CharacterAnimationType>("Run");
    std::shared_ptr<CharacterAnimationType> deathType = std::make_shared<CharacterAnimationType>("Death");
    std::shared_ptr<CharacterAnimationType> strikeType = std::make_shared<CharacterAnimationType>("Strike");
    std::shared_ptr<CharacterAnimation> strike = std::make_shared<CharacterAnimation>("Strike");
    std::shared_ptr<CharacterAnimation> idle = std::make_shared<CharacterAnimation>("Idle");
    std::shared_ptr<CharacterAnimation> victory = std::make_shared<CharacterAnimation>("Victory");
    std::shared_ptr<CharacterAnimation> run = std::make_shared<CharacterAnimation>("Run");
    std::shared_ptr<CharacterAnimation> death = std::make_shared<CharacterAnimation>("Death");

    // Tests find a clip by this name in the recorded audio output, so the names have to stay
    // distinct.
    AudioClipPtr winClip = engine::AudioClip::Create("Win", 1);
    AudioClipPtr loseClip = engine::AudioClip::Create("Lose", 1);
    AudioClipPtr menuMusic = engine::AudioClip::Create("MenuMusic", 60);
    AudioClipPtr battleSetupMusic = engine::AudioClip::Create("SetupMusic", 60);
    AudioClipPtr battleMusic = engine::AudioClip::Create("BattleMusic", 60);
    AudioClipPtr pauseMusic = engine::AudioClip::Create("PauseMusic", 60);
    AudioClipPtr menuAmbient = engine::AudioClip::Create("Ambient", 5);

    // Plain pointers to objects created in the player's world, not owned by the fixture. They are
    // not to be used once the player has been reset.
    CharacterSystem* world = nullptr;
    WarManager* war = nullptr;
    GameStateController* controller = nullptr;
    AudioManager* audio = nullptr;
    CameraUnit* cameraUnit = nullptr;
    engine::Camera* camera = nullptr;
    TargetLerpAbility* lerp = nullptr;
    PanZoomAbility* panZoom = nullptr;
    // These two stay null until BuildScreens runs, and Page dereferences the second without a
    // check.
    UIStateController* screens = nullptr;
    engine::Animator* pages = nullptr;

  private:
    void BuildAudio() {
        engine::GameObject* root = engine::GameObject::Create("Audio");
        // The root stays inactive while it is put together and is switched on after both sources
        // are assigned, so the manager does not become active with empty fields.
        root->SetActive(false);
        audio = root->AddComponent<AudioManager>();
        auto* music = engine::GameObject::Create("Music", root)->AddComponent<engine::AudioSource>();
        music->set_loop(true);
        // Neither source plays on awake, so what is heard comes from an explicit request and does
        // not add entries the tests would count.
        music->set_playOnAwake(false);
        auto* sfx = engine::GameObject::Create("SFX", root)->AddComponent<engine::AudioSource>();
        sfx->set_playOnAwake(false);
        audio->musicSource = music;
        audio->sfxSource = sfx;
        root->SetActive(true);
    }

    // The rig carries the camera unit; anchors 0 to 3 stand 10 m apart along x.
    void BuildCamera() {
        engine::GameObject* rig = engine::GameObject::Create("CameraRig");
        rig->transform().set_position(engine::Vector3(0, PanZoomAbility::rigHeight, 0));
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", rig);
        // Just the camera object is switched off during assembly, not the rig. Its abilities are
        // children of it, so they become active together once their references are set.
        cameraObject->SetActive(false);
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraUnit = cameraObject->AddComponent<CameraUnit>();
        lerp = engine::GameObject::Create("TargetLerp", cameraObject)->AddComponent<TargetLerpAbility>();
        // The rig's transform is given here, not the camera object's own, so the camera moves
        // along as the rig's child.
        lerp->camera = &rig->transform();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* anchor = engine::GameObject::Create("Anchor" + std::to_string(i));
            // For example, i = 2 puts the anchor at (20, 20, 0). Targets are added in rising
            // order, so the loop index is also the order of the list.
            anchor->transform().set_position(engine::Vector3(10.0f * static_cast<float>(i), 20, 0));
            lerp->AddTarget(&anchor->transform());
        }
        panZoom = engine::GameObject::Create("PanZoom", cameraObject)->AddComponent<PanZoomAbility>();
        panZoom->t = &rig->transform();
        cameraObject->SetActive(true);
    }
};

}  // namespace Tovarin::war_test
