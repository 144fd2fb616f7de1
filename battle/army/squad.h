#pragma once

#include <array>
#include <memory>

#include "battle/army/squad_info.h"
#include "battle/world/characters_group.h"
#include "engine/core/template.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tovarin {

// One owned or placed squad: a type and a 0-based level. A squad without a type stands for an empty cell.
class Squad {
  public:
    // Grid of places, [row][column].
    using Grid = std::array<std::array<bool, 3>, 3>;

    // Highest level accepted from saves, sheets and other outside data.
    static constexpr int kMaxLevel = 99;

    Squad() = default;
    Squad(SquadInfoPtr info, int squadLevel) : squadInfo(std::move(info)), level(squadLevel) {}

    SquadInfoPtr squadInfo;
    int level = 0;

    // The number the next spawned squad takes: squads are numbered from 0 in each game.
    static int LastSquadID();

    // A level read from outside data, clamped to 0 .. kMaxLevel.
    static int ClampLevel(int level);

    bool IsEmpty() const { return squadInfo == nullptr; }
    // level clamped to 0 .. count of the type's squadLevels - 1 (0 without type or formations).
    int LastLevel() const;
    // The type's template (an empty one without type).
    const engine::Template& GetTemplate() const;
    SquadInfo::SquadBuild GetLevel() const;
    Grid GetSquadBuild() const;

    // Makes the squad object "<name> [<level>]" under `parent` with one pooled unit per formation place at
    // local (column - 1, 0, row - 1), all of `group`, this level and one new squad id. Null without type.
    engine::GameObject* CreateSquad(engine::Transform* parent, CharactersGroupPtr group) const;

    // Merges an equal squad (same type asset, same level) into this one: level + 1 and true. Otherwise
    // nothing changes and the result is false.
    bool Upgrade(const Squad& other);

    friend bool operator==(const Squad& a, const Squad& b) {
        return a.squadInfo == b.squadInfo && a.level == b.level;
    }
};

}  // namespace Tovarin
