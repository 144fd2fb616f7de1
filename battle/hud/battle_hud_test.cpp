/*
 * Checks the battle HUD in two parts: ability buttons driven by a fake ability, and health bars
 * over the heroes of a war. BattleHudTest registers the HUD types and builds buttons the way the
 * screens do; HeroBarsTest adds a bar manager with two telling template names. The tests change
 * the state of the ability or the war, step where a value is only picked up by an update, and then
 * read the images, texts and active flags.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/combat/health_ability.h"
#include "battle/flow/war_test_fixture.h"
#include "battle/hud/ability_button.h"
#include "battle/hud/hero_health_bars.h"
#include "battle/hud/i_hero_reload.h"
#include "battle/hud/register_battle_hud_types.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace Tovarin {
namespace {

using war_test::kFrame;
using war_test::WarFixture;

// A team ability that the test drives by hand.
class FakeAbility : public engine::Behaviour, public ITeamAbilityView {
  public:
    bool IsAbilityActive() const override { return active; }
    float NormalizedCooldown() const override { return cooldown; }
    std::string AdditionalInfo() const override { return info; }
    void UseAbility() override { ++uses; }

    void SetActive(bool value) {
        // Stored before the event goes out, so a handler that asks IsAbilityActive already gets
        // the new answer.
        active = value;
        (value ? ViewActivated : ViewDeactivated).Invoke(this);
    }

    bool active = false;
    float cooldown = 1;
    // "0" is the text that keeps the flag's button on its single fill, so the fake starts in the
    // plain mode.
    std::string info = "0";
    int uses = 0;
};

// A hero's ultimate whose reload the test sets.
class ReloadingHero : public UnitFramework::Ability<Character>,
                      public virtual IHeroAbility,
                      public IHeroReload {
  public:
    float NormalizedCooldown() const override { return reload; }
    // Ready once nothing of the reload is left; with the starting value of 1 it is not.
    bool IsReady() const override { return reload <= 0; }
    float reload = 1;
};

class BattleHudTest : public WarFixture {
  protected:
    BattleHudTest() {
        RegisterBattleHudTypes();
        UnitFramework::RegisterAbilityType<ReloadingHero>();
    }

    engine::Template ReloadingHeroSoldier() {
        SoldierBuilder soldier("Hero");
        soldier.Speed(3).Health(100, 0, deathType).Model({idle, victory, run, death, strike}).Move(runType);
        soldier.Child<ReloadingHero>("Ultimate");
        return soldier.Build();
    }

    static engine::GameObject* Ui(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        engine::RectTransform::Ensure(*object);
        return object;
    }

    // The button, initialized the way the screen tree does it.
    template <class Button>
    Button* MakeButton(FakeAbility* ability) {
        engine::GameObject* object = Ui("AbilityButton");
        // Kept inactive while it is put together; initialization then decides from the ability
        // whether to show it.
        object->SetActive(false);
        auto* button = object->AddComponent<Button>();
        button->cooldownFill = Ui("Fill", object)->AddComponent<engine::Image>();
        button->additionalInfo = Ui("Info", object)->AddComponent<engine::Text>();
        // Must come before Initialize, which subscribes to the ability the button has at that
        // moment and does not run its body again.
        button->SetAbility(ability);
        // Goes through the interface because the button's own InitializeUI is protected.
        static_cast<IInitializableUI*>(button)->Initialize();
        return button;
    }

    FakeAbility* ability = engine::GameObject::Create("Ability")->AddComponent<FakeAbility>();
};

TEST_F(BattleHudTest, AButtonShowsWhileItsAbilityIsActiveWithItsReloadAndText) {
    auto* button = MakeButton<AbilityButton>(ability);
    // The fake starts inactive, so initialization leaves the button hidden.
    EXPECT_FALSE(button->gameObject().activeSelf());
    ability->SetActive(true);
    EXPECT_TRUE(button->gameObject().activeSelf());
    // Changing these raises no event: the button reads them in its own update, hence the step
    // before the checks.
    ability->cooldown = 0.25f;
    ability->info = "3";
    Step();
    EXPECT_EQ(button->cooldownFill->fillAmount(), 0.25f);
    EXPECT_EQ(button->additionalInfo->text(), "3");

    // Hidden, it stops following the ability.
    ability->SetActive(false);
    EXPECT_FALSE(button->gameObject().activeSelf());
    ability->cooldown = 0.75f;
    Step();
    // Hiding the button ended its updates, so the fill still shows 0.25 and not the new 0.75.
    EXPECT_EQ(button->cooldownFill->fillAmount(), 0.25f);
}

TEST_F(BattleHudTest, APressShrinksTheButtonAndItGrowsBackWhetherOrNotTheAbilityActs) {
    auto* button = MakeButton<AbilityButton>(ability);
    ability->SetActive(true);
    int raised = 0;
    button->onUseAbility = [&raised] { ++raised; };
    Step();
    button->UseAbility();
    // Read before any step: the press sets the small scale at once, and only the way back is a
    // tween.
    EXPECT_EQ(button->transform().localScale().x, AbilityButton::kPressedScale);
    EXPECT_EQ(ability->uses, 1);
    EXPECT_EQ(raised, 1);
    Step();  // a quarter second, past the 0.125 s of the tween
    EXPECT_EQ(button->transform().localScale().x, 1.0f);
}

TEST_F(BattleHudTest, TheFlagButtonSwapsToItsSubFillsWhileReinforcementsAreReady) {
    auto* button = MakeButton<FlagAbilityButton>(ability);
    for (int i = 0; i < 2; ++i)
        button->subCooldownFills.emplace_back(
            Ui("Sub", &button->gameObject())->AddComponent<engine::Image>());
    // The button disables the sub fills only when it leaves the sub mode, so they have to start
    // out disabled.
    for (const auto& sub : button->subCooldownFills) sub->set_enabled(false);
    ability->SetActive(true);
    ability->cooldown = 0.25f;
    Step();
    EXPECT_TRUE(button->cooldownFill->enabled());
    EXPECT_FALSE(button->isSub);

    // Any text other than "0" brings in the sub fills; the reload stays at 0.25 throughout.
    ability->info = "1";
    Step();
    EXPECT_TRUE(button->isSub);
    EXPECT_FALSE(button->cooldownFill->enabled());
    for (const auto& sub : button->subCooldownFills) {
        EXPECT_TRUE(sub->enabled());
        // Sub fills show progress rather than what is left of the reload: 1 - 0.25 = 0.75. The
        // single fill is disabled by now but still carries the value.
        EXPECT_EQ(sub->fillAmount(), 0.75f);
    }

    // Back at "0" the single fill returns and the sub fills go, which shows that the swap works in
    // both directions.
    ability->info = "0";
    Step();
    EXPECT_FALSE(button->isSub);
    EXPECT_TRUE(button->cooldownFill->enabled());
    for (const auto& sub : button->subCooldownFills) EXPECT_FALSE(sub->enabled());
}

TEST_F(BattleHudTest, TheFlagButtonShowsTheVipWarriorForSubscribers) {
    for (bool vip : {false, true}) {
        auto* button = MakeButton<FlagAbilityButton>(ability);
        button->warriorAvatar = Ui("Avatar", &button->gameObject())->AddComponent<engine::Image>();
        button->warriorSprite = "Warrior";
        button->vipWarriorSprite = "VipWarrior";
        button->isVipSubscribed = [vip] { return vip; };
        // The avatar is chosen in OnEnable, so the sprites and the callback have to be set before
        // the ability shows the button.
        ability->SetActive(true);
        EXPECT_EQ(button->warriorAvatar->sprite, vip ? "VipWarrior" : "Warrior");
        // Lets the next round's button start hidden, so that activating the ability enables it and
        // makes it choose its avatar.
        ability->SetActive(false);
    }
}

class HeroBarsTest : public BattleHudTest {
  protected:
    // The template's name is the only thing that tells a green bar from a red one in the tests, as
    // both are built alike.
    static engine::Template BarTemplate(const char* name) {
        return engine::Template(name, [](engine::GameObject& object) {
            engine::RectTransform::Ensure(object);
            auto* bar = object.AddComponent<HeroHealthBar>();
            bar->bar = Ui("Fill", &object)->AddComponent<engine::Image>();
            bar->levelText = Ui("Level", &object)->AddComponent<engine::Text>();
        });
    }

    HeroesHealthBarManager* MakeManager() {
        engine::GameObject* object = Ui("HeroBars");
        // The manager becomes active only after both templates are set.
        object->SetActive(false);
        auto* manager = object->AddComponent<HeroesHealthBarManager>();
        manager->healthBarTemplate = BarTemplate("GreenBar");
        manager->healthBarRedTemplate = BarTemplate("RedBar");
        object->SetActive(true);
        return manager;
    }

    // Five letters are enough to tell the templates apart, "Green" from "RedBa", and whatever
    // follows in an instance's name is left out.
    static std::string BaseName(const HeroHealthBar& bar) { return bar.gameObject().name().substr(0, 5); }
};

TEST_F(HeroBarsTest, EachHeroOfTheWarGetsABarWithItsLevelFromOneOverIt) {
    HeroesHealthBarManager* manager = MakeManager();
    // Spawned with Soldier(true), these two count as heroes for the manager; the plain soldiers
    // below do not.
    Character* ours = Spawn(Soldier(true), playerSide, engine::Vector3(-3, 0, 2));
    ours->SetLevel(0);
    Character* theirs = Spawn(Soldier(true), enemySide, engine::Vector3(4, 0, 20));
    theirs->SetLevel(2);
    Spawn(Soldier(), playerSide);
    Spawn(Soldier(), enemySide);
    // Before the war the heroes only wait in this list; starting the war turns them into bars and
    // empties it.
    ASSERT_EQ(manager->heroes.size(), 2u) << "soldiers get no bar";

    war->StartWar();
    ASSERT_EQ(manager->bars.size(), 2u);
    EXPECT_TRUE(manager->heroes.empty());
    // Kept as a Ref because the list is emptied at the war's end, and the last check still has to
    // ask whether the bar was destroyed.
    engine::Ref<HeroHealthBar> greenRef = manager->bars[0];
    HeroHealthBar* green = greenRef.get();
    HeroHealthBar* red = manager->bars[1].get();
    EXPECT_EQ(green->Hero(), ours);
    EXPECT_EQ(BaseName(*green), "Green");
    // Levels count from 0 in the character and from 1 on the bar: level 0 shows "1" and level 2
    // shows "3".
    EXPECT_EQ(green->levelText->text(), "1");
    EXPECT_EQ(red->Hero(), theirs);
    EXPECT_EQ(BaseName(*red), "RedBa");
    EXPECT_EQ(red->levelText->text(), "3");
    EXPECT_EQ(green->bar->fillAmount(), 1.0f);

    // The bar is placed over its hero in an update, so its position is compared only after a step.
    Step();
    engine::Camera* view = GameStateController::DefaultCamera();
    ASSERT_NE(view, nullptr);
    const engine::Vector3 expected = view->WorldToScreenPoint(ours->Position());
    EXPECT_NEAR(green->transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(green->transform().position().y, expected.y, 1e-3f);

    HealthAbility* health = ours->GetAbility<HealthAbility>();
    health->Damage(Damage{{}, {}, 25});
    // No step in between: the fill has to change along with the damage itself. The expected share
    // comes from the ability's own numbers, not from the 25 dealt.
    EXPECT_NEAR(green->bar->fillAmount(), health->Health() / health->StartHealth(), 1e-5f);
    EXPECT_LT(green->bar->fillAmount(), 1.0f);

    // A hero that goes takes its bar; the war's end takes the rest.
    Remove(theirs);
    Step();
    // The entry stays in the list and only its reference turns empty, so the other bar keeps its
    // index.
    EXPECT_FALSE(manager->bars[1]);
    war->CancelWar();
    Step();
    EXPECT_TRUE(manager->bars.empty());
    EXPECT_FALSE(greenRef) << "destroyed at the war's end";
}

}  // namespace
}  // namespace Tovarin
