/*
 * Plays scripted pointers and wheel notches frame by frame and compares the rig's position and the
 * camera's local position with values worked out by hand. The fixture adds a button rectangle to
 * the shared camera scene; Drag supplies a whole gesture and CameraAtZoom the expected place for a
 * zoom value. The pan tests that loop over cases put the rig back at (0, kH, 0) before each drag,
 * so a case does not inherit the movement of the one before.
 */
#include "battle/camera/pan_zoom_ability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/camera/camera_test_fixture.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Tovarin::Testing {
namespace {

using engine::InputScript;
using engine::Vector2;
using engine::Vector3;

constexpr float kH = PanZoomAbility::rigHeight;  // the camera's height: on the rig, zoom 0
constexpr float kWidth = 1920.0f;                // the default screen

class PanZoomAbilityTest : public CameraFixture {
  protected:
    PanZoomAbilityTest() {
        // The battle buttons: the screen rectangle (0, 0) to (400, 200).
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::RectTransform::Ensure(*canvasObject);
        engine::RectTransform* buttons =
            engine::RectTransform::Ensure(*engine::GameObject::Create("SpellGroup", canvasObject));
        // With both anchors and the pivot at (0, 0), the position and size below read directly as
        // the rectangle's corner and extent in pixels.
        buttons->set_anchorMin({0, 0});
        buttons->set_anchorMax({0, 0});
        buttons->set_pivot({0, 0});
        buttons->set_anchoredPosition({0, 0});
        buttons->set_sizeDelta({400, 200});
        Build();
        panZoom->spellGroup = buttons;
    }

    // One pointer pressed at `from`, moved to `to` on the next frame, released on the one after.
    void Drag(Vector2 from, Vector2 to, int finger = 0) {
        InputScript::PressPointer(finger, from);
        // The press needs a frame of its own so that touchStart is recorded at `from`; moved
        // within the same frame, the pointer would leave no distance to pan.
        Frames(1);
        InputScript::MovePointer(finger, to);
        Frames(1);
        InputScript::ReleasePointer(finger);
        // This frame sees no finger down, so the next Drag begins as a new press.
        Frames(1);
    }

    // The camera's place on the rig for a zoom value: on its line of sight, at that height.
    Vector3 CameraAtZoom(float zoom) const {
        // This is the line of sight in the parent's space, the one localPosition is measured in.
        // Scaling by height / dir.y puts the result's y at exactly `height`.
        Vector3 dir = cameraObject->transform().localRotation() * Vector3::forward;
        float height = panZoom->zoomOutMin + (panZoom->zoomOutMax - panZoom->zoomOutMin) * zoom;
        return dir * (height / dir.y);
    }
};

TEST_F(PanZoomAbilityTest, TheGroundFollowsTheFingerOnlyOnTheFightPage) {
    struct Case {
        const char* page;
        bool pans;
    };
    const Case cases[] = {{"HomePage", false}, {"FightPage", true}};
    ControllerInitializes();
    // The battle runs for both cases, so the page is the one thing that differs between them.
    BattleStarts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ShowPage(c.page);
        rig->transform().set_position(Vector3(0, kH, 0));
        Drag({1000, 500}, {900, 500});  // 100 px to the left: the rig goes right
        // At zoom 0 the camera is at kH, so 100 px come to 24.23 * 2 * 100 / 1920, about 2.52
        // units.
        float moved = c.pans ? kH * 2 * 100 / kWidth : 0.0f;
        ExpectNear(RigPosition(), Vector3(moved, kH, 0));
    }
}

TEST_F(PanZoomAbilityTest, PanningMovesAlongTheRigsFlatForwardAndRight) {
    struct Case {
        const char* name;
        Vector3 euler;
        Vector2 drag;      // pointer movement in pixels
        Vector3 expected;  // rig displacement per (kH * 2 / kWidth) and pixel
    };
    // Turned 90 degrees, the rig's forward is +x and its right is -z. If the 30 degree pitch were
    // not normalized away, the third case would reach only cos 30, about 87 of the 100.
    const Case cases[] = {
        {"level rig, drag down: forward", {0, 0, 0}, {0, -100}, {0, 0, 100}},
        {"level rig, drag right: left", {0, 0, 0}, {100, 0}, {-100, 0, 0}},
        {"pitched rig turned east, drag down: east", {30, 90, 0}, {0, -100}, {100, 0, 0}},
        {"pitched rig turned east, drag left: south", {30, 90, 0}, {-100, 0}, {0, 0, -100}},
    };
    EnterBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->transform().set_position(Vector3(0, kH, 0));
        // At zoom 0 the camera sits on the rig, so turning the rig leaves the height that Pan
        // reads at kH.
        rig->transform().set_rotation(engine::Quaternion::Euler(c.euler));
        Drag({960, 540}, Vector2(960, 540) + c.drag);
        ExpectNear(RigPosition(), Vector3(0, kH, 0) + c.expected * (kH * 2 / kWidth), 1e-3f);
    }
}

TEST_F(PanZoomAbilityTest, ADragThatBeginsOnTheBattleButtonsDoesNotPan) {
    struct Case {
        const char* name;
        Vector2 from, to;
        bool pans;
    };
    const Case cases[] = {
        {"begins on the buttons", {100, 100}, {300, 150}, false},
        {"begins elsewhere", {960, 540}, {1160, 590}, true},
        {"begins elsewhere and ends on the buttons", {600, 300}, {300, 150}, true},
    };
    EnterBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->transform().set_position(Vector3(0, kH, 0));
        Drag(c.from, c.to);
        // Exact comparison works here: without a pan step the clamp writes back the same three
        // numbers. The last case shows that the press decides, not where the pointer ends up.
        EXPECT_EQ(RigPosition() != Vector3(0, kH, 0), c.pans);
    }
}

TEST_F(PanZoomAbilityTest, TheRigStaysInsideItsBoundsAtThePanHeight) {
    struct Case {
        const char* name;
        Vector2 drag;
        Vector3 expected;
    };
    // Bounds x in [-10, 10], z in [-5, 5].
    const Case cases[] = {
        {"far left", {5000, 0}, {-10, kH, 0}},
        {"far right", {-5000, 0}, {10, kH, 0}},
        {"far forward", {0, -5000}, {0, kH, 5}},
        {"far back", {0, 5000}, {0, kH, -5}},
        {"far into a corner", {-5000, -5000}, {10, kH, 5}},
    };
    EnterBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->transform().set_position(Vector3(0, kH, 0));
        // 5000 px would be about 126 units, far past every bound, and the clamp follows the pan
        // step within the same call. In the corner case each axis is held on its own.
        Drag({960, 540}, Vector2(960, 540) + c.drag);
        ExpectNear(RigPosition(), c.expected);
    }

    // Even without a drag the rig is brought back inside and to the pan height.
    rig->transform().set_position(Vector3(50, 3, -50));
    Frames(1);
    ExpectNear(RigPosition(), Vector3(10, kH, -5));
}

TEST_F(PanZoomAbilityTest, AfterAPinchNothingPansUntilEveryFingerIsUp) {
    // At speed 1 the spread below would add 6.25 and run into the upper limit; 0.01 keeps the
    // result inside the range, where it can be measured.
    panZoom->zoomSpeed = 0.01f;
    EnterBattle();
    InputScript::PressPointer(0, {800, 540});
    InputScript::PressPointer(1, {1100, 540});
    Frames(1);
    // Two fingers down are enough to set the flag, before either of them moves.
    EXPECT_TRUE(panZoom->isZooming);
    InputScript::MovePointer(1, {1200, 540});  // spread from 300 to 400 px
    Frames(1);
    // (400 - 300) px x 1/16 s x 0.01
    EXPECT_FLOAT_EQ(panZoom->currentZoom, 0.0625f);
    ExpectNear(cameraObject->transform().localPosition(), CameraAtZoom(0.0625f));
    // 0.0625 of the way from zoomOutMin 0 to zoomOutMax 8 is a height of 0.5.
    EXPECT_NEAR(cameraObject->transform().localPosition().y, 0.5f, 1e-5f);

    InputScript::ReleasePointer(1);
    Frames(2);
    InputScript::MovePointer(0, {400, 540});  // the finger left behind drags
    Frames(1);
    InputScript::MovePointer(0, {200, 300});
    Frames(1);
    // Finger 0 was pressed away from the buttons, so isPan is true, and isZooming alone holds the
    // pan back.
    ExpectNear(RigPosition(), Vector3(0, kH, 0));
    EXPECT_TRUE(panZoom->isZooming);

    InputScript::ReleasePointer(0);
    Frames(2);
    EXPECT_FALSE(panZoom->isZooming);
    ExpectNear(RigPosition(), Vector3(0, kH, 0));

    Drag({960, 540}, {860, 540});  // a fresh drag pans again, at the zoomed camera's height
    // The extra 0.5 of height makes the same 100 px worth about 2.576 units instead of 2.524.
    EXPECT_NEAR(RigPosition().x, (kH + 0.5f) * 2 * 100 / kWidth, 1e-4f);
}

TEST_F(PanZoomAbilityTest, TheWheelZoomsWithinZeroToOne) {
    struct Step {
        float notches;  // the axis reads 0.1 per notch
        float zoom;
    };
    // The steps build on each other: 0.2, then 10 more held at 1, then 0.3 off for 0.7, then 10
    // off held at 0, then 0.5.
    const Step steps[] = {{2, 0.2f}, {100, 1.0f}, {-3, 0.7f}, {-100, 0.0f}, {5, 0.5f}};
    EnterBattle();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.notches);
        InputScript::Scroll(s.notches);
        Frames(1);
        EXPECT_NEAR(panZoom->currentZoom, s.zoom, 1e-6f);
        ExpectNear(cameraObject->transform().localPosition(), CameraAtZoom(s.zoom));
    }
}

TEST_F(PanZoomAbilityTest, AfterABattleTheCameraIsBackOnItsRigWithZoomZero) {
    EnterBattle();
    InputScript::Scroll(6);
    Frames(1);
    ASSERT_NEAR(panZoom->currentZoom, 0.6f, 1e-6f);
    // Zoom and camera must both have left their resting values, or the checks after the battle
    // would pass without any reset.
    ASSERT_NE(cameraObject->transform().localPosition(), Vector3::zero);

    BattleEnds();
    EXPECT_FALSE(panZoom->IsActive());
    EXPECT_EQ(panZoom->currentZoom, 0.0f);
    EXPECT_EQ(cameraObject->transform().localPosition(), Vector3::zero);

    // Held off, it neither zooms nor pans, even on the fight page.
    InputScript::Scroll(4);
    Frames(1);
    // x 50 is out of bounds and y 3 is off the pan height, so a clamp alone would already show as
    // movement.
    rig->transform().set_position(Vector3(50, 3, 0));
    Drag({960, 540}, {860, 540});
    EXPECT_EQ(panZoom->currentZoom, 0.0f);
    ExpectNear(RigPosition(), Vector3(50, 3, 0));
}

TEST_F(PanZoomAbilityTest, ALevelLineOfSightLeavesTheCameraWhereItIs) {
    engine::CapturingLogSink sink;
    EnterBattle();
    // With no rotation the camera looks along (0, 0, 1), so dir.y is 0 and dividing by it would
    // give no finite place.
    cameraObject->transform().set_localRotation(engine::Quaternion::identity);
    cameraObject->transform().set_localPosition(Vector3(0, 1, -2));
    InputScript::Scroll(5);
    Frames(1);
    EXPECT_NEAR(panZoom->currentZoom, 0.5f, 1e-6f);
    Vector3 local = cameraObject->transform().localPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    // Exact equality, because Zoom returns before it writes a position.
    EXPECT_EQ(local, Vector3(0, 1, -2));
    EXPECT_TRUE(sink.entries().empty());
}

}  // namespace
}  // namespace Tovarin::Testing
