/*
 * Builds the main canvas in code as an inactive tree of pages, buttons and labels, and returns
 * pointers into it. BuildMainScreens makes the five page panels, fills them, and only then adds
 * the screen controller, registers each page under its object's name and hands over the state
 * graph. Clicks take one path: MakePanelButton ties a button to its page, runs an optional action
 * while that page is open, and leaves the trigger to the panel button component. Callbacks stored
 * in buttons hold engine::Ref handles and check them before use. AddPage needs the controller, so
 * it can be called only after BuildMainScreens.
 */
#include "scenes/main_screens.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/state_graph.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/battlefield/battle_settings_back_button.h"
#include "meta/battlefield/battle_settings_fight_button.h"
#include "meta/battlefield/end_battle_button.h"
#include "meta/battlefield/pause_button.h"
#include "meta/battlefield/pause_page.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/levels_manager.h"
#include "meta/campaign/stage_info.h"
#include "meta/cards/cards_manager.h"
#include "meta/editor/inventory_panel.h"
#include "meta/hud/canvas_manager.h"
#include "scenes/main_arena_model.h"
#include "scenes/main_looks.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// A page panel, inactive until its screen opens it.
UIPanel* MakePage(const std::string& name, engine::GameObject* root) {
    // The object's name doubles as the screen's name: both AddPage and the loop at the end of
    // BuildMainScreens register the panel under it.
    engine::GameObject* object = UiObject(name, root);
    // Over the whole canvas, so what a page pins to its edges stays at the window's edges.
    Stretch(*object);
    // Switched off before the panel component is added, so the component never begins on an active
    // page, even when the canvas is already active.
    object->SetActive(false);
    return object->AddComponent<UIPanel>();
}

// The campaign and the missions return to the home page until the missions have pages of their own.
EndBattleButton* AddEndBattleButton(engine::Button& button, CanvasManager& canvas) {
    // The click is not connected here, because the two callers differ: the continue button runs
    // OnEndBattleClick as its action, while the triple reward button gets no action.
    auto* endBattle = button.gameObject().AddComponent<EndBattleButton>();
    endBattle->levelsTrigger = "HomePage";
    endBattle->arenaTrigger = kArenaScreenTrigger;
    endBattle->missionTrigger = "HomePage";
    // Captures a Ref instead of the reference itself, so a call made after the canvas manager is
    // gone does nothing.
    endBattle->selectPage = [canvas = engine::Ref<CanvasManager>(&canvas)](int page) {
        if (CanvasManager* target = canvas.get()) target->SelectPage(page);
    };
    return endBattle;
}

// One tile of the campaign's stage strip.
StageInfo* MakeStage(int index, engine::GameObject* strip) {
    // The index goes only into the name, giving "Stage 0" to "Stage 9" for the ten tiles of the
    // strip.
    engine::GameObject* object = UiObject("Stage " + std::to_string(index), strip);
    auto* background = object->AddComponent<engine::Image>();
    auto* stage = object->AddComponent<StageInfo>();
    stage->background = background;
    stage->currentIcon = "Stage_Current";
    stage->passedIcon = "Stage_Passed";
    stage->futureIcon = "Stage_Future";
    stage->levelText = MakeText("Level", object);
    // The squad, level and reward views are siblings under the tile, so one can be shown or hidden
    // without the others. The squad image sits inside its view and follows it.
    engine::GameObject* squadView = UiObject("SquadView", object);
    stage->squadView = squadView;
    stage->squadImage = UiObject("SquadImage", squadView)->AddComponent<engine::Image>();
    stage->levelView = UiObject("LevelView", object);
    engine::GameObject* rewardInfo = UiObject("RewardInfo", object);
    stage->rewardInfo = rewardInfo;
    engine::GameObject* rewards = UiObject("Rewards", rewardInfo);
    rewards->AddComponent<engine::HorizontalLayoutGroup>();
    // Makes the row as wide as its layout asks for, so the width follows the icons put into it.
    // Only the horizontal fit is set.
    rewards->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    stage->rewardsLayoutRect = engine::RectTransform::Ensure(*rewards);
    // Kept as a recipe rather than as an object under the tile: the lambda gives the object it is
    // handed a 40 by 40 rect and an image.
    stage->rewardIcon = engine::Template("RewardIcon", [](engine::GameObject& icon) {
        engine::RectTransform::Ensure(icon)->set_sizeDelta(engine::Vector2(40, 40));
        icon.AddComponent<engine::Image>();
    });
    return stage;
}

}  // namespace

engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // Added at once, so layout code can count on a rect for each object made here.
    engine::RectTransform::Ensure(*object);
    return object;
}

engine::Text* MakeText(const std::string& name, engine::GameObject* parent, const std::string& text) {
    auto* label = UiObject(name, parent)->AddComponent<engine::Text>();
    label->set_text(text);
    // Only a default look. Callers that want another one, such as MakeButton, call StyleText again
    // on the returned label.
    StyleText(*label, Looks::kTextSize, Looks::kLabel);
    // Texts only tell: a press goes through them to the control or the field behind.
    label->raycastTarget = false;
    return label;
}

// The name is the key FindPageButton searches by, so it has to be unique within a page. Different
// pages may share one, since the search starts from the page.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& caption) {
    engine::GameObject* object = UiObject(name, parent);
    auto* picture = object->AddComponent<engine::Image>();
    picture->set_color(Looks::kFace);
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = picture;
    engine::Text* label = MakeText("Text", object, caption);
    // Replaces the style MakeText has just set: a button's caption is centred and has its own
    // size.
    StyleText(*label, Looks::kLabelSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Stretch(label->gameObject(), 6);
    // The label takes the press for a face that hides itself (the setup page's back button).
    label->raycastTarget = true;
    return button;
}

UIPanelButton* MakePanelButton(engine::Button& button, const std::string& trigger,
                               std::function<void()> action) {
    // Call this once per button. A second call would add a second panel button component and, with
    // an action, a second click listener.
    auto* panelButton = button.gameObject().AddComponent<UIPanelButton>();
    panelButton->openPanelName = trigger;
    // Without a trigger there is nothing for the panel button's own handler to fire.
    panelButton->lockAutoActivate = trigger.empty();
    // With no action there is no listener of ours at all. The test has to stand before the move
    // into the lambda, which takes the function's content away.
    if (action) {
        // Added before the panel button wakes, so the action runs before the trigger is fired.
        button.onClick.Add(
            [panelButton = engine::Ref<UIPanelButton>(panelButton), action = std::move(action)] {
                // The click is dropped if the component is gone, if it has no panel, or if the
                // panel is in any state but IsOpen. A panel that is still closing therefore
                // swallows a late click.
                UIPanelButton* owner = panelButton.get();
                UIPanel* panel = owner ? owner->panel() : nullptr;
                if (panel && panel->state == UIPanel::State::IsOpen) action();
            });
    }
    return panelButton;
}

// Requires screens.controller, which BuildMainScreens sets near its end. That is why the pages
// built there are registered in a loop and not through this function.
UIPanel* AddPage(MainScreens& screens, const std::string& name) {
    UIPanel* page = MakePage(name, screens.root);
    screens.controller->AddState(name, {engine::Ref<UIPanel>(page)});
    return page;
}

MainScreens BuildMainScreens(std::shared_ptr<const engine::StateGraph> graph,
                             const CharactersGroupPtr& playerSide) {
    MainScreens screens;
    screens.root = engine::GameObject::Create(MainScreens::kCanvasName);
    // Inactive before the first component is added. Most fields below are filled in after
    // AddComponent, and MakePanelButton relies on adding its listener before the panel button
    // wakes. With an active root, components could wake half wired and a trigger could fire ahead
    // of its action.
    screens.root->SetActive(false);
    screens.canvas = screens.root->AddComponent<engine::Canvas>();
    // Fixed sizes and positions below, such as the inventory panel's width of 1080, are chosen for
    // this canvas size and have to change with it.
    engine::RectTransform::Ensure(*screens.root)->set_sizeDelta(engine::Vector2(1080, 1920));
    screens.canvasManager = screens.root->AddComponent<CanvasManager>();

    // The top bar is on every page.
    engine::GameObject* topBar = UiObject("TopBar", screens.root);
    screens.softCoinText = MakeText("SoftCoins", topBar, "0");
    screens.hardCoinText = MakeText("HardCoins", topBar, "0");
    // The manager and the returned struct point at the same two labels, so text set through either
    // shows in the top bar.
    screens.canvasManager->softCoinText = screens.softCoinText;
    screens.canvasManager->hardCoinText = screens.hardCoinText;

    // These names become the screen names. Triggers are a separate set of strings: the play button
    // fires "Next", which is no page's name.
    UIPanel* home = MakePage("HomePage", screens.root);
    UIPanel* setup = MakePage("BattleSettingsPage", screens.root);
    UIPanel* fight = MakePage("FightPage", screens.root);
    UIPanel* pause = MakePage("PausePage", screens.root);
    UIPanel* result = MakePage("ResultPage", screens.root);

    // Home: the campaign strip and the way into the campaign's battle setup.
    engine::GameObject* strip = UiObject("Stages", &home->gameObject());
    strip->AddComponent<engine::HorizontalLayoutGroup>();
    // Pushed in order, so stages[i] is the tile named "Stage i".
    for (int i = 0; i < 10; ++i) screens.stages.push_back(MakeStage(i, strip));
    // The campaign entry: the campaign becomes the enemy source (which lays out its level and resets the
    // battlefield), then the setup page.
    MakePanelButton(*MakeButton(MainScreens::kPlayButton, &home->gameObject(), "Play"), "Next", [] {
        // If either manager is missing, the action does nothing, but the "Next" trigger does not
        // depend on it and is still fired.
        if (BattleManager* battle = BattleManager::Instance())
            if (LevelsManager* campaign = LevelsManager::Instance()) battle->SetEnemySetupSource(campaign);
    });

    // Battle setup: fight, or back to the mode's page.
    engine::Button* fightButton = MakeButton(MainScreens::kFightButton, &setup->gameObject());
    auto* fightLabel = fightButton->gameObject().AddComponent<BattleSettingsFightButton>();
    // The argument true includes inactive objects, which matters because the page is switched off
    // at this point. The label found is the one MakeButton created without a caption.
    fightLabel->text = fightButton->gameObject().GetComponentInChildren<engine::Text>(true);
    MakePanelButton(*fightButton, "FightPage");
    engine::Button* backButton = MakeButton(MainScreens::kBackButton, &setup->gameObject(), "Back");
    auto* back = backButton->gameObject().AddComponent<BattleSettingsBackButton>();
    back->levelsTrigger = "HomePage";
    back->arenaTrigger = kArenaScreenTrigger;
    back->missionsTrigger = "HomePage";
    back->image = backButton->gameObject().GetComponent<engine::Image>();
    // No fixed trigger is given, because the component holds one per mode. Its OnClick runs as the
    // action instead, under the same rule that the page must be open.
    MakePanelButton(*backButton, "", [back = engine::Ref<BattleSettingsBackButton>(back)] {
        if (BattleSettingsBackButton* target = back.get()) target->OnClick();
    });

    // The owned squads that are not on the field.
    engine::GameObject* panelObject = UiObject("InventoryPanel", &setup->gameObject());
    auto* panelRect = engine::RectTransform::Ensure(*panelObject);
    panelRect->set_sizeDelta(engine::Vector2(1080, 200));
    // 540 is half of the canvas's width of 1080.
    panelObject->transform().set_position(engine::Vector3(540, 1800, 0));
    screens.inventoryPanel = panelObject->AddComponent<InventoryPanel>();
    engine::GameObject* scrollObject = UiObject("Scroll", panelObject);
    scrollObject->AddComponent<engine::ScrollRect>();
    screens.inventoryList = &UiObject("List", scrollObject)->transform();
    // A sibling of the scroll object, not a child, so a tile moved here is no longer part of the
    // scrolled list. It is created later and so follows the list in child order.
    screens.inventoryPanel->squadsUIParent = &UiObject("DragLayer", panelObject)->transform();

    // Fight: the coin tally and the pause.
    screens.moneyText = MakeText("Money", &fight->gameObject(), "0");
    screens.moneyParent = &UiObject("Coins", &fight->gameObject())->transform();
    engine::Button* pauseButton = MakeButton(MainScreens::kPauseButton, &fight->gameObject(), "Pause");
    pauseButton->gameObject().AddComponent<PauseButton>()->button = pauseButton;
    MakePanelButton(*pauseButton, "PausePage");

    // Pause: resume, or restart from the setup page.
    auto* pausePage = pause->gameObject().AddComponent<PausePage>();
    pausePage->restartButton = MakeButton(MainScreens::kRestartButton, &pause->gameObject(), "Restart");
    // Ties the button to its page's state and nothing more: the trigger is empty and there is no
    // action, so the click itself is left to PausePage, which holds the button.
    MakePanelButton(*pausePage->restartButton, "");
    MakePanelButton(*MakeButton(MainScreens::kResumeButton, &pause->gameObject(), "Resume"), "Back");

    // Result: title, rewards, continue (and the triple reward, which needs the shop's rewarded ad).
    engine::GameObject* resultObject = &result->gameObject();
    auto* page = resultObject->AddComponent<ResultPage>();
    page->playersGroup = playerSide;
    page->windowTitle = MakeText("Title", resultObject);
    page->windowTitleImage = UiObject("TitleImage", resultObject)->AddComponent<engine::Image>();
    page->winRibbon = "Ribbon_Victory";
    page->loseRibbon = "Ribbon_Defeat";
    page->winEffect = UiObject("WinEffect", resultObject);
    page->winParticles = UiObject("WinParticles", resultObject);
    page->rewardsContainer = &UiObject("Rewards", resultObject)->transform();
    // A reward: its icon, then its count ("x90") in large gold letters.
    page->rewardTemplate = engine::Template("RewardView", [](engine::GameObject& view) {
        // The icon's width of 100 and the count's 190 take up 290 of these 300 units, which leaves
        // 10 between them.
        engine::RectTransform::Ensure(view)->set_sizeDelta(engine::Vector2(300, 110));
        engine::GameObject* icon = UiObject("Icon", &view);
        Pin(*icon, engine::Vector2(0, 0.5f), engine::Vector2(0, 0), engine::Vector2(100, 100));
        auto* picture = icon->AddComponent<engine::Image>();
        picture->set_color(Looks::kGold);
        picture->raycastTarget = false;
        engine::Text* count = MakeText("Count", &view);
        // The multiplication has to come first: in whole numbers 2 / 3 alone is 0, while a size of
        // 60 gives 120 / 3 = 40.
        StyleText(*count, Looks::kTitleSize * 2 / 3, Looks::kGold, engine::TextAnchor::MiddleLeft, true);
        Pin(count->gameObject(), engine::Vector2(1, 0.5f), engine::Vector2(0, 0), engine::Vector2(190, 110));
    });
    page->doubleCoinsIcon = UiObject("DoubleCoins", resultObject);
    // A child of the icon, so hiding the icon hides the remaining count with it.
    page->doubleCoinsLeftText = MakeText("DoubleCoinsLeft", page->doubleCoinsIcon.get());
    engine::Button* continueButton = MakeButton(MainScreens::kContinueButton, resultObject, "Continue");
    EndBattleButton* endBattle = AddEndBattleButton(*continueButton, *screens.canvasManager);
    MakePanelButton(*continueButton, "", [endBattle = engine::Ref<EndBattleButton>(endBattle)] {
        if (EndBattleButton* target = endBattle.get()) target->OnEndBattleClick();
    });
    page->endBattleButton = endBattle;
    // Its click is the rewarded-ad payment, which the shop brings.
    engine::Button* tripleButton = MakeButton(MainScreens::kTripleRewardButton, resultObject, "x3");
    EndBattleButton* triple = AddEndBattleButton(*tripleButton, *screens.canvasManager);
    MakePanelButton(*tripleButton, "");
    // Hides this button alone, whatever the page does. FindPageButton still returns it, since that
    // search includes inactive objects.
    tripleButton->gameObject().SetActive(false);
    page->rewardButton = triple;
    screens.resultPage = page;
    screens.homePage = home;

    screens.controller = screens.root->AddComponent<UIStateController>();
    screens.controller->isGlobal = true;
    // Runs after all five pages exist. Each state gets a single panel and takes its name from the
    // panel's object, which is the string FindPageButton expects as its page.
    for (UIPanel* panel : {home, setup, fight, pause, result})
        screens.controller->AddState(panel->gameObject().name(), {engine::Ref<UIPanel>(panel)});
    screens.graph = screens.root->AddComponent<engine::Animator>();
    // The graph is moved into the animator, so the parameter must not be used after this.
    screens.graph->SetGraph(std::move(graph));
    return screens;
}

engine::Button* FindPageButton(const UIStateController& controller, const char* page, const char* button) {
    // An unknown page name gives null here, and a known page without such a button gives null at
    // the end, so callers cannot tell the two apart.
    UIStateController::State* state = controller.FindState(page);
    if (!state) return nullptr;
    for (const engine::Ref<UIPanel>& panel : state->uiPanels) {
        // A state holds Refs, so a panel that no longer exists is skipped instead of dereferenced.
        if (!panel) continue;
        // Searches inactive objects too, so buttons are found on pages that are not open. A result
        // therefore does not mean the button can be pressed now. The first match in the subtree
        // wins.
        for (engine::Button* candidate : panel->gameObject().GetComponentsInChildren<engine::Button>(true))
            if (candidate->gameObject().name() == button) return candidate;
    }
    return nullptr;
}

}  // namespace Tovarin::Scenes
