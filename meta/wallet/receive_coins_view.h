#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/vector3.h"
#include "engine/routines/routine.h"
#include "engine/ui/rect_transform.h"
#include "meta/battlefield/i_receive_coins_view.h"
#include "shell/audio/audio_clips_group.h"

namespace Tovarin {

// Flies a burst of screen coins from the middle of the screen to the top bar's coin or gem counter. Only a
// picture: whoever grants the coins credits the wallet. Several flights may run at once.
class ReceiveCoinsView : public engine::Behaviour, public IReceiveCoinsView {
  public:
    // Frames of bursts are counted up to this many.
    static constexpr int kMaxSteps = 100;
    // Coins per counted step.
    static constexpr double kCoinsPerStep = 20;
    static constexpr int kMinBurst = 5;
    static constexpr int kMaxBurst = 14;
    // Pixels around the screen centre where the coins start.
    static constexpr float kStartSpread = 50;
    static constexpr float kStartSpeed = 500;

    // The view of the current game: the last one created, else the one found in the loaded scenes.
    static ReceiveCoinsView* Instance();

    // Copies of MovingCoinParticle, taken from the game's object pool.
    engine::Template softCoinTemplate;
    engine::Template hardCoinTemplate;
    engine::Ref<engine::RectTransform> softCoinTarget;
    engine::Ref<engine::RectTransform> hardCoinTarget;
    // Played once for each soft-coin flight.
    AudioClipsGroupPtr recieveCoinsGroup;

    // The start position is not read: flights always start at the screen centre.
    void OnReceiveSoftCoins(int count, engine::Vector3 canvasPosition) override;
    void OnReceiveHardCoins(int count, engine::Vector3 canvasPosition) override;

    // Counted steps of a flight for `count` coins: ceil(count / 20), at most 100, none for 0 or less.
    static int StepsFor(int count);

  protected:
    void Awake() override;

  private:
    engine::Routine Fly(int count, engine::Template coinTemplate, engine::Ref<engine::RectTransform> target);
};

}  // namespace Tovarin
