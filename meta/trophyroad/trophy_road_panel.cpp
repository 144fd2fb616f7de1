/*
 * Draws the trophy road as rows, each showing a level's number, progress bar and two reward cells.
 * The panel builds the rows once a road controller is initialized, giving each row its level and
 * then refreshing it. A row's Refresh pulls XP and thresholds from the controller and hands the
 * rewards to its cells, which choose picture, text and claim button themselves. A click goes to
 * the reward, and the road controller hears of the claim through the reward's own event.
 */
#include "meta/trophyroad/trophy_road_panel.h"

#include <algorithm>

#include "engine/storage/settings_store.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/shop/products_manager.h"

namespace Tovarin {

namespace {

// Gives an empty name when the products manager or the currency entry is missing, so a cell can
// still be drawn.
std::string CurrencyIcon(CurrencyType type) {
    ProductsManager* products = ProductsManager::Instance();
    const CurrencyInfo* info = products ? products->GetCurrencyInfoByType(type) : nullptr;
    return info ? info->icon : "";
}

}  // namespace

// Shows a single amount, the first above 0 in this order: 500 soft coins with 2 troop chests reads
// "x500". A hero reward is shown when the other amounts are all 0, as its name and count.
std::string TrophyRoadRewardView::CountText(const TrophyRoadReward& reward) {
    for (int amount : {reward.softCoins, reward.hardCoins, reward.troopsChests, reward.heroChests})
        if (amount > 0) return "x" + std::to_string(amount);
    if (reward.heroesCount > 0 && reward.heroInfo)
        return reward.heroInfo->LocalizedName() + " x" + std::to_string(reward.heroesCount);
    return "";
}

void TrophyRoadRewardView::Construct() {
    LifetimeBehaviour::Construct();
    if (engine::Button* button = claimButton.get()) button->onClick.Add<&TrophyRoadRewardView::OnClick>(this);
    // A VIP cell needs a canvas group for its alpha and interactable state. One already on the
    // object is reused before a new one is added.
    if (isVip && !canvasGroup) {
        canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
        if (!canvasGroup) canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
    }
}

// Takes back the click handler from Construct and the claim handler from SetReward before the base
// class is torn down.
void TrophyRoadRewardView::Destroy() {
    if (engine::Button* button = claimButton.get())
        button->onClick.Remove<&TrophyRoadRewardView::OnClick>(this);
    Unbind();
    LifetimeBehaviour::Destroy();
}

void TrophyRoadRewardView::Unbind() {
    if (TrophyRoadReward* bound = reward.get()) bound->Claimed.Remove<&TrophyRoadRewardView::OnClaimed>(this);
    reward = {};
}

void TrophyRoadRewardView::OnInitialized(VIPSubscription* initialized) {
    if (!initialized || !isVip) return;
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->interactable = true;
        group->set_alpha(1);
    }
}

// Row refreshes call this repeatedly with the same reward, so the claim handler is moved only when
// the reward changes; otherwise it would be added again each time. A null reward leaves the old
// picture and text in place, and Refresh hides the button.
void TrophyRoadRewardView::SetReward(TrophyRoadReward* trophyRoadReward, bool vip) {
    if (reward.get() != trophyRoadReward) {
        Unbind();
        reward = trophyRoadReward;
        if (trophyRoadReward) trophyRoadReward->Claimed.Add<&TrophyRoadRewardView::OnClaimed>(this);
    }
    isVip = vip;
    if (trophyRoadReward) {
        const TrophyRoadReward& r = *trophyRoadReward;
        // The order of these tests must match CountText, or the picture would show one part of the
        // reward and the text another.
        std::string picture;
        if (r.softCoins > 0)
            picture = CurrencyIcon(CurrencyType::Soft);
        else if (r.hardCoins > 0)
            picture = CurrencyIcon(CurrencyType::Hard);
        else if (r.troopsChests > 0)
            picture = troopsChestIcon;
        else if (r.heroChests > 0)
            picture = heroChestIcon;
        else if (r.heroesCount > 0 && r.heroInfo)
            picture = r.heroInfo->icon;
        if (engine::Image* image = icon.get()) image->sprite = picture;
        if (engine::Text* text = countText.get()) text->set_text(CountText(r));
    }
    // Comes last because it reads the reward and isVip set above.
    Refresh();
}

void TrophyRoadRewardView::Refresh() {
    TrophyRoadReward* bound = reward.get();
    auto* road = LifetimeManagement::Lifetime::GetCached<TrophyRoadController>();
    // The level is found through the reward's parents, so a reward outside a level can't be
    // claimed from its cell.
    TrophyRoadLevel* level = bound ? bound->gameObject().GetComponentInParent<TrophyRoadLevel>() : nullptr;
    const bool claimed = bound && bound->isClaimed;
    if (engine::GameObject* flag = claimedFlag.get()) flag->SetActive(claimed);
    bool claimable = bound && level && road && !claimed && road->GetGainedXP() >= level->neededXP;
    // A VIP reward also needs a video count strictly above kVideosForVip; a count equal to it
    // keeps the button hidden.
    if (isVip) claimable = claimable && UnLockVip::VideoCount() > kVideosForVip;
    if (engine::Button* button = claimButton.get()) button->gameObject().SetActive(claimable);
}

void TrophyRoadRewardView::OnClick() {
    if (TrophyRoadReward* bound = reward.get()) bound->Claim();
}

// Shows the level's position counted from 1. Without a road, or for a level the road does not
// hold, the index is -1 and the text reads 0. The rest of the row is drawn by Refresh.
void TrophyRoadLevelView::SetLevel(TrophyRoadLevel* roadLevel, TrophyRoadController* road) {
    level = roadLevel;
    controller = road;
    if (engine::Text* text = levelText.get())
        text->set_text(std::to_string((road ? road->IndexOf(roadLevel) : -1) + 1));
}

void TrophyRoadLevelView::OnEnable() {
    Refresh();
}

void TrophyRoadLevelView::Refresh() {
    TrophyRoadLevel* current = level.get();
    TrophyRoadController* road = controller.get();
    if (!current || !road) return;
    const float xp = static_cast<float>(road->GetGainedXP());
    const bool reached = xp >= static_cast<float>(current->neededXP);
    TrophyRoadLevel* next = road->LevelAt(road->IndexOf(current) + 1);
    // The bar stays empty for a level not yet reached and for the last level, which has no next
    // threshold to move towards.
    float fill = 0;
    if (reached && next) {
        const float span = static_cast<float>(next->neededXP) - static_cast<float>(current->neededXP);
        // With thresholds 20 and 50 and 35 XP, this is 1 - 15 / 30 = 0.5. At 80 XP it gives 2,
        // which the clamp below brings to 1. A span of 0 or less counts as full and avoids
        // dividing by zero.
        fill = span > 0 ? 1.0f - (static_cast<float>(next->neededXP) - xp) / span : 1.0f;
    }
    if (engine::Image* bar = xpProgress.get()) bar->set_fillAmount(std::clamp(fill, 0.0f, 1.0f));
    if (engine::Image* avatar = levelAvatar.get())
        avatar->sprite = reached ? activeLevelSprite : inactiveLevelSprite;
    if (TrophyRoadRewardView* cell = commonReward.get()) cell->SetReward(current->FirstReward(false), false);
    if (TrophyRoadRewardView* cell = vipReward.get()) {
        cell->SetReward(current->FirstReward(true), true);
        if (UnLockVip* unlock = unLockVip.get()) {
            // Refresh runs many times, so the cell is added to the list only if it is not there
            // yet.
            const bool listed = std::any_of(unlock->viewList.begin(), unlock->viewList.end(),
                                            [cell](const auto& entry) { return entry.Is(cell); });
            if (!listed) unlock->viewList.emplace_back(cell);
        }
    }
}

void TrophyRoadPanel::InitializeUI() {
    // Alive with the screens, so the rows exist as soon as the screen tree does.
    Pick();
}

void TrophyRoadPanel::OnInitialized(TrophyRoadController* initialized) {
    // Rows are built once: a later call finds levelViews filled and returns, so no second set
    // appears.
    if (!initialized || !rowTemplate || !levelViews.empty()) return;
    for (const engine::Ref<TrophyRoadLevel>& handle : initialized->levels) {
        engine::GameObject* row = rowTemplate.Instantiate(rowsParent.get());
        TrophyRoadLevelView* view = row ? row->GetComponent<TrophyRoadLevelView>() : nullptr;
        if (!view) continue;
        // Set before the refresh below, which uses it to register the VIP cell. That refresh is
        // explicit because one triggered by enabling the row before SetLevel would return early
        // for lack of a level.
        view->unLockVip = unLockVip;
        row->SetActive(true);
        view->SetLevel(handle.get(), initialized);
        view->Refresh();
        levelViews.emplace_back(view);
    }
}

}  // namespace Tovarin
