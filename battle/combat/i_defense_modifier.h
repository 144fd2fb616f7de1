#pragma once

namespace Tovarin {

// Changes the defence a hit is measured against (a buff that adds to it, a curse that removes it).
class IDefenseModifier {
  public:
    virtual ~IDefenseModifier() = default;
    virtual float ModifyDefense(float defense) = 0;
};

}  // namespace Tovarin
