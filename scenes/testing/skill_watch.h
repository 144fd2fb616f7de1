#pragma once

#include <map>
#include <set>
#include <string>

#include "battle/world/characters_group.h"
#include "engine/core/event.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace Tovarin {
class Character;
}

namespace Tovarin::Scenes {

// A squad of the card type `name` at `level`, standing on a cell object of its own at `at`; null when no card
// type has that name.
engine::GameObject* PlaceSquad(const std::string& name, const CharactersGroupPtr& side, engine::Vector3 at,
                               int level = 0);

// The first member of a squad PlaceSquad made (null for null).
Character* FirstMember(engine::GameObject* squad);

// What the troop skills did in a battle, seen from the outside: call Look() before the war and after every
// frame; `fired` counts by type name (charges count their stuns, the assassins their teleports, the auras and
// triggers their effects on the characters).
struct SkillWatch {
    SkillWatch();
    ~SkillWatch();
    SkillWatch(const SkillWatch&) = delete;
    SkillWatch& operator=(const SkillWatch&) = delete;

    void Look();

    std::map<std::string, int> fired;

  private:
    std::set<int> watched;
    std::set<int> minions;
    engine::Connection teleports;
};

}  // namespace Tovarin::Scenes
