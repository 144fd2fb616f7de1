#pragma once

#include <functional>
#include <utility>

#include "engine/core/object.h"

namespace Tovarin {

// An action kept for later, with the object it belongs to: once that object is gone the action reads as
// empty and is never run. An action made without an owner stays set as long as it holds a function.
class OwnedAction {
  public:
    OwnedAction() = default;
    OwnedAction(std::function<void()> run) : run_(std::move(run)) {}  // NOLINT: implicit like the function
    OwnedAction(engine::Object* owner, std::function<void()> run)
        : owner_(owner), owned_(true), run_(std::move(run)) {}

    explicit operator bool() const { return run_ && (!owned_ || owner_); }
    // Runs the action if it is still set.
    void operator()() const {
        if (*this) run_();
    }

  private:
    engine::Ref<engine::Object> owner_;
    bool owned_ = false;
    std::function<void()> run_;
};

}  // namespace Tovarin
