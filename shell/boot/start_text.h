#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace Tovarin {

// A countdown shown while the game waits for a connection: one less every game second from 119 on, and
// on below 0.
class StartText final : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> textTimer;
    float nextTimer = 0;
    int second = 120;

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace Tovarin
