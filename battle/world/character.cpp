/*
 * Brings a character into the world registry and settles its starting stats. A levelsProgress
 * takes precedence over the squad setter, which is one function shared by all characters.
 */
#include "battle/world/character.h"

#include "battle/world/character_system.h"
#include "engine/core/log.h"

namespace Tovarin {

namespace {
Character::SquadDataSetter& squadDataSetter() {
    static Character::SquadDataSetter setter = nullptr;
    return setter;
}
}  // namespace

void Character::SetSquadDataSetter(SquadDataSetter setter) {
    squadDataSetter() = setter;
}

float Character::TemplateStat(Stat stat, float current) {
    // The enum value is the array index, so a new Stat also needs a larger templateStats.
    std::optional<float>& recorded = templateStats[static_cast<int>(stat)];
    if (!recorded) recorded = current;
    return *recorded;
}

void Character::Initialize() {
    if (CharacterSystem* system = CharacterSystem::Instance()) {
        system->Register(this);
    } else {
        // Initialization still continues without a registry.
        engine::Log::Error("No CharacterSystem to register " + name());
    }
    Unit::Initialize();
    // Without either source the unit keeps its template's stats.
    if (levelsProgress) {
        levelsProgress->SetupCharacter(this);
    } else if (squadInfo && squadDataSetter()) {
        squadDataSetter()(*squadInfo, this);
    }
}

}  // namespace Tovarin
