#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/army/squad.h"
#include "battle/army/squad_info.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Tovarin {

// The picture of one squad (with its level as stars) or of a squad type (no stars) on the card windows.
class SquadCardUIInfo : public engine::Behaviour {
  public:
    static constexpr float kGrowDuration = 0.125f;

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> rareFrame;
    engine::Ref<engine::Image> cardBack;
    engine::Ref<engine::Text> squadName;
    std::vector<engine::Ref<engine::GameObject>> stars;
    Squad currentSquad;

    // Stars = level + 1 (as many as exist).
    void Setup(const Squad& squad);
    // The type alone: every star hidden.
    void Setup(const SquadInfoPtr& squadInfo);

  protected:
    // Grows from nothing each time the card is shown.
    void OnEnable() override;

  private:
    void Fill(const SquadInfoPtr& squadInfo, int shownStars);
};

}  // namespace Tovarin
