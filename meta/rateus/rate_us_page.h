#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/core/event.h"
#include "engine/json/json_record.h"
#include "engine/text/date_time.h"
#include "frameworks/lifetime/i_lifetime.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "meta/battlefield/end_battle_button.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/config/config_loader.h"
#include "shell/config/rate_us_config_data.h"
#include "shell/save/save_manager.h"
#include "shell/ui/i_initializable_ui.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

// The stored state of the rate-us prompt ("rateUs.json").
struct RateUsSaveData {
    bool hasRatedGood = false;
    // The prompt is due again after this UTC time; the empty date (year 1) when it was never closed.
    engine::DateTime nextCloseShowTime{};

    static constexpr auto fields =
        std::make_tuple(engine::Field("hasRatedGood", &RateUsSaveData::hasRatedGood),
                        engine::Field("nextCloseShowTime", &RateUsSaveData::nextCloseShowTime));
};

// Asks the player to rate the game after a won battle: from the configured campaign level on, at most once
// per cooling-off period, and never again after a good rating, which opens the game's store page. While
// the prompt is due and may open it holds an ad locker, so no interstitial comes in between. Without a
// rate-us configuration record it does nothing at all.
class RateUsPage : public LifetimeManagement::LifetimeBehaviour,
                   public IInitializableUI,
                   public SaveManager::ISavable<RateUsSaveData>,
                   public LifetimeManagement::ILifetimePerceiver<ConfigLoader>,
                   public LifetimeManagement::ILifetimePerceiver<EndBattleButton> {
  public:
    static constexpr const char* kSaveName = "rateUs";
    static constexpr const char* kStoreAddressPrefix = "market://details?id=";
    // The text resource naming the application identifier ("applicationIdentifier").
    static constexpr const char* kApplicationResource = "Settings/application";

    using SaveData = RateUsSaveData;

    engine::Ref<UIPanel> uiPanel;
    SaveData saveData;
    // None until a configuration record is received.
    std::optional<RateUsConfigData> currentConfig;
    engine::Ref<CloudTimeManager> cloudTimeManager;
    // Raised each time the page saves, before the file is written, and when its settings arrive.
    engine::Event<RateUsPage*> Changed;

    // Settings present, the campaign's current level (0-based) at least minLevelToShow, and no good rating
    // yet. The time is not considered.
    bool CanOpen() const;
    // Opens the prompt when it is due (settings, no good rating, the cooling-off over, the level reached).
    void TryOpen();
    // The prompt's buttons.
    void OnClickCloseWindow();
    void OnClickRateGood();
    void OnClickRateBad();
    // Opens the store page of the game; false when the address cannot be had or opened.
    static bool OpenURL();
    // kStoreAddressPrefix + the application identifier of the settings; empty (logged) without one.
    static std::string StoreAddress();

    // Whether the page holds its ad locker now.
    bool HoldsAdLocker() const { return holdsAdLocker_; }

    // ---- save contract ----
    std::string GetSaveName() override { return kSaveName; }
    SaveData Save() override { return saveData; }
    void Load(SaveData data) override { saveData = data; }

    void OnInitialized(ConfigLoader* loader) override;
    void OnDisposed(ConfigLoader* loader) override;
    void OnInitialized(EndBattleButton* button) override;
    void OnDisposed(EndBattleButton* button) override;

  protected:
    void InitializeUI() override;
    void Initialize() override;
    void Dispose() override;

  private:
    // The prompt is due now: settings present and the clock's now (UTC) past nextCloseShowTime.
    bool IsDue() const;
    void CheckAdLocker();
    void OnLoadTimeData();
    void OnEndBattleClicked(EndBattleButton* button);
    void Close();
    void WriteSave();
    void ReleaseAdLocker();

    bool holdsAdLocker_ = false;
};

}  // namespace Tovarin
