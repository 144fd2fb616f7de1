#pragma once

#include <string>

#include "engine/core/event.h"

namespace Tovarin {

// What a battle button reads from the team ability it shows and uses: whether it is active, its reload
// and its short text. Raised events show and hide the button.
class ITeamAbilityView {
  public:
    virtual ~ITeamAbilityView() = default;

    virtual bool IsAbilityActive() const = 0;
    // 1 just used, 0 ready.
    virtual float NormalizedCooldown() const = 0;
    // The button's short text ("0" when the flag has no reinforcement ready).
    virtual std::string AdditionalInfo() const = 0;
    virtual void UseAbility() = 0;

    engine::Event<ITeamAbilityView*> ViewActivated;
    engine::Event<ITeamAbilityView*> ViewDeactivated;
};

}  // namespace Tovarin
