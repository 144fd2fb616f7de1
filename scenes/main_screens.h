#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/world/characters_group.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class GameObject;
class StateGraph;
class Text;
class Transform;
}  // namespace engine

namespace Tovarin {
class CanvasManager;
class InventoryPanel;
class ResultPage;
class StageInfo;
class UIPanel;
class UIPanelButton;
class UIStateController;
}  // namespace Tovarin

namespace Tovarin::Scenes {

// The screens of the battle road on the main canvas: the global screen controller with the main graph
// and one panel per page (home with the stage strip, battle setup, fight, pause, result) with their
// buttons. Button names are what a player (and the autoplay) looks for on a page.
struct MainScreens {
    static constexpr const char* kCanvasName = "MainCanvas";
    static constexpr const char* kPlayButton = "PlayButton";
    static constexpr const char* kFightButton = "FightButton";
    static constexpr const char* kBackButton = "BackButton";
    static constexpr const char* kPauseButton = "PauseButton";
    static constexpr const char* kResumeButton = "ResumeButton";
    static constexpr const char* kRestartButton = "RestartButton";
    static constexpr const char* kContinueButton = "ContinueButton";
    static constexpr const char* kTripleRewardButton = "TripleRewardButton";
    static constexpr const char* kBuyCardButton = "BuyTroopCardButton";
    static constexpr const char* kSettingsButton = "SettingsButton";
    static constexpr const char* kSettingsPage = "SettingsPage";
    static constexpr const char* kMusicButton = "MusicButton";
    static constexpr const char* kSFXButton = "SFXButton";

    engine::GameObject* root = nullptr;
    engine::Canvas* canvas = nullptr;
    UIStateController* controller = nullptr;
    engine::Animator* graph = nullptr;
    // The main canvas's frame: the bottom bar with the selected page, the coin counters, the army counts.
    CanvasManager* canvasManager = nullptr;
    // The start page, where the ways to the other pages begin.
    UIPanel* homePage = nullptr;
    ResultPage* resultPage = nullptr;
    std::vector<StageInfo*> stages;
    engine::Text* moneyText = nullptr;
    engine::Transform* moneyParent = nullptr;
    engine::Text* softCoinText = nullptr;
    engine::Text* hardCoinText = nullptr;
    // The setup page's inventory: the panel, the list its tiles sit in and the layer a dragged tile moves to.
    InventoryPanel* inventoryPanel = nullptr;
    engine::Transform* inventoryList = nullptr;
};

// Builds the canvas inactive; the caller activates `root` once the rest of the scene exists.
MainScreens BuildMainScreens(std::shared_ptr<const engine::StateGraph> graph,
                             const CharactersGroupPtr& playerSide);

// A new page under the canvas, inactive until its screen opens it, registered as a screen of that name.
UIPanel* AddPage(MainScreens& screens, const std::string& name);

// A screen object (with its rect) under `parent`.
engine::GameObject* UiObject(const std::string& name, engine::GameObject* parent);

// A text object under `parent`.
engine::Text* MakeText(const std::string& name, engine::GameObject* parent, const std::string& text = "");

// A button with its picture and caption.
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent,
                           const std::string& caption = "");

// Makes `button` a panel button: it is interactable only while the page it sits in is revealed and its
// click counts only while that page is open. A click runs `action` (when given), then fires `trigger`
// through the screen controller (when not empty). A button whose own component listens to its click
// (settings toggles, the restart) gets an empty trigger and no action, and so follows its page as well.
UIPanelButton* MakePanelButton(engine::Button& button, const std::string& trigger,
                               std::function<void()> action = {});

// The button of that name on a page (its panel's subtree), or null.
engine::Button* FindPageButton(const UIStateController& controller, const char* page, const char* button);

}  // namespace Tovarin::Scenes
