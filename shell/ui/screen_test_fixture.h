#pragma once

// Test support only (included by the *_test.cpp files of this folder): a small screen tree built in code.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/time/player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/lifetime/register_lifetime_types.h"
#include "frameworks/time/time_manager.h"
#include "shell/ui/register_ui_types.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Testing {

// A root canvas (inactive until Launch) with the screen controller on it; panels are made below it,
// inactive, the way scenes author pages.
class ScreenFixture : public ::testing::Test {
  protected:
    static constexpr float dt = 0.02f;

    ScreenFixture() {
        LifetimeManagement::RegisterLifetimeTypes();
        RegisterShellUiTypes();
        root = engine::GameObject::Create("Canvas");
        root->SetActive(false);
        canvas = root->AddComponent<engine::Canvas>();
        engine::RectTransform::Ensure(*root);
    }

    UIPanel* MakePanel(const std::string& name, engine::GameObject* parent = nullptr, bool active = false) {
        engine::GameObject* object = engine::GameObject::Create(name, parent ? parent : root);
        engine::RectTransform::Ensure(*object);
        object->SetActive(active);
        return object->AddComponent<UIPanel>();
    }

    UIStateController* MakeController(bool autoLaunchFirstState = true) {
        controller = root->AddComponent<UIStateController>();
        controller->autoLaunchFirstState = autoLaunchFirstState;
        return controller;
    }

    // The screen graph on the controller's object.
    engine::Animator* AddGraph(const engine::StateGraph& graph) {
        auto* animator = root->AddComponent<engine::Animator>();
        animator->SetGraph(std::make_shared<engine::StateGraph>(graph));
        return animator;
    }

    void Launch() {
        root->SetActive(true);
        player.Step(dt);
    }

    // Whole frames covering at least `seconds` of real time.
    void Run(float seconds) {
        int frames = static_cast<int>(std::ceil(seconds / dt - 1e-3f));
        player.StepFrames(frames, dt);
    }

    // Past the switch lock.
    void PassLock() { Run(UIStateController::switchDelay + dt); }

    static std::vector<std::string> Names(
        const std::vector<std::shared_ptr<UIStateController::State>>& stack) {
        std::vector<std::string> names;
        for (const auto& s : stack) names.push_back(s->name);
        return names;
    }

    engine::Player player;
    engine::GameObject* root = nullptr;
    engine::Canvas* canvas = nullptr;
    UIStateController* controller = nullptr;
};

}  // namespace Tovarin::Testing
