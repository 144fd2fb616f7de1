/*
 * Runs the rate-us prompt from the saved state, the received configuration and the clock. A won
 * battle leads to TryOpen, which opens the panel if the checks pass, and each of the prompt's
 * buttons ends in Close, which sets the next due time, saves and releases the ad locker. The
 * locker is taken separately by CheckAdLocker, when the configuration or the time data arrives.
 */
#include "meta/rateus/rate_us_page.h"

#include <nlohmann/json.hpp>

#include "battle/flow/game_state_controller.h"
#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/storage/resources.h"
#include "meta/campaign/levels_manager.h"

namespace Tovarin {

namespace {

// Without a campaign the level counts as 0, so only a minLevelToShow of 0 or less is met.
int CurrentCampaignLevel() {
    LevelsManager* campaign = LevelsManager::Instance();
    return campaign ? campaign->CurrentLevel() : 0;
}

}  // namespace

void RateUsPage::InitializeUI() {
    // Set up with the screens: the page follows the clock and the battles while its panel never opened.
    if (!IsLifetimeInitialized()) Pick();
}

void RateUsPage::Initialize() {
    LifetimeBehaviour::Initialize();
    uiPanel = gameObject().GetComponent<UIPanel>();
    // The save is loaded before the clock's event is hooked up, so CheckAdLocker, when run by that
    // event, judges by the stored rating and due time.
    SaveManager::Load(*this);
    if (CloudTimeManager* clock = CloudTimeManager::Instance()) {
        cloudTimeManager = clock;
        if (!clock->onLoadTimeData.Contains<&RateUsPage::OnLoadTimeData>(this))
            clock->onLoadTimeData.Add<&RateUsPage::OnLoadTimeData>(this);
    }
}

void RateUsPage::Dispose() {
    // The clock remembered at Initialize is used, so the handler is removed from the same object
    // it was added to.
    if (CloudTimeManager* clock = cloudTimeManager.get())
        clock->onLoadTimeData.Remove<&RateUsPage::OnLoadTimeData>(this);
    cloudTimeManager.reset();
    // A page that goes stops holding back the ads.
    ReleaseAdLocker();
    LifetimeBehaviour::Dispose();
}

void RateUsPage::OnInitialized(ConfigLoader* loader) {
    if (!loader || loader->rateUsConfig.configs.empty()) return;
    // Only the first record counts. It is held by value, so the settings remain after the loader
    // is disposed.
    currentConfig = loader->rateUsConfig.configs.front();
    // The menu button re-evaluates on Changed; settings that come after it was set up change CanOpen too.
    Changed.Invoke(this);
    CheckAdLocker();
}

void RateUsPage::OnDisposed(ConfigLoader*) {}

void RateUsPage::OnInitialized(EndBattleButton* button) {
    if (button && !button->EndBattleClicked.Contains<&RateUsPage::OnEndBattleClicked>(this))
        button->EndBattleClicked.Add<&RateUsPage::OnEndBattleClicked>(this);
}

void RateUsPage::OnDisposed(EndBattleButton* button) {
    if (button) button->EndBattleClicked.Remove<&RateUsPage::OnEndBattleClicked>(this);
}

void RateUsPage::OnEndBattleClicked(EndBattleButton* button) {
    if (button && button->isWin) TryOpen();
}

void RateUsPage::OnLoadTimeData() {
    CheckAdLocker();
}

bool RateUsPage::CanOpen() const {
    return currentConfig && CurrentCampaignLevel() >= currentConfig->minLevelToShow && !saveData.hasRatedGood;
}

bool RateUsPage::IsDue() const {
    // The comparison is strict. With nextCloseShowTime at 13:00:00 the prompt is not yet due at
    // 13:00:00, but is at any moment after it. The empty date of a prompt never closed lies in the
    // past, so that prompt is due at once.
    return currentConfig && CloudTimeManager::now().ToUniversalTime() > saveData.nextCloseShowTime;
}

// Called from both the configuration and the time data handler, because either may arrive last;
// the call that comes too early returns without effect.
void RateUsPage::CheckAdLocker() {
    const CloudTimeManager* clock = cloudTimeManager.get();
    // Only a prompt that may open holds the locker: the player is the one who releases it, by closing.
    if (!clock || !clock->IsLoaded || !IsDue() || !CanOpen()) return;
    if (GameStateController* controller = GameStateController::Instance()) {
        controller->AddAdLocker(this);
        holdsAdLocker_ = true;
    }
}

// Opening changes nothing in the save. The cooling-off starts in Close, so a prompt that was
// opened but never closed stays due.
void RateUsPage::TryOpen() {
    if (!currentConfig || saveData.hasRatedGood) return;
    if (!IsDue()) return;
    if (CurrentCampaignLevel() < currentConfig->minLevelToShow) return;
    if (UIPanel* panel = uiPanel.get()) panel->Open();
}

void RateUsPage::Close() {
    // Without a record the delay falls back to the default of RateUsConfigData. Closing at
    // 12:00:00 with a delay of 3600 makes 13:00:00 the next due time.
    const int delay = currentConfig ? currentConfig->showDelaySeconds : RateUsConfigData{}.showDelaySeconds;
    saveData.nextCloseShowTime = CloudTimeManager::now().ToUniversalTime().AddSeconds(delay);
    WriteSave();
    ReleaseAdLocker();
    if (UIPanel* panel = uiPanel.get()) panel->Close();
}

void RateUsPage::OnClickCloseWindow() {
    Close();
}

void RateUsPage::OnClickRateBad() {
    Close();
}

void RateUsPage::OnClickRateGood() {
    // The flag is set before Close because Close does the saving. Listeners of Changed then
    // already find CanOpen false, and the rating is handed to the save before the store page
    // opens.
    saveData.hasRatedGood = true;
    Close();
    OpenURL();
}

void RateUsPage::WriteSave() {
    Changed.Invoke(this);
    SaveManager::Save(*this);
}

void RateUsPage::ReleaseAdLocker() {
    // The flag makes a second release harmless, for example Close followed by Dispose, and keeps
    // the page from removing a locker it never took.
    if (!holdsAdLocker_) return;
    holdsAdLocker_ = false;
    if (GameStateController* controller = GameStateController::Instance()) controller->RemoveAdLocker(this);
}

std::string RateUsPage::StoreAddress() {
    const std::string field = std::string(kApplicationResource) + ": applicationIdentifier: ";
    std::optional<std::string> text = engine::Resources::LoadText(kApplicationResource);
    if (!text) {
        engine::Log::Error(field + "the resource is missing");
        return {};
    }
    // With exceptions turned off, malformed text gives a discarded value that is not an object, so
    // it ends in the same logged error as a missing or empty identifier.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    auto found = json.is_object() ? json.find("applicationIdentifier") : json.end();
    if (!json.is_object() || found == json.end() || !found->is_string() ||
        found->get<std::string>().empty()) {
        engine::Log::Error(field + "expected a non-empty text");
        return {};
    }
    return kStoreAddressPrefix + found->get<std::string>();
}

bool RateUsPage::OpenURL() {
    const std::string address = StoreAddress();
    return !address.empty() && engine::Application::OpenURL(address);
}

}  // namespace Tovarin
