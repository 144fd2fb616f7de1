#pragma once

#include <memory>

#include "engine/core/object.h"

namespace Tovarin::UnitFramework {

// A handle to something seen through one of its interfaces: reads as null once the engine object behind
// it is freed, like engine::Ref does for classes. Implementers that are not engine objects are trusted to
// outlive the handle.
template <class I>
class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(I* item) : item_(item) {  // NOLINT: implicit like a pointer
        if (const auto* object = dynamic_cast<const engine::Object*>(item)) {
            life_ = object->life();
            id_ = object->GetInstanceID();
        }
    }

    I* get() const { return (item_ && (!life_ || life_->object)) ? item_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // The engine id of the object it was made from (kept once the object is gone); 0 for other implementers.
    engine::InstanceId id() const { return id_; }

    // Both name the same object: by engine id when there is one (ids are never reused), else by address.
    bool SameAs(const InterfaceRef& other) const {
        if (id_ != 0 || other.id_ != 0) return id_ == other.id_;
        return item_ == other.item_;
    }
    bool Is(const I* item) const { return item && get() == item; }

  private:
    I* item_ = nullptr;
    std::shared_ptr<engine::ObjectLife> life_;
    engine::InstanceId id_ = 0;
};

}  // namespace Tovarin::UnitFramework
