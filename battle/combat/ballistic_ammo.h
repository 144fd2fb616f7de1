#pragma once

namespace Tovarin {

// The payload of a projectile; the shooter sets its damage when it launches it.
class IRangeAmmo {
  public:
    virtual ~IRangeAmmo() = default;
    virtual float Damage() const = 0;
    virtual void SetDamage(float value) = 0;
};

}  // namespace Tovarin
