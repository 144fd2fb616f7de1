#pragma once

#include <filesystem>

#include "battle/army/army_content.h"

namespace Tovarin {

class FlagAbility;

// The authored tuning of the rally flag (content/team/flag.json): the two reloads, the collider layers a
// tap ignores, and the troop types of its reinforcements (for a player without and with VIP).
class FlagContent {
  public:
    static constexpr const char* kFile = "flag.json";

    // <content>/team/flag.json
    static std::filesystem::path DefaultFile();
    // Throws engine::ContentError "<file>: <field>: <message>"; the warriors must be troop types of `army`.
    static FlagContent Load(const std::filesystem::path& file, const ArmyContent& army);
    static FlagContent LoadDefault(const ArmyContent& army);

    float reloadTime = 0;
    float reloadAccumulateTime = 0;
    int targetLayer = 0;
    const ArmyContent::UnitType* warrior = nullptr;
    const ArmyContent::UnitType* vipWarrior = nullptr;

    // The reloads and layers; the warrior templates are the scene's to build.
    void ApplyTo(FlagAbility& flag) const;
};

}  // namespace Tovarin
