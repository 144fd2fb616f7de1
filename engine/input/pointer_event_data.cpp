/*
 * Looks up the event system's current selection, or null without an event system.
 */
#include "engine/input/pointer_event_data.h"

#include "engine/input/event_system.h"

namespace engine {

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

}  // namespace engine
