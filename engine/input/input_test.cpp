/*
 * Drives Input through InputScript and checks, frame by frame, what game code would read. The
 * tests queue pointer calls, step the fixture's Player and then assert, because queued calls show
 * only after a Step. Together they cover touch phases, the simulated left button, the wheel axis
 * and the warnings for misuse. A last test, with a Player of its own, covers the fallback values
 * of Screen.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"

namespace engine {
namespace {

constexpr float dt = 1.0f / 60;

class InputTest : public ::testing::Test {
  protected:
    // The static Input and InputScript calls act on this Player. Each test gets a new fixture, so
    // no held pointer carries over.
    Player player;
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameAtATime) {
    InputScript::PressPointer(3, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0);  // nothing until the next frame
    player.Step(dt);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(static_cast<Vector2>(Input::mousePosition()), Vector2(100, 200));

    player.Step(dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    InputScript::MovePointer(3, {110, 190});
    player.Step(dt);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(10, -10));

    // Queues a move and then the release. Both land on one frame, so the ended touch still reports
    // a delta of 115 - 110 = 5.
    InputScript::ReleasePointer(3, {115, 190});
    player.Step(dt);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, Vector2(5, 0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The ended finger leaves the list at the start of this frame, not on the frame it ended.
    player.Step(dt);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, PressAndReleaseQueuedTogetherLandOnSeparateFrames) {
    InputScript::PressPointer(0, {5, 5});
    InputScript::ReleasePointer(0);
    InputScript::PressPointer(-1, {7, 7});  // the mouse is another pointer and goes at once
    player.Step(dt);
    // The finger and the real button go down on the same frame and read as one press of button 0.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    player.Step(dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButton(0));  // the real mouse button is still held
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TwoFingersKeepTheSimulatedButtonHeldUntilTheLastLifts) {
    InputScript::PressPointer(0, {10, 10});
    player.Step(dt);
    InputScript::PressPointer(1, {50, 50});
    player.Step(dt);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Button 0 was already held by the first finger, so the second one gives no new "down".
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    InputScript::ReleasePointer(0);
    player.Step(dt);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Finger 0 was still listed as Ended on the frame before; this step removes it and finger 1
    // becomes the first.
    player.Step(dt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(static_cast<Vector2>(Input::mousePosition()), Vector2(50, 50));  // follows the first finger
    InputScript::CancelPointer(1);
    player.Step(dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseButtonsAndWheelAxis) {
    InputScript::PressPointer(InputScript::rightMouse, {30, 40});
    // Both calls add to one sum: 1 + 2 = 3 notches, which the axis multiplies by 0.1 to give 0.3.
    InputScript::Scroll(1);
    InputScript::Scroll(2);
    player.Step(dt);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    player.Step(dt);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);  // one frame only
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
}

TEST_F(InputTest, ScriptMisuseIsReported) {
    // Has to exist before the calls below, so that their warnings land in it.
    CapturingLogSink sink;
    InputScript::ReleasePointer(4);
    // This press is valid and logs nothing; the other three calls are refused. No Step is needed,
    // as the checks run at call time.
    InputScript::PressPointer(4, {0, 0});
    InputScript::PressPointer(4, {0, 0});
    InputScript::PressPointer(-9, {0, 0});
    EXPECT_EQ(sink.Texts(LogLevel::Warning),
              (std::vector<std::string>{"InputScript.ReleasePointer: pointer 4 is not down",
                                        "InputScript.PressPointer: pointer 4 is already down",
                                        "InputScript.PressPointer: no pointer has the id -9"}));
}

TEST(ScreenTest, DensityIsNeverReportedAsZero) {
    {
        // The inner scope ends this Player before the last two checks, which read Screen with none
        // running.
        Player player;
        EXPECT_EQ(Screen::dpi(), Screen::fallbackDpi);
        Screen::set_dpi(0);
        EXPECT_EQ(Screen::dpi(), Screen::fallbackDpi);
        Screen::set_dpi(-3);
        EXPECT_EQ(Screen::dpi(), Screen::fallbackDpi);
        Screen::set_dpi(320);
        EXPECT_EQ(Screen::dpi(), 320);
        // A width of 0 reads back as 1.
        Screen::SetResolution(0, 100);
        EXPECT_EQ(Screen::width(), 1);
    }
    // Settings made while a Player ran do not outlive it.
    EXPECT_EQ(Screen::dpi(), Screen::fallbackDpi);
    EXPECT_EQ(Screen::width(), Screen::defaultWidth);
}

}  // namespace
}  // namespace engine
