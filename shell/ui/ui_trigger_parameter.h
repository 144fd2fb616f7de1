#pragma once

#include <string>

#include "engine/core/object.h"

namespace Tovarin {

// A screen trigger word as an asset, for authored button and graph events.
class UITriggerParameter : public engine::Object {
  public:
    std::string parameterName;

    // Fires parameterName on the global controller's screen graph directly, without the switch lock.
    // Throws NullReferenceException when there is no global controller or it has no screen graph.
    void Trigger() const;
};

}  // namespace Tovarin
