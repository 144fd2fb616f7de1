#pragma once

#include "battle/team/flag_content.h"
#include "engine/core/template.h"

namespace engine {
class GameObject;
}

namespace Tovarin {
class AudioContent;
}

namespace Tovarin::Scenes {

struct MainScreens;

// The rally flag's tuning with its reinforcement templates, built from the troop types it names.
struct PlayerTeamAssets {
    FlagContent flag;
    engine::Template warrior;
    engine::Template vipWarrior;
};

PlayerTeamAssets LoadPlayerTeamAssets(const ArmyContent& army, const AnimationContent& animations,
                                      const AudioContent* audio);

// The player's battle controls on its team object (still inactive): the rally flag with its flag object
// in the world, the hero button's relay, and the auto-cast and speed-up switches with their buttons on the
// fight page.
void BuildPlayerTeam(engine::GameObject& team, const PlayerTeamAssets& assets, const MainScreens& screens);

}  // namespace Tovarin::Scenes
