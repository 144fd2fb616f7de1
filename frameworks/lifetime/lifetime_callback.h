#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace Tovarin::LifetimeManagement {

namespace detail {
template <auto Method>
struct CallbackMethodTag {
    static constexpr char tag = 0;
};
}  // namespace detail

// A registry callback taking the announced object. Callbacks compare by identity so that the one
// added can be removed again: a plain function by its address, `Of<&C::Method>(object)` by object and
// method, any other callable by the value made from it (keep that value, or a copy, to remove it).
// A callback bound to an engine object is skipped once the object is gone.
template <class T>
class LifetimeCallback {
  public:
    using Function = void (*)(T*);

    LifetimeCallback() = default;
    LifetimeCallback(std::nullptr_t) {}  // NOLINT: an empty callback, like a null delegate
    LifetimeCallback(Function function) : function_(function) {  // NOLINT
        if (function) call_ = function;
    }
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, T*> &&
                                                !std::is_same_v<std::decay_t<F>, LifetimeCallback> &&
                                                !std::is_pointer_v<std::decay_t<F>>>>
    LifetimeCallback(F callable)  // NOLINT: made from a lambda at the call site
        : call_(std::move(callable)), token_(std::make_shared<char>()) {}

    template <auto Method, class C>
    static LifetimeCallback Of(C* target) {
        LifetimeCallback callback;
        callback.call_ = [target](T* item) { (target->*Method)(item); };
        callback.target_ = target;
        callback.method_ = &detail::CallbackMethodTag<Method>::tag;
        if constexpr (std::is_base_of_v<engine::Object, C>)
            callback.life_ = static_cast<const engine::Object*>(target)->life();
        return callback;
    }

    void operator()(T* item) const {
        if (!call_ || (life_ && !life_->object)) return;
        call_(item);
    }
    explicit operator bool() const { return static_cast<bool>(call_); }

    friend bool operator==(const LifetimeCallback& a, const LifetimeCallback& b) {
        return a.function_ == b.function_ && a.target_ == b.target_ && a.method_ == b.method_ &&
               a.token_ == b.token_ && static_cast<bool>(a) == static_cast<bool>(b);
    }

  private:
    std::function<void(T*)> call_;
    Function function_ = nullptr;
    const void* target_ = nullptr;
    const void* method_ = nullptr;
    std::shared_ptr<char> token_;
    std::shared_ptr<engine::ObjectLife> life_;
};

}  // namespace Tovarin::LifetimeManagement
