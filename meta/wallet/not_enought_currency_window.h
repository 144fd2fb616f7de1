#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frameworks/units/interface_ref.h"
#include "meta/wallet/currency_type.h"
#include "shell/ads/i_rewarded_video.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Tovarin {

class UIPanel;

// The popup of a purchase that lacks coins or gems: it names the missing currency and offers a rewarded
// video that pays 10,000 coins or 200 gems. Not shown during a battle. The component stays on an active
// holder; its panel is what opens and closes.
class NotEnoughtCurrencyWindow : public engine::Behaviour {
  public:
    static constexpr int kSoftReward = 10000;
    static constexpr int kHardReward = 200;
    static constexpr const char* kVideoPosition = "1";
    static constexpr const char* kCurrencyParameter = "currencyName";
    static constexpr const char* kSoftNameKey = "Shop_Title_CoinsList_Name";
    static constexpr const char* kHardNameKey = "Shop_Title_GemsList_Name";
    // The coin name of the Chinese table, whose description is replaced by a fixed one.
    static constexpr const char* kChineseCoinName = "金币";
    static constexpr const char* kChineseCoinDescription = "金币不足，观看广告获取10000金币？";

    // The window of the current game: the last one created, else the one found in the loaded scenes.
    static NotEnoughtCurrencyWindow* Instance();

    // ---- editor values ----
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> buybuttonText;
    // The table keys of the three texts; each may use the parameter "currencyName".
    std::string titleKey;
    std::string descriptionKey;
    std::string buybuttonKey;
    // The video button.
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<UIPanel> panel;
    // Set by the scene: the publisher's video is built above this layer. Without it the video button
    // does nothing (logged once).
    UnitFramework::InterfaceRef<IRewardedVideo> rewardedVideo;
    // The shop's scroll view that WainForOpen scrolls; set by the shop page.
    engine::Ref<engine::ScrollRect> scrollView;

    // ---- state: the last request ----
    CurrencyType targetCurrency = CurrencyType::Soft;
    int currencyValue = 0;
    bool delay = false;
    // The translated currency name shown.
    std::string name;

    // Ignored while the game is in Battle.
    void Open(CurrencyType currencyType, int notEnoughtCount, bool haveDelay);
    // The video's reward: 10,000 coins for a coin shortage, else 200 gems; then Close.
    void GetReward();
    void Close();
    // Asks for the video; its reward pays at most once per request.
    void ShowVideo();

    static constexpr float kScrollDelay = 0.26f;
    static constexpr float kScrollSeconds = 1.0f;
    static constexpr float kHighlightScale = 1.5f;
    static constexpr float kHighlightSeconds = 0.55f;
    // Scrolls `scrollView` to `target` (after kScrollDelay of game time when `delay` is set), then pulses
    // the target and tints `targetImage`, when given, from yellow back to white. Start it on the window.
    engine::Routine WainForOpen(engine::Ref<engine::RectTransform> target,
                                engine::Ref<engine::Image> targetImage);

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool videoPending = false;
    bool missingVideoLogged = false;
};

// The simpler shortage screen, opened through the screen trigger "FastBuyCurrency".
class FastBuyCurrencyWindow : public engine::Behaviour {
  public:
    static constexpr const char* kTrigger = "FastBuyCurrency";

    // Its text uses the parameter "currencyName".
    engine::Ref<engine::Text> title;
    std::string titleKey;

    void Open(CurrencyType currencyType);
};

// The translated name of a currency: coins for Soft, gems for anything else.
std::string CurrencyDisplayName(CurrencyType currencyType);

}  // namespace Tovarin
