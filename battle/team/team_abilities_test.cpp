/*
 * Runs a player's team unit through whole wars and checks how its auto-cast, flag, hero and
 * speed-up controls react to war start, pause, cancellation, VIP state and stored settings. The
 * fixture registers the types, builds the unit while it is inactive, then activates it and steps
 * one frame. A test sets switches or VIP first, calls StartBattle, advances frames and reads the
 * controls' public fields. The controls share the current settings store, the war and the game
 * clock's modifiers, so auto-cast or VIP set before StartBattle shapes the war that follows. A
 * separate table test checks the messages from loading flag content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/animation/animation_content.h"
#include "battle/army/army_content.h"
#include "battle/flow/war_test_fixture.h"
#include "battle/team/auto_ability.h"
#include "battle/team/flag_ability.h"
#include "battle/team/flag_content.h"
#include "battle/team/hero_use_ability.h"
#include "battle/team/i_hero_ultimate.h"
#include "battle/team/i_vip_subscription.h"
#include "battle/team/register_battle_team_types.h"
#include "battle/team/speed_up_ability.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/json/content_reader.h"
#include "engine/physics/box_collider.h"
#include "engine/storage/settings_store.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/active_component_extensions.h"
#include "shell/clock/game_time_controller.h"

namespace Tovarin {
namespace {

using war_test::kFrame;

// Stands in for the VIP subscription of the shop.
class TestVip : public LifetimeManagement::LifetimeBehaviour, public virtual IVipSubscription {
  public:
    // Reads the plain field, so a test can drop the subscription in mid-war; writing the field
    // does not raise `changed`.
    bool IsSubscribed() const override { return subscribed; }
    engine::Event<IVipSubscription*>& Changed() override { return changed; }
    bool subscribed = true;
    engine::Event<IVipSubscription*> changed;
};

// Stands in for a hero's ultimate: counts its casts.
class TestUltimate : public UnitFramework::Ability<Character>, public virtual IHeroUltimate {
  public:
    float Cooldown() const override { return 5; }
    // A point on the engine::Time::time() clock, not a duration: time() + 2.5 against a Cooldown
    // of 5 leaves half the cooldown.
    double CooldownEnd() const override { return cooldownEnd; }
    void UseHeroAbility() override { ++casts; }
    double cooldownEnd = 0;
    int casts = 0;
};

// As the fixture's first base it is constructed before WarFixture, so the types are registered
// before that fixture creates any object.
struct TeamTestTypes {
    TeamTestTypes() {
        RegisterBattleTeamTypes();
        LifetimeManagement::Lifetime::RegisterType<TestVip, LifetimeManagement::LifetimeBehaviour,
                                                   IVipSubscription>();
        UnitFramework::RegisterAbilityType<TestUltimate, UnitFramework::Ability<Character>, IHeroUltimate>();
    }
};

// The war slice with the player's team unit carrying the four controls, and a wall in front of the camera
// for taps to land on.
class TeamAbilitiesTest : private TeamTestTypes, public war_test::WarFixture {
  protected:
    TeamAbilitiesTest() {
        // Done before the abilities exist, since the tests expect auto-cast and speed-up to begin
        // switched off.
        engine::SettingsStore::SetCurrent(nullptr);
        BuildScreens();
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        // The box is 1 deep around z 30, so a tap lands at about 29.5, far from the origin where
        // the tap test puts the flag beforehand.
        wall->transform().set_position(engine::Vector3(0, PanZoomAbility::rigHeight, 30));
        wall->AddComponent<engine::BoxCollider>()->set_size(engine::Vector3(200, 200, 1));

        engine::GameObject* flagObject = engine::GameObject::Create("Flag");
        // The number is the start health, and the side is the opponent: this template is spawned
        // for playerSide.
        soldier = Soldier(false, 100, enemySide);

        engine::GameObject* teamObject = engine::GameObject::Create("PlayerTeam");
        // Inactive until every child and field is in place, so the abilities do not initialize
        // with half their values.
        teamObject->SetActive(false);
        team = teamObject->AddComponent<TeamCharacter>();
        team->group = playerSide;
        autoAbility = engine::GameObject::Create("Auto", teamObject)->AddComponent<AutoAbility>();
        autoAbility->on = "AutoOn";
        autoAbility->off = "AutoOff";
        autoAbility->disabled = "AutoDisabled";
        engine::GameObject* autoImage = engine::GameObject::Create("AutoImage");
        autoImage->AddComponent<engine::Button>();
        autoAbility->buttonImage = autoImage->AddComponent<engine::Image>();
        hint = engine::GameObject::Create("AutoHint");
        autoAbility->firstTime = hint;
        flag = engine::GameObject::Create("Flag", teamObject)->AddComponent<FlagAbility>();
        flag->flag = &flagObject->transform();
        flag->warrior = soldier;
        flag->vipWarrior = soldier;
        // At 100 seconds per earned warrior no test runs long enough to earn one; reinforcements
        // come from the starting stock, at least one second apart.
        flag->reloadTime = 100;
        flag->reloadAccumulateTime = 1;
        hero = engine::GameObject::Create("Hero", teamObject)->AddComponent<HeroUseAbility>();
        speedUp = engine::GameObject::Create("SpeedUp", teamObject)->AddComponent<SpeedUpAbility>();
        speedUp->on = "SpeedOn";
        speedUp->off = "SpeedOff";
        speedUp->disabled = "SpeedDisabled";
        speedUp->buttonImage = engine::GameObject::Create("SpeedImage")->AddComponent<engine::Image>();
        teamObject->SetActive(true);
        Step();
    }

    // Two soldiers far apart, so the war lasts; then the pages up to the fight.
    void StartBattle() {
        // Each soldier's template names the other side as its opponent, and 120 units lie between
        // them.
        Spawn(soldier, playerSide, engine::Vector3(0, 0, -60));
        Spawn(Soldier(false, 100, playerSide), enemySide, engine::Vector3(0, 0, 60));
        Page("Next");
        Page("FightPage");
        ASSERT_TRUE(war->IsWarRunning());
    }

    // A press at the screen's centre lasting `frames` frames of `delta`, the release frame included.
    void Press(int frames, float delta) {
        // The last frame is stepped after the release: with `frames` 2 the pointer is held for one
        // frame and let go in the second.
        engine::Vector2 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
        engine::InputScript::PressPointer(engine::InputScript::leftMouse, centre);
        player->StepFrames(frames - 1, delta);
        engine::InputScript::ReleasePointer(engine::InputScript::leftMouse);
        player->StepFrames(1, delta);
    }

    // Modifiers are keyed by the owner's instance ID, so other owners' factors do not count;
    // without a controller the answer is false.
    static bool HasSpeedFactor(const engine::Object* owner) {
        GameTimeController* time = GameTimeController::Instance();
        return time && time->modifiers.count(owner->GetInstanceID()) > 0;
    }

    engine::Template soldier;
    TeamCharacter* team = nullptr;
    AutoAbility* autoAbility = nullptr;
    engine::GameObject* hint = nullptr;
    FlagAbility* flag = nullptr;
    HeroUseAbility* hero = nullptr;
    SpeedUpAbility* speedUp = nullptr;
};

TEST_F(TeamAbilitiesTest, TheFlagShowsOnlyDuringAWar) {
    EXPECT_FALSE(flag->IsActive());
    EXPECT_FALSE(flag->flag->gameObject().activeSelf());
    StartBattle();
    EXPECT_TRUE(flag->IsActive());
    EXPECT_TRUE(flag->flag->gameObject().activeSelf());
    EXPECT_EQ(flag->warriorsAccumulated, FlagAbility::kWarriorsAtStart);
    // Cancelling must hide the flag at once: no frame is stepped before the checks.
    war->CancelWar();
    EXPECT_FALSE(flag->IsActive());
    EXPECT_FALSE(flag->flag->gameObject().activeSelf());
}

// Frame times are summed as floats, as the flag does: the longest press that still counts places the flag,
// one frame more does not.
TEST_F(TeamAbilitiesTest, APressUpToTheTapTimePlacesTheFlag) {
    StartBattle();
    const float delta = 0.025f;
    int longest = 0;
    // 0.025 has no exact binary form, so dividing kTapTime by it could be a frame out; repeating
    // the float sum finds the true limit.
    for (float sum = 0; sum + delta <= FlagAbility::kTapTime; ++longest) sum += delta;
    // With two frames or more, the press includes at least one held frame before the release.
    ASSERT_GE(longest, 2);
    for (int frames : {longest, longest + 1}) {
        SCOPED_TRACE(frames);
        // Back to z 0 for each round, so a z above 1 can only come from this round's press.
        flag->SetFlagPosition(engine::Vector3(0, 0, 0));
        int setUps = 0;
        engine::Connection counting = flag->FlagSetUp.Add([&](FlagAbility*) { ++setUps; });
        Press(frames, delta);
        // The handler holds a reference to this round's `setUps`, so it must be gone before that
        // variable is.
        counting.Disconnect();
        bool placed = frames == longest;
        EXPECT_EQ(setUps, placed ? 1 : 0);
        EXPECT_EQ(flag->FlagPosition().z > 1, placed);
        // Both the accepted and the overlong press must leave the tap timer at zero, or the next
        // press would start with time already counted.
        EXPECT_EQ(flag->tapDelayCheck, 0);
        // The spacing timer is still running: the tap only moves the flag.
        EXPECT_EQ(flag->warriors.size(), 0u);
    }
}

TEST_F(TeamAbilitiesTest, ATapIsRefusedWhileAScreenControlIsSelected) {
    StartBattle();
    auto* events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Gives the new event system a frame to initialize before something is selected in it.
    Step();
    events->SetSelectedGameObject(engine::GameObject::Create("Control"));
    EXPECT_FALSE(flag->SetupFlag());
    events->SetSelectedGameObject(nullptr);
    // The same call succeeds once the selection is cleared, which shows that the selection alone
    // caused the refusal.
    EXPECT_TRUE(flag->SetupFlag());
}

TEST_F(TeamAbilitiesTest, WithAutoCastReinforcementsComeOneSpacingApart) {
    autoAbility->ToggleAutoUseAbility();
    ASSERT_TRUE(autoAbility->IsAutoUse());
    // Stays negative if Started never fires. The time is taken inside the event because
    // StartBattle goes on after the pages are pressed.
    double startedAt = -1;
    engine::Connection started =
        war->Started.Add([&](WarManager*) { startedAt = engine::Time::unscaledTime(); });
    StartBattle();
    started.Disconnect();
    ASSERT_GE(startedAt, 0);
    std::vector<double> spawns;
    // The loop would stop at a third spawn or after 40 frames. Exactly two spawns means the
    // starting stock ran out and nothing was earned meanwhile.
    for (int i = 0; i < 40 && spawns.size() < 3; ++i) {
        size_t before = flag->warriors.size();
        Step();
        if (flag->warriors.size() > before) spawns.push_back(engine::Time::unscaledTime());
    }
    ASSERT_EQ(spawns.size(), 2u);
    // The first wait may be off by up to a frame, depending on where in the frame the war starts.
    // Later spawns are counted frame to frame, so the second gap must match exactly.
    EXPECT_NEAR(spawns[0] - startedAt, flag->reloadAccumulateTime, kFrame);
    EXPECT_DOUBLE_EQ(spawns[1] - spawns[0], flag->reloadAccumulateTime);
    EXPECT_EQ(flag->warriorsAccumulated, 0);
    EXPECT_EQ(flag->additionalInfo, "0");
    for (const engine::Ref<Character>& warrior : flag->warriors) {
        ASSERT_TRUE(warrior);
        EXPECT_EQ(warrior->group, playerSide);
        EXPECT_TRUE(AgentEnabled(warrior.get())) << "a reinforcement joins the running war at once";
    }
    // The soldier from StartBattle plus the two reinforcements.
    EXPECT_EQ(war->playerCharacters.Count(), 3);
}

TEST_F(TeamAbilitiesTest, ADisposedReinforcementLeavesTheList) {
    autoAbility->SetAutoUse(true);
    StartBattle();
    // Five frames cover one spacing but not two, so exactly one reinforcement is out.
    Step(5);
    ASSERT_EQ(flag->warriors.size(), 1u);
    Remove(flag->warriors.front().get());
    // No frame is stepped after the removal: the list must drop the entry as part of the disposal.
    EXPECT_TRUE(flag->warriors.empty());
}

// VIP is sampled at war start: losing it during the war keeps the stronger reinforcement.
TEST_F(TeamAbilitiesTest, VipAtWarStartPicksTheVipWarriorForTheWholeWar) {
    // 200 health against the plain warrior's 100 lets the health check below tell which template
    // was used.
    engine::Template vipSoldier = Soldier(false, 200, enemySide);
    flag->vipWarrior = vipSoldier;
    auto* vip = engine::GameObject::Create("Vip")->AddComponent<TestVip>();
    autoAbility->SetAutoUse(true);
    StartBattle();
    EXPECT_TRUE(flag->isVip);
    // Flipped before any reinforcement is out, so a flag that asked about VIP at spawn time would
    // pick the plain warrior and fail.
    vip->subscribed = false;
    Step(5);
    ASSERT_EQ(flag->warriors.size(), 1u);
    auto* health = flag->warriors.front()->GetAbility<HealthAbility>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->StartHealth(), 200) << "the VIP warrior";
}

TEST_F(TeamAbilitiesTest, NoReloadAdvancesWhilePaused) {
    StartBattle();
    Page("PausePage");
    // No hero is spawned here, so the reload is filled in by hand to give the relay something to
    // count down.
    hero->reloadTime = 10;
    hero->currentReloadTime = 10;
    float earn = flag->currentReloadTime;
    float spacing = flag->currentReloadTimeAccumulate;
    Step(8);
    // Compared exactly: a paused frame must subtract nothing, not merely little.
    EXPECT_EQ(flag->currentReloadTime, earn);
    EXPECT_EQ(flag->currentReloadTimeAccumulate, spacing);
    EXPECT_EQ(hero->currentReloadTime, 10);
    Page("Back");
    Step(4);
    EXPECT_LT(flag->currentReloadTime, earn);
    EXPECT_LT(flag->currentReloadTimeAccumulate, spacing);
    EXPECT_LT(hero->currentReloadTime, 10);
}

TEST_F(TeamAbilitiesTest, AutoCastToggleIsStoredAndHidesTheHint) {
    EXPECT_FALSE(autoAbility->IsAutoUse());
    EXPECT_EQ(autoAbility->buttonImage->sprite, "AutoOff");
    EXPECT_TRUE(hint->activeSelf());
    autoAbility->ToggleAutoUseAbility();
    engine::SettingsStore& store = engine::SettingsStore::Current();
    EXPECT_EQ(store.GetInt(AutoAbility::kAutoUseKey), 1);
    EXPECT_EQ(store.GetInt(AutoAbility::kTutorialKey), 1);
    EXPECT_EQ(autoAbility->buttonImage->sprite, "AutoOn");
    EXPECT_FALSE(hint->activeSelf());
    // The second toggle clears only the auto-use setting; the tutorial mark stays, so the hint
    // does not return.
    autoAbility->ToggleAutoUseAbility();
    EXPECT_EQ(store.GetInt(AutoAbility::kAutoUseKey), 0);
    EXPECT_FALSE(hint->activeSelf()) << "the hint is gone for good";
}

TEST_F(TeamAbilitiesTest, SpeedUpWithoutVipStaysOff) {
    EXPECT_FALSE(speedUp->IsActive());
    EXPECT_EQ(speedUp->buttonImage->sprite, "SpeedDisabled");
    // No VIP object exists, so the toggle must be ignored and the setting must still read 0.
    speedUp->ToggleAutoUseAbility();
    EXPECT_EQ(engine::SettingsStore::Current().GetInt(SpeedUpAbility::kSpeedUpKey), 0);
}

TEST_F(TeamAbilitiesTest, SpeedUpToggledOutsideAWarOnlyWritesTheSetting) {
    engine::GameObject::Create("Vip")->AddComponent<TestVip>();
    // The control is only expected to notice the new subscription after a frame.
    Step();
    ASSERT_TRUE(speedUp->IsActive());
    speedUp->OnClick();
    EXPECT_EQ(engine::SettingsStore::Current().GetInt(SpeedUpAbility::kSpeedUpKey), 1);
    EXPECT_TRUE(speedUp->IsSpeedingUp());
    EXPECT_EQ(speedUp->buttonImage->sprite, "SpeedOn");
    // Outside a war the click changes setting and picture but leaves the game clock alone; the
    // stored setting takes effect at war start.
    EXPECT_FALSE(HasSpeedFactor(speedUp));

    StartBattle();
    EXPECT_TRUE(HasSpeedFactor(speedUp));
    EXPECT_EQ(GameTimeController::Instance()->modifiers.at(speedUp->GetInstanceID()),
              SpeedUpAbility::kFactor);
    speedUp->OnClick();
    EXPECT_FALSE(HasSpeedFactor(speedUp));
    speedUp->OnClick();
    EXPECT_TRUE(HasSpeedFactor(speedUp));
    // The end of the war takes the factor off the clock but keeps the player's choice for the next
    // war.
    war->CancelWar();
    EXPECT_FALSE(HasSpeedFactor(speedUp));
    EXPECT_EQ(engine::SettingsStore::Current().GetInt(SpeedUpAbility::kSpeedUpKey), 1);
}

TEST_F(TeamAbilitiesTest, TheHeroRelayTakesOnlyItsOwnSidesHero) {
    engine::Template heroSoldier = SoldierBuilder("Hero").Child<TestUltimate>("Ultimate").Build();
    Character* enemyHero = Spawn(heroSoldier, enemySide, engine::Vector3(0, 0, 60));
    // An enemy hero must leave the relay empty: no ability, a cooldown of 0, and a use that does
    // nothing.
    EXPECT_EQ(hero->HeroAbility(), nullptr);
    EXPECT_EQ(hero->NormalizedCooldown(), 0);
    hero->UseAbility();
    EXPECT_EQ(enemyHero->GetAbility<TestUltimate>()->casts, 0);

    Character* ownHero = Spawn(heroSoldier, playerSide, engine::Vector3(0, 0, -60));
    auto* ultimate = ownHero->GetAbility<TestUltimate>();
    ASSERT_EQ(hero->HeroAbility(), ultimate);
    EXPECT_EQ(hero->reloadTime, 5);
    // With 2.5 of 5 seconds left the normalized value is 2.5 / 5 = 0.5, and a use must be refused.
    ultimate->cooldownEnd = engine::Time::time() + 2.5;
    EXPECT_FLOAT_EQ(hero->NormalizedCooldown(), 0.5f);
    hero->UseAbility();
    EXPECT_EQ(ultimate->casts, 0);
    // A cooldown that ends exactly now already counts as over.
    ultimate->cooldownEnd = engine::Time::time();
    hero->UseAbility();
    EXPECT_EQ(ultimate->casts, 1);
    // TestUltimate does not move its own cooldownEnd, so the full 5 seconds are set by the relay
    // when it casts.
    EXPECT_EQ(hero->currentReloadTime, 5);
    Remove(ownHero);
    EXPECT_EQ(hero->HeroAbility(), nullptr);
}

TEST(FlagContentTest, BadFilesNameTheField) {
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    };
    // Each rejected row breaks one rule only, so the expected message does not depend on the order
    // of the checks.
    const Case cases[] = {
        {R"({"reloadTime": 8, "reloadAccumulateTime": 3, "warrior": "Swordsman", "vipWarrior": "Spearman",
             "targetLayers": [5]})",
         ""},
        {R"({"reloadAccumulateTime": 3, "warrior": "Swordsman", "vipWarrior": "Spearman", "targetLayers": []})",
         "reloadTime: missing"},
        {R"({"reloadTime": 0, "reloadAccumulateTime": 3, "warrior": "Swordsman", "vipWarrior": "Spearman",
             "targetLayers": []})",
         "reloadTime: must be above 0"},
        {R"({"reloadTime": 8, "reloadAccumulateTime": 3, "warrior": "Nobody", "vipWarrior": "Spearman",
             "targetLayers": []})",
         "warrior: no troop type named \"Nobody\""},
        {R"({"reloadTime": 8, "reloadAccumulateTime": 3, "warrior": "Swordsman", "vipWarrior": "Spearman",
             "targetLayers": [32]})",
         "targetLayers[0]: must be from 0 to 31"},
        {R"({"reloadTime": 8, "reloadAccumulateTime": 3, "warrior": "Swordsman", "vipWarrior": "Spearman",
             "targetLayers": [], "spare": 1})",
         "spare: unknown field"},
    };
    engine::Player player;
    AnimationContent animations = AnimationContent::LoadDefault();
    ArmyContent army = ArmyContent::LoadDefault(animations);
    std::filesystem::path file = std::filesystem::temp_directory_path() / "tovarin_flag_test.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            std::ofstream out(file);
            out << c.text;
        }
        std::string error;
        try {
            FlagContent content = FlagContent::Load(file, army);
            EXPECT_EQ(content.warrior, army.FindType("Swordsman"));
            // Layers become bits of a mask: layer 5 gives 1 << 5 = 32. Layer 32 would not fit in
            // 32 bits, hence the rejected row above.
            EXPECT_EQ(content.targetLayer, 1 << 5);
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        // The thrown message begins with the file's path. A bad row that loads leaves `error`
        // empty and fails here.
        if (*c.error)
            EXPECT_EQ(error, file.string() + ": " + c.error);
        else
            EXPECT_EQ(error, "");
    }
    std::filesystem::remove(file);
    EXPECT_NO_THROW(FlagContent::LoadDefault(army));
}

}  // namespace
}  // namespace Tovarin
