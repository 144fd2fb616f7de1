#pragma once

#include "frameworks/util/engine_object.h"

namespace Tovarin {

// Something with an instance id that is no engine object: the id is the one it is given.
struct NumberedItem : IEngineObject {
    explicit NumberedItem(int id) : id(id) {}
    int GetInstanceID() const override { return id; }

    int id;
};

}  // namespace Tovarin
