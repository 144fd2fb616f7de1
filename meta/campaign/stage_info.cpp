/*
 * Fills one stage tile from the level's position relative to the player's current level. Setup is
 * the single entry point and can be called again on the same tile: it removes the old reward
 * pictures, redraws the number, background and squad, then builds new pictures and fits the badge
 * around them. The fitting runs at once and again at the end of the frame. Editor references may
 * be unset, and the part that needs a missing one is skipped.
 */
#include "meta/campaign/stage_info.h"

#include "engine/ui/layout_rebuilder.h"

namespace Tovarin {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

}  // namespace

void StageInfo::Setup(int level, int currentLevel, const std::vector<std::string>& pictures,
                      const SquadInfoPtr& squad) {
    // Must come first, before the early return below, or a reused tile would keep the previous
    // level's pictures and add the new ones to them.
    ClearRewardIcons();
    if (engine::Text* text = levelText.get()) text->set_text(std::to_string(level + 1));

    if (engine::Image* image = background.get())
        image->sprite = level > currentLevel ? futureIcon : level == currentLevel ? currentIcon : passedIcon;

    // A passed level never shows its squad. With currentLevel 5, level 5 uses the normal icon,
    // level 7 the disabled one, and level 3 falls back to levelView.
    const bool showSquad = level >= currentLevel && squad != nullptr;
    if (showSquad) {
        if (engine::Image* image = squadImage.get())
            image->sprite = level == currentLevel ? squad->icon : squad->disabledIcon;
    }
    SetShown(squadView, showSquad);
    SetShown(levelView, !showSquad);

    if (level < currentLevel || pictures.empty()) {
        SetShown(rewardInfo, false);
        return;
    }
    engine::Transform* parent = rewardsLayoutRect ? &rewardsLayoutRect->transform() : nullptr;
    for (const std::string& picture : pictures) {
        if (!rewardIcon) break;
        engine::GameObject* copy = rewardIcon.Instantiate(parent);
        engine::Image* image = copy->GetComponent<engine::Image>();
        if (!image) image = copy->AddComponent<engine::Image>();
        image->sprite = picture;
        // Activated explicitly, so the copy shows even when the template itself is kept inactive.
        copy->SetActive(true);
        rewardIcons.emplace_back(image);
    }
    SetShown(rewardInfo, true);
    FitRewardInfo();
    // Text and pictures may change their sizes once the frame is drawn.
    if (gameObject().activeInHierarchy()) StartRoutine(FitRewardInfoAtEndOfFrame());
}

void StageInfo::ClearRewardIcons() {
    for (const engine::Ref<engine::Image>& icon : rewardIcons)
        if (engine::Image* image = icon.get()) engine::Destroy(&image->gameObject());
    rewardIcons.clear();
}

void StageInfo::FitRewardInfo() {
    engine::RectTransform* layout = rewardsLayoutRect.get();
    engine::GameObject* badge = rewardInfo.get();
    if (!layout || !badge) return;
    // The rebuild has to precede the width read below, which would otherwise return the size from
    // before the new pictures were added.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*layout);
    if (engine::RectTransform* badgeRect = engine::RectTransform::Ensure(*badge))
        badgeRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, layout->rect().width);
}

engine::Routine StageInfo::FitRewardInfoAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    FitRewardInfo();
}

}  // namespace Tovarin
