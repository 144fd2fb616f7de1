#pragma once

namespace Tovarin {

// The reload of a hero's own ultimate, as its battle button shows it: 1 just cast, 0 ready.
class IHeroReload {
  public:
    virtual ~IHeroReload() = default;
    virtual float NormalizedCooldown() const = 0;
    // A cast now would be taken (the reload can read 0 a frame before the strict check lets it through).
    virtual bool IsReady() const = 0;
};

}  // namespace Tovarin
