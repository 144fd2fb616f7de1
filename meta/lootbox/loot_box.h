#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/text/date_time.h"
#include "engine/text/time_span.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/cards/card_type.h"
#include "meta/lootbox/i_vip_status.h"
#include "meta/wallet/i_loot_box_button.h"
#include "shell/audio/audio_clips_group.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/ui/i_initializable_ui.h"

namespace Tovarin {

class BagAbility;
class LootBoxPanel;

// One box button of the home screen (troop or hero box). Its timer runs on the cloud clock: once the stored
// next-opening time has passed, a press opens one box (one card of the box's kind) and restarts the timer;
// before that a press opens the box panel, where the wait can be shortened by a video or skipped for gems.
// The wallet keeps the stock and shows or hides the button through ILootBoxButton.
//
// The next-opening time is the stored setting "LastRewardTime_" + boxName in round-trip ("O") text; a
// stored text that does not parse counts as none.
class LootBox : public LifetimeManagement::LifetimeBehaviour,
                public IInitializableUI,
                public ILootBoxButton,
                public LifetimeManagement::ILifetimePerceiver<IVipStatus> {
  public:
    static constexpr const char* kTimeKeyPrefix = "LastRewardTime_";
    static constexpr const char* kPanelTrigger = "LootBoxPanel";
    static constexpr const char* kBackTrigger = "Back";
    static constexpr const char* kNextPage = "HomePage";
    static constexpr const char* kCountdownFormat = "hh\\:mm\\:ss";

    // ---- editor values ----
    std::string boxName;
    std::string lootBoxIcon;
    CardType cardType = CardType::Troops;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Text> boxNameText;
    engine::Ref<engine::Text> timeLeftText;
    engine::Ref<engine::Button> boxButton;
    engine::Ref<engine::Text> boxesCount;
    // Hours, minutes, seconds; each is truncated to a whole number.
    float openDelay[3] = {0, 0, 0};
    float vipOpenDelayModifier = 0.7f;
    // Button pictures while a box can be opened and while the timer runs.
    std::string avalible;
    std::string notAalible;
    engine::Ref<LootBoxPanel> lootBoxPanel;
    engine::Ref<engine::GameObject> vipBadge;
    AudioClipPtr buySkipClip;

    // ---- state ----
    bool boxAvailable = false;
    bool isAvailable = false;
    engine::DateTime openBoxDate;
    int openPrice = 0;
    // The stock the wallet last showed; 0 while hidden.
    int boxCount = 0;
    engine::Ref<CloudTimeManager> cloudTime;
    IVipStatus* vipSubscription = nullptr;
    // Run when the timer runs out.
    engine::Event<> OnBecameAvailable;

    // ---- ILootBoxButton ----
    void Show(int count) override;
    void Hide() override;

    // The button's action: opens a box when one is due, else the box panel.
    void OpenBox();
    // Fires "LootBoxPanel" and sets the shared panel up for this box.
    void OpenAdsRewardWindow();
    // The rewarded video's reward: the wait loses one hour.
    void SkipTime(const std::string& result);
    // Opens a box at once for openPrice gems; the shortage window when the gems do not cover it.
    void BuySkip();
    void CheckBox();
    void UpdateBoxStates();
    void UpdateTick();

    // The delay as authored; while subscribed to VIP, its total milliseconds times vipOpenDelayModifier.
    engine::TimeSpan GetAdTime() const;
    engine::TimeSpan PlainDelay() const;
    bool IsSubscribed() const;
    // The stored next-opening time, when there is one that parses.
    bool TryReadStoredTime(engine::DateTime& time) const;
    std::string StoredTimeKey() const { return kTimeKeyPrefix + boxName; }

    void OnInitialized(IVipStatus* initialized) override;
    void OnDisposed(IVipStatus* disposed) override;
    void OnFreed(std::uint64_t lifetimeSerial) override;

  protected:
    void Construct() override;
    void InitializeUI() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::DateTime Now() const;
    // The cloud clock has fetched a time.
    bool HasTime() const;
    void StoreTime(engine::DateTime time);
    // The next time from now, stored, and the box used up.
    void StartNextWait();
    // Whether a box can be used up now: stock left and a card to draw (logged when not).
    bool CanUseBox(const char* action) const;
    void GrantCard();
    void OnSubscribed();
    void OnTimeLoaded();
    BagAbility* Wallet() const;
    void Listen(bool on);

    bool listening = false;
    std::uint64_t vipSerial = 0;
};

}  // namespace Tovarin
