/*
 * Keeps the stored record of one claimable bonus and renews it when its refresh time has passed.
 * Initialize follows the VIP subscription and loads the record once it is subscribed; Load and
 * HasBonus renew when due, and TryGetBonus claims. Changes made by Renew or TryGetBonus are saved
 * before StatusChanged is raised.
 */
#include "meta/vip/vip_daily_bonus.h"

#include "meta/vip/daily_reset.h"

namespace Tovarin {

void VIPDailyBonus::Initialize() {
    UnitFramework::Ability<VIPSubscription>::Initialize();
    VIPSubscription* vip = Unit();
    owner = vip;
    if (!vip) return;
    vip->Changed().Add<&VIPDailyBonus::OnChanged>(this);
    // A subscription already active may raise no further Changed, so the record is loaded here
    // directly.
    if (vip->IsSubscribed()) OnChanged(vip);
}

void VIPDailyBonus::Dispose() {
    if (VIPSubscription* vip = owner.get()) vip->Changed().Remove<&VIPDailyBonus::OnChanged>(this);
    owner = engine::Ref<VIPSubscription>();
    UnitFramework::Ability<VIPSubscription>::Dispose();
}

void VIPDailyBonus::OnChanged(IVipSubscription* subscription) {
    if (!subscription || !subscription->IsSubscribed()) return;
    SaveManager::Load(*this);
}

VIPDailyBonusSaveData VIPDailyBonus::Save() {
    return saveData;
}

void VIPDailyBonus::Load(VIPDailyBonusSaveData data) {
    saveData = data;
    // Without a set time, as in a first record, Renew grants a bonus at once; StatusChanged is
    // then raised twice, by Renew and below.
    if (!RefreshTimeSet() || GetRefreshDelta().TotalMilliseconds() < 0) Renew();
    StatusChanged.Invoke(this);
}

void VIPDailyBonus::Renew() {
    saveData.hasBonus = true;
    saveData.refreshBonusTime = VipDailyReset::NextResetTime();
    SaveManager::Save(*this);
    StatusChanged.Invoke(this);
}

bool VIPDailyBonus::HasBonus() {
    if (RefreshTimeSet() && GetRefreshDelta().TotalMilliseconds() < 0) Renew();
    return saveData.hasBonus;
}

bool VIPDailyBonus::TryGetBonus(int& soft, int& hard) {
    soft = 0;
    hard = 0;
    if (!HasBonus()) return false;
    saveData.hasBonus = false;
    saveData.refreshBonusTime = VipDailyReset::NextResetTime();
    SaveManager::Save(*this);
    StatusChanged.Invoke(this);
    soft = softCoins;
    hard = hardCoins;
    return true;
}

engine::TimeSpan VIPDailyBonus::GetRefreshDelta() const {
    return engine::DateTime::SpecifyKind(saveData.refreshBonusTime, engine::DateTimeKind::Utc) -
           VipDailyReset::UtcNow();
}

}  // namespace Tovarin
