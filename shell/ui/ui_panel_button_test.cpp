/*
 * Drives real clicks through a small Home and Shop screen graph and checks which screen the graph
 * ends in. Build authors everything under an inactive root and launches it, so the button wakes
 * with its controller already in place. Tests that expect a switch first wait out the lock started
 * by the Home screen, then click and step one frame so that the graph can take the trigger.
 */
#include "shell/ui/ui_panel_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/state_graph.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "shell/ui/screen_test_fixture.h"

namespace Tovarin {
namespace {

class UIPanelButtonTest : public Testing::ScreenFixture {
  protected:
    // Home (with a button firing "Shop") and Shop, joined by the screen graph.
    void Build(bool lockAutoActivate = false, bool retargetBeforeWake = false) {
        home = MakePanel("HomePanel");
        shop = MakePanel("ShopPanel");
        engine::GameObject* object = engine::GameObject::Create("ShopButton", &home->gameObject());
        engine::RectTransform::Ensure(*object);
        uiButton = object->AddComponent<engine::Button>();
        // Awake reads the fields set below, such as lockAutoActivate, so they must be in place
        // first.
        object->SetActive(false);  // set up before it wakes, as a scene would
        panelButton = object->AddComponent<UIPanelButton>();
        panelButton->openPanelName = "Shop";
        panelButton->lockAutoActivate = lockAutoActivate;
        if (retargetBeforeWake) {
            // Deactivate changes nothing here but the flag, which is already false; Activate then
            // finds the button and attaches the handler. Awake's own Activate later sees isActive
            // set and adds no second one.
            panelButton->Deactivate();
            panelButton->Activate();
        }
        // The parents are still inactive, so the button wakes only after the controller below
        // exists, which its upward search relies on.
        object->SetActive(true);

        MakeController();
        // Home comes first because the controller launches states[0]; it is also the graph's
        // default state, so both start on the same screen.
        controller->AddState("Home", {home});
        controller->AddState("Shop", {shop});
        engine::StateGraph graph("Screens");
        // Each graph state's panelName must match a name given to AddState, or entering it fails.
        // Transitions read from, to, trigger.
        graph.AddTrigger("Shop")
            .AddTrigger("Home")
            .AddState("Home")
            .AddState("Shop")
            .AddStateBehaviour("Home", {"UINode", {{"panelName", "Home"}}})
            .AddStateBehaviour("Shop", {"UINode", {{"panelName", "Shop"}}})
            .AddTransition("Home", "Shop", "Shop")
            .AddTransition("Shop", "Home", "Home")
            .SetDefaultState("Home");
        animator = AddGraph(graph);
        Launch();
    }

    UIPanel* home = nullptr;
    UIPanel* shop = nullptr;
    engine::Button* uiButton = nullptr;
    UIPanelButton* panelButton = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(UIPanelButtonTest, FillsItsLinksAndFiresItsTriggerThroughTheController) {
    Build();
    EXPECT_EQ(panelButton->button.get(), uiButton);
    EXPECT_EQ(panelButton->uiStateController.get(), controller);
    EXPECT_EQ(panelButton->panel(), home);
    EXPECT_TRUE(panelButton->isActive);

    uiButton->Click();  // the switch lock of the first screen drops it
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Home"));

    // Runs 0.125 + 0.02 = 0.145 s, rounded up to 8 frames of 0.02 s, so the lock has surely run
    // out.
    PassLock();
    uiButton->Click();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Shop"));
    EXPECT_EQ(controller->CurrentState()->name, "Shop");
}

TEST_F(UIPanelButtonTest, IgnoresClicksWhileItsPanelIsClosing) {
    Build();
    PassLock();
    // With an animation the object stays active for 0.25 * 0.5 = 0.125 s after Close, which leaves
    // time to click during the slide.
    home->onClose = UIPanel::AnimationType::Left;
    home->Close();
    ASSERT_TRUE(home->gameObject().activeSelf());  // still sliding out
    EXPECT_FALSE(uiButton->interactable());

    uiButton->Click();
    uiButton->set_interactable(true);  // even with the control forced on, the panel's state decides
    // Called directly, so that only the panel's state can stop the trigger.
    panelButton->OnButtonClick();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Home"));

    // Just one 0.02 s frame has passed, so opening cancels the pending deactivation, and Revealed
    // makes the button interactable again at once.
    home->Open();
    EXPECT_TRUE(uiButton->interactable());
    uiButton->Click();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Shop"));
}

TEST_F(UIPanelButtonTest, LockAutoActivateKeepsTheHandlerOffUntilClearedAndActivatedAgain) {
    // Awake's Activate marks the button active but attaches nothing.
    Build(true);
    PassLock();
    EXPECT_TRUE(panelButton->isActive);
    panelButton->Activate();
    uiButton->Click();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Home"));

    panelButton->lockAutoActivate = false;
    panelButton->Activate();  // still marked active: nothing attached
    uiButton->Click();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Home"));

    // Clears the flag, so the next Activate gets past its test and attaches the handler.
    panelButton->Deactivate();
    EXPECT_FALSE(panelButton->isActive);
    panelButton->Activate();
    uiButton->Click();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Shop"));
}

// A window fills its continue button while its page is still closed: the click must still be heard.
TEST_F(UIPanelButtonTest, ReTargetedBeforeItWakesItStillFiresItsTrigger) {
    Build(false, true);
    PassLock();
    uiButton->Click();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Shop"));
}

TEST_F(UIPanelButtonTest, DeactivateDetachesTheHandler) {
    Build();
    // With the lock over, only the detached handler can explain why the graph stays in Home.
    PassLock();
    panelButton->Deactivate();
    uiButton->Click();
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Home"));
}

TEST_F(UIPanelButtonTest, PlaysItsClickSound) {
    std::vector<std::string> played;
    UIPanelButton::SetPlaySFX(
        [&](const std::shared_ptr<const engine::AudioClip>& clip) { played.push_back(clip->id()); });
    engine::GameObject* object = engine::GameObject::Create("Button", root);
    auto* b = object->AddComponent<engine::Button>();
    object->SetActive(false);
    auto* pb = object->AddComponent<UIPanelButton>();
    // Set while the object is inactive, because Awake attaches the sound handler only when a clip
    // is present.
    pb->onClickSFX = engine::AudioClip::Create("click", 0.1f);
    object->SetActive(true);
    Launch();

    engine::CapturingLogSink sink;  // the button is in no panel, which is reported
    // The sound plays although the trigger fails. There is no controller either, but the panel
    // test comes first and returns, so one error is logged.
    b->Click();
    EXPECT_EQ(played, std::vector<std::string>{"click"});
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"UIPanelButton on \"Button\" is not inside a UIPanel"});
}

}  // namespace
}  // namespace Tovarin
