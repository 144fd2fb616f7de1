#pragma once

#include <string>
#include <vector>

#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/routines/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tovarin {

// One tile of the campaign's stage strip: the level number, whether it is passed, current or ahead, the
// troop type the level brings and the badge of its special rewards.
class StageInfo : public engine::Behaviour {
  public:
    // ---- editor values ----
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> levelText;
    // Tile pictures (sprite ids) for a current, a passed and a later level.
    std::string currentIcon;
    std::string passedIcon;
    std::string futureIcon;
    // The reward badge; its width follows rewardsLayoutRect.
    engine::Ref<engine::GameObject> rewardInfo;
    // One reward picture; copied under rewardsLayoutRect for each picture shown.
    engine::Template rewardIcon;
    engine::Ref<engine::RectTransform> rewardsLayoutRect;
    engine::Ref<engine::Image> squadImage;
    engine::Ref<engine::GameObject> squadView;
    engine::Ref<engine::GameObject> levelView;

    // ---- state ----
    // The reward pictures shown now.
    std::vector<engine::Ref<engine::Image>> rewardIcons;

    // Draws the tile of a 0-based level for the player's current level, with the level's reward pictures
    // and the troop type it brings (null for none).
    void Setup(int level, int currentLevel, const std::vector<std::string>& pictures,
               const SquadInfoPtr& squad);

  private:
    void ClearRewardIcons();
    // The badge takes the width of its laid-out rewards; its height stays.
    void FitRewardInfo();
    engine::Routine FitRewardInfoAtEndOfFrame();
};

}  // namespace Tovarin
