/*
 * Checks how a panel opens and closes: where its motion starts and ends, when its events fire
 * relative to state and visibility, and how it treats an interrupted close, fades, reveal
 * animators and related panels. Tests call Open or Close, then advance time by short runs or
 * single steps and look at the panel in between. Many checks sit just before or just after half
 * the animation time, when a closing panel is hidden, so changing that time means changing the run
 * lengths too.
 */
#include "shell/ui/ui_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "shell/ui/screen_test_fixture.h"

namespace Tovarin {
namespace {

using Motion = UIPanel::AnimationType;
using engine::Vector2;

// Finishes when the test says so.
struct ManualReveal : IRevealAnimator {
    // Empty until Reveal has been called; Finish before that would throw std::bad_function_call.
    std::function<void(IRevealAnimator*)> done;
    void Reveal(std::function<void(IRevealAnimator*)> onDone) override { done = std::move(onDone); }
    void Finish() { done(this); }
};

class UIPanelTest : public Testing::ScreenFixture {
  protected:
    // A panel on a launched canvas with no controller (its close waits run on the frame driver), set
    // up the way a screen controller sets up its tree.
    UIPanel* LaunchedPanel() {
        UIPanel* panel = MakePanel("Panel");
        Launch();
        // Called through the interface, as UIStateController::Construct does for the panels of its
        // states.
        static_cast<IInitializableUI*>(panel)->Initialize();
        return panel;
    }
};

// The canvas scale is 2 and the screen 1920 x 1080, so one screen is 960 x 540 anchored units.
struct MotionCase {
    Motion motion;
    Vector2 openFromPosition;
    Vector2 openFromSize;  // the size offset the open motion starts from
    // Only Middle changes the size: it opens from half a screen, 960 / 2 = 480 by 540 / 2 = 270,
    // and closes to a quarter, 240 by 135.
    Vector2 closeToPosition;
    Vector2 closeToSize;
};

// Adds only the parameter interface, since UIPanelTest already derives from the test base class
// and TestWithParam would bring in a second one.
class PanelMotionTest : public UIPanelTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(PanelMotionTest, OpensFromAndClosesToTheScreenEdgeOfItsMotion) {
    const MotionCase& c = GetParam();
    // Set before the panel opens, so that the edges are measured in scaled units: 1920 / 2 = 960
    // and 1080 / 2 = 540.
    canvas->set_scaleFactor(2);
    UIPanel* panel = LaunchedPanel();
    panel->onOpen = c.motion;
    panel->onClose = c.motion;
    panel->rect->set_sizeDelta(Vector2(0, 0));

    panel->Open();
    // No frame has run yet, so these are the start values that Open itself has put in place.
    EXPECT_EQ(panel->rect->anchoredPosition(), c.openFromPosition);
    EXPECT_EQ(panel->rect->sizeDelta(), c.openFromSize);
    Run(0.1f);  // slides take the full animation time
    // None has no tween to look for; its values simply have to hold throughout.
    if (c.motion != Motion::None) {
        EXPECT_TRUE(engine::Tweens::IsTweening(panel->rect.get()));
    }
    // 0.3 s in all, which is past the full slide, so the panel has to rest at its normal place and
    // size.
    Run(0.2f);
    EXPECT_FALSE(engine::Tweens::IsTweening(panel->rect.get()));
    EXPECT_EQ(panel->rect->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(panel->rect->sizeDelta(), Vector2(0, 0));

    panel->Close();
    Run(0.14f);  // half the animation time
    EXPECT_FALSE(engine::Tweens::IsTweening(panel->rect.get()));
    EXPECT_EQ(panel->rect->anchoredPosition(), c.closeToPosition);
    EXPECT_EQ(panel->rect->sizeDelta(), c.closeToSize);
}

INSTANTIATE_TEST_SUITE_P(Motions, PanelMotionTest,
                         ::testing::Values(MotionCase{Motion::Left, {-960, 0}, {0, 0}, {-960, 0}, {0, 0}},
                                           MotionCase{Motion::Right, {960, 0}, {0, 0}, {960, 0}, {0, 0}},
                                           MotionCase{Motion::Top, {0, 540}, {0, 0}, {0, 540}, {0, 0}},
                                           MotionCase{Motion::Down, {0, -540}, {0, 0}, {0, -540}, {0, 0}},
                                           MotionCase{Motion::Middle, {0, 0}, {480, 270}, {0, 0}, {240, 135}},
                                           MotionCase{Motion::None, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));

TEST_F(UIPanelTest, RevealedIsRaisedBeforeTheMotionStarts) {
    UIPanel* panel = LaunchedPanel();
    panel->onOpen = Motion::Left;
    // A marker that is neither the resting place nor the screen edge, so the recorded position
    // tells whether the listener ran before the motion moved the panel.
    panel->rect->set_anchoredPosition(Vector2(5, 5));
    std::vector<Vector2> seenAt;
    std::vector<bool> seenActive;
    panel->Revealed.Add([&](UIPanel* p) {
        seenAt.push_back(p->rect->anchoredPosition());
        seenActive.push_back(p->gameObject().activeSelf());
    });

    panel->Open();
    ASSERT_EQ(seenAt.size(), 1u);
    EXPECT_EQ(seenAt[0], Vector2(5, 5));
    // Listeners of Revealed run while the object is still inactive here, so they cannot count on
    // it being active.
    EXPECT_FALSE(seenActive[0]);
    // The canvas scale is left alone in this test, so one screen to the left is the full 1920
    // units.
    EXPECT_EQ(panel->rect->anchoredPosition(), Vector2(-1920, 0));
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->state, UIPanel::State::IsOpen);

    panel->Open();  // already open: nothing more
    EXPECT_EQ(seenAt.size(), 1u);
}

TEST_F(UIPanelTest, ClosedIsRaisedAtTheStartAndTheObjectHidesHalfTheAnimationTimeLater) {
    UIPanel* panel = LaunchedPanel();
    panel->onClose = Motion::Right;
    panel->Open();
    Run(0.3f);
    std::vector<UIPanel::State> stateAtClosed;
    panel->Closed.Add([&](UIPanel* p) { stateAtClosed.push_back(p->state); });

    panel->Close();
    // Listeners of Closed still see IsOpen; the state changes after they have run but before Close
    // returns.
    EXPECT_EQ(stateAtClosed, std::vector<UIPanel::State>{UIPanel::State::IsOpen});
    EXPECT_EQ(panel->state, UIPanel::State::IsClosed);
    // Just short of half the animation time. The single step below crosses it, which pins the
    // moment of hiding to one frame.
    Run(0.12f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    player.Step(dt);
    EXPECT_FALSE(panel->gameObject().activeSelf());

    panel->Close();  // already closed
    EXPECT_EQ(stateAtClosed.size(), 1u);
}

TEST_F(UIPanelTest, WithoutACloseMotionTheObjectHidesOnTheNextFrame) {
    UIPanel* panel = LaunchedPanel();
    panel->Open();
    player.Step(dt);
    panel->Close();
    // Even with nothing to animate, hiding is put off to the next step and not done inside Close.
    EXPECT_TRUE(panel->gameObject().activeSelf());
    player.Step(dt);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(UIPanelTest, ReopeningWithinTheCloseDelayKeepsThePanelShown) {
    UIPanel* panel = LaunchedPanel();
    panel->onOpen = Motion::Left;
    panel->onClose = Motion::Left;
    panel->Open();
    Run(0.3f);
    panel->Close();
    // Early enough that the hide is still pending. The run of 0.5 s after the reopening goes far
    // beyond it, so a hide that was not called off would show up.
    Run(0.06f);

    panel->Open();
    Run(0.5f);
    EXPECT_EQ(panel->state, UIPanel::State::IsOpen);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->rect->anchoredPosition(), Vector2(0, 0));
}

TEST_F(UIPanelTest, ReopeningWhileClosingTweensRunCompletesThemFirst) {
    UIPanel* panel = LaunchedPanel();
    panel->onOpen = Motion::Right;
    panel->onClose = Motion::Left;
    panel->Open();
    Run(0.3f);
    panel->Close();
    player.Step(dt);
    // A copy of the handle, so this very sequence can still be asked after Open has started
    // another motion.
    engine::Sequence closing = panel->animationSequence;
    ASSERT_TRUE(closing.IsActive());
    Vector2 midway = panel->rect->anchoredPosition();
    // Proves the slide is really under way; at either end the checks below would say nothing about
    // an interrupted close.
    ASSERT_LT(midway.x, 0);
    ASSERT_GT(midway.x, -1920);

    panel->Open();
    EXPECT_TRUE(closing.IsComplete());
    EXPECT_EQ(panel->rect->anchoredPosition(), Vector2(1920, 0));  // the slide in starts from its edge
}

TEST_F(UIPanelTest, AlphaFadesInAndOutAlongsideTheMotion) {
    UIPanel* panel = LaunchedPanel();
    panel->useAlpha = true;
    panel->onClose = Motion::Left;
    auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
    // Starts from transparent, so that the values between 0 and 1 below can only come from the
    // fade in.
    group->set_alpha(0);

    panel->Open();
    Run(0.06f);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    Run(0.08f);  // the fade in takes half the animation time
    EXPECT_EQ(group->alpha(), 1.0f);

    panel->Close();
    Run(0.08f);  // the fade out a quarter
    // The fade is over well before the object hides, which waits for half the animation time.
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(UIPanelTest, RevealAnimatorsReplaceTheMotionAndRaiseRevealedWhenAllAreDone) {
    UIPanel* panel = LaunchedPanel();
    panel->onOpen = Motion::Left;
    panel->useAlpha = true;
    ManualReveal first;
    ManualReveal second;
    panel->revealAnimators = {&first, &second};
    int revealed = 0;
    panel->Revealed.Add([&](UIPanel*) { ++revealed; });

    panel->Open();
    // The state is set at once, although Revealed has to wait for the animators. Code that needs
    // the panel fully shown must listen to the event and not read the state.
    EXPECT_EQ(panel->state, UIPanel::State::IsOpen);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->rect->anchoredPosition(), Vector2(0, 0));
    EXPECT_FALSE(engine::Tweens::IsTweening(panel->rect.get()));
    // No CanvasGroup appears although useAlpha is set: the animators stand in for the fade as well
    // as for the slide.
    EXPECT_EQ(panel->gameObject().GetComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_EQ(panel->awaitRevealAnimators.size(), 2u);

    // Finished in the reverse of the list order, to show that only the last one to finish matters,
    // whichever it is.
    second.Finish();
    EXPECT_EQ(revealed, 0);
    first.Finish();
    EXPECT_EQ(revealed, 1);
    EXPECT_TRUE(panel->awaitRevealAnimators.empty());
}

TEST_F(UIPanelTest, OpeningOpensTheActivePanelsBelowAndClosesItsHidePanels) {
    UIPanel* panel = MakePanel("Panel");
    UIPanel* shownChild = MakePanel("Shown", &panel->gameObject(), true);
    UIPanel* hiddenChild = MakePanel("Hidden", &panel->gameObject(), false);
    UIPanel* rival = MakePanel("Rival");
    panel->hidePanels = {rival};
    Launch();
    // Opened first, so that its later IsClosed can only come from opening the panel that lists it
    // in hidePanels.
    rival->Open();

    panel->Open();
    EXPECT_EQ(shownChild->state, UIPanel::State::IsOpen);
    // An inactive child is left untouched, neither opened nor closed.
    EXPECT_EQ(hiddenChild->state, UIPanel::State::Undefined);
    EXPECT_EQ(rival->state, UIPanel::State::IsClosed);
    // UIStateController's State::Deactivate relies on this link to spare the parent of its first
    // panel.
    EXPECT_EQ(shownChild->parent.get(), panel);
    EXPECT_EQ(panel->parent.get(), nullptr);
    EXPECT_EQ(panel->canvasRect.get(), root->GetComponent<engine::RectTransform>());
}

TEST_F(UIPanelTest, ThePanelsCloseWaitRunsOnTheControllerAboveIt) {
    UIPanel* panel = MakePanel("Panel");
    MakeController(false);
    Launch();
    panel->onClose = Motion::Left;
    panel->Open();
    panel->Close();
    // Checked without a step in between, so the wait that Close started has to be still running.
    EXPECT_TRUE(controller->closeRoutine);
    EXPECT_TRUE(player.routines().IsRunning(controller->closeRoutine));
}

}  // namespace
}  // namespace Tovarin
