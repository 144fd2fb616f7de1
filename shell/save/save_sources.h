#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace Tovarin {

// What the savers copy out of the live game: the wallet, the card counter, the inventory, the player's
// army field and the army registry's found list. The components that own these values implement the
// interfaces; the save files know nothing else about them.

// One squad or hero as the save files read it.
struct SquadState {
    // The name of its troop or hero type asset; nullopt when the squad has no type set.
    std::optional<std::string> typeName;
    int level = 0;
};

// The player's wallet on the team unit.
class IMainDataSource {
  public:
    virtual ~IMainDataSource() = default;
    virtual int SoftCoinValue() const = 0;
    virtual int HardCoinValue() const = 0;
    virtual int DoubleCoin() const = 0;
    virtual int SimpleBoxCount() const = 0;
    virtual int HeroBoxCount() const = 0;
    // World position of the rally flag of the same team unit.
    virtual engine::Vector3 FlagPosition() const = 0;
    virtual int CurrentLevel() const = 0;
    virtual bool FirstPurchase() const = 0;
};

// The card shop's purchase counter (a component in the loaded scenes, found by type).
class ICardCounter {
  public:
    virtual ~ICardCounter() = default;
    virtual int BoughtCardCount() const = 0;
};

// The player's owned squads and heroes that are not on the field, in inventory order.
class IInventorySource {
  public:
    virtual ~IInventorySource() = default;
    virtual std::vector<SquadState> InventorySquads() const = 0;
    virtual std::vector<SquadState> InventoryHeroes() const = 0;
};

// An army field: one entry per cell in cell order, nullopt for an empty cell.
class IArmyFieldSource {
  public:
    virtual ~IArmyFieldSource() = default;
    virtual std::vector<std::optional<SquadState>> ArmyCells() const = 0;
};

// The army registry's found troop types, in found order (a component in the loaded scenes, found by type).
class IFoundSquadsSource {
  public:
    virtual ~IFoundSquadsSource() = default;
    virtual std::vector<std::string> FoundSquadNames() const = 0;
};

}  // namespace Tovarin
