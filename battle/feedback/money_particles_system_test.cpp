/*
 * Checks the coin tally and the floating coins in a small combat world with a war, a camera, a
 * canvas and a tally text. The fixture wires one MoneyParticlesSystem to them, and the tests kill
 * soldiers by direct damage, step frames and compare the public state with worked-out values. They
 * cover who pays, when the tally starts again, and the path, fade and removal of coins. Checks
 * made straight after a kill see the state before the next OnUpdate, so the place of each Step
 * matters.
 */
#include "battle/feedback/money_particles_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combat/health_test_fixture.h"
#include "battle/feedback/register_battle_feedback_types.h"
#include "battle/flow/war_manager.h"
#include "engine/camera/camera.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tovarin::combat_test {
namespace {

class MoneyParticlesTest : public ::testing::Test {
  protected:
    MoneyParticlesTest() {
        RegisterBattleFeedbackTypes();
        war = engine::GameObject::Create("WarManager")->AddComponent<WarManager>();
        war->playersGroup = world.playerSide;
        war->botGroup = world.enemySide;

        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->transform().set_position({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->set_isMain(true);
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        // A scale other than 1 makes the canvas rect differ from the screen size, so a projection
        // that left out the canvas scale would miss the places expected below.
        canvas->set_scaleFactor(2);
        engine::GameObject* textObject = engine::GameObject::Create("MoneyText", canvasObject);
        engine::RectTransform::Ensure(*textObject);
        text = textObject->AddComponent<engine::Text>();
        coins = engine::GameObject::Create("Coins", canvasObject);
        engine::RectTransform::Ensure(*coins);
        // A child that is there before any coin, so the tests can see that coins are put in front
        // of it in the child order.
        engine::RectTransform::Ensure(*engine::GameObject::Create("Frame", coins));

        engine::GameObject* object = engine::GameObject::Create("MoneyParticles");
        // Kept inactive while the references are filled in, so the system is enabled with all of
        // them set.
        object->SetActive(false);
        money = object->AddComponent<MoneyParticlesSystem>();
        money->moneyText = text;
        money->enemyGroup = world.enemySide;
        money->moneyTemplate = engine::Template("Coin", [](engine::GameObject& coin) {
            engine::RectTransform::Ensure(coin);
            coin.AddComponent<engine::Image>()->sprite = "coin";
        });
        money->mainCamera = camera;
        money->canvas = canvas;
        money->moneyParent = &coins->transform();
        // Different values for x and y, so a missing or swapped offset shows up in the placement
        // checks.
        money->canvasMoneyOffset = {5, 7, 0};
        object->SetActive(true);
        world.Step();
    }

    Character* Spawn(const CharactersGroupPtr& side, engine::Vector3 at = {}) {
        return world.Spawn(soldier, side, at);
    }
    // One hit of 1000 is meant to kill at once, so the tally can be checked on the next line
    // without a frame between.
    static void Kill(Character* unit) { CombatWorld::HealthOf(unit)->Damage({{}, nullptr, 1000}); }
    float TextScale() const { return text->transform().localScale().x; }

    // Must be declared before soldier, whose initializer calls it: members are initialized in the
    // order of declaration.
    CombatWorld world;
    engine::Template soldier = world.SoldierTemplate({.attack = false, .agent = false});
    WarManager* war = nullptr;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* coins = nullptr;
    MoneyParticlesSystem* money = nullptr;
};

TEST_F(MoneyParticlesTest, EnemyDeathsPayTenEachAndOwnDeathsNothing) {
    std::vector<Character*> enemies;
    std::vector<Character*> players;
    // One more of each side than are killed, so the war runs throughout.
    for (int i = 0; i < 8; ++i) enemies.push_back(Spawn(world.enemySide, {static_cast<float>(i), 0, 5}));
    for (int i = 0; i < 3; ++i) players.push_back(Spawn(world.playerSide, {static_cast<float>(i), 0, -5}));
    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    EXPECT_EQ(text->text(), "0");

    struct Death {
        bool enemy;
        int tally;
    };
    // Seven enemy deaths and two own ones, mixed, so the tally has to stay put in the middle of a
    // run and not just at its start. Each tally is the total after that death: 7 times 10 ends at
    // 70.
    const Death deaths[] = {{true, 10},  {true, 20}, {false, 20}, {true, 30}, {true, 40},
                            {false, 40}, {true, 50}, {true, 60},  {true, 70}};
    size_t nextEnemy = 0;
    size_t nextPlayer = 0;
    for (const Death& death : deaths) {
        // Counted just before the kill, because coins of earlier deaths may have run out during
        // the steps between.
        size_t floating = money->moneySprites.size();
        Kill(death.enemy ? enemies[nextEnemy++] : players[nextPlayer++]);
        EXPECT_EQ(money->moneyCount, death.tally);
        EXPECT_EQ(text->text(), std::to_string(death.tally));
        // No frame has passed since the kill, so the punch is still at its full 1.25. An own death
        // must leave the scale at 1.
        EXPECT_EQ(TextScale(), death.enemy ? MoneyParticlesSystem::kTextPunchScale : 1.0f);
        EXPECT_EQ(money->moneySprites.size(), floating + (death.enemy ? 1 : 0));
        world.Step();
        EXPECT_EQ(TextScale(), 1.0f);
    }
    // Long enough for the floating coins to go; the tally must not fall with them.
    world.Step(8);
    EXPECT_EQ(money->moneyCount, 70);
    EXPECT_EQ(text->text(), "70");
    EXPECT_TRUE(war->IsWarRunning());
}

TEST_F(MoneyParticlesTest, EveryWarStartBeginsTheTallyAgain) {
    Character* player = Spawn(world.playerSide);
    std::vector<Character*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(Spawn(world.enemySide, {static_cast<float>(i), 0, 5}));
    // A leftover value that no kill produced, so the 0 below can come from nothing but the war
    // start.
    money->moneyCount = 55;
    war->StartWar();
    EXPECT_EQ(money->moneyCount, 0);
    EXPECT_EQ(text->text(), "0");

    for (int i = 0; i < 3; ++i) Kill(enemies[i]);
    world.Step();
    war->CancelWar();
    // Kept for the rewards until the next war.
    EXPECT_EQ(money->moneyCount, 30);

    // The second start shows that the subscription to Started outlives a cancelled war.
    war->StartWar();
    ASSERT_TRUE(war->IsWarRunning());
    EXPECT_EQ(money->moneyCount, 0);
    EXPECT_EQ(text->text(), "0");
    Kill(enemies[3]);
    EXPECT_EQ(money->moneyCount, 10);
    EXPECT_EQ(text->text(), "10");
    ASSERT_TRUE(CombatWorld::HealthOf(player)->IsAlive());
}

TEST_F(MoneyParticlesTest, CoinsRiseFadeAndGoAfterASecond) {
    Character* first = Spawn(world.enemySide, {0, 0, 0});
    Character* second = Spawn(world.enemySide, {2, 0, 4});
    // No war has been started: a death pays whether or not a war is running.
    Kill(first);
    ASSERT_EQ(coins->childCount(), 2u);
    engine::GameObject* firstCoin = coins->GetChild(0);  // drawn below the rest
    EXPECT_EQ(coins->GetChild(1)->name(), "Frame");
    engine::Image* firstImage = firstCoin->GetComponent<engine::Image>();

    // Uses the screen size directly, where the system multiplies canvas rect and scale, so the two
    // ways of reaching the place check each other. The parameter hides the fixture's world inside
    // the lambda.
    auto expectedPlace = [&](engine::Vector3 world) {
        engine::Vector3 viewport = camera->WorldToViewportPoint(world);
        return money->canvasMoneyOffset +
               engine::Vector3(static_cast<float>(engine::Screen::width()) * viewport.x,
                               static_cast<float>(engine::Screen::height()) * viewport.y, 0);
    };
    auto expectPlaced = [&](engine::GameObject* coin, engine::Vector3 world) {
        engine::Vector3 at = coin->transform().position();
        engine::Vector3 expected = expectedPlace(world);
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 1e-3f);
    };

    world.Step(2);
    EXPECT_FLOAT_EQ(firstImage->color().a, 1 - 2 * kFrame);
    expectPlaced(firstCoin, {0, 2 * kFrame, 0});
    Kill(second);
    // The newest coin is the first child, which moves the first coin to index 1.
    engine::GameObject* secondCoin = coins->GetChild(0);
    world.Step();
    EXPECT_FLOAT_EQ(firstImage->color().a, 1 - 3 * kFrame);
    expectPlaced(firstCoin, {0, 3 * kFrame, 0});
    expectPlaced(secondCoin, {2, kFrame, 4});
    ASSERT_EQ(money->moneyTransfroms.size(), 2u);

    // The first coin's second is up; the second coin takes its entry and goes on rising.
    world.Step(2);
    ASSERT_EQ(money->moneyTransfroms.size(), 1u);
    EXPECT_EQ(money->moneyTransfroms[0].get(), secondCoin->GetComponent<engine::RectTransform>());
    // Three frames since the second death give exactly three rises. Had the loop stepped past the
    // entry after the swap, the moved coin would have missed one and stood at 2 * kFrame.
    EXPECT_EQ(money->moneyPositions[0], engine::Vector3(2, 3 * kFrame, 4));
    expectPlaced(secondCoin, {2, 3 * kFrame, 4});
    world.Step(2);
    EXPECT_TRUE(money->moneyTransfroms.empty());
    EXPECT_TRUE(money->moneySprites.empty());
    EXPECT_TRUE(money->moneyPositions.empty());
    // What remains is Frame; both coin objects are destroyed, not just dropped from the lists.
    EXPECT_EQ(coins->childCount(), 1u);
    EXPECT_EQ(money->moneyCount, 20);
}

}  // namespace
}  // namespace Tovarin::combat_test
