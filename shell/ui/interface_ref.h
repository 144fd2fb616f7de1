#pragma once

#include <memory>

#include "engine/core/object.h"

namespace Tovarin {

// A handle to something known by an interface. When the item is an engine object, the handle reads as
// null once that object is destroyed (like engine::Ref); other items are held as plain pointers.
template <class I>
class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(I* item) : item_(item) {  // NOLINT: implicit like a pointer
        if (auto* object = dynamic_cast<const engine::Object*>(item)) life_ = object->life();
    }

    I* get() const { return (life_ && !life_->object) ? nullptr : item_; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Identity of the item the handle was made from, alive or not.
    friend bool operator==(const InterfaceRef& a, const InterfaceRef& b) { return a.item_ == b.item_; }

  private:
    I* item_ = nullptr;
    std::shared_ptr<engine::ObjectLife> life_;
};

}  // namespace Tovarin
