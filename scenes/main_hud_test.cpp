/*
 * Runs the whole main scene through MainGame and checks that what BuildMainHud set up works with
 * the live game. Each test starts its own game, drives it by pressing page buttons or calling
 * managers, steps some frames and then reads the UI components. The steps matter: counters, button
 * states and fills are compared after at least one frame has passed since the change. Where a page
 * has to open first, WaitFor comes before the next press.
 */
#include "scenes/main_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/army/army_manager.h"
#include "battle/army/team_character.h"
#include "battle/flow/war_manager.h"
#include "battle/heroes/hero_ability.h"
#include "battle/hud/ability_button.h"
#include "battle/hud/hero_ability_button.h"
#include "battle/hud/hero_health_bars.h"
#include "battle/team/flag_ability.h"
#include "battle/team/hero_use_ability.h"
#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/render/shader.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/hud/canvas_manager.h"
#include "meta/wallet/bag_ability.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/canvas/canvas_dpi_scaler.h"
#include "shell/canvas/screen_widgets.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

using Game = MainGame;

// Reads x alone as the button's scale. The page number indexes mainButtons directly, which relies
// on the order in which the bottom bar was built.
float TabScale(const CanvasManager& canvas, int page) {
    return canvas.mainButtons[page]->transform().localScale().x;
}

// Selects the arena first so that the return to the campaign page is a real change; that page is
// already the selected one at the start.
TEST(MainHudTest, TheContinueButtonSelectsItsModesPageOnTheBottomBar) {
    MainGame game;
    CanvasManager* canvas = CanvasManager::Instance();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->mainButtons.size(), 5u);
    ASSERT_TRUE(canvas->mainButtonsSlider);
    EXPECT_EQ(canvas->previousPage, CanvasManager::kLevelsPage);

    // Another page is selected; then a campaign battle is set up and left through the continue button.
    canvas->SelectPage(CanvasManager::kArenaPage);
    // The scale is read after ten frames, which gives the selected button time to reach its full
    // size.
    game.Step(10);
    EXPECT_NEAR(TabScale(*canvas, CanvasManager::kArenaPage), CanvasManager::kSelectedButtonScale, 1e-5f);
    WaitFor(game, "HomePage");
    PageButton("HomePage", MainScreens::kPlayButton)->Click();
    WaitFor(game, "BattleSettingsPage");
    EndBattleButton* button = Game::ContinueButton();
    ASSERT_NE(button, nullptr);
    button->OnEndBattleClick();
    // Checked right after the handler with no step between: the page number changes at once, while
    // the button scales and the indicator are read only after more frames.
    EXPECT_EQ(canvas->previousPage, CanvasManager::kLevelsPage);
    WaitFor(game, "HomePage");
    game.Step(10);
    EXPECT_NEAR(TabScale(*canvas, CanvasManager::kLevelsPage), CanvasManager::kSelectedButtonScale, 1e-5f);
    EXPECT_NEAR(TabScale(*canvas, CanvasManager::kArenaPage), 1.0f, 1e-5f);
    // The indicator stands one above the page index, the same offset BuildBottomBar uses.
    EXPECT_NEAR(canvas->mainButtonsSlider->value(), CanvasManager::kLevelsPage + 1.0f, 1e-5f);
}

TEST(MainHudTest, TheCoinCountersFollowTheWallet) {
    MainGame game;
    BagAbility* wallet = Game::Wallet();
    ASSERT_NE(wallet, nullptr);
    CanvasManager* canvas = CanvasManager::Instance();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->softCoinText);
    ASSERT_TRUE(canvas->hardCoinText);
    EXPECT_EQ(canvas->softCoinText->text(), wallet->SoftCoin.PostfixString());
    EXPECT_EQ(canvas->hardCoinText->text(), wallet->HardCoin.PostfixString());

    // Spending has to succeed for the test to go on, so the starting wallet must hold at least 300
    // soft coins.
    ASSERT_TRUE(wallet->SoftCoin.Spend(300));
    wallet->HardCoin + 5;
    // One frame must be enough for both counters to catch up with the wallet.
    game.Step();
    EXPECT_EQ(canvas->softCoinText->text(), wallet->SoftCoin.PostfixString());
    EXPECT_EQ(canvas->hardCoinText->text(), wallet->HardCoin.PostfixString());
}

// On the setup page the fight button follows the player's field: emptied, it cannot be pressed.
TEST(MainHudTest, TheFightButtonAndTheArmyCountsFollowTheLiveArmies) {
    MainGame game;
    WaitFor(game, "HomePage");
    PageButton("HomePage", MainScreens::kPlayButton)->Click();
    WaitFor(game, "BattleSettingsPage");
    CanvasManager* canvas = CanvasManager::Instance();
    WarManager* war = WarManager::Instance();
    ASSERT_NE(war, nullptr);
    engine::Button* fight = PageButton("BattleSettingsPage", MainScreens::kFightButton);
    // The button found by its page and name must be the very one bound to the canvas manager, or
    // the checks below would watch another button.
    ASSERT_EQ(canvas->startBattleButton.get(), fight);
    game.Step();
    // The field must start with troops; otherwise the button could not go from pressable to
    // locked.
    ASSERT_GT(war->playerCharacters.Count(), 0);
    EXPECT_TRUE(fight->interactable());
    EXPECT_EQ(canvas->player.armyCount->text(), std::to_string(war->playerCharacters.Count()));
    EXPECT_EQ(canvas->enemy.armyCount->text(), std::to_string(war->botCharacters.Count()));

    // Takes the first unit each time while the list shrinks. This relies on RestoreInstance
    // removing the unit from playerCharacters at once; if removal waited for a frame, the loop
    // would not end.
    while (war->playerCharacters.Count() > 0)
        LifetimeManagement::LifetimePool::RestoreInstance(&war->playerCharacters[0]->gameObject());
    game.Step();
    EXPECT_EQ(canvas->player.armyCount->text(), "0");
    EXPECT_FALSE(fight->interactable());
}

TEST(MainHudTest, TheKitRunsInTheScene) {
    MainGame game;
    game.Step(3);
    EXPECT_NEAR(engine::Shader::GetGlobalFloat(ShadersManager::kTimeName),
                static_cast<float>(engine::Time::time()), 1e-4f);
    auto* shadows = engine::FindObjectOfType<ShadowManager>();
    ASSERT_NE(shadows, nullptr);
    // BuildShaderGlobals does not set the texture, so finding one shows that the manager started
    // up after it was switched on, and the material must carry that same texture.
    ASSERT_NE(shadows->renderTexture, nullptr);
    EXPECT_EQ(shadows->projectorMaterial->GetTexture(ShadowManager::kShadowTextureName),
              shadows->renderTexture);

    // A tall screen without a density still gets a finite scale.
    engine::Screen::SetResolution(1080, 2400);
    // A density of 0 cannot be divided by, so the fallback density has to step in. The diagonal of
    // 1080 by 2400 pixels is about 2631.8 pixels, which divided by the fallback gives the expected
    // inches.
    engine::Screen::set_dpi(0);
    game.Step();
    auto* scaler = engine::FindObjectOfType<CanvasDPIScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_NEAR(scaler->inches, 2631.8245f / CanvasDPIScaler::kFallbackDpi, 1e-3f);
    EXPECT_GT(scaler->canvasScaler->referenceResolution().x, 0.0f);
}

// The battle buttons sit on the fight page and show the player's team abilities, hidden until those are
// active; in a war the flag's button shows with its reload. The hero bars' manager waits for the war.
TEST(MainHudTest, TheBattleButtonsAndHeroBarsAreInTheScene) {
    MainGame game;
    UIStateController::State* fight = UIStateController::Instance()->FindState("FightPage");
    ASSERT_NE(fight, nullptr);
    engine::GameObject* page = &fight->uiPanels.front()->gameObject();
    // The argument true takes in inactive objects; without it the hidden flag button would be
    // missed. Exactly one of each also shows that the buttons were built once.
    const auto flags = page->GetComponentsInChildren<FlagAbilityButton>(true);
    const auto heroes = page->GetComponentsInChildren<HeroAbilityButton>(true);
    ASSERT_EQ(flags.size(), 1u);
    ASSERT_EQ(heroes.size(), 1u);
    // The buttons show the player's team abilities: the rally flag and the hero relay.
    TeamCharacter* team = BattleManager::Instance()->player.get();
    ASSERT_NE(team, nullptr);
    // Both sides are compared as ITeamAbilityView pointers, because the address of a base part may
    // differ from that of the whole ability.
    EXPECT_EQ(flags.front()->ability(), static_cast<ITeamAbilityView*>(team->GetAbility<FlagAbility>()));
    EXPECT_EQ(heroes.front()->ability(), static_cast<ITeamAbilityView*>(team->GetAbility<HeroUseAbility>()));
    EXPECT_FALSE(flags.front()->gameObject().activeSelf()) << "hidden until the flag is active";

    // In a war the flag's button shows, with the flag's reload.
    ASSERT_TRUE(StartCampaignWar(game));
    game.Step();
    EXPECT_TRUE(flags.front()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(flags.front()->cooldownFill->fillAmount(),
                    team->GetAbility<FlagAbility>()->NormalizedCooldown());
    auto* bars = engine::FindObjectOfType<HeroesHealthBarManager>();
    ASSERT_NE(bars, nullptr);
    // No hero is marked as found in this test, and one frame into the war there are no bars.
    EXPECT_TRUE(bars->bars.empty());
}

// In a war the hero's button shows the found hero: its ready mark appears once the ultimate can be cast, a
// press casts it and hides the mark, and while the game is paused the reload stands still.
TEST(MainHudTest, TheHeroButtonShowsTheReloadAndCastsWhenReady) {
    MainGame game;
    SquadInfoPtr wizard = ArmyManager::Instance()->GetHeroInfoByName("Wizard");
    ASSERT_NE(wizard, nullptr);
    // The hero is marked as found before the war starts, so that he is there for the button when
    // it does.
    HeroesManager::Instance()->SetFound(wizard);
    ASSERT_TRUE(StartCampaignWar(game));
    WarManager* war = WarManager::Instance();
    game.Step();

    auto* button = PageButton("FightPage", kHeroButton)->gameObject().GetComponent<HeroAbilityButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy());
    // Despite its name, heroAbility refers to the hero's Character; the ability itself is fetched
    // from that unit.
    Character* hero = button->heroAbility.get();
    ASSERT_NE(hero, nullptr);
    auto* ultimate = hero->GetAbility<HeroAbility>();
    ASSERT_NE(ultimate, nullptr);
    engine::GameObject* mark = button->effect.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeSelf()) << "not ready at the start";

    int casts = 0;
    engine::Connection counted = ultimate->HeroAbilityEvent.Add([&casts](HeroAbility*) { ++casts; });
    // Waits for the ready mark for at most 60 * 30 = 1800 frames and stops early if the war ends.
    // The assertion after the loop tells readiness from the other two ways out.
    for (int frame = 0; frame < 60 * 30 && war->IsWarRunning() && !mark->activeSelf(); ++frame) game.Step();
    ASSERT_TRUE(mark->activeSelf()) << "never ready";
    EXPECT_EQ(casts, 0) << "ready, not cast: auto-cast is off";
    // A fill of 0 means the reload is over; after the cast it rises above 0 and then runs down
    // again.
    EXPECT_FLOAT_EQ(button->cooldownFill->fillAmount(), 0.0f);

    engine::Button* press = PageButton("FightPage", kHeroButton);
    press->Click();
    game.Step();
    EXPECT_EQ(casts, 1);
    EXPECT_FALSE(mark->activeSelf());
    game.Step();
    const float afterCast = button->cooldownFill->fillAmount();
    EXPECT_GT(afterCast, 0.0f);

    PageButton("FightPage", MainScreens::kPauseButton)->Click();
    WaitFor(game, "PausePage");
    // Taken only once the pause page is open, because the reload may still move in the frames
    // before that. Sixty more frames must then leave it unchanged.
    const float paused = button->cooldownFill->fillAmount();
    game.Step(60);
    EXPECT_FLOAT_EQ(button->cooldownFill->fillAmount(), paused) << "the reload ran while paused";
    PageButton("PausePage", MainScreens::kResumeButton)->Click();
    WaitFor(game, "FightPage");
    game.Step(30);
    EXPECT_LT(button->cooldownFill->fillAmount(), paused);
    // The listener refers to the local counter, and the game, declared earlier, is destroyed after
    // it; disconnecting ends that link first.
    counted.Disconnect();
}

}  // namespace
}  // namespace Tovarin::Scenes
