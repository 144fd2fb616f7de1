#pragma once

#include <map>
#include <vector>

#include "battle/combat/i_defense_modifier.h"
#include "battle/world/character.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/jobs/job_handle.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/math/vector3.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

// An aura that lowers the defence of every character of another side within `radius` by
// `defenseDecrease` (never below 0). Auras of several hydras do not stack. It runs whenever its unit is
// alive, in a war or not: one frame schedules the selection job, the next applies it.
class HydraAbility : public UnitFramework::Ability<Character>,
                     public virtual UnitFramework::IPassiveAbility,
                     public virtual IDefenseModifier {
  public:
    // A counted slot with the character that was in it: a slot reused by another character is a new
    // victim, not the old one.
    struct CountedSlot {
        int slot = -1;
        int occupant = 0;  // the character's instance id
    };

    // Walks every live slot: entering ones are appended to `affected` and `addCharacters`, leaving ones
    // (outside the radius, or now held by another character) removed from `affected` in order and
    // appended to `removeCharacters`. Freed slots are not looked at.
    struct FilterCharactersJob {
        engine::Vector3 position;
        float radius = 0;
        engine::NativeArray<engine::Vector3> positions;
        engine::NativeArray<bool> existing;
        engine::NativeArray<int> occupants;
        std::vector<CountedSlot>* affected = nullptr;
        engine::NativeList<int> addCharacters;
        engine::NativeList<int> removeCharacters;
        engine::NativeList<int> removeOccupants;  // who was counted in each removed slot

        void Execute();
        void Dispose();
    };

    float ModifyDefense(float defense) override;
    void PassiveAct() override;

    // Debuffs the slot's character unless it is already under a hydra aura.
    void AddCharacter(int slot);
    // Lifts this aura from the slot's character and drops its marker.
    void RemoveCharacter(int slot);

    // ---- editor values ----
    float radius = 12;
    float defenseDecrease = 50;
    engine::Template effectTemplate;  // marker on each debuffed character

    const std::vector<CountedSlot>& AffectedCharacters() const { return affectedCharactersIndexes; }
    int EffectCount() const { return static_cast<int>(effects.size()); }

  protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void Dispose() override;
    void Destroy() override;

  private:
    // Applies the removals of a pending job (when `apply`) and frees it.
    void CompleteJob(bool apply);
    void ClearAll();
    // Lifts the aura from a counted slot when its counted character is still there, else only drops the
    // marker that character wore.
    void Release(int slot, int occupant);

    std::vector<CountedSlot> affectedCharactersIndexes;
    // Markers by the instance id of the character wearing them.
    std::map<int, engine::Ref<engine::GameObject>> effects;
    bool first = true;
    bool scheduled = false;
    FilterCharactersJob job;
    engine::JobHandle jobHandle;
};

}  // namespace Tovarin
