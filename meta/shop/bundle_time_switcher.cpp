/*
 * Keeps a squad-offer rotation going between runs through two stored values, a counter and the
 * time of the next rotation. Construct reads both and registers for the clock's time fetch;
 * OnTimeLoaded then sets the offers up and registers UpdateTick, which either redraws the
 * countdown or calls Rotate. Ticks compare against switchBundleDate in memory, while the stored
 * text is what the next run starts from, so every change writes both.
 */
#include "meta/shop/bundle_time_switcher.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/storage/settings_store.h"
#include "engine/text/composite_format.h"
#include "engine/text/time_span.h"
#include "meta/shop/squad_offer_ui.h"

namespace Tovarin {

namespace {

using engine::DateTime;
using engine::TimeSpan;

engine::SettingsStore& Settings() {
    return engine::SettingsStore::Current();
}

void SetText(const engine::Ref<engine::Text>& target, std::string text) {
    if (engine::Text* label = target.get()) label->set_text(std::move(text));
}

// A time moved by whole seconds, held at the ends of the calendar instead of failing there.
DateTime Shifted(DateTime time, std::int64_t seconds) {
    // Both the multiplication to ticks and the addition can overflow 64 bits; the sign of
    // `seconds` then picks the end of the calendar. The clamp below handles sums that fit 64 bits
    // but lie outside the calendar.
    std::int64_t span = 0;
    std::int64_t moved = 0;
    if (__builtin_mul_overflow(seconds, TimeSpan::TicksPerSecond, &span) ||
        __builtin_add_overflow(time.Ticks(), span, &moved))
        moved = seconds < 0 ? 0 : DateTime::MaxTicks;
    return DateTime(std::clamp<std::int64_t>(moved, 0, DateTime::MaxTicks), time.Kind());
}

}  // namespace

std::int64_t BundleTimeSwitcher::PeriodSeconds() const {
    // Parts are truncated before scaling: {1.5, 30, 0} gives 3600 + 1800 = 5400 seconds, not 7200.
    return static_cast<std::int64_t>(switchDelta[0]) * 3600 + static_cast<std::int64_t>(switchDelta[1]) * 60 +
           static_cast<std::int64_t>(switchDelta[2]);
}

void BundleTimeSwitcher::Construct() {
    LifetimeBehaviour::Construct();
    currentBundleIndex = Settings().GetInt(IndexKey(), 0);
    // Without a usable stored time the next rotation is set to now, so the first tick at a later
    // time rotates.
    if (!TryReadStoredTime(switchBundleDate)) {
        switchBundleDate = CloudTimeManager::now();
        StoreTime(switchBundleDate);
    }
    cloudTime = CloudTimeManager::Instance();
    if (CloudTimeManager* clock = cloudTime.get())
        clock->onLoadTimeData.Add<&BundleTimeSwitcher::OnTimeLoaded>(this);
}

void BundleTimeSwitcher::Destroy() {
    if (CloudTimeManager* clock = cloudTime.get()) {
        // Both listeners were registered with this object's pointer, so they must be gone before
        // it is.
        clock->onLoadTimeData.Remove<&BundleTimeSwitcher::OnTimeLoaded>(this);
        clock->RemoveOnTickListener<&BundleTimeSwitcher::UpdateTick>(this);
    }
    LifetimeBehaviour::Destroy();
}

void BundleTimeSwitcher::OnTimeLoaded() {
    engine::Log::Info("UpdateTicks");
    for (const engine::Ref<SquadOfferUI>& offer : squadOffers)
        if (SquadOfferUI* target = offer.get()) target->Setup();
    // Ticks are listened to only from here, so nothing counts down or rotates before the first
    // time fetch.
    if (CloudTimeManager* clock = cloudTime.get())
        clock->AddOnTickListener<&BundleTimeSwitcher::UpdateTick>(this);
}

bool BundleTimeSwitcher::TryReadStoredTime(DateTime& time) const {
    if (!Settings().HasKey(TimeKey())) return false;
    const std::string text = Settings().GetString(TimeKey());
    if (text.empty()) return false;
    return DateTime::TryParseRoundTrip(text, time);
}

void BundleTimeSwitcher::StoreTime(DateTime time) {
    Settings().SetString(TimeKey(), time.ToString("O"));
}

void BundleTimeSwitcher::UpdateTick() {
    const DateTime now = CloudTimeManager::now();
    DateTime stored;
    // Only whether a time is stored and parses matters here; the comparison below uses
    // switchBundleDate. If the key has gone, both are reset to now, which leaves 0 remaining and a
    // rotation at the next later tick.
    if (!TryReadStoredTime(stored)) {
        StoreTime(now);
        switchBundleDate = now;
    }
    const TimeSpan remaining = switchBundleDate - now;
    // The test is strict: at exactly 0 the countdown is still drawn.
    if (remaining.Ticks() < 0) {
        Rotate(now);
        return;
    }
    SetText(timerText, engine::Format(kTimerFormat, engine::Localization::Instance().GetText(kTimerTitleKey),
                                      remaining.Hours(), remaining.Minutes(), remaining.Seconds()));
}

void BundleTimeSwitcher::Rotate(DateTime now) {
    SetText(timerText, "");
    const int offers = static_cast<int>(squadOffers.size());
    ++currentBundleIndex;
    // With three offers, 2 becomes 3 and wraps to 0. A stored counter beyond a shortened list
    // restarts at 0 too.
    if (currentBundleIndex >= offers) currentBundleIndex = 0;
    Settings().SetInt(IndexKey(), currentBundleIndex);
    // Stored as text and read back, so the time in memory is exactly the one a restart reads.
    const std::string next = Shifted(now, PeriodSeconds()).ToString("O");
    Settings().SetString(TimeKey(), next);
    // If the text does not parse back, the computed time is used directly; a date left in the past
    // would rotate again on every tick.
    if (!DateTime::TryParseRoundTrip(next, switchBundleDate))
        switchBundleDate = Shifted(now, PeriodSeconds());
    engine::Log::Info("Load bundles");
    for (const engine::Ref<SquadOfferUI>& offer : squadOffers)
        if (SquadOfferUI* target = offer.get()) target->Switch();
}

}  // namespace Tovarin
