#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Tovarin {

class CardsWindow;

// One card kind on the card-shop strip: its stars, and a click that selects it in the window.
class CardUIInfo : public engine::Behaviour {
  public:
    // Stars shown.
    int level = 0;
    std::vector<engine::Ref<engine::GameObject>> stars;

    // The click of the button on this object selects card `id` in that window.
    void Setup(CardsWindow* cardsWindow, int id);

  protected:
    void Awake() override;
};

}  // namespace Tovarin
