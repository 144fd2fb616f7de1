#pragma once

#include <unordered_map>
#include <vector>

#include "battle/combat/i_agressive_ability.h"
#include "battle/world/character.h"
#include "battle/world/characters_group.h"
#include "engine/jobs/job_handle.h"
#include "engine/jobs/native_array.h"
#include "engine/jobs/native_list.h"
#include "engine/math/vector3.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

// Gives every attacker that needs a target the nearest character (on the ground plane) of a side it
// attacks. The search runs as a parallel job scheduled at the end of each update; its results are handed
// out at the next update, or earlier when a character or attacker registers or leaves. When a target
// leaves the world, every attacker currently on it is released at once.
//
// Hostility is one AND of two masks: every side seen gets a bit (its position in charactersGroups, taken
// modulo 32), a character carries its side's bit and an attacker the bits of the sides it attacks.
class AgressiveSystem : public LifetimeManagement::LifetimeBehaviour,
                        public TimeManagement::IUpdatable,
                        public LifetimeManagement::ILifetimePerceiver<Character>,
                        public LifetimeManagement::ILifetimePerceiver<IAgressiveAbility> {
  public:
    static constexpr int kBatchSize = 16;

    struct CharactersGroupID {
        int instanceID = 0;
        CharactersGroupID() = default;
        explicit CharactersGroupID(const CharactersGroup& group) : instanceID(group.GetInstanceID()) {}
        friend bool operator==(CharactersGroupID a, CharactersGroupID b) {
            return a.instanceID == b.instanceID;
        }
        friend bool operator==(CharactersGroupID a, int id) { return a.instanceID == id; }
        friend bool operator==(CharactersGroupID a, const CharactersGroup& group) {
            return a.instanceID == group.GetInstanceID();
        }
    };

    struct CharacterData {
        int characterIndex = -1;  // the character's slot
        int groupsMask = 0;       // the bit of its side
    };

    struct NPCData {
        bool needsTarget = false;
        int characterIndex = -1;  // the attacker's slot
        int groupsMask = 0;       // the bits of the sides it attacks
    };

    // For each attacker i: the index into the candidates of the nearest live hostile one (strictly
    // nearer on the ground plane; ties keep the earlier candidate), or -1.
    //
    // Prepare (main thread, when scheduling) sorts the live candidates by side bit into flat x and z
    // arrays, so the search per attacker only reads the sides it attacks, four at a time. The result is
    // exactly that of comparing every candidate's distance in order.
    struct FindAgressiveJob {
        static constexpr int kBits = 32;

        engine::NativeArray<int> agressiveTargets;
        engine::NativeArray<NPCData> npcDatas;
        engine::NativeArray<CharacterData> characterDatas;
        engine::NativeArray<engine::Vector3> positions;
        engine::NativeArray<bool> existingCharacters;
        // Built by Prepare from the arrays above: the live candidates of side bit b are entries
        // bitStarts[b] .. bitStarts[b + 1] - 1, in candidate order.
        engine::NativeArray<float> candidateX;
        engine::NativeArray<float> candidateZ;
        engine::NativeArray<int> candidateIndexes;
        engine::NativeArray<int> bitStarts;

        void Prepare(engine::Allocator allocator);
        void Execute(int index);
        // Releases everything but npcDatas and characterDatas (the system's own lists).
        void ReleaseCopies();
    };

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    void OnInitialized(Character* character) override;
    void OnDisposed(Character* character) override;
    void OnInitialized(IAgressiveAbility* attacker) override;
    void OnDisposed(IAgressiveAbility* attacker) override;
    // Completes the pending search, applies it, schedules the next one.
    void OnUpdate() override;

    // Records the attacker as being on the target, so it is released when the target leaves; does not set
    // the target itself. A target the system does not know yet gets an entry.
    void SetAgressorTarget(IAgressiveAbility* attacker, Character* target);

    // Editor value: the sides known from the start (bits 0, 1, ... in order), also the sides attacked by
    // units whose own list is empty.
    std::vector<CharactersGroupPtr> defaultAgressableGroups;

    // ---- inspection ----
    bool IsScheduled() const { return isScheduled; }
    int CharactersCount() const { return static_cast<int>(agressableCharacters.size()); }
    int NpcsCount() const { return static_cast<int>(npcs.size()); }
    // The attackers recorded on a target (empty for an unknown one).
    std::vector<IAgressiveAbility*> AttackersOf(const Character* target) const;
    // The number of targets with an entry (one per registered character, plus targets set directly).
    int AggressivePairsCount() const { return static_cast<int>(aggressivePairs.size()); }
    const engine::NativeList<CharactersGroupID>& CharactersGroups() const { return charactersGroups; }
    const engine::NativeList<CharacterData>& CharacterDatas() const { return characterDatas; }
    const engine::NativeList<NPCData>& NpcDatas() const { return npcDatas; }

    // Waits for a pending search and hands out its results.
    void Complete();

  protected:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void Destroy() override;

  private:
    void Schedule();
    void AddCharacter(Character* character);
    // The bit of a side, appending it when new.
    int GroupBit(const CharactersGroup* group);
    int DefaultMask() const;
    // Records `attacker` on `target`'s entry and takes it off the entry of its previous target.
    void RecordPair(IAgressiveAbility* attacker, Character* target);
    void ForgetAttacker(IAgressiveAbility* attacker);
    int IndexOfNpc(const IAgressiveAbility* attacker) const;

    engine::NativeList<CharactersGroupID> charactersGroups;
    std::vector<Character*> agressableCharacters;
    std::unordered_map<int, int> characterIndexById;  // instance id -> index in agressableCharacters
    std::vector<IAgressiveAbility*> npcs;
    std::unordered_map<const IAgressiveAbility*, int> npcIndex;  // attacker -> index in npcs
    // Attackers taken out so far, so that applying results looks attackers up only after one left.
    size_t npcRemovals = 0;
    engine::NativeList<CharacterData> characterDatas;
    engine::NativeList<NPCData> npcDatas;
    // Per target (instance id): the attackers currently on it, in the order they were recorded.
    std::unordered_map<int, std::vector<IAgressiveAbility*>> aggressivePairs;
    // Per attacker: the instance id of the target it is recorded on.
    std::unordered_map<const IAgressiveAbility*, int> attackerTarget;
    FindAgressiveJob job;
    engine::JobHandle jobHandle;
    bool isScheduled = false;
};

}  // namespace Tovarin
