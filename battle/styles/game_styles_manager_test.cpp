/*
 * Plays the styles manager and the style buttons in a small running game with three sides and two
 * styles. Each test builds a StylesWorld, adds a manager with a starting style, spawns units and
 * then looks at the model each unit shows, what the manager follows and what was logged. Every
 * side of every style has its own model name, so a name such as "Bear" proves both the style and
 * the side that were used. Steps of the player drive spawning and disposal, so a spawned or
 * restored unit is examined after a frame has run.
 */
#include "battle/styles/game_styles_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/animation/character_animation.h"
#include "battle/animation/character_animation_type.h"
#include "battle/army/battlefield_builder.h"
#include "battle/army/squad_info.h"
#include "battle/styles/game_style_button.h"
#include "battle/styles/register_battle_styles_types.h"
#include "battle/world/character.h"
#include "battle/world/character_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/jobs/jobs.h"
#include "engine/render/renderer.h"
#include "engine/time/player.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"

namespace Tovarin {
namespace {

using LifetimeManagement::LifetimePool;

constexpr float kFrame = 0.25f;

// Wraps the registration in a constructor so that it can run as the first member of StylesWorld,
// ahead of the player.
struct StylesTestTypes {
    StylesTestTypes() { RegisterBattleStylesTypes(); }
};

CharactersGroupPtr MakeSide(const std::string& name) {
    auto group = std::make_shared<CharactersGroup>();
    group->set_name(name);
    return group;
}

std::shared_ptr<const CharacterAnimation> IdleAnimation() {
    // Built on first use and then shared by all models of the test run.
    static auto idle = [] {
        auto animation = std::make_shared<CharacterAnimation>("Idle");
        animation->type = std::make_shared<CharacterAnimationType>("Idle");
        animation->slice.duration = 1;
        animation->slice.loop = true;
        return animation;
    }();
    return idle;
}

// A model object named after the template, on `object`.
void AddModel(engine::GameObject& object, const std::string& name) {
    object.set_name(name);
    object.AddComponent<engine::MeshRenderer>();
    object.AddComponent<AnimatorAbility>()->animations = {IdleAnimation()};
}

// The name is captured by value, since the template may build copies long after the caller's
// string is gone.
engine::Template ModelTemplate(const std::string& name) {
    return engine::Template(name, [name](engine::GameObject& object) { AddModel(object, name); });
}

// An army style with a model for exactly one type; a unit of another type finds nothing in it,
// which the tests about lacking types rely on.
std::shared_ptr<ArmyStyle> MakeArmyStyle(const std::string& name, const SquadInfoPtr& type,
                                         const engine::Template& model) {
    auto style = std::make_shared<ArmyStyle>();
    style->set_name(name);
    style->setup.push_back({"", type, model});
    // Fills in the entry's display name from its type and model, for example "Swordsman: Red",
    // which a test below reads back.
    style->OnValidate();
    return style;
}

// What this manager logs; units log other things of their own.
std::vector<std::string> ModelErrorTexts(const engine::CapturingLogSink& log) {
    // Keeps only errors containing "models on initialize", in the order they were logged.
    std::vector<std::string> texts;
    for (const std::string& text : log.Texts(engine::LogLevel::Error))
        if (text.find("models on initialize") != std::string::npos) texts.push_back(text);
    return texts;
}
int ModelErrors(const engine::CapturingLogSink& log) {
    return static_cast<int>(ModelErrorTexts(log).size());
}

// The game around each test: a player, three sides, a soldier type and the styles Classic and
// Wilds. The order of its members is part of how it works.
class StylesWorld {
  public:
    StylesWorld() : player(std::make_unique<engine::Player>()) {
        // The third side is neither the player's nor the enemy's, so its units fall through to the
        // neutral army style.
        BuildBattlefield({playerSide, enemySide, {thirdSide}}, BattlefieldOptions(BattlefieldParts::None()));
        classic = MakeStyle("Classic", "Blue", "Red", "Grey");
        wilds = MakeStyle("Wilds", "Wolf", "Bear", "Boar");
    }
    // Ends the player while the sides, types and styles still exist. Left to the default order
    // they would go first, as members declared later are destroyed earlier.
    ~StylesWorld() { player.reset(); }

    // `ourType` is the one type the player's army style has a model for (the soldier when null).
    GameStylePtr MakeStyle(const std::string& name, const std::string& ours, const std::string& theirs,
                           const std::string& others, const SquadInfoPtr& ourType = nullptr) {
        auto style = std::make_shared<GameStyle>();
        style->set_name(name);
        // Only the player's army takes the other type; the bot and neutral armies keep the
        // soldier. A style made for the Archer therefore lacks the Swordsman on one side alone.
        style->playerArmyStyle =
            MakeArmyStyle(name + "Player", ourType ? ourType : soldierType, ModelTemplate(ours));
        style->botArmyStyle = MakeArmyStyle(name + "Bot", soldierType, ModelTemplate(theirs));
        style->neutralArmyStyle = MakeArmyStyle(name + "Neutral", soldierType, ModelTemplate(others));
        return style;
    }

    GameStylesManager* AddManager(const GameStylePtr& style) {
        engine::GameObject* object = engine::GameObject::Create("GameStylesManager");
        // Held inactive while the fields are filled in, so the manager is constructed with its
        // sides and style in place; Construct reads the style to prepare the pools.
        object->SetActive(false);
        auto* manager = object->AddComponent<GameStylesManager>();
        manager->playersGroup = playerSide;
        manager->enemyGroup = enemySide;
        manager->gameStyle = style;
        object->SetActive(true);
        return manager;
    }

    // A unit with a built-in model, like the game's unit templates.
    engine::Template SoldierTemplate(const SquadInfoPtr& type) {
        return engine::Template("Soldier", [type](engine::GameObject& object) {
            object.AddComponent<Character>()->squadInfo = type;
            // The model sits on a child object, so it can be found by name and its renderer
            // checked after the unit has been given another model.
            AddModel(*engine::GameObject::Create("BuiltIn", &object), "BuiltIn");
        });
    }

    Character* Spawn(const CharactersGroupPtr& side, const SquadInfoPtr& type = nullptr) {
        auto* character = LifetimePool::GetInstance<Character>(SoldierTemplate(type ? type : soldierType),
                                                               nullptr, {}, engine::Quaternion::identity);
        // Set before the frame runs, because the manager picks the model by side when the unit
        // comes alive. Any later and the unit would count as neutral.
        character->group = side;
        Step();
        return character;
    }

    // The name of the model the unit shows now.
    static std::string ModelName(Character* character) {
        AnimatorAbility* model = character->GetAbility<AnimatorAbility>();
        // A dash stands for a unit with no model, so a failed comparison reads clearly and needs
        // no null check in the tests.
        return model ? model->gameObject().name() : "-";
    }

    void Step(int frames = 1) { player->StepFrames(frames, kFrame); }

    // Declared before the player so that the types are registered by the time the player is made.
    StylesTestTypes types;
    std::unique_ptr<engine::Player> player;
    CharactersGroupPtr playerSide = MakeSide("Player");
    CharactersGroupPtr enemySide = MakeSide("Enemy");
    CharactersGroupPtr thirdSide = MakeSide("Wild");
    SquadInfoPtr soldierType = std::make_shared<SquadInfo>("Swordsman");
    GameStylePtr classic;
    GameStylePtr wilds;
};

// Covers the three branches of the side lookup: player, enemy and anything else.
TEST(GameStylesManager, EachSideGetsItsArmyStylesModelInPlaceOfTheBuiltInOne) {
    StylesWorld world;
    GameStylesManager* manager = world.AddManager(world.classic);
    engine::CapturingLogSink log;
    struct Case {
        CharactersGroupPtr side;
        const char* model;
    };
    for (const Case& c :
         {Case{world.playerSide, "Blue"}, Case{world.enemySide, "Red"}, Case{world.thirdSide, "Grey"}}) {
        SCOPED_TRACE(c.side->name());
        Character* unit = world.Spawn(c.side);
        EXPECT_EQ(StylesWorld::ModelName(unit), c.model);
        // The manager's record and the unit's own ability must be the same object, not merely
        // models of the same name.
        EXPECT_EQ(manager->ModelOf(unit), unit->GetAbility<AnimatorAbility>());
        EXPECT_TRUE(unit->GetAbility<AnimatorAbility>()->IsLifetimeInitialized());
        // The built-in model is off the unit and unseen.
        auto* builtIn = unit->gameObject().transform().Find("BuiltIn");
        // Asserted because the next line goes through the pointer.
        ASSERT_NE(builtIn, nullptr);
        EXPECT_FALSE(builtIn->gameObject().GetComponent<engine::MeshRenderer>()->enabled());
    }
    EXPECT_EQ(manager->ModelCount(), 3);
    // Taking off a built-in model is silent; only a model that came from a style counts as an
    // error.
    EXPECT_EQ(ModelErrors(log), 0);
    EXPECT_EQ(world.classic->botArmyStyle->setup[0].name, "Swordsman: Red");
}

TEST(GameStylesManager, SetStyleSwapsTheModelsOfLivingUnitsAndTellsListeners) {
    StylesWorld world;
    GameStylesManager* manager = world.AddManager(world.classic);
    Character* ours = world.Spawn(world.playerSide);
    Character* theirs = world.Spawn(world.enemySide);
    // Remembered before the switch, as afterwards the unit no longer leads to it.
    AnimatorAbility* oldModel = ours->GetAbility<AnimatorAbility>();
    std::vector<std::string> heard;
    GameStylesManager::StyleChanged()->Add(
        [&](GameStylesManager* m) { heard.push_back(m->GameStyle()->name()); });
    // Starts after the units are spawned, so the errors counted below belong to the switch.
    engine::CapturingLogSink log;

    manager->SetStyle(world.wilds);

    EXPECT_EQ(StylesWorld::ModelName(ours), "Wolf");
    EXPECT_EQ(StylesWorld::ModelName(theirs), "Bear");
    EXPECT_EQ(manager->ModelOf(ours), ours->GetAbility<AnimatorAbility>());
    // Still two, not four: each unit's old entry is replaced, not joined by a second one.
    EXPECT_EQ(manager->ModelCount(), 2);
    EXPECT_EQ(heard, std::vector<std::string>{"Wilds"});
    // One error per swapped unit, in the order they came alive, since the switch walks the list in
    // that order.
    EXPECT_EQ(ModelErrorTexts(log),
              (std::vector<std::string>{
                  "units should not have models on initialize " + ours->gameObject().name(),
                  "units should not have models on initialize " + theirs->gameObject().name()}));
    // The old model went back to its pool, off the unit.
    EXPECT_FALSE(oldModel->IsLifetimeInitialized());
    // Waiting copies equal to all copies means that none of the old style's player models is still
    // in use.
    EXPECT_EQ(LifetimePool::WaitingCount(world.classic->playerArmyStyle->setup[0].animatorTemplate),
              LifetimePool::CopyCount(world.classic->playerArmyStyle->setup[0].animatorTemplate));

    // A unit that comes alive afterwards gets the new style without complaint.
    log.Clear();
    // The new unit shows its built-in model when the style reaches it, so no error is logged,
    // unlike for the units swapped above.
    EXPECT_EQ(StylesWorld::ModelName(world.Spawn(world.thirdSide)), "Boar");
    EXPECT_EQ(ModelErrors(log), 0);
}

TEST(GameStylesManager, AStyleLackingATypeKeepsItsUnitsModelAndALaterSwitchStillReachesIt) {
    StylesWorld world;
    GameStylesManager* manager = world.AddManager(world.classic);
    Character* first = world.Spawn(world.playerSide);
    Character* second = world.Spawn(world.playerSide);
    Character* theirs = world.Spawn(world.enemySide);
    AnimatorAbility* blue = first->GetAbility<AnimatorAbility>();
    // Its player army knows only the Archer, so both player soldiers are without a model while the
    // enemy's Swordsman still has one.
    GameStylePtr partial =
        world.MakeStyle("Partial", "Fox", "Lynx", "Hare", std::make_shared<SquadInfo>("Archer"));
    engine::CapturingLogSink log;

    manager->SetStyle(partial);

    EXPECT_EQ(StylesWorld::ModelName(first), "Blue");
    // The kept model is recognised as a style's by its id and recorded again, so the manager
    // reports the very same object.
    EXPECT_EQ(manager->ModelOf(first), blue);
    EXPECT_EQ(StylesWorld::ModelName(theirs), "Lynx");
    // Two soldiers lack a model but share army and type, so there is a single warning.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"no model for Swordsman in PartialPlayer"});

    manager->SetStyle(world.wilds);

    // Both units were left out by the previous switch; they get the new model because they stayed
    // in the list.
    for (Character* unit : {first, second}) {
        EXPECT_EQ(StylesWorld::ModelName(unit), "Wolf");
        EXPECT_EQ(manager->ModelOf(unit), unit->GetAbility<AnimatorAbility>());
    }
    EXPECT_EQ(StylesWorld::ModelName(theirs), "Bear");
    // Two player units and one enemy, each listed once after two switches.
    EXPECT_EQ(manager->ModelCount(), 3);
}

// The unit is followed from the start with an empty model entry, and that is what lets the later
// switch find it.
TEST(GameStylesManager, AUnitThatCameAliveWithoutAStyleModelGetsOneFromALaterStyle) {
    StylesWorld world;
    GameStylesManager* manager = world.AddManager(world.classic);
    auto archer = std::make_shared<SquadInfo>("Archer");
    Character* unit = world.Spawn(world.playerSide, archer);
    // Makes sure the starting style really gave nothing, or the rest would prove little.
    ASSERT_EQ(StylesWorld::ModelName(unit), "BuiltIn");
    GameStylePtr archers = world.MakeStyle("Archers", "Fox", "Lynx", "Hare", archer);
    engine::CapturingLogSink log;

    manager->SetStyle(archers);

    EXPECT_EQ(StylesWorld::ModelName(unit), "Fox");
    EXPECT_EQ(manager->ModelOf(unit), unit->GetAbility<AnimatorAbility>());
    // The model replaced here is the built-in one, whose id was never recorded as a style's, so
    // the switch is silent.
    EXPECT_EQ(ModelErrors(log), 0);
}

TEST(GameStylesManager, ADisposedUnitLeavesAndItsModelGoesBackToThePool) {
    StylesWorld world;
    GameStylesManager* manager = world.AddManager(world.classic);
    Character* unit = world.Spawn(world.playerSide);
    const engine::Template& blue = world.classic->playerArmyStyle->setup[0].animatorTemplate;
    // The difference between all copies and waiting copies is the number in use: one, on the unit
    // just spawned.
    EXPECT_EQ(LifetimePool::CopyCount(blue) - LifetimePool::WaitingCount(blue), 1);

    // Restores the unit, not its model; the checks below show that the model follows it back to
    // its own pool.
    LifetimePool::RestoreInstance(&unit->gameObject());
    world.Step();

    EXPECT_EQ(manager->ModelCount(), 0);
    // The pointer still serves as a key after disposal because the unit object is kept by its
    // pool.
    EXPECT_EQ(manager->ModelOf(unit), nullptr);
    EXPECT_EQ(LifetimePool::CopyCount(blue), LifetimePool::WaitingCount(blue));
}

TEST(GameStylesManager, ATypeTheStyleLacksKeepsItsBuiltInModel) {
    StylesWorld world;
    GameStylesManager* manager = world.AddManager(world.classic);
    engine::CapturingLogSink log;
    Character* unit = world.Spawn(world.playerSide, std::make_shared<SquadInfo>("Archer"));
    EXPECT_EQ(StylesWorld::ModelName(unit), "BuiltIn");
    // Null although the unit shows a model: ModelOf reports only models that came from a style.
    EXPECT_EQ(manager->ModelOf(unit), nullptr);
    EXPECT_EQ(ModelErrors(log), 0);
}

// The second manager is given the other style, so a model from it would show at once that it had
// acted.
TEST(GameStylesManager, ASecondManagerLogsAndStaysPassive) {
    StylesWorld world;
    GameStylesManager* first = world.AddManager(world.classic);
    engine::CapturingLogSink log;
    GameStylesManager* second = world.AddManager(world.wilds);
    // Counts the one exception logged when the second manager finds the place taken.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1u);
    EXPECT_EQ(GameStylesManager::Instance(), first);

    Character* unit = world.Spawn(world.enemySide);
    // "Red" is the first manager's enemy model; the second would have given "Bear".
    EXPECT_EQ(StylesWorld::ModelName(unit), "Red");
    EXPECT_EQ(second->ModelCount(), 0);
}

TEST(GameStyleButton, OnlyTheButtonOfAnotherStyleIsClickableAndAClickSelectsIt) {
    StylesWorld world;
    GameStylesManager* manager = world.AddManager(world.classic);
    // The engine button is added first, so it is already on the object when the style button joins
    // it.
    auto makeButton = [](const GameStylePtr& style) {
        engine::GameObject* object = engine::GameObject::Create("StyleButton " + style->name());
        object->AddComponent<engine::Button>();
        object->AddComponent<GameStyleButton>()->gameStyle = style;
        return object->GetComponent<engine::Button>();
    };
    engine::Button* classicButton = makeButton(world.classic);
    engine::Button* wildsButton = makeButton(world.wilds);
    // The frame lets the buttons set their initial state before it is checked.
    world.Step();
    EXPECT_FALSE(classicButton->interactable());
    EXPECT_TRUE(wildsButton->interactable());

    wildsButton->Click();

    EXPECT_EQ(manager->GameStyle(), world.wilds);
    // The click changes both buttons, not just the one clicked: the former style can be chosen
    // again and the new one cannot.
    EXPECT_TRUE(classicButton->interactable());
    EXPECT_FALSE(wildsButton->interactable());
}

TEST(GameStyleButton, ALocationButtonShowsItsSceneryAloneAndRefreshesEveryButton) {
    StylesWorld world;
    world.AddManager(world.classic);
    engine::GameObject* sceneries = engine::GameObject::Create("Sceneries");
    engine::GameObject* hills = engine::GameObject::Create("Hills", sceneries);
    engine::GameObject* coast = engine::GameObject::Create("Coast", sceneries);
    // Leaves Hills as the one scenery shown at the start, so its button is the one that cannot be
    // clicked.
    coast->SetActive(false);
    auto makeButton = [](engine::GameObject* location) {
        engine::GameObject* object = engine::GameObject::Create("LocationButton " + location->name());
        auto* button = object->AddComponent<engine::Button>();
        // Only a location is set and no style, so the click is about scenery alone.
        object->AddComponent<GameStyleButton>()->location = location;
        return button;
    };
    engine::Button* hillsButton = makeButton(hills);
    engine::Button* coastButton = makeButton(coast);
    int heard = 0;
    GameStylesManager::StyleChanged()->Add([&](GameStylesManager*) { ++heard; });
    world.Step();
    EXPECT_FALSE(hillsButton->interactable());
    EXPECT_TRUE(coastButton->interactable());

    coastButton->Click();

    // Showing one scenery hides its sibling, so the two are never both active after a click.
    EXPECT_FALSE(hills->activeSelf());
    EXPECT_TRUE(coast->activeSelf());
    // Exactly one event in all: the first frame raised none and the click raised one, which is how
    // other buttons learn of the change.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(hillsButton->interactable());
    EXPECT_FALSE(coastButton->interactable());
}

}  // namespace
}  // namespace Tovarin
