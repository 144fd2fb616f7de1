/*
 * Looks up the object's text once in Start, then lowers the number in Update whenever game time
 * reaches nextTimer.
 */
#include "shell/boot/start_text.h"

#include <string>

#include "engine/time/time.h"

namespace Tovarin {

void StartText::Start() {
    textTimer = gameObject().GetComponent<engine::Text>();
}

void StartText::Update() {
    if (engine::Time::time() < nextTimer) return;
    --second;
    if (engine::Text* shown = textTimer.get()) shown->set_text(std::to_string(second));
    // Counted from the current time, so after a long frame the number drops by one, not by
    // several.
    nextTimer = static_cast<float>(engine::Time::time()) + 1;
}

}  // namespace Tovarin
