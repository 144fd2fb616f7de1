#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/event_handlers.h"

namespace engine {

// Delivery of events to handler components, as the event system does it.
struct ExecuteEvents {
    // True when the component would receive events: alive and, for behaviours, active and enabled.
    static bool ShouldSendToComponent(const Component* component) {
        if (!IsAlive(component) || component->destroyRequested()) return false;
        if (auto* b = dynamic_cast<const Behaviour*>(component)) return b->isActiveAndEnabled();
        return component->gameObject().activeInHierarchy();
    }

    template <class Handler>
    static std::vector<Handler*> GetHandlers(const GameObject* target) {
        std::vector<Handler*> out;
        if (!IsAlive(target)) return out;
        for (Component* c : target->GetComponents<Component>())
            if (auto* h = dynamic_cast<Handler*>(c))
                if (ShouldSendToComponent(c)) out.push_back(h);
        return out;
    }

    template <class Handler>
    static bool CanHandle(const GameObject* target) {
        return !GetHandlers<Handler>(target).empty();
    }

    // Calls `call(handler)` on every receiving handler of the target. A handler that throws is
    // reported and the others still get the event. Returns whether any handler was called.
    template <class Handler, class F>
    static bool Execute(GameObject* target, F&& call) {
        auto handlers = GetHandlers<Handler>(target);
        for (Handler* h : handlers) {
            if (!ShouldSendToComponent(dynamic_cast<Component*>(h))) continue;  // gone during the loop
            try {
                call(*h);
            } catch (...) {
                Log::CurrentException();
            }
        }
        return !handlers.empty();
    }

    // The first object from `root` up through its parents that has a receiving handler.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* g = root; g; g = g->parent())
            if (CanHandle<Handler>(g)) return g;
        return nullptr;
    }

    // Sends to the first handling object from `root` upward; returns that object or null.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* root, F&& call) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target) Execute<Handler>(target, std::forward<F>(call));
        return target;
    }
};

}  // namespace engine
