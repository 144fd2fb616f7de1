#pragma once

#include <string_view>

#include "battle/army/squad_info.h"

namespace Tovarin {

// The card shop's shared window that presents a newly found troop type. The card shop sets it on the
// army registry; the registry only fills it, the screen trigger opens it.
class INewCardsWindow {
  public:
    virtual ~INewCardsWindow() = default;
    virtual void SetupFound(const SquadInfoPtr& squadInfo) = 0;
    // The page the window returns to.
    virtual void SetTargetPage(std::string_view pageName) = 0;
};

}  // namespace Tovarin
