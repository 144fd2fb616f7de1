/*
 * Drives CameraUnit with an event owned by the test and checks the camera's enabled flag. The
 * source is installed in the fixture's constructor, ahead of Build, whose first frame initializes
 * the unit and makes the connection.
 */
#include "battle/camera/camera_unit.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/camera/camera_test_fixture.h"
#include "engine/core/log.h"

namespace Tovarin::Testing {
namespace {

// The states by their values: Menu, BattleSetup, Battle, AfterBattle, Pause.
GameState State(int value) {
    return static_cast<GameState>(value);
}

class CameraUnitTest : public CameraFixture {
  protected:
    CameraUnitTest() {
        // The pointer is read when the unit asks, not when the function is set.
        CameraUnit::SetGameStateEvents([this] { return events.get(); });
    }
    std::unique_ptr<engine::Event<GameState>> events = std::make_unique<engine::Event<GameState>>();
};

TEST_F(CameraUnitTest, TheMainCameraIsOffInTheMenuAndOnInEveryOtherState) {
    Build();
    ASSERT_TRUE(unit->FollowsGameStates());
    ASSERT_EQ(unit->camera.get(), camera);  // taken from its own object

    struct Case {
        int state;
        bool enabled;
    };
    // The menu recurs between other states to test switching both ways, while 2, 4, 3 in a row
    // checks that the camera stays on.
    const Case cases[] = {{0, false}, {1, true}, {0, false}, {2, true}, {4, true}, {3, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        events->Invoke(State(c.state));
        EXPECT_EQ(camera->enabled(), c.enabled);
    }
}

TEST_F(CameraUnitTest, ADisposedUnitNoLongerFollowsTheStates) {
    Build();
    unit->Release();
    EXPECT_FALSE(unit->FollowsGameStates());
    // The menu state would turn off a camera that was still listening.
    events->Invoke(State(0));
    EXPECT_TRUE(camera->enabled());
}

TEST_F(CameraUnitTest, TheUnitCanBeDisposedAfterTheStateSourceIsGone) {
    engine::CapturingLogSink sink;
    Build();
    // Destroying the event first means Release has to cut the connection without it, and without
    // logging anything.
    events.reset();
    unit->Release();
    EXPECT_FALSE(unit->FollowsGameStates());
    EXPECT_TRUE(sink.entries().empty());
}

TEST_F(CameraUnitTest, WithoutAStateSourceTheCameraStaysAsTheSceneLeftIt) {
    // Replaces the constructor's source, and must come before Build because the unit asks only
    // once.
    CameraUnit::SetGameStateEvents([] { return static_cast<engine::Event<GameState>*>(nullptr); });
    Build();
    EXPECT_FALSE(unit->FollowsGameStates());
    EXPECT_TRUE(camera->enabled());
}

}  // namespace
}  // namespace Tovarin::Testing
