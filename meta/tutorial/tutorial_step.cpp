/*
 * Runs the shared life of a pointer step, which follows the levels manager, acts as its own
 * activator and owns one pointer copy. When a manager arrives, its level event is connected and
 * passed on to the derived step's OnLevelSetUp. SwitchOff, deactivation and disposal all lead to
 * the virtual RemovePointer, so a step that overrides it can undo its own extras there.
 */
#include "meta/tutorial/tutorial_step.h"

#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "frameworks/units/active_component_extensions.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void TutorialPointerStep::SwitchOn() {
    UnitFramework::ActiveComponentExtensions::AddActivator(this, this);
}

void TutorialPointerStep::SwitchOff() {
    UnitFramework::ActiveComponentExtensions::RemoveActivator(this, this);
    // Already off: the pointer still goes.
    RemovePointer();
}

void TutorialPointerStep::StopListening() {
    levelSetUp.Disconnect();
}

void TutorialPointerStep::RemovePointer() {
    DestroyCursor();
}

void TutorialPointerStep::DestroyCursor() {
    if (engine::GameObject* cursor = cursorInstance.get()) engine::Destroy(cursor);
    cursorInstance.reset();
}

void TutorialPointerStep::OnInitialized(LevelsManager* initialized) {
    if (!initialized) return;
    // A new manager can arrive while an older one is still connected; cutting that connection
    // first keeps one handler per step.
    levelSetUp.Disconnect();
    levelsManager = initialized;
    levelsSerial = initialized->LifetimeSerial();
    levelSetUp =
        initialized->LevelSetUp.Add([this](LevelsManager* levels) { HeardLevelSetUp(levels); }, this);
    OnLevelsManagerArrived();
}

void TutorialPointerStep::OnDisposed(LevelsManager* disposed) {
    // The serial tells this manager from an earlier one: a late notice for serial 3 leaves a step
    // that now follows serial 4 untouched.
    if (disposed && disposed->LifetimeSerial() == levelsSerial) OnFreed(levelsSerial);
}

void TutorialPointerStep::OnFreed(std::uint64_t lifetimeSerial) {
    if (lifetimeSerial != levelsSerial) return;
    levelSetUp.Disconnect();
    levelsManager.reset();
    levelsSerial = 0;
}

engine::Vector3 TutorialPointerStep::Bob(engine::Vector3 at) {
    // The sine stays between -1 and 1, so the pointer moves at most 20 to either side of `at`, and
    // a full swing takes about 6.28 units of game time.
    const float lift = static_cast<float>(std::sin(engine::Time::time())) * kBobHeight;
    return at + engine::Vector3(0, 1, 0) * lift;
}

UIStateController* TutorialPointerStep::Screens() {
    return UIStateController::Instance();
}

std::string TutorialPointerStep::CurrentScreenName() {
    UIStateController* screens = Screens();
    UIStateController::State* state = screens ? screens->CurrentState() : nullptr;
    return state ? state->name : "";
}

bool TutorialPointerStep::IsActiveAndEnabled(const engine::GameObject* control) {
    return control && control->activeInHierarchy();
}

engine::GameObject* TutorialPointerStep::CreateCursor(engine::Transform* parent, int sortingOrder) {
    engine::GameObject* cursor = cursorTemplate.Instantiate(parent);
    if (!cursor) return nullptr;
    if (sortingOrder >= 0) {
        // A pointer template that already carries a Canvas keeps it; one is added only where it is
        // missing.
        engine::Canvas* layer = cursor->GetComponent<engine::Canvas>();
        if (!layer) layer = cursor->AddComponent<engine::Canvas>();
        layer->set_overrideSorting(true);
        layer->set_sortingOrder(sortingOrder);
    }
    cursorInstance = cursor;
    return cursor;
}

void TutorialPointerStep::OnDeactivated() {
    Ability<Tutorial>::OnDeactivated();
    RemovePointer();
}

void TutorialPointerStep::Dispose() {
    // The handler captures this step, so it has to be cut before the step goes away.
    levelSetUp.Disconnect();
    RemovePointer();
    Ability<Tutorial>::Dispose();
}

}  // namespace Tovarin
