#pragma once

namespace Tovarin {

// The stats of a troop or hero type at one level.
struct UnitStats {
    int health = 0;
    int defense = 0;
    int damage = 0;
    // Seconds per attack cycle; the same at every level.
    float attackSpeed = 0;

    friend bool operator==(const UnitStats&, const UnitStats&) = default;
};

}  // namespace Tovarin
