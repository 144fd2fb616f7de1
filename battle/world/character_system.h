#pragma once

#include <vector>

#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/jobs/native_list.h"
#include "engine/jobs/transform_access_array.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"
#include "frameworks/util/engine_interfaced_list.h"

namespace Tovarin {

// The battle world's registry: every live character has a slot, and flat slot-indexed arrays hold what
// the battle jobs need (in use, position at the last sync, rotation, side number, squad). Once per frame
// it folds gameplay moves (Character::Position) and agent moves (the scene node) together.
//
// All slot-indexed containers have the same length, the highest slot ever used plus one, and never
// shrink. A freed slot reads existingCharacters false, groups 0, squads -1, no character and no scene
// node; its position and rotation entries are stale, so readers test existingCharacters first. Freed
// slots are reused last-freed first. Main thread only: jobs of other systems copy the lists when they
// schedule.
class CharacterSystem : public LifetimeManagement::LifetimeBehaviour,
                        public TimeManagement::IUpdatable,
                        public LifetimeManagement::ILifetimePerceiver<Character> {
  public:
    static constexpr int kInitialTransformsCapacity = 256;

    // The game's single registry (set when it is constructed), or null.
    static CharacterSystem* Instance();

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Same as OnInitialized: a character already present is left alone.
    void Register(Character* character);
    // Slot allocation and release.
    void OnInitialized(Character* character) override;
    void OnDisposed(Character* character) override;
    // The per-frame sync; nothing changes while the game is paused (scaled frame time 0).
    void OnUpdate() override;

    // The side number of a group: its index in allGroups, -1 when absent or null.
    int GroupIndex(const CharactersGroup* group) const;
    // The number of slots (live and freed).
    int SlotCount() const { return characters.Count(); }

    // Character by slot; freed slots hold nothing.
    EngineInterfacedList<Character> characters;
    // Stack of freed slots.
    engine::NativeList<int> emptyIndexes;
    // Slot in use.
    engine::NativeList<bool> existingCharacters;
    // Scene position at the last sync (the registration position for a new slot).
    engine::NativeList<engine::Vector3> previousPositions;
    // Side number (allGroups index) of the slot's character; 0 for a freed slot.
    engine::NativeList<int> groups;
    // SquadID of the slot's character; -1 for none or a freed slot.
    engine::NativeList<int> squads;
    // Scene rotation at the last sync.
    engine::NativeList<engine::Quaternion> previousRotations;
    // The sides of the scene in a fixed order (scene data).
    std::vector<CharactersGroupPtr> allGroups;
    // The scene node of the slot's character; none for a freed slot.
    engine::TransformAccessArray characterTransforms;

  protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void Destroy() override;

  private:
    // The sync job's gameplay positions and measured velocities, by slot.
    engine::NativeList<engine::Vector3> syncPositions;
    engine::NativeList<engine::Vector3> syncVelocities;
};

}  // namespace Tovarin
