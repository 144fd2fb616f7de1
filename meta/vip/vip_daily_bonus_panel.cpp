/*
 * Shows the daily bonus in two places: a panel with a countdown and a claim, and a button with a
 * badge that stays hidden until the player is subscribed. Both receive the ability through
 * OnInitialized, listen to its StatusChanged, and let go in OnDisposed. A claim runs from the
 * panel's button click through TryGetBonus to the coins view, and ends by closing the panel.
 */
#include "meta/vip/vip_daily_bonus_panel.h"

#include <array>

#include "battle/army/team_character.h"
#include "engine/localization/localization.h"
#include "engine/text/composite_format.h"
#include "engine/ui/rect_transform.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/wallet/bag_ability.h"

namespace Tovarin {

std::string VIPDailyBonusPanel::CountdownText(engine::TimeSpan delta) {
    return engine::Format(kCountdownFormat, engine::Localization::Instance().GetText(kCountdownKey),
                          delta.Hours(), delta.Minutes(), delta.Seconds());
}

void VIPDailyBonusPanel::Initialize() {
    LifetimeManagement::LifetimeBehaviour::Initialize();
    // A repeated Initialize must not add the click handler twice; wired is set only when a button
    // exists.
    if (wired) return;
    if (engine::Button* button = claimButton.get()) {
        wired = true;
        button->onClick.Add(
            [self = engine::Ref<VIPDailyBonusPanel>(this)] {
                if (VIPDailyBonusPanel* panel = self.get()) panel->Claim();
            },
            this);
    }
}

void VIPDailyBonusPanel::OnInitialized(VIPDailyBonus* initialized) {
    // The same ability reported twice is ignored, so the handler is added once; a different one
    // first takes the handler off the old ability.
    if (!initialized || bonus.get() == initialized) return;
    if (VIPDailyBonus* old = bonus.get())
        old->StatusChanged.Remove<&VIPDailyBonusPanel::OnStatusChanged>(this);
    bonus = initialized;
    initialized->StatusChanged.Add<&VIPDailyBonusPanel::OnStatusChanged>(this);
    // The ability may have raised StatusChanged before this panel was listening, so the current
    // state is shown now.
    OnStatusChanged(initialized);
}

void VIPDailyBonusPanel::OnDisposed(VIPDailyBonus* disposed) {
    if (!disposed || bonus.get() != disposed) return;
    disposed->StatusChanged.Remove<&VIPDailyBonusPanel::OnStatusChanged>(this);
    bonus = engine::Ref<VIPDailyBonus>();
}

void VIPDailyBonusPanel::OnStatusChanged(VIPDailyBonus* changed) {
    if (!changed) return;
    // HasBonus may renew an overdue bonus, which raises StatusChanged and enters this handler
    // again before has is set; Renew moves the refresh time first, so the inner call sees the new
    // record.
    const bool has = changed->HasBonus();
    if (engine::GameObject* rewards = rewardsObject.get()) rewards->SetActive(has);
    if (engine::GameObject* none = noRewardsObject.get()) none->SetActive(!has);
}

void VIPDailyBonusPanel::Update() {
    VIPDailyBonus* target = bonus.get();
    engine::Text* text = refreshTimeText.get();
    if (target && text) text->set_text(CountdownText(target->GetRefreshDelta()));
}

BagAbility* VIPDailyBonusPanel::Wallet() {
    BattleManager* manager = BattleManager::Instance();
    TeamCharacter* team = manager ? manager->player.get() : nullptr;
    return team ? team->GetAbility<BagAbility>() : nullptr;
}

void VIPDailyBonusPanel::Claim() {
    int soft = 0;
    int hard = 0;
    VIPDailyBonus* target = bonus.get();
    // Without an ability or a waiting bonus nothing is handed to the view, and the panel just
    // closes.
    if (target && target->TryGetBonus(soft, hard)) {
        if (BagAbility* wallet = Wallet()) {
            wallet->SoftCoin + soft;
            wallet->HardCoin + hard;
        }
        if (IReceiveCoinsView* view = receiveCoinsView.get()) {
            engine::Button* button = claimButton.get();
            engine::Vector3 from = button ? button->transform().position() : engine::Vector3();
            if (auto* rect = button ? button->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
                // The midpoint of corners 0 and 2 replaces the transform position as the coins'
                // start: corners at (0, 0) and (100, 40) give (50, 20).
                const auto corners = rect->GetWorldCorners();
                from = (corners[0] + corners[2]) * 0.5f;
            }
            view->OnReceiveSoftCoins(soft, from);
            view->OnReceiveHardCoins(hard, from);
        }
    }
    Close();
}

void VIPDailyBonusButton::InitializeUI() {
    if (!IsLifetimeInitialized()) Pick();
}

void VIPDailyBonusButton::OnInitialized(VIPDailyBonus* initialized) {
    if (!initialized || bonus.get() == initialized) return;
    if (VIPDailyBonus* old = bonus.get())
        old->StatusChanged.Remove<&VIPDailyBonusButton::OnStatusChanged>(this);
    bonus = initialized;
    initialized->StatusChanged.Add<&VIPDailyBonusButton::OnStatusChanged>(this);
    VIPSubscription* vip = initialized->Unit();
    if (vip && vip->IsSubscribed()) {
        gameObject().SetActive(true);
        OnStatusChanged(initialized);
    } else {
        // Not yet VIP: the object is hidden until OnSubscribed shows it and sets the badge. The
        // unit is kept in subscription so that OnDisposed can remove that handler.
        gameObject().SetActive(false);
        if (vip) {
            subscription = vip;
            vip->Subscribed().Add<&VIPDailyBonusButton::OnSubscribed>(this);
        }
    }
}

void VIPDailyBonusButton::OnDisposed(VIPDailyBonus* disposed) {
    if (!disposed || bonus.get() != disposed) return;
    disposed->StatusChanged.Remove<&VIPDailyBonusButton::OnStatusChanged>(this);
    if (VIPSubscription* vip = subscription.get())
        vip->Subscribed().Remove<&VIPDailyBonusButton::OnSubscribed>(this);
    subscription = engine::Ref<VIPSubscription>();
    bonus = engine::Ref<VIPDailyBonus>();
}

void VIPDailyBonusButton::OnSubscribed() {
    gameObject().SetActive(true);
    if (VIPDailyBonus* target = bonus.get()) OnStatusChanged(target);
}

void VIPDailyBonusButton::OnStatusChanged(VIPDailyBonus* changed) {
    if (!changed) return;
    if (engine::GameObject* badge = notifier.get()) badge->SetActive(changed->HasBonus());
}

}  // namespace Tovarin
