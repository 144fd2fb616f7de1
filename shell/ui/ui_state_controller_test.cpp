/*
 * Drives a UIStateController through launches, screen switches and graph triggers, then compares
 * its state stack, panel states and raised events with what is expected. A test builds panels and
 * registers states before Launch, which enters the first state and starts the switch lock. Tests
 * that need a SetState call to be accepted run PassLock first, because a request made during the
 * lock is dropped. Two recorders, one for the class-wide event and one for the controller's own
 * event, show which kind of entry took place. Graph tests add an Animator whose state behaviours
 * call back into the controller or the time scale.
 */
#include "shell/ui/ui_state_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/state_graph.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/graphic_raycaster.h"
#include "frameworks/testing/time_factor.h"
#include "frameworks/time/time_manager.h"
#include "shell/ui/null_reference_exception.h"
#include "shell/ui/screen_test_fixture.h"
#include "shell/ui/time_scale_node.h"
#include "shell/ui/ui_canvas_type.h"
#include "shell/ui/ui_node.h"

namespace Tovarin {
namespace {

using State = UIStateController::State;

class UIStateControllerTest : public Testing::ScreenFixture {
  protected:
    // The handler captures this and hangs on an event of the class rather than of one controller,
    // so the destructor disconnects it before the recording vectors are destroyed.
    UIStateControllerTest() {
        changed =
            UIStateController::StateChanged().Add([this](State* s) { stateChanged.push_back(s->name); });
    }
    ~UIStateControllerTest() override { changed.Disconnect(); }

    // Home and Shop pages, plus an additive Overlay.
    void BuildPages(bool overlayHidesPrevious = false) {
        home = MakePanel("HomePanel");
        shop = MakePanel("ShopPanel");
        overlay = MakePanel("OverlayPanel");
        MakeController();
        controller->AddState("Home", {home});
        controller->AddState("Shop", {shop});
        // The third argument makes the state additive, so it stacks on the current screen. The
        // fourth decides whether the screen below closes.
        controller->AddState("Overlay", {overlay}, true, overlayHidesPrevious);
        // Hooked up before Launch so that the entry into the first state is recorded too.
        controller->onChangeState.Add([this](State* s) { pushed.push_back(s->name); });
    }

    // "OtherCanvas" with a second global controller, initialized after the first.
    engine::GameObject* AddSecondGlobalController() {
        engine::GameObject* otherRoot = engine::GameObject::Create("OtherCanvas");
        auto* other = otherRoot->AddComponent<UIStateController>();
        other->isGlobal = true;
        // The stepped frame lets the new controller initialize. Callers rely on it coming after
        // the fixture's controller in initialization order.
        player.Step(dt);
        EXPECT_TRUE(other->IsLifetimeInitialized());
        return otherRoot;
    }

    // Names from the class-wide event. It also fires when a switch returns to a state already in
    // the stack, but not when a controller is re-enabled.
    std::vector<std::string> stateChanged;
    // Names from the controller's own event, raised when a state is put on the stack, including on
    // re-enabling, but not when the stack is popped back to it.
    std::vector<std::string> pushed;
    engine::Connection changed;
    UIPanel* home = nullptr;
    UIPanel* shop = nullptr;
    UIPanel* overlay = nullptr;
};

TEST_F(UIStateControllerTest, LaunchEntersTheFirstStateAndLocks) {
    BuildPages();
    Launch();
    EXPECT_EQ(Names(controller->StatesStack()), std::vector<std::string>{"Home"});
    EXPECT_EQ(pushed, std::vector<std::string>{"Home"});
    EXPECT_EQ(stateChanged, std::vector<std::string>{"Home"});
    EXPECT_EQ(home->state, UIPanel::State::IsOpen);
    EXPECT_TRUE(home->gameObject().activeSelf());
    // A panel that was never opened stays Undefined. It becomes IsClosed only once a screen
    // holding it has been closed.
    EXPECT_EQ(shop->state, UIPanel::State::Undefined);

    controller->SetState("Shop");  // inside the lock: dropped, not queued
    PassLock();
    EXPECT_EQ(controller->CurrentState()->name, "Home");
}

TEST_F(UIStateControllerTest, SwitchingToTheCurrentStateDoesNothingAndKeepsTheLockOff) {
    BuildPages();
    Launch();
    PassLock();
    // Taken after the lock has run out, so an unchanged value afterwards proves that the ignored
    // request did not start a new lock.
    float delayBefore = controller->delay;

    controller->SetState("Home");
    EXPECT_EQ(controller->delay, delayBefore);
    EXPECT_EQ(stateChanged.size(), 1u);
    EXPECT_EQ(pushed.size(), 1u);

    controller->SetState("Shop");  // still unlocked, so taken at once
    EXPECT_EQ(controller->CurrentState()->name, "Shop");
    // No frame has run since the switch, so the full switchDelay is still left.
    EXPECT_FLOAT_EQ(controller->delay, UIStateController::switchDelay);
}

TEST_F(UIStateControllerTest, AcceptedSwitchesAreTheLockApartInRealTimeWhilePaused) {
    BuildPages();
    auto* raycaster = root->AddComponent<engine::GraphicRaycaster>();
    // A factor of 0 stops scaled time, so the lock can run out only if it counts unscaled time.
    // The factor is registered by address and is removed below while this local still exists.
    TimeManagement::TimeFactor pause(0);
    TimeManagement::TimeManager::AddTimeScaleModifier(&pause);
    std::vector<double> acceptedAt;
    auto timing = UIStateController::StateChanged().Add(
        [&](State*) { acceptedAt.push_back(engine::Time::unscaledTime()); });
    Launch();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);

    bool raycasterOffDuringLock = true;
    for (int frame = 0; frame < 50; ++frame) {
        // The target alternates because a request for the current state is ignored and would never
        // record an acceptance.
        controller->SetState(controller->CurrentState()->name == "Home" ? "Shop" : "Home");
        player.Step(dt);
        // Checked after each step: while any delay remains, the raycaster must be off so the
        // canvas takes no clicks.
        if (controller->delay > 0 && raycaster->enabled()) raycasterOffDuringLock = false;
    }
    // The handler holds references to locals of this test, so it is disconnected before they go
    // out of scope.
    timing.Disconnect();
    TimeManagement::TimeManager::RemoveTimeScaleModifier(&pause);

    // Five acceptances, the launch included, give the loop at least four gaps to measure. Without
    // this check an empty list would pass unnoticed.
    ASSERT_GE(acceptedAt.size(), 5u);
    for (size_t i = 1; i < acceptedAt.size(); ++i) {
        EXPECT_GE(acceptedAt[i] - acceptedAt[i - 1], UIStateController::switchDelay - 1e-6) << i;
        // Requests come every frame, so each is taken within a frame of the lock running out.
        EXPECT_LE(acceptedAt[i] - acceptedAt[i - 1], UIStateController::switchDelay + dt + 1e-6) << i;
    }
    EXPECT_TRUE(raycasterOffDuringLock);
    PassLock();
    EXPECT_TRUE(raycaster->enabled());
}

// One row of the overlay test: the flag given to the additive state and what should become of the
// Home panel beneath it.
struct OverlayCase {
    bool hidePrevious;
    UIPanel::State homeAfter;
    bool homeActiveAfter;
};

class AdditiveOverlayTest : public UIStateControllerTest,
                            public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(AdditiveOverlayTest, OverlayKeepsTheStackAndClosesThePageBelowOnlyWhenAsked) {
    const OverlayCase& c = GetParam();
    BuildPages(c.hidePrevious);
    Launch();
    PassLock();

    controller->SetState("Overlay");
    Run(0.1f);
    // The stack is the same for both rows. Hiding the previous screen closes its panel but does
    // not remove its state, which is what lets it be returned to later.
    EXPECT_EQ(Names(controller->StatesStack()), (std::vector<std::string>{"Home", "Overlay"}));
    EXPECT_EQ(pushed, (std::vector<std::string>{"Home", "Overlay"}));
    EXPECT_EQ(overlay->state, UIPanel::State::IsOpen);
    EXPECT_EQ(home->state, c.homeAfter);
    EXPECT_EQ(home->gameObject().activeSelf(), c.homeActiveAfter);
}

// With false, Home stays open and active under the overlay. With true, it ends up IsClosed and its
// object inactive.
INSTANTIATE_TEST_SUITE_P(HidePrevious, AdditiveOverlayTest,
                         ::testing::Values(OverlayCase{false, UIPanel::State::IsOpen, true},
                                           OverlayCase{true, UIPanel::State::IsClosed, false}));

// The overlay here does not hide Home, so two screens are open at once and the switch to Shop has
// to close both, not just the top one.
TEST_F(UIStateControllerTest, NonAdditiveSwitchClosesEveryStackedScreenAndClearsTheStack) {
    BuildPages();
    Launch();
    PassLock();
    controller->SetState("Overlay");
    PassLock();

    controller->SetState("Shop");
    Run(0.1f);
    EXPECT_EQ(Names(controller->StatesStack()), std::vector<std::string>{"Shop"});
    EXPECT_EQ(home->state, UIPanel::State::IsClosed);
    EXPECT_EQ(overlay->state, UIPanel::State::IsClosed);
    EXPECT_FALSE(home->gameObject().activeSelf());
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    EXPECT_EQ(shop->state, UIPanel::State::IsOpen);
}

TEST_F(UIStateControllerTest, AdditiveSwitchToALowerStatePopsWithoutClosing) {
    UIPanel* a = MakePanel("A");
    UIPanel* b = MakePanel("B");
    MakeController();
    // Both states are additive because a non-additive switch would take the other path, closing
    // the stacked screens and clearing the stack.
    controller->AddState("A", {a}, true);
    controller->AddState("B", {b}, true);
    controller->onChangeState.Add([this](State* s) { pushed.push_back(s->name); });
    Launch();
    PassLock();
    controller->SetState("B");
    PassLock();
    ASSERT_EQ(Names(controller->StatesStack()), (std::vector<std::string>{"A", "B"}));

    // A is already in the stack, so the stack [A, B] is cut back to [A]. B leaves the stack, yet
    // its panel stays open and active.
    controller->SetState("A");
    Run(0.1f);
    EXPECT_EQ(Names(controller->StatesStack()), std::vector<std::string>{"A"});
    EXPECT_EQ(b->state, UIPanel::State::IsOpen);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(pushed, (std::vector<std::string>{"A", "B"}));  // A was not pushed again
    EXPECT_EQ(stateChanged, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(UIStateControllerTest, APanelSharedByBothScreensIsNeitherClosedNorAnimatedAgain) {
    UIPanel* bar = MakePanel("TopBar");
    // Animations on both sides make a needless close or reopen visible as a running tween or an
    // extra event.
    bar->onOpen = UIPanel::AnimationType::Left;
    bar->onClose = UIPanel::AnimationType::Left;
    home = MakePanel("HomePanel");
    shop = MakePanel("ShopPanel");
    MakeController();
    controller->AddState("Home", {bar, home});
    controller->AddState("Shop", {bar, shop});
    int barRevealed = 0;
    int barClosed = 0;
    bar->Revealed.Add([&](UIPanel*) { ++barRevealed; });
    bar->Closed.Add([&](UIPanel*) { ++barClosed; });
    Launch();
    // The opening slide from Launch has to finish first, or the check after the switch would see
    // that tween instead of a new one.
    Run(0.5f);
    ASSERT_FALSE(engine::Tweens::IsTweening(bar->rect.get()));

    controller->SetState("Shop");
    // Read before any frame runs, so a tween started by the switch itself could not have ended
    // yet.
    EXPECT_FALSE(engine::Tweens::IsTweening(bar->rect.get()));
    Run(0.2f);
    // The single reveal comes from Launch. The switch to Shop adds none because the bar belongs to
    // both screens.
    EXPECT_EQ(barRevealed, 1);
    EXPECT_EQ(barClosed, 0);
    EXPECT_EQ(bar->state, UIPanel::State::IsOpen);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(bar->rect->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(home->state, UIPanel::State::IsClosed);
}

TEST_F(UIStateControllerTest, TheParentOfAScreensFirstPanelStaysOpenWhenTheScreenCloses) {
    UIPanel* frame = MakePanel("Frame");
    UIPanel* content = MakePanel("Content", &frame->gameObject());
    shop = MakePanel("ShopPanel");
    MakeController();
    // The child is listed first and its parent second. Although Frame is in the list of the
    // closing screen, being the parent of the first panel keeps it open.
    controller->AddState("Home", {content, frame});
    controller->AddState("Shop", {shop});
    Launch();
    PassLock();
    // The case depends on the panel having found its parent, so this is confirmed before
    // switching.
    ASSERT_EQ(content->parent.get(), frame);

    controller->SetState("Shop");
    // No frame is stepped here, so the panel state has to change inside SetState itself.
    EXPECT_EQ(content->state, UIPanel::State::IsClosed);
    EXPECT_EQ(frame->state, UIPanel::State::IsOpen);
}

TEST_F(UIStateControllerTest, ReenablingRaisesOnChangeStateButNotStateChanged) {
    BuildPages();
    Launch();
    PassLock();
    controller->SetState("Shop");
    PassLock();
    ASSERT_EQ(home->state, UIPanel::State::IsClosed);

    // Disabling empties the stack, which leaves no current state, while the panels keep their
    // state.
    controller->set_enabled(false);
    EXPECT_EQ(controller->CurrentState(), nullptr);
    EXPECT_EQ(shop->state, UIPanel::State::IsOpen);  // disabling closes nothing
    std::vector<std::string> changedBefore = stateChanged;
    float delayBefore = controller->delay;

    controller->set_enabled(true);
    // Re-enabling starts over from the first registered state, so Home comes back although Shop
    // was current before. The lock delay is left as it was.
    EXPECT_EQ(Names(controller->StatesStack()), std::vector<std::string>{"Home"});
    EXPECT_EQ(pushed, (std::vector<std::string>{"Home", "Shop", "Home"}));
    EXPECT_EQ(stateChanged, changedBefore);
    EXPECT_EQ(controller->delay, delayBefore);
    EXPECT_EQ(home->state, UIPanel::State::IsOpen);
}

TEST_F(UIStateControllerTest, AnUnknownStateNameFailsWithItsName) {
    BuildPages();
    controller->isGlobal = true;
    Launch();

    EXPECT_NO_THROW(controller->SetState("Nowhere"));  // inside the lock nothing is looked up
    PassLock();
    // A try block is used instead of EXPECT_THROW because the message must be compared as well: it
    // is the bare state name.
    try {
        controller->SetState("Nowhere");
        FAIL() << "no exception";
    } catch (const NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "Nowhere");
    }

    engine::CapturingLogSink sink;
    // The global route logs an error and still lets the exception reach the caller, so both are
    // checked.
    EXPECT_THROW(UIStateController::SetGlobalState("Elsewhere"), NullReferenceException);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Setting state Elsewhere failed"});
    // Neither failed lookup has disturbed the stack.
    EXPECT_EQ(controller->CurrentState()->name, "Home");
}

TEST_F(UIStateControllerTest, SetGlobalStateIgnoresTheLock) {
    BuildPages();
    controller->isGlobal = true;
    Launch();
    // Confirms that the lock is running. No frame passes between the two calls below, so both
    // would be dropped if they respected it.
    ASSERT_GT(controller->delay, 0);
    UIStateController::SetGlobalState("Shop");
    EXPECT_EQ(controller->CurrentState()->name, "Shop");
    UIStateController::SetGlobalState(controller->FindState("Home"));
    EXPECT_EQ(controller->CurrentState()->name, "Home");
}

TEST_F(UIStateControllerTest, AUINodeNamingNoScreenFailsWhenItsStateIsEnteredOutsideTheLock) {
    BuildPages();
    engine::StateGraph graph("Screens");
    graph.AddTrigger("Lost")
        .AddState("Home")
        .AddState("Lost")
        .AddStateBehaviour("Home", {"UINode", {{"panelName", "Home"}}})
        .AddStateBehaviour("Lost", {"UINode", {{"panelName", "Missing"}}})
        .AddAnyStateTransition("Lost", "Lost")
        .SetDefaultState("Home");
    engine::Animator* animator = AddGraph(graph);
    Launch();
    // During the lock the name would not be looked up, and the faulty node would go unnoticed.
    PassLock();

    engine::CapturingLogSink sink;
    animator->SetTrigger("Lost");
    player.Step(dt);
    // The exception from the node is logged rather than thrown out of Step. The graph has already
    // moved to Lost, while the controller stays on Home.
    EXPECT_TRUE(animator->IsInState("Lost"));
    EXPECT_EQ(sink.Texts(engine::LogLevel::Exception), std::vector<std::string>{"Missing"});
    EXPECT_EQ(controller->CurrentState()->name, "Home");
}

TEST_F(UIStateControllerTest, UINodeSwitchesTheControllerAndResetsOtherTriggers) {
    BuildPages();
    engine::StateGraph graph("Screens");
    // Keep and Drop drive no transition, so the graph never consumes them. Only the node's reset
    // on entering Shop can clear them, and Keep is on its exempt list.
    graph.AddTrigger("Shop")
        .AddTrigger("Home")
        .AddTrigger("Keep")
        .AddTrigger("Drop")
        .AddState("Home")
        .AddState("Shop")
        .AddStateBehaviour("Home", {"UINode", {{"panelName", "Home"}}})
        .AddStateBehaviour("Shop", {"UINode", {{"panelName", "Shop"}, {"dontResetTriggersList", {"Keep"}}}})
        .AddTransition("Home", "Shop", "Shop")
        .AddTransition("Shop", "Home", "Home")
        .SetDefaultState("Home");
    engine::Animator* animator = AddGraph(graph);
    Launch();
    PassLock();

    controller->SetTrigger("Shop");
    animator->SetTrigger("Keep");
    animator->SetTrigger("Drop");
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Shop"));
    EXPECT_EQ(controller->CurrentState()->name, "Shop");
    EXPECT_TRUE(animator->GetTrigger("Keep"));
    EXPECT_FALSE(animator->GetTrigger("Drop"));

    // A word fired again while the graph stays is cleared each frame instead of waiting.
    animator->SetTrigger("Shop");
    player.Step(dt);
    EXPECT_FALSE(animator->GetTrigger("Shop"));
}

TEST_F(UIStateControllerTest, ATriggerFiredOnTheGraphDuringTheLockMovesOnlyTheGraph) {
    BuildPages();
    engine::StateGraph graph("Screens");
    graph.AddTrigger("Shop")
        .AddState("Home")
        .AddState("Shop")
        .AddStateBehaviour("Home", {"UINode", {{"panelName", "Home"}}})
        .AddStateBehaviour("Shop", {"UINode", {{"panelName", "Shop"}}})
        .AddTransition("Home", "Shop", "Shop")
        .SetDefaultState("Home");
    engine::Animator* animator = AddGraph(graph);
    // PassLock is left out on purpose: every step below must happen while the launch lock is still
    // running.
    Launch();

    controller->SetTrigger("Shop");  // through the controller: dropped during the lock
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Home"));

    animator->SetTrigger("Shop");  // directly: the graph moves, the controller cannot follow
    player.Step(dt);
    EXPECT_TRUE(animator->IsInState("Shop"));
    EXPECT_EQ(controller->CurrentState()->name, "Home");
}

TEST_F(UIStateControllerTest, ATimeScaleStateScalesTimeWhileTheGraphStaysInIt) {
    BuildPages();
    engine::StateGraph graph("Screens");
    // AddTransition takes the source state, the trigger and the target, so Slow goes to Home on
    // Back. Home has no behaviour here, and only Slow affects time.
    graph.AddTrigger("Slow")
        .AddTrigger("Back")
        .AddState("Home")
        .AddState("Slow")
        .AddStateBehaviour("Slow", {"TimeScaleNode", {{"timeScale", 0.25}}})
        .AddTransition("Home", "Slow", "Slow")
        .AddTransition("Slow", "Back", "Home")
        .SetDefaultState("Home");
    engine::Animator* animator = AddGraph(graph);
    Launch();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    animator->SetTrigger("Slow");
    player.Step(dt);
    // Several frames are checked because the scale has to hold for the whole stay, not only on the
    // frame of entry. 0.25 is exact in binary, so plain equality works.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(engine::Time::timeScale(), 0.25f) << frame;
        player.Step(dt);
    }
    EXPECT_TRUE(animator->IsInState("Slow"));

    animator->SetTrigger("Back");
    player.Step(dt);
    // Leaving the state takes its scale away again, which brings time back to 1.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(UIStateControllerTest, CloseCurrentStateGoesBackToTheScreenBelow) {
    // The overlay hides the page below, so going back has to reopen Home as well as close the
    // overlay.
    BuildPages(true);
    Launch();
    PassLock();
    controller->SetState("Overlay");
    PassLock();
    ASSERT_EQ(home->state, UIPanel::State::IsClosed);

    controller->CloseCurrentState();
    EXPECT_EQ(Names(controller->StatesStack()), std::vector<std::string>{"Home"});
    EXPECT_EQ(overlay->state, UIPanel::State::IsClosed);
    EXPECT_EQ(home->state, UIPanel::State::IsOpen);
    EXPECT_EQ(stateChanged.back(), "Home");

    controller->CloseCurrentState();  // nothing below the last screen
    EXPECT_EQ(Names(controller->StatesStack()), std::vector<std::string>{"Home"});
}

TEST_F(UIStateControllerTest, FixSiblingsDrawsHigherScreensAbove) {
    // Created in reverse on purpose: the overlay gets the lower sibling index and would be drawn
    // beneath Home until the order is fixed.
    overlay = MakePanel("OverlayPanel");
    home = MakePanel("HomePanel");
    MakeController();
    controller->AddState("Home", {home});
    controller->AddState("Overlay", {overlay}, true);
    Launch();
    PassLock();
    controller->SetState("Overlay");
    ASSERT_LT(overlay->transform().GetSiblingIndex(), home->transform().GetSiblingIndex());

    controller->FixSiblings();
    EXPECT_LT(home->transform().GetSiblingIndex(), overlay->transform().GetSiblingIndex());
}

TEST_F(UIStateControllerTest, InstanceTakesTheActiveGlobalController) {
    BuildPages();
    controller->isGlobal = true;
    auto tag = std::make_unique<UICanvasType>();
    controller->canvasType = tag.get();
    Launch();
    // A rival global controller that is also active. The lookup must still settle on the first one
    // without logging anything.
    AddSecondGlobalController();

    engine::CapturingLogSink sink;
    EXPECT_EQ(UIStateController::Instance(), controller);
    EXPECT_EQ(tag->GetInstance(), controller);
    EXPECT_TRUE(sink.Texts().empty());
}

TEST_F(UIStateControllerTest, WithNoGlobalControllerActiveInstanceTakesTheRegistrysFirst) {
    BuildPages();
    controller->isGlobal = true;
    Launch();
    engine::GameObject* otherRoot = AddSecondGlobalController();

    // Both hidden: the registry still lists them; the first is taken, the second is reported.
    engine::CapturingLogSink sink;
    root->SetActive(false);
    otherRoot->SetActive(false);
    // The first controller is also the one initialized first, which is why it heads the registry.
    EXPECT_EQ(UIStateController::Instance(), controller);
    EXPECT_EQ(sink.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"More than one global UIStateController!"});
    EXPECT_EQ(UIStateController::Instance(), controller);  // kept: no second report
    // The same sink covers both lookups, so a count of one shows that the second lookup did not
    // search and report again.
    EXPECT_EQ(sink.Count(engine::LogLevel::Error), 1u);
}

// With no state registered there is nothing to enter. The launch logs one exception instead of
// throwing into the test, and no state becomes current.
TEST_F(UIStateControllerTest, ControllerWithoutScreensFailsToLaunch) {
    MakeController();
    engine::CapturingLogSink sink;
    Launch();
    EXPECT_EQ(controller->CurrentState(), nullptr);
    EXPECT_EQ(sink.Count(engine::LogLevel::Exception), 1u);
}

}  // namespace
}  // namespace Tovarin
