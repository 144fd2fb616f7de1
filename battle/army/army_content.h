#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/content_reader.h"

#include "battle/army/squad_info.h"
#include "battle/world/characters_group.h"

namespace engine {
class Localization;
}

namespace Tovarin {

class AnimationContent;

// The authored army: the sides and every troop and hero type, from the files of content/army/
// ("sides.json", "troops.json", "heroes.json", "summons.json"). Everything is checked at load; the first
// fault throws engine::ContentError naming the file and the field. Format: battle/army/README.md.
class ArmyContent {
  public:
    enum class AttackKind { Melee, Arrow, Bomb };

    // How a type's unit attacks; its cycle lasts the type's unitStats.attackSpeed seconds.
    struct Attack {
        AttackKind kind = AttackKind::Melee;
        float range = 1;              // reach, in metres
        float preAttackDelay = 0.5f;  // wind-up and recovery, in the ratio that splits the cycle
        float postAttackDelay = 0.5f;
        float blastRadius = 0;  // Bomb only
    };

    // The sound groups (content/audio/audio.json) a type's unit plays; empty: silent. The names are
    // checked against the audio content when the templates are made.
    struct Sounds {
        std::string attack;  // at each strike or shot
        std::string hit;     // a hit the unit survives
        std::string death;   // the lethal hit
    };

    // What shows instead of the death animation, for one side or for any.
    struct DeathEffect {
        CharactersGroupPtr side;  // none: any side
        std::string effect;       // name of the effect object
    };

    // A hero's ultimate and its tuning; each kind reads only the values it uses.
    struct Ultimate {
        std::string kind;      // "Wizard", "Golem", "Mars", "Centaur", "Medusa", "Genie", "Zeus",
                               // "Barbarian", "Knight" or "Necromancer"
        float cooldown = 5;    // seconds of game time
        std::string sound;     // cast sound group; empty: silent
        float radius = 0;      // Wizard, Golem, Mars, Barbarian
        float duration = 5;    // Golem, Centaur
        float defenseAdd = 0;  // Centaur
        float stunTime = 0;    // Wizard, Medusa
        float sheepTime = 0;   // Genie
        std::vector<int> squadAttacksPerLevel;  // Zeus: squads the chain visits, by hero level
        float throwDistance = 0;                // Barbarian
        // Knight: the summoned squad's type ("spawnSquad"); Necromancer: the skeleton's type ("skeleton").
        // A troop or summon type, found when the whole army is read.
        std::string summon;
        SquadInfoPtr summonType;
    };

    // A troop type's skill: its kind and its tuning, left as read; the scene's skill builder for the kind
    // checks the tuning when the templates are made (faults name `source` and `field`).
    struct Skill {
        std::string kind;
        engine::ContentReader::Json tuning;  // the whole "skill" object
        std::string source;
        std::string field;  // "troops[4].skill"
    };

    // A type with what its unit template is made from.
    struct UnitType {
        std::shared_ptr<SquadInfo> info;
        std::string model;  // animation model name (AnimationContent)
        Attack attack;
        float moveSpeed = 3;  // metres per second
        Sounds sounds;
        std::vector<DeathEffect> deathEffects;  // first match wins; empty: the death animation is seen
        std::optional<Ultimate> ultimate;       // heroes only; none: the hero has no ultimate
        std::optional<Skill> skill;             // troops only; none: a plain attack
        // Where the record was read ("<file>", "troops[2]"), for faults found after the load.
        std::string source;
        std::string field;
    };

    static constexpr const char* kSidesFile = "sides.json";
    static constexpr const char* kTroopsFile = "troops.json";
    static constexpr const char* kHeroesFile = "heroes.json";
    static constexpr const char* kSummonsFile = "summons.json";

    // <content>/army
    static std::filesystem::path DefaultFolder();
    // The four files of `folder`; model names are checked against `animations`.
    static ArmyContent LoadFolder(const std::filesystem::path& folder, const AnimationContent& animations);
    static ArmyContent LoadDefault(const AnimationContent& animations);

    const std::vector<CharactersGroupPtr>& sides() const { return sides_; }
    // Troop types in file order, then hero types in file order.
    const std::vector<UnitType>& troops() const { return troops_; }
    const std::vector<UnitType>& heroes() const { return heroes_; }
    // Types only ultimates and skills call in (skeletons, an elemental's minions): never cards, shop items or
    // owned squads, so they are in neither squadInfos nor heroInfos. From "summons.json".
    const std::vector<UnitType>& summons() const { return summons_; }
    // The assets alone, in the same orders (for ArmyManager's squadInfos / heroInfos).
    std::vector<std::shared_ptr<SquadInfo>> squadInfos() const;
    std::vector<std::shared_ptr<SquadInfo>> heroInfos() const;

    // Null when there is none.
    CharactersGroupPtr FindSide(std::string_view name) const;
    const UnitType* FindType(std::string_view name) const;

    // Enables every asset's localization on `table` (see SquadInfo::OnEnable).
    void EnableAll(engine::Localization& table) const;

  private:
    std::vector<CharactersGroupPtr> sides_;
    std::vector<UnitType> troops_;
    std::vector<UnitType> heroes_;
    std::vector<UnitType> summons_;
};

}  // namespace Tovarin
