#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/game_state.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/render/render_texture.h"
#include "engine/routines/routine.h"
#include "engine/text/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/units/interface_ref.h"
#include "meta/battlefield/i_receive_coins_view.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

// What the mine holds after a span of time: whole coins only.
struct MineAccrual {
    int soft = 0;
    int hard = 0;
    bool available = false;
};

// The idle mine: pays soft and hard coins an hour for the time since the last claim (at most 6 hours),
// with rates that grow with the campaign level, and shows miners carrying gold to a chest that fills as
// the reward accrues. The last claim is a stored cloud-clock time; nothing else is kept.
class PassiveReward : public LifetimeManagement::LifetimeBehaviour {
  public:
    static constexpr const char* PASSIVE_REWARD = "PassiveRewardTime";
    static constexpr const char* FMT = "O";
    static constexpr double kMaxHours = 6.0;
    static constexpr int kBaseSoftInHour = 600;
    static constexpr int kBaseHardInHour = 2;
    static constexpr int kSoftPerMiner = 200;
    static constexpr float kFirstMinerDelay = 0.5f;
    static constexpr float kMinerInterval = 1.25f;
    static constexpr const char* kRateFormat = "{0}/H";
    static constexpr const char* kViewTextureName = "PassiveRewardView";
    static constexpr int kViewDepthBits = 16;

    // The current game's mine, found by type on first use; null when there is none.
    static PassiveReward* Instance();

    // What `hours` of mining pay at these rates: computed in double and capped at the int range before the
    // conversion, so no rate or span can wrap around.
    static MineAccrual Accrue(double hours, int softInHour, int hardInHour);

    // ---- editor values ----
    int softCoef = 0;
    int hardCoef = 0;
    engine::Ref<engine::Text> softRewardInHourText;
    engine::Ref<engine::Text> hardRewardInHourText;
    engine::Ref<engine::Text> softRewardText;
    engine::Ref<engine::Text> hardRewardText;
    engine::Ref<engine::Button> openPassiveRewardButton;
    engine::Ref<engine::Button> closePassiveRewardButton;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<engine::Transform> mine;
    std::vector<engine::Ref<engine::Transform>> targets;
    engine::Ref<engine::Transform> mineContainer;
    engine::Template minerTemplate;
    engine::Ref<engine::Camera> renderCamera;
    // Where the home page shows the mine; its texture is made to the image's laid-out size.
    engine::Ref<engine::RawImage> renderImage;
    std::unique_ptr<engine::RenderTexture> renderTexture;
    // Screens on which the mine view is rendered while in the menu.
    std::vector<std::string> enableStates;
    engine::Ref<engine::Animator> chestAnimator;
    engine::Ref<engine::Transform> coins;
    engine::Ref<engine::Transform> min;
    engine::Ref<engine::Transform> max;
    // The coin flight of a claim; none: the claim pays without it.
    UnitFramework::InterfaceRef<IReceiveCoinsView> receiveCoinsView;

    // ---- state ----
    int softCoinsInHour = 0;
    int hardCoinsInHour = 0;
    int levelsMult = 0;
    int softReward = 0;
    int hardReward = 0;
    bool rewardAvailable = false;
    // Raised on every claim while softReward and hardReward still hold the claimed amounts.
    engine::Event<> onGetReward;
    std::string _lastClaimedTimeStr;
    std::vector<engine::Ref<engine::GameObject>> miners;
    float percent = 0;
    // The chest's fill as its "Value" parameter would take it.
    float chestValue = 0;

    // Rates from the campaign level, then the miners again from none.
    void UpdateMiners();
    void CheckReward();
    void GetReward();
    // A miner delivered gold: the chest's "Add".
    void AddCoins();
    // The chest and coin pile follow the accrual; a cloud-clock tick listener.
    void UpdateChest();

    // Hours since the stored claim, 0 to 6; false when no claim is stored or the clock has no time yet.
    bool TryGetHours(double& hours) const;
    bool MinersRunning() const { return minersRunning; }

  protected:
    void Initialize() override;
    void Dispose() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    engine::Routine SpawnMiners(int count);
    void Pay();
    void OpenPanel();
    void ClosePanel();
    void OnGameStateChanged(GameState state);
    void OnScreenChanged(UIStateController::State* screen);
    void StoreNow();
    // A fresh texture of the image's size for the view; false (nothing made) while the image has no size.
    bool PrepareRenderTexture();

    engine::RoutineHandle minersRoutine;
    bool minersRunning = false;
    bool textureWanted = false;
};

}  // namespace Tovarin
