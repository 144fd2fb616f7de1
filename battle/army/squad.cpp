/*
 * Turns a type and a level into a live squad in the scene. The formation comes from the level
 * clamped to the type's list, while the units receive the unclamped level, so stats can go on
 * rising after the last formation is reached. CreateSquad reads the formation through
 * GetSquadBuild and GetLevel, fills it with pooled units and numbers them from a counter kept per
 * player, which LastSquadID reads back.
 */
#include "battle/army/squad.h"

#include <algorithm>

#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/text/composite_format.h"
#include "engine/time/player_registry.h"
#include "frameworks/lifetime/lifetime_pool.h"

namespace Tovarin {

namespace {

// The game's squad numbering.
struct SquadNumbers {
    int lastSquadID = 0;
};

}  // namespace

// Looks the counter up without insisting on it: with no current player or no counter yet the
// answer is 0, the number a first squad takes.
int Squad::LastSquadID() {
    engine::Player* player = engine::Player::Current();
    const SquadNumbers* numbers = player ? player->FindService<SquadNumbers>() : nullptr;
    return numbers ? numbers->lastSquadID : 0;
}

int Squad::ClampLevel(int value) {
    return std::clamp(value, 0, kMaxLevel);
}

int Squad::LastLevel() const {
    // Without this check an empty list would give std::clamp an upper bound of -1, below its lower
    // one, which is undefined.
    if (!squadInfo || squadInfo->squadLevels.empty()) return 0;
    return std::clamp(level, 0, static_cast<int>(squadInfo->squadLevels.size()) - 1);
}

const engine::Template& Squad::GetTemplate() const {
    static const engine::Template none;
    return squadInfo ? squadInfo->template_ : none;
}

SquadInfo::SquadBuild Squad::GetLevel() const {
    return squadInfo ? squadInfo->GetLastPosibleSquadBuild(LastLevel()) : SquadInfo::SquadBuild{};
}

Squad::Grid Squad::GetSquadBuild() const {
    SquadInfo::SquadBuild build = GetLevel();
    Grid grid{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            grid[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                build.squadBuilding[static_cast<size_t>(row * 3 + column)];
    return grid;
}

engine::GameObject* Squad::CreateSquad(engine::Transform* parent, CharactersGroupPtr group) const {
    if (!squadInfo) return nullptr;
    engine::GameObject* squadObject =
        engine::GameObject::Create(squadInfo->name() + engine::Format(" [{0}]", level));
    SquadNumbers& numbers = *engine::PerPlayer<SquadNumbers>();
    engine::Transform& squadTransform = squadObject->transform();
    squadTransform.set_position(engine::Vector3{0, 0, 0});
    Grid grid = GetSquadBuild();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!grid[static_cast<size_t>(i)][static_cast<size_t>(j)]) continue;
            engine::GameObject* unit =
                LifetimeManagement::LifetimePool::GetInstance(GetTemplate(), &squadTransform);
            if (!unit) continue;
            if (auto* character = unit->GetComponent<Character>()) {
                character->group = group;
                character->SetLevel(level);
                character->SetSquadID(numbers.lastSquadID);
            }
            // Columns run along x and rows along z with the middle place at the origin: row 0,
            // column 2 gives (1, 0, -1).
            engine::Vector3 place{static_cast<float>(j - 1), 0, static_cast<float>(i - 1)};
            unit->transform().set_localPosition(place);
            if (auto* agent = unit->GetComponent<engine::NavMeshAgent>())
                agent->Warp(squadTransform.TransformPoint(place));
        }
    }
    squadTransform.SetParent(parent, false);
    squadTransform.set_localPosition(engine::Vector3{0, 0, 0});
    // Raised after the loop so that the units of one squad share a number.
    ++numbers.lastSquadID;
    return squadObject;
}

bool Squad::Upgrade(const Squad& other) {
    // An empty squad is refused first, since two empty ones would otherwise compare equal.
    if (!squadInfo || other.squadInfo != squadInfo || other.level != level) return false;
    ++level;
    return true;
}

}  // namespace Tovarin
