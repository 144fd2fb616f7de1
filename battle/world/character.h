#pragma once

#include <array>
#include <memory>
#include <optional>

#include "battle/world/character_levels_progress.h"
#include "battle/world/characters_group.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "frameworks/units/unit.h"
#include "frameworks/util/engine_object.h"

namespace Tovarin {

class SquadInfo;  // troop or hero type (battle/army)

// A soldier or hero on the battlefield. Its behaviour lives in its abilities; the character itself holds
// its slot in the world registry and the world-state mirrors the battle jobs read.
class Character : public UnitFramework::Unit<Character>, public virtual IEngineObject {
  public:
    // Slot number in the registry's arrays; -1 until the character is first registered.
    struct CharacterID {
        int value = -1;
        friend bool operator==(CharacterID, CharacterID) = default;
    };

    // Stats a unit template gives; level progressions start from them.
    enum class Stat { StartHealth, Defense, Damage };

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    CharacterID ID;

    // Gameplay position; code may move the character by writing it, and the registry's next sync adds
    // that displacement to what the navigation agent did to the scene node.
    engine::Vector3 Position() const { return position; }
    void SetPosition(engine::Vector3 value) { position = value; }
    // Displacement per second measured by the last sync.
    engine::Vector3 Velocity() const { return velocity; }
    void SetVelocity(engine::Vector3 value) { velocity = value; }
    // Rotation at registration (not refreshed afterwards).
    engine::Quaternion Rotation() const { return rotation; }
    void SetRotation(engine::Quaternion value) { rotation = value; }
    // 0-based level, set by the spawner before initialization.
    int Level() const { return level; }
    void SetLevel(int value) { level = value; }
    // Squad the unit was spawned with; -1 for none.
    int SquadID() const { return squadID; }
    void SetSquadID(int value) { squadID = value; }

    // The value the unit's template gave a stat: `current` is recorded the first time it is asked for (a
    // pooled unit's first initialization, before any level applied) and returned from then on.
    float TemplateStat(Stat stat, float current);
    bool HasTemplateStat(Stat stat) const { return templateStats[static_cast<int>(stat)].has_value(); }

    // Optional per-level stat progression (editor value).
    CharacterLevelsProgressPtr levelsProgress;
    // The side the character fights for (editor value or set by the spawner).
    CharactersGroupPtr group;
    // The troop or hero type; applies the level stats when there is no levelsProgress.
    std::shared_ptr<const SquadInfo> squadInfo;

    // Applies a squad type's stats to a character (installed by the army code, which owns SquadInfo).
    using SquadDataSetter = void (*)(const SquadInfo& squadInfo, Character* character);
    static void SetSquadDataSetter(SquadDataSetter setter);

  protected:
    // Registers in a slot first (abilities may read ID and the world arrays), then initializes the
    // abilities, then applies the level stats over the starting values they set.
    void Initialize() override;

  private:
    engine::Vector3 position;
    engine::Vector3 velocity;
    engine::Quaternion rotation;
    int level = 0;
    int squadID = -1;
    std::array<std::optional<float>, 3> templateStats;
};

}  // namespace Tovarin
