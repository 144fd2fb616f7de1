#pragma once

#include <string>

#include "battle/army/team_character.h"
#include "battle/hud/i_team_ability_view.h"
#include "frameworks/units/ability.h"
#include "frameworks/units/i_passive_ability.h"

namespace Tovarin {

// A battle control of a team unit that reloads: the battle buttons show its reload and press it. Reloads
// count down in unscaled seconds and only while a battle is shown, so a pause holds them and the speed-up
// does not hasten them. A team unit with one must also carry an AutoAbility.
class TeamAbility : public UnitFramework::Ability<TeamCharacter>,
                    public virtual UnitFramework::IPassiveAbility,
                    public ITeamAbilityView {
  public:
    TeamAbility();

    // ---- editor values ----
    float reloadTime = 0;

    float currentReloadTime = 0;
    // What a battle button shows under its icon.
    std::string additionalInfo;

    // 1 right after use, 0 when ready.
    float NormalizedCooldown() const override;
    void PassiveAct() override;
    void UseAbility() override {}
    bool IsAbilityActive() const override { return IsActive(); }
    std::string AdditionalInfo() const override { return additionalInfo; }

    // The auto-cast switch of the same team unit.
    bool IsAutoUse() const;

  protected:
    // Whether the game shows a battle now.
    static bool InBattle();
};

}  // namespace Tovarin
