/*
 * Plays a mouse drag between two cells over four frames: Start makes the object and stores both
 * cells, then Update alternates between feeding the simulated mouse and calling the source cell's
 * handlers. step_ counts the frames, and the object destroys itself after the release.
 */
#include "meta/editor/scripted_cell_drag.h"

#include "battle/flow/game_state_controller.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"

namespace Tovarin {

namespace {

bool ScreenPointOf(const ArmyCell* cell, engine::Vector2& out) {
    // Fails without a camera or cell and leaves out untouched; the depth in at.z is dropped.
    engine::Camera* camera = GameStateController::DefaultCamera();
    if (!camera) camera = engine::Camera::main();
    if (!camera || !cell) return false;
    engine::Vector3 at = camera->WorldToScreenPoint(cell->transform().position());
    out = engine::Vector2(at.x, at.y);
    return true;
}

}  // namespace

ScriptedCellDrag* ScriptedCellDrag::Start(ArmyCell& from, ArmyCell& to) {
    auto* script = engine::GameObject::Create("ScriptedCellDrag")->AddComponent<ScriptedCellDrag>();
    script->from = &from;
    script->to = &to;
    return script;
}

void ScriptedCellDrag::Update() {
    if (finished) return;
    constexpr int mouse = engine::InputScript::leftMouse;
    engine::Vector2 start;
    engine::Vector2 end;
    // Both points are worked out again each frame, so a moving camera or cell is followed, and a
    // cell destroyed midway ends the drag.
    ArmyCell* source = from.get();
    if (!ScreenPointOf(source, start) || !ScreenPointOf(to.get(), end)) {
        finished = true;
        engine::Destroy(&gameObject());
        return;
    }
    // Each input call takes effect at the start of the next frame, so every cell call waits a frame.
    switch (step_++) {
        case 0:
            engine::InputScript::PressPointer(mouse, start);
            break;
        case 1:
            source->OnMouseDown();
            engine::InputScript::MovePointer(mouse, end);
            break;
        case 2:
            source->OnMouseDrag();
            engine::InputScript::ReleasePointer(mouse);
            break;
        default:
            source->OnMouseUp();
            finished = true;
            engine::Destroy(&gameObject());
            break;
    }
}

}  // namespace Tovarin
