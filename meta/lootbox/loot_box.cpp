/*
 * Runs one timed loot box: it counts down to a stored opening time, opens free once that time has
 * passed, and until then offers a panel for skipping the wait. The cloud clock drives it through
 * UpdateTick, which refreshes the texts, the picture and the gem price, while CheckBox decides
 * whether a tap opens the box. Free and paid openings meet in StartNextWait, which stores the next
 * opening time and raises onOpen, and that grants the card. openBoxDate is the working copy of the
 * time kept in the settings. A VIP subscription shortens the waits.
 */
#include "meta/lootbox/loot_box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/storage/settings_store.h"
#include "meta/cards/cards_manager.h"
#include "meta/lootbox/loot_box_panel.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "shell/audio/audio_manager.h"
#include "shell/clock/cloud_time_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

using engine::DateTime;
using engine::TimeSpan;

engine::SettingsStore& Settings() {
    return engine::SettingsStore::Current();
}

std::string Translate(const std::string& key) {
    return engine::Localization::Instance().GetText(key);
}

void SetText(const engine::Ref<engine::Text>& target, std::string text) {
    if (engine::Text* label = target.get()) label->set_text(std::move(text));
}

// A time moved by `span`, held at the ends of the calendar instead of failing there.
DateTime Shifted(DateTime time, TimeSpan span) {
    // Adds in raw ticks so that an overflow can be detected; the sign of the span then tells which
    // end of the calendar was passed. The time's kind is kept.
    const std::int64_t ticks = time.Ticks();
    std::int64_t moved = 0;
    if (__builtin_add_overflow(ticks, span.Ticks(), &moved))
        moved = span.Ticks() < 0 ? 0 : DateTime::MaxTicks;
    moved = std::clamp<std::int64_t>(moved, 0, DateTime::MaxTicks);
    return DateTime(moved, time.Kind());
}

// Far stored times give prices far outside an int; held inside it before the conversion.
int TruncatedPrice(float price) {
    // A NaN would pass through the clamp, and converting it to int is undefined. Other prices lose
    // their fraction: 149.9 becomes 149.
    if (std::isnan(price)) return 0;
    constexpr float kLowest = -2147483648.0f;
    constexpr float kHighest = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int>(std::clamp(price, kLowest, kHighest));
}

}  // namespace

void LootBox::Construct() {
    LifetimeBehaviour::Construct();
    cloudTime = CloudTimeManager::Instance();
    SetText(timeLeftText, "");
    SetText(boxNameText, Translate("Loading_Title_Name"));
    if (engine::Button* button = boxButton.get()) {
        button->onClick.Add<&LootBox::OpenBox>(this);
        // Until the clock has a time, "now" means nothing to a timer.
        button->set_interactable(HasTime());
    }
    // Subscribed here so that whatever raises onOpen also grants the card; StartNextWait has no
    // grant call of its own.
    onOpen.Add<&LootBox::GrantCard>(this);

    const DateTime now = Now();
    const DateTime soon = Shifted(now, TimeSpan::FromMinutes(1));
    // With no stored key the box gets a provisional time one minute ahead, which is not written.
    // The first tick then finds nothing stored and replaces it with the current time. A stored but
    // empty text is overwritten with now at once.
    std::string text = Settings().GetString(StoredTimeKey(), soon.ToString("O"));
    if (text.empty()) {
        text = now.ToString("O");
        Settings().SetString(StoredTimeKey(), text);
    }
    // A text that does not parse counts as no stored time: the first tick stores now.
    if (!DateTime::TryParseRoundTrip(text, openBoxDate)) {
        engine::Log::Warning("LootBox " + boxName + ": the stored time \"" + text + "\" does not parse");
        openBoxDate = soon;
    }
}

void LootBox::InitializeUI() {
    // Set up with the screens, so a hidden box knows its time and the VIP unit.
    Pick();
}

void LootBox::OnEnable() {
    Listen(true);
}

void LootBox::OnDisable() {
    Listen(false);
}

void LootBox::Listen(bool on) {
    if (on && !cloudTime) cloudTime = CloudTimeManager::Instance();
    CloudTimeManager* clock = cloudTime.get();
    // The flag keeps each handler added just once, however often the box is enabled. Without a
    // clock it stays unchanged, so the next enable tries again.
    if (!clock || on == listening) return;
    listening = on;
    if (on) {
        clock->onLoadTimeData.Add<&LootBox::OnTimeLoaded>(this);
        clock->AddOnTickListener<&LootBox::UpdateTick>(this);
    } else {
        clock->onLoadTimeData.Remove<&LootBox::OnTimeLoaded>(this);
        clock->RemoveOnTickListener<&LootBox::UpdateTick>(this);
    }
}

void LootBox::OnTimeLoaded() {
    UpdateBoxStates();
}

void LootBox::Show(int count) {
    boxCount = std::max(count, 0);
    gameObject().SetActive(true);
    SetText(boxesCount, std::to_string(boxCount));
}

void LootBox::Hide() {
    boxCount = 0;
    gameObject().SetActive(false);
}

DateTime LootBox::Now() const {
    return CloudTimeManager::now();
}

// Each part is cast to a whole number, so a fraction in openDelay has no effect.
TimeSpan LootBox::PlainDelay() const {
    return TimeSpan(static_cast<int>(openDelay[0]), static_cast<int>(openDelay[1]),
                    static_cast<int>(openDelay[2]));
}

bool LootBox::IsSubscribed() const {
    return vipSubscription && vipSubscription->IsSubscribed();
}

// The wait that applies now: a 4-hour delay with a modifier of 0.5 is 2 hours for a subscriber.
TimeSpan LootBox::GetAdTime() const {
    const TimeSpan delay = PlainDelay();
    if (!IsSubscribed()) return delay;
    return TimeSpan::FromMilliseconds(delay.TotalMilliseconds() * vipOpenDelayModifier);
}

// False both for a missing key and for a text that does not parse; callers treat the two alike.
bool LootBox::TryReadStoredTime(DateTime& time) const {
    if (!Settings().HasKey(StoredTimeKey())) return false;
    return DateTime::TryParseRoundTrip(Settings().GetString(StoredTimeKey()), time);
}

void LootBox::StoreTime(DateTime time) {
    Settings().SetString(StoredTimeKey(), time.ToString("O"));
}

void LootBox::UpdateTick() {
    const DateTime now = Now();
    DateTime stored;
    if (!TryReadStoredTime(stored)) {
        StoreTime(now);
        openBoxDate = now;
    }

    const TimeSpan remaining = openBoxDate - now;
    // Exactly zero still counts as waiting, matching the >= 0 test in CheckBox. A time set to now
    // just above therefore opens the box on a later tick.
    if (remaining.Ticks() < 0) {
        SetText(timeLeftText, "");
        SetText(boxNameText, Translate("Open_Button_Name"));
        // The previous state is kept so that OnBecameAvailable is raised on the change only, not
        // on each tick while the box is ready.
        const bool wasAvailable = isAvailable;
        isAvailable = true;
        if (!wasAvailable) OnBecameAvailable.Invoke();
    } else {
        isAvailable = false;
        SetText(timeLeftText, remaining.ToString(kCountdownFormat));
        SetText(boxNameText, Translate(boxName + "_Name"));
    }

    const TimeSpan delay = GetAdTime();
    const float delayMinutes = static_cast<float>(delay.TotalMinutes());
    // The price falls with the time left: with a 4-hour delay and 90 minutes to go, 90 * 100 / 240
    // = 37.5, times 4 hours = 150. A delay of zero would divide by zero, so it gives 0.
    const float price = delayMinutes > 0 ? static_cast<float>(remaining.TotalMinutes()) * 100.0f /
                                               delayMinutes * static_cast<float>(delay.Hours())
                                         : 0.0f;
    openPrice = TruncatedPrice(price);

    if (engine::Image* picture = buttonImage.get()) picture->sprite = isAvailable ? avalible : notAalible;
    // Set again on each tick because the clock may get its time long after Construct disabled the
    // button.
    if (engine::Button* button = boxButton.get()) button->set_interactable(HasTime());
    if (engine::GameObject* badge = vipBadge.get()) badge->SetActive(IsSubscribed());
}

// Sets boxAvailable, the flag OpenBox acts on; isAvailable belongs to UpdateTick. Without a
// readable stored time the box counts as available, whatever openBoxDate says.
void LootBox::CheckBox() {
    DateTime stored;
    if (TryReadStoredTime(stored) && (openBoxDate - Now()).Ticks() >= 0) {
        boxAvailable = false;
        if (engine::Image* picture = buttonImage.get()) picture->sprite = notAalible;
    } else {
        boxAvailable = true;
        if (engine::Image* picture = buttonImage.get()) picture->sprite = avalible;
    }
}

void LootBox::UpdateBoxStates() {
    CheckBox();
}

bool LootBox::HasTime() const {
    const CloudTimeManager* clock = cloudTime.get();
    return clock && clock->IsLoaded;
}

// The conditions shared by the free and the paid opening, checked before the wait restarts or gems
// are spent. Without a cards manager the draw check is skipped and the box may be used.
bool LootBox::CanUseBox(const char* action) const {
    if (!HasTime()) {
        engine::Log::Warning("LootBox " + boxName + ": no cloud time yet, nothing to " + action);
        return false;
    }
    if (boxCount < 1) {
        engine::Log::Warning("LootBox " + boxName + ": no box left to " + action);
        return false;
    }
    CardsManager* cards = CardsManager::Instance();
    if (cards && !cards->CanGetSquadFromBox(cardType)) {
        engine::Log::Warning("LootBox " + boxName + ": nothing can be drawn, the box stays closed");
        return false;
    }
    return true;
}

void LootBox::StartNextWait() {
    // Uses GetAdTime, so a subscriber's next wait is already the short one.
    const DateTime next = Shifted(Now(), TimeSpan::FromHours(GetAdTime().TotalHours()));
    const std::string text = next.ToString("O");
    // Read back from the text so that openBoxDate holds the same value a restart would load from
    // the settings.
    if (!DateTime::TryParseRoundTrip(text, openBoxDate)) openBoxDate = next;
    Settings().SetString(StoredTimeKey(), text);
    boxAvailable = false;
    // Raised last: the new wait is stored and boxAvailable cleared before listeners run, so one
    // that looks at the box sees it closed.
    onOpen.Invoke();
}

void LootBox::GrantCard() {
    if (CardsManager* cards = CardsManager::Instance())
        cards->GetSquadFromBox(cardType, 1, {}, kNextPage, true);
}

void LootBox::OpenBox() {
    // The button may still be tapped while the wallet hides it (the last box's closing frame).
    if (boxCount < 1) {
        engine::Log::Warning("LootBox " + boxName + ": no box left to open");
        return;
    }
    // Checked here as well as in CanUseBox, because the branch that opens the skip panel does not
    // go through CanUseBox.
    if (!HasTime()) {
        engine::Log::Warning("LootBox " + boxName + ": no cloud time yet, the box stays closed");
        return;
    }
    // The button says "open" from the tick on; the last check may be older (it runs at each time fetch).
    CheckBox();
    if (boxAvailable) {
        if (!CanUseBox("open")) return;
        StartNextWait();
    } else {
        OpenAdsRewardWindow();
    }
    CheckBox();
    UpdateTick();
}

void LootBox::OpenAdsRewardWindow() {
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kPanelTrigger);
    if (LootBoxPanel* panel = lootBoxPanel.get()) panel->Setup(this);
}

void LootBox::SkipTime(const std::string& result) {
    (void)result;
    // Takes one hour off the wait, so 2 h 30 min left becomes 1 h 30 min. The shortened time is
    // stored too, so the skip survives a restart.
    openBoxDate = Shifted(openBoxDate, TimeSpan::FromHours(-1));
    StoreTime(openBoxDate);
    CheckBox();
    // The price and the countdown follow at once, so the panel's ad button sees the new price.
    UpdateTick();
    if (LootBoxPanel* panel = lootBoxPanel.get()) panel->UpdateStatus();
}

BagAbility* LootBox::Wallet() const {
    InventoryManager* inventory = InventoryManager::Instance();
    return inventory ? inventory->playerBag.get() : nullptr;
}

void LootBox::BuySkip() {
    // A second tap while the panel closes must not pay for a box that is gone.
    if (!CanUseBox("buy")) return;
    BagAbility* wallet = Wallet();
    if (!wallet) {
        engine::Log::Warning("LootBox " + boxName + ": no wallet to pay the gems");
        return;
    }
    // Copied because openPrice is recomputed by each UpdateTick; the spend and the debt shown in
    // the shortage window must use the same figure.
    const int price = openPrice;
    // When the wallet refuses, the wait is left untouched and the shortage window opens, if there
    // is one.
    if (!wallet->HardCoin.Spend(price)) {
        if (NotEnoughtCurrencyWindow* shortage = NotEnoughtCurrencyWindow::Instance())
            shortage->Open(CurrencyType::Hard, wallet->HardCoin.Debt(price), false);
        return;
    }
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kBackTrigger);
    StartNextWait();
    if (AudioManager* audio = AudioManager::Instance(); audio && buySkipClip)
        audio->PlaySFX(buySkipClip, 0.0f);
    // A tap before the next tick must see the new wait's price, not the one just paid.
    CheckBox();
    UpdateTick();
}

void LootBox::OnSubscribed() {
    DateTime stored;
    if (!TryReadStoredTime(stored) || stored.Year() <= 2000) return;
    // The part of the delay a subscription removes: 4 hours with a modifier of 0.25 saves 3. It
    // starts from PlainDelay because GetAdTime may already be reduced by the time this event
    // arrives.
    const TimeSpan saved =
        TimeSpan::FromMilliseconds(PlainDelay().TotalMilliseconds() * (1.0 - vipOpenDelayModifier));
    StoreTime(Shifted(stored, TimeSpan(-saved.Ticks())));
}

void LootBox::OnInitialized(IVipStatus* initialized) {
    // Ignoring the unit already held keeps OnSubscribed from being added to its event twice.
    if (!initialized || initialized == vipSubscription) return;
    if (vipSubscription) vipSubscription->Subscribed().Remove<&LootBox::OnSubscribed>(this);
    vipSubscription = initialized;
    // Remembered while the unit is alive, so that OnFreed can recognise it later without touching
    // the object.
    vipSerial = initialized->LifetimeSerial();
    initialized->Subscribed().Add<&LootBox::OnSubscribed>(this);
}

void LootBox::OnDisposed(IVipStatus* disposed) {
    // Only the unit in use is let go; after that IsSubscribed gives false and the full delay
    // applies again.
    if (!disposed || disposed != vipSubscription) return;
    disposed->Subscribed().Remove<&LootBox::OnSubscribed>(this);
    vipSubscription = nullptr;
}

void LootBox::OnFreed(std::uint64_t lifetimeSerial) {
    // Gone without its disposal: nothing may be called on it, its event included.
    if (vipSubscription && lifetimeSerial == vipSerial) vipSubscription = nullptr;
}

}  // namespace Tovarin
