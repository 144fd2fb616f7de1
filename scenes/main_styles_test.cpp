/*
 * Plays the main scene through its page buttons to check army styles, the collection screens and
 * the battlefield scenery. Press looks a button up on a named page, clicks it and steps the game
 * past the switch lock, so the next lookup finds the screens settled. The battle test starts a
 * fight, pauses it, swaps styles and compares the models that GameStylesManager follows with what
 * the units wear. The other two tests walk from the home page into the collection and read back
 * its tabs, cards and scenery objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/animation/animator_ability.h"
#include "battle/army/army_manager.h"
#include "battle/flow/war_manager.h"
#include "battle/styles/army_style.h"
#include "battle/styles/game_style.h"
#include "battle/styles/game_style_button.h"
#include "battle/styles/game_styles_manager.h"
#include "battle/world/character.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "meta/collection/troop_card.h"
#include "meta/collection/troop_view_panel.h"
#include "meta/collection/troops_page.h"
#include "scenes/collection_screens.h"
#include "scenes/main_screens.h"
#include "scenes/testing/main_game.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {
namespace {

using Screens = CollectionScreens;

// Past the switch lock of the screens.
constexpr int kSwitchFrames = 6;

// Throws instead of asserting, because a gtest ASSERT needs a function that returns void and this
// one returns a reference.
UIStateController& MainController() {
    UIStateController* controller = UIStateController::Instance();
    if (!controller) throw std::logic_error("no screen controller");
    return *controller;
}

// Clicks a button of the open page as a player does and lets the screens follow.
void Press(MainGame& game, const char* page, const std::string& name) {
    engine::Button* button = FindPageButton(MainController(), page, name.c_str());
    // A failed ASSERT leaves Press alone and the calling test runs on, which is why callers check
    // CurrentPage afterwards where the page matters.
    ASSERT_NE(button, nullptr) << page << ": " << name;
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << page << ": " << name;
    ASSERT_TRUE(button->interactable()) << page << ": " << name;
    button->Click();
    game.Step(kSwitchFrames);
}

// Gives an empty name while the controller has no current state, so a comparison with a page name
// fails instead of dereferencing null.
std::string CurrentPage() {
    UIStateController::State* state = MainController().CurrentState();
    return state ? state->name : std::string();
}

// Every character the war still fights with.
std::vector<Character*> LivingCharacters() {
    // Empty while there is no war, which lets StartBattle poll this before the units exist. Null
    // entries and units whose lifetime is not initialized are skipped, so callers may dereference
    // what they get.
    std::vector<Character*> living;
    WarManager* war = WarManager::Instance();
    if (!war) return living;
    for (const EngineInterfacedList<Character>* side : {&war->playerCharacters, &war->botCharacters})
        for (int i = 0; i < side->Count(); ++i)
            if (Character* character = (*side)[i]; character && character->IsLifetimeInitialized())
                living.push_back(character);
    return living;
}

// The unit wears the model its side and type have in the current style.
void ExpectStyleModel(const GameStylesManager& styles, Character* character) {
    // Two views of the same model must agree: the one the styles manager follows for the unit and
    // the AnimatorAbility the unit itself finds. A swap that updated one of them alone would fail
    // here.
    AnimatorAbility* model = styles.ModelOf(character);
    ASSERT_NE(model, nullptr) << character->gameObject().name();
    EXPECT_EQ(character->GetAbility<AnimatorAbility>(), model) << character->gameObject().name();
    std::string expected = styles.GetModelTemplate(character).name();
    // Searching backwards from position 0 makes this a prefix test, so an instance may carry a
    // suffix: a model named "Knight(Clone)" matches a template named "Knight".
    EXPECT_EQ(model->gameObject().name().rfind(expected, 0), 0u)
        << character->gameObject().name() << " wears " << model->gameObject().name() << ", not " << expected;
}

// The style with the bot side's entries of one type left out.
GameStylePtr WithoutBotType(const GameStyle& base, const SquadInfo* type) {
    // The bot army style is built anew and filled with the kept entries, so the base style that
    // the running game shares stays unchanged. The player and neutral sides are reused by pointer.
    auto bot = std::make_shared<ArmyStyle>();
    bot->set_name("PartialBot");
    for (const ArmyStyle::ArmySetup& entry : base.botArmyStyle->setup)
        if (entry.unitType.get() != type) bot->setup.push_back(entry);
    auto style = std::make_shared<GameStyle>();
    style->set_name("Partial");
    style->playerArmyStyle = base.playerArmyStyle;
    style->botArmyStyle = bot;
    style->neutralArmyStyle = base.neutralArmyStyle;
    return style;
}

// Its assertions end this helper alone, so a caller wraps it in ASSERT_NO_FATAL_FAILURE to stop as
// well. The units may appear some frames after the fight page opens, hence the wait of up to 300
// frames.
void StartBattle(MainGame& game) {
    Press(game, "HomePage", MainScreens::kPlayButton);
    ASSERT_EQ(CurrentPage(), "BattleSettingsPage");
    Press(game, "BattleSettingsPage", MainScreens::kFightButton);
    ASSERT_EQ(CurrentPage(), "FightPage");
    for (int frame = 0; frame < 300 && LivingCharacters().empty(); ++frame) game.Step();
    ASSERT_FALSE(LivingCharacters().empty());
    game.Step(10);
}

// A battle paused from the fight page: the pause page's style button swaps the model of every living unit,
// also of one the previous style had no model for (it was still followed), and the battle plays on.
TEST(MainStylesTest, TheStyleButtonOfThePausePageRestylesEveryLivingUnit) {
    MainGame game;
    GameStylesManager* styles = GameStylesManager::Instance();
    ASSERT_NE(styles, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartBattle(game));
    std::vector<Character*> living = LivingCharacters();
    for (Character* character : living) ExpectStyleModel(*styles, character);
    // Holding the pointer keeps the first style at hand as the base for the partial style below.
    const GameStylePtr start = styles->GameStyle();
    ASSERT_EQ(start->name(), "Kingdom");

    Press(game, "FightPage", MainScreens::kPauseButton);
    ASSERT_EQ(CurrentPage(), "PausePage");
    engine::Button* wildsButton = FindPageButton(MainController(), "PausePage", "Style_Wilds");
    engine::Button* kingdomButton = FindPageButton(MainController(), "PausePage", "Style_Kingdom");
    ASSERT_NE(wildsButton, nullptr);
    ASSERT_NE(kingdomButton, nullptr);
    EXPECT_FALSE(kingdomButton->interactable()) << "the current style";
    const GameStylePtr wilds = wildsButton->gameObject().GetComponent<GameStyleButton>()->gameStyle;
    ASSERT_NE(wilds, nullptr);

    // An enemy whose model differs between the two styles, and a style without a model for its type: the
    // enemy keeps the model it wears and stays followed.
    living = LivingCharacters();
    Character* lacking = nullptr;
    // There is no break, so the last matching enemy is taken. The differing template matters
    // later: it guarantees that the change to Wilds shows as a new model name on this unit.
    for (Character* character : living)
        if (character->group.get() == styles->enemyGroup.get() &&
            styles->GetModelTemplate(character) !=
                wilds->botArmyStyle->FindTemplate(character->squadInfo.get()))
            lacking = character;
    ASSERT_NE(lacking, nullptr);
    const std::string lackingType = lacking->squadInfo->name();
    // The sink has to exist before SetStyle runs, since the warning about the missing model is
    // read from it.
    engine::CapturingLogSink log;
    styles->SetStyle(WithoutBotType(*start, lacking->squadInfo.get()));
    AnimatorAbility* kept = styles->ModelOf(lacking);
    ASSERT_NE(kept, nullptr) << "the unit without a model in the style is no longer followed";
    EXPECT_EQ(lacking->GetAbility<AnimatorAbility>(), kept);
    const std::string keptName = kept->gameObject().name();
    // The warning must come exactly once for the type, and it names the army style "PartialBot",
    // not the game style "Partial".
    std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "no model for " + lackingType + " in PartialBot"),
              1);

    game.Step(kSwitchFrames);
    living = LivingCharacters();
    std::vector<std::string> before;
    // These names are matched to living by index, so neither vector may be reordered or refilled
    // before the comparison below. The battle is paused here, so the same units should still stand
    // after the press.
    for (Character* character : living) before.push_back(styles->ModelOf(character)->gameObject().name());
    // Drops what the partial style logged, so the count of swap lines below covers the change to
    // Wilds alone.
    log.Clear();
    Press(game, "PausePage", "Style_Wilds");
    ASSERT_EQ(styles->GameStyle(), wilds);
    // One changed name is enough, because a type may have the same model in both styles.
    int changed = 0;
    for (size_t i = 0; i < living.size(); ++i) {
        ExpectStyleModel(*styles, living[i]);
        if (styles->ModelOf(living[i])->gameObject().name() != before[i]) ++changed;
    }
    EXPECT_GT(changed, 0);
    ASSERT_NE(styles->ModelOf(lacking), nullptr);
    EXPECT_NE(styles->ModelOf(lacking)->gameObject().name(), keptName);
    std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
    // The swap is counted through an error line that starts with this text, so 12 living units
    // need 12 such lines. Rewording that log message breaks the count.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& text) {
                                return text.rfind("units should not have models on initialize ", 0) == 0;
                            }),
              static_cast<long>(living.size()))
        << "one swap line per unit";
    EXPECT_FALSE(wildsButton->interactable());
    EXPECT_TRUE(kingdomButton->interactable());

    Press(game, "PausePage", MainScreens::kResumeButton);
    ASSERT_EQ(CurrentPage(), "FightPage");
    WarManager* war = WarManager::Instance();
    // The cap of 9000 frames turns a battle that never ends into a failure instead of a hang.
    for (int frame = 0; frame < 30 * 300 && war->IsWarRunning(); ++frame) game.Step();
    EXPECT_FALSE(war->IsWarRunning()) << "the restyled battle came to an end";
}

// From home to the troops tab and a troop's view and back; leaving the troops tab returns to the heroes tab.
TEST(MainStylesTest, TheCollectionOpensFromHomeListsTroopCardsAndOpensATroop) {
    MainGame game;
    Press(game, "HomePage", Screens::kCollectionButton);
    ASSERT_EQ(CurrentPage(), Screens::kPage);
    // Passing true includes inactive objects, needed because the collection opens on the heroes
    // tab and the troops page is not showing yet.
    auto* page = engine::FindObjectOfType<TroopsPage>(true);
    ASSERT_NE(page, nullptr);
    // The tabs have their own controller on the parent of the troops page. Switching tabs moves
    // that one, while CurrentPage reads the main controller and stays on the collection page.
    UIStateController* tabs = page->gameObject().parent()->GetComponent<UIStateController>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(tabs->CurrentState(), nullptr);
    EXPECT_EQ(tabs->CurrentState()->name, Screens::kHeroesTab);

    Press(game, Screens::kPage, Screens::kTroopsTabButton);
    ASSERT_EQ(tabs->CurrentState()->name, Screens::kTroopsTab);
    ASSERT_TRUE(page->gameObject().activeInHierarchy());
    EXPECT_TRUE(page->checkmark->activeSelf());
    ArmyManager* army = ArmyManager::Instance();
    ASSERT_EQ(page->troopsCards.size(), army->squadInfos.size());
    TroopCard* opened = nullptr;
    for (const engine::Ref<TroopCard>& handle : page->troopsCards) {
        TroopCard* card = handle.get();
        ASSERT_NE(card, nullptr);
        // A card's parent must follow its isFound flag, and that flag must agree with the army
        // manager, so a card in the wrong group or with a stale flag fails.
        const engine::GameObject* group =
            card->isFound ? page->foundTroopTarget.get() : page->notFoundTroopTarget.get();
        EXPECT_EQ(card->gameObject().parent(), group) << card->squadInfo->name();
        EXPECT_EQ(card->isFound, army->SquadIsFound(card->squadInfo)) << card->squadInfo->name();
        if (card->isFound && !opened) opened = card;
    }
    ASSERT_NE(opened, nullptr) << "a new game owns some troops";

    engine::Button* cardButton = opened->button.get();
    ASSERT_NE(cardButton, nullptr);
    // The card's own button is clicked directly, so the frames that Press would step are stepped
    // by hand.
    cardButton->Click();
    game.Step(kSwitchFrames);
    EXPECT_TRUE(MainController().animator()->IsInState(Screens::kTroopsView));
    ASSERT_EQ(CurrentPage(), Screens::kTroopsView);
    ASSERT_EQ(MainController().StatesStack().size(), 2u) << "the view opens over the collection";
    EXPECT_EQ(TroopViewPanel::Instance()->SelectedTroops, opened->squadInfo);

    Press(game, Screens::kTroopsView, MainScreens::kBackButton);
    ASSERT_EQ(CurrentPage(), Screens::kPage);
    Press(game, Screens::kPage, MainScreens::kBackButton);
    ASSERT_EQ(CurrentPage(), "HomePage");
    game.Step(kSwitchFrames);
    // The troops tab was open when the collection was left, so finding the heroes tab now shows
    // that the tabs were reset.
    Press(game, "HomePage", Screens::kCollectionButton);
    ASSERT_EQ(CurrentPage(), Screens::kPage);
    ASSERT_NE(tabs->CurrentState(), nullptr);
    EXPECT_EQ(tabs->CurrentState()->name, Screens::kHeroesTab);
    EXPECT_FALSE(page->checkmark->activeSelf());
}

// The battlefield shows the start style's scenery; the collection's location buttons show one alone.
TEST(MainStylesTest, TheLocationButtonsShowOneSceneryOfTheStyles) {
    MainGame game;
    engine::GameObject* scenery = engine::GameObject::Find(Screens::kScenery);
    ASSERT_NE(scenery, nullptr);
    GameStylesManager* styles = GameStylesManager::Instance();
    ASSERT_NE(styles->GameStyle()->location.get(), nullptr);
    EXPECT_EQ(styles->GameStyle()->location->name(), "KingdomLocation");
    // Reads the flag of each child itself, in child order. Comparing the whole list with a single
    // name also proves that the other scenery is off.
    auto active = [scenery] {
        std::vector<std::string> names;
        for (size_t i = 0; i < scenery->childCount(); ++i)
            if (scenery->GetChild(i)->activeSelf()) names.push_back(scenery->GetChild(i)->name());
        return names;
    };
    ASSERT_EQ(scenery->childCount(), 2u);
    EXPECT_EQ(active(), std::vector<std::string>{"KingdomLocation"});

    Press(game, "HomePage", Screens::kCollectionButton);
    engine::Button* kingdom = FindPageButton(MainController(), Screens::kPage, "Location_KingdomLocation");
    ASSERT_NE(kingdom, nullptr);
    // The button of the scenery on show is disabled. Picking the other location swaps the two,
    // which the checks after the press confirm.
    EXPECT_FALSE(kingdom->interactable());
    Press(game, Screens::kPage, "Location_WildsLocation");
    EXPECT_EQ(active(), std::vector<std::string>{"WildsLocation"});
    EXPECT_TRUE(kingdom->interactable());
    EXPECT_FALSE(FindPageButton(MainController(), Screens::kPage, "Location_WildsLocation")->interactable());
    EXPECT_EQ(styles->GameStyle()->name(), "Kingdom") << "the scenery alone changed";
}

}  // namespace
}  // namespace Tovarin::Scenes
