#pragma once

#include "engine/math/vector3.h"

namespace Tovarin {

// The coin fly animation towards the top bar's counters.
class IReceiveCoinsView {
  public:
    virtual ~IReceiveCoinsView() = default;
    virtual void OnReceiveSoftCoins(int count, engine::Vector3 from) = 0;
    virtual void OnReceiveHardCoins(int count, engine::Vector3 from) = 0;
};

}  // namespace Tovarin
