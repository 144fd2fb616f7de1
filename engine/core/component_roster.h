#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// The enabled components a platform system steps each frame, in the order they were enabled. Stepping
// works on a snapshot (components enabled meanwhile wait for the next frame), skips components that are
// gone or no longer active and enabled, and reports a throwing component without stopping the others.
template <class T>
class ComponentRoster {
  public:
    void Add(T* component) { items_.emplace_back(component); }
    void Remove(T* component) {
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [&](const Ref<T>& r) { return !r || r.get() == component; }),
                     items_.end());
    }
    size_t size() const { return items_.size(); }

    template <class F>
    void ForEachActive(F&& step) {
        auto snapshot = items_;
        for (const auto& ref : snapshot) {
            T* c = ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            try {
                step(*c);
            } catch (...) {
                Log::CurrentException();
            }
        }
    }

  private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
