#pragma once

namespace Tovarin {

// The reload of a hero's own ultimate, as its battle button shows it: 1 just cast, 0 ready.
class IHeroReload {
  public:
    virtual ~IHeroReload() = default;
    virtual float NormalizedCooldown() const = 0;
};

}  // namespace Tovarin
