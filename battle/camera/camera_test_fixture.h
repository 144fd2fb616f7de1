#pragma once

// Test support only (included by the *_test.cpp files of this folder): the main camera rig built in code,
// the global screen controller with the fight page, and a stand-in for the game-state controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/camera/camera_unit.h"
#include "battle/camera/pan_zoom_ability.h"
#include "battle/camera/register_battle_camera_types.h"
#include "battle/camera/target_lerp_ability.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/time/player.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/testing/time_factor.h"
#include "frameworks/time/time_manager.h"
#include "frameworks/units/active_ability_system.h"
#include "frameworks/units/passive_system.h"
#include "shell/ui/register_ui_types.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Testing {

// The types registered; runs before the fixture's Player.
struct CameraTestTypes {
    CameraTestTypes() {
        RegisterShellUiTypes();
        RegisterBattleCameraTypes();
    }
};

using TimeManagement::TimeFactor;

// The rig "CameraRig" (level, at the pan height) carries "Main Camera" with the Camera and the
// CameraUnit, pitched 50 degrees down; the abilities sit on child objects of the camera. The screen
// controller has the pages "HomePage" and "FightPage" and starts on the home page.
class CameraFixture : public ::testing::Test {
  protected:
    static constexpr float dt = 1.0f / 16;  // exact in binary: progress sums stay exact

    CameraFixture() {
        engine::GameObject* screensObject = engine::GameObject::Create("Screens");
        screens = screensObject->AddComponent<UIStateController>();
        screens->isGlobal = true;
        screens->AddState("HomePage", {});
        screens->AddState("FightPage", {});
        UnitFramework::PassiveSystem::InitializeOnLoad();
        gameStateController = engine::GameObject::Create("GameStateController");
    }

    // Builds the rig with these anchors (objects at the given positions, turned by the given rotations)
    // and runs the first frame, in which the unit initializes.
    void Build(std::vector<engine::Vector3> anchorPositions = {},
               std::vector<engine::Quaternion> anchorRotations = {}) {
        rig = engine::GameObject::Create("CameraRig");
        rig->transform().set_position(engine::Vector3(0, PanZoomAbility::rigHeight, 0));
        cameraObject = engine::GameObject::Create("Main Camera", rig);
        cameraObject->SetActive(false);
        cameraObject->transform().set_localRotation(engine::Quaternion::Euler(50, 0, 0));
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->set_isMain(true);
        unit = cameraObject->AddComponent<CameraUnit>();
        lerp = engine::GameObject::Create("TargetLerp", cameraObject)->AddComponent<TargetLerpAbility>();
        lerp->camera = &rig->transform();
        for (size_t i = 0; i < anchorPositions.size(); ++i) {
            engine::GameObject* anchor = engine::GameObject::Create("Anchor" + std::to_string(i));
            anchor->transform().set_position(anchorPositions[i]);
            if (i < anchorRotations.size()) anchor->transform().set_rotation(anchorRotations[i]);
            anchors.push_back(&anchor->transform());
            lerp->AddTarget(&anchor->transform());
        }
        panZoom = engine::GameObject::Create("PanZoom", cameraObject)->AddComponent<PanZoomAbility>();
        panZoom->t = &rig->transform();
        panZoom->minimum = engine::Vector3(-10, 0, -5);
        panZoom->maximum = engine::Vector3(10, 0, 5);
        panZoom->zoomSpeed = 1.0f;
        cameraObject->SetActive(true);
        player.Step(dt);
    }

    // What the game-state controller does with pan and zoom.
    void ControllerInitializes() { panZoom->AddDeactivator(gameStateController); }
    void BattleStarts() { panZoom->RemoveDeactivator(gameStateController); }
    void BattleEnds() { panZoom->AddDeactivator(gameStateController); }

    void ShowPage(const std::string& page) { UIStateController::SetGlobalState(page); }

    // On the fight page with a battle running, the way a battle is shown.
    void EnterBattle() {
        ControllerInitializes();
        ShowPage("FightPage");
        BattleStarts();
    }

    void Frames(int count) { player.StepFrames(count, dt); }

    engine::Vector3 RigPosition() const { return rig->transform().position(); }

    CameraTestTypes types;
    engine::Player player;
    UIStateController* screens = nullptr;
    engine::GameObject* gameStateController = nullptr;
    engine::GameObject* rig = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    CameraUnit* unit = nullptr;
    TargetLerpAbility* lerp = nullptr;
    PanZoomAbility* panZoom = nullptr;
    std::vector<engine::Transform*> anchors;
};

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace Tovarin::Testing
