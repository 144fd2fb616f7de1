/*
 * Resolves the global controller anew on each call, then its animator, and throws before any
 * trigger is set if either is null, naming the controller in the second case.
 */
#include "shell/ui/ui_trigger_parameter.h"

#include "shell/ui/null_reference_exception.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

void UITriggerParameter::Trigger() const {
    UIStateController* global = UIStateController::Instance();
    if (!global) throw NullReferenceException("There is no global UIStateController");
    engine::Animator* graph = global->animator();
    if (!graph)
        throw NullReferenceException("UIStateController on \"" + global->name() + "\" has no screen graph");
    graph->SetTrigger(parameterName);
}

}  // namespace Tovarin
