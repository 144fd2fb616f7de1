#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"

namespace Tovarin {

namespace clock_detail {

template <auto Method>
struct MethodTag {
    static constexpr char tag = 0;
};

std::string MethodNameFromSignature(std::string_view signature);

// "OnTick" for &ChestView::OnTick, read from the compiler's text of this function's signature.
template <auto Method>
std::string MethodNameOf() {
    return MethodNameFromSignature(__PRETTY_FUNCTION__);
}

}  // namespace clock_detail

// One per-frame listener of the cloud clock: a callback, the object it is bound to (when it is an engine
// object, the listener is dropped once that object is gone) and the method name the log reports.
class TickListener {
  public:
    template <auto Method, class C>
    static TickListener Of(C* target) {
        TickListener listener;
        listener.target_ = static_cast<const void*>(target);
        listener.method_ = &clock_detail::MethodTag<Method>::tag;
        listener.methodName_ = clock_detail::MethodNameOf<Method>();
        if constexpr (std::is_base_of_v<engine::Object, C>)
            listener.life_ = static_cast<const engine::Object*>(target)->life();
        listener.call_ = [target] { (target->*Method)(); };
        return listener;
    }

    // A plain callback, known by its owner and name. Without an owner it is never dropped as dead.
    static TickListener Of(std::function<void()> callback, const engine::Object* owner, std::string name) {
        TickListener listener;
        listener.target_ = owner;
        listener.methodName_ = std::move(name);
        if (owner) listener.life_ = owner->life();
        listener.call_ = std::move(callback);
        return listener;
    }

    const std::string& methodName() const { return methodName_; }
    // True when the listener was bound to an engine object that has been destroyed since.
    bool targetDestroyed() const { return life_ && !life_->object; }
    void operator()() const { call_(); }

    // The same callback: same target and method (plain callbacks: same owner and name).
    bool SameAs(const TickListener& other) const {
        return target_ == other.target_ && method_ == other.method_ &&
               (method_ != nullptr || methodName_ == other.methodName_);
    }

  private:
    const void* target_ = nullptr;
    const void* method_ = nullptr;
    std::string methodName_;
    std::shared_ptr<engine::ObjectLife> life_;
    std::function<void()> call_;
};

}  // namespace Tovarin
