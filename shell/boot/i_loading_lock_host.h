#pragma once

#include "engine/core/object.h"

namespace Tovarin {

// What holds the boot scene back while something loads (the loading scene implements it).
class ILoadingLockHost {
  public:
    virtual ~ILoadingLockHost() = default;
    virtual void AddLocker(engine::Object* locker) = 0;
    virtual void RemoveLocker(engine::Object* locker) = 0;
};

}  // namespace Tovarin
