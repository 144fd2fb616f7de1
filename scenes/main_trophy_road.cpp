/*
 * Builds the trophy road in three linked parts: a controller object holding the levels, a page
 * that lists them, and a home page button that opens that page. The controller object is created
 * first but switched on last, after the page and the button have been wired. Rows and XP particles
 * are not made here; the panel and the button's view receive templates that describe how to build
 * one. The small helpers place and create the pieces, and the returned pointers are stored in the
 * views' fields, which is how the views reach their parts.
 */
#include "scenes/main_trophy_road.h"

#include <algorithm>
#include <string>

#include "battle/army/army_content.h"
#include "battle/feedback/moving_coin_particle.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/trophyroad/trophy_road_button.h"
#include "meta/trophyroad/trophy_road_content.h"
#include "meta/trophyroad/trophy_road_controller.h"
#include "meta/trophyroad/trophy_road_experience_controller.h"
#include "meta/trophyroad/trophy_road_panel.h"
#include "meta/vip/un_lock_vip.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

// The fixed offsets below rely on these sizes. Measured centre to centre, a 900-wide row spans
// -450 to 450: avatar -430 to -390, number -380 to -300, bar -290 to -150, common cell -130 to
// 130, VIP cell 170 to 430. Widening a cell means moving its neighbours too.
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 46.0f;
constexpr float kCellWidth = 260.0f;

// Changes only offset and size; anchors and pivot stay as they are, so the offset counts from
// whatever anchor the object already has.
engine::RectTransform* Place(engine::GameObject& object, engine::Vector2 offset, engine::Vector2 size) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    rect->set_anchoredPosition(offset);
    rect->set_sizeDelta(size);
    return rect;
}

// Sets no fill amount, which is left to the view that receives the image. It takes no taps, so a
// bar lying on a button does not block it.
engine::Image* Bar(const std::string& name, engine::GameObject* parent, engine::Vector2 offset,
                   engine::Vector2 size) {
    auto* bar = UiObject(name, parent)->AddComponent<engine::Image>();
    bar->set_color(Looks::kGold);
    bar->raycastTarget = false;
    Place(bar->gameObject(), offset, size);
    return bar;
}

// A reward cell: the picture and count, the claim button over them and the claimed mark.
TrophyRoadRewardView* Cell(const char* name, engine::GameObject& row, float x, bool vip) {
    engine::GameObject* object = UiObject(name, &row);
    Place(*object, engine::Vector2(x, 0), engine::Vector2(kCellWidth, kRowHeight - 4));
    auto* cell = object->AddComponent<TrophyRoadRewardView>();
    cell->isVip = vip;
    cell->troopsChestIcon = "TroopsChest";
    cell->heroChestIcon = "HeroChest";
    auto* icon = UiObject("Icon", object)->AddComponent<engine::Image>();
    icon->raycastTarget = false;
    Place(icon->gameObject(), engine::Vector2(-100, 0), engine::Vector2(36, 36));
    cell->icon = icon;
    engine::Text* count = MakeText("Count", object);
    count->raycastTarget = false;
    Place(count->gameObject(), engine::Vector2(-20, 0), engine::Vector2(120, kRowHeight - 4));
    cell->countText = count;
    // Every cell uses this same button name, so a search by name has to start from the cell, not
    // from the page.
    engine::Button* claim = MakeButton(kClaimRoadRewardButton, object, "Claim");
    Place(claim->gameObject(), engine::Vector2(80, 0), engine::Vector2(100, kRowHeight - 6));
    MakePanelButton(*claim, "");
    cell->claimButton = claim;
    engine::GameObject* mark = UiObject("ClaimedMark", object);
    // Shares its centre with the claim button, since the mark takes the button's place once the
    // reward is claimed.
    Place(*mark, engine::Vector2(80, 0), engine::Vector2(36, 36));
    mark->AddComponent<engine::Image>()->raycastTarget = false;
    cell->claimedFlag = mark;
    if (vip) {
        // Dimmed until the VIP status is known.
        auto* group = object->AddComponent<engine::CanvasGroup>();
        group->interactable = false;
        group->set_alpha(0.5f);
        // Set for VIP cells only; code shared by both lanes must not count on a common cell having
        // a group.
        cell->canvasGroup = group;
    }
    return cell;
}

// The builder captures nothing, so the panel can keep the template after this function has
// returned. It sets the row's size but no position, because the layout group on the parent stacks
// the rows.
engine::Template RowTemplate() {
    return engine::Template("TrophyRoadLevelView", [](engine::GameObject& row) {
        engine::RectTransform::Ensure(row)->set_sizeDelta(engine::Vector2(kRowWidth, kRowHeight));
        auto* view = row.AddComponent<TrophyRoadLevelView>();
        auto* avatar = UiObject("Avatar", &row)->AddComponent<engine::Image>();
        avatar->raycastTarget = false;
        Place(avatar->gameObject(), engine::Vector2(-410, 0), engine::Vector2(40, 40));
        view->levelAvatar = avatar;
        view->activeLevelSprite = "TrophyLevelActive";
        view->inactiveLevelSprite = "TrophyLevelInactive";
        engine::Text* number = MakeText("Level", &row);
        number->raycastTarget = false;
        Place(number->gameObject(), engine::Vector2(-340, 0), engine::Vector2(80, kRowHeight));
        view->levelText = number;
        view->xpProgress = Bar("XPProgress", &row, engine::Vector2(-220, 0), engine::Vector2(140, 10));
        view->commonReward = Cell("CommonReward", row, 0, false);
        view->vipReward = Cell("VipReward", row, 300, true);
    });
}

engine::Template ParticleTemplate() {
    return engine::Template("XPParticle", [](engine::GameObject& object) {
        auto* particle = object.AddComponent<MovingCoinParticle>();
        particle->rectTransform = engine::RectTransform::Ensure(object);
        particle->rectTransform->set_sizeDelta(engine::Vector2(24, 24));
        auto* image = object.AddComponent<engine::Image>();
        image->sprite = "XPStar";
        image->raycastTarget = false;
    });
}

// Returns the first hero whose name matches exactly, or null when there is none. Entries without
// info are skipped before their name is read.
SquadInfoPtr FindHero(const ArmyContent& army, const std::string& name) {
    const auto& heroes = army.heroes();
    auto found = std::find_if(heroes.begin(), heroes.end(), [&name](const ArmyContent::UnitType& type) {
        return type.info && type.info->name() == name;
    });
    return found == heroes.end() ? nullptr : found->info;
}

}  // namespace

void BuildTrophyRoad(MainScreens& screens, const TrophyRoadContent& road, const ArmyContent& army) {
    // The road and its levels, active once whole so the levels collect their rewards.
    engine::GameObject* roadObject = engine::GameObject::Create("TrophyRoadController");
    roadObject->SetActive(false);
    // The lookup holds army by reference, so it may be called only while army is alive.
    road.BuildLevels(
        *roadObject, [&army](const std::string& name) { return FindHero(army, name); },
        TrophyRoadContent::DefaultFile().string());
    roadObject->AddComponent<TrophyRoadController>();
    road.Apply(*roadObject->AddComponent<TrophyRoadExperienceController>());

    // The road page: title, a row per level, Back.
    UIPanel* page = AddPage(screens, kTrophyRoadPage);
    engine::GameObject* pageObject = &page->gameObject();
    Place(MakeText("Title", pageObject, "Trophy road")->gameObject(), engine::Vector2(0, 400),
          engine::Vector2(kRowWidth, 60));
    engine::Button* back = MakeButton(MainScreens::kBackButton, pageObject, "Back");
    Place(back->gameObject(), engine::Vector2(0, -400), engine::Vector2(260, 80));
    MakePanelButton(*back, "Back");
    engine::GameObject* rows = UiObject("Levels", pageObject);
    // Room for 15 rows: 46 * 15 = 690, or 345 either side of the middle. The title's lower edge is
    // at 370 and Back's upper edge at -360, so a taller list would soon run into them.
    Place(*rows, engine::Vector2(0, 0), engine::Vector2(kRowWidth, kRowHeight * 15));
    rows->AddComponent<engine::VerticalLayoutGroup>();
    auto* panel = pageObject->AddComponent<TrophyRoadPanel>();
    panel->rowTemplate = RowTemplate();
    panel->rowsParent = &rows->transform();
    // The search includes inactive objects, so a closed VIP page is found as well. If there is
    // none, the panel's field stays unset, which is why the VIP page has to be built before this
    // call.
    if (UnLockVip* unlock = engine::FindObjectOfType<UnLockVip>(true)) panel->unLockVip = unlock;

    // The home page's button with its level, bar and badge.
    engine::Button* button = MakeButton(kTrophyRoadButton, &screens.homePage->gameObject(), "Road");
    // Must be the same name the page was added under, as the button finds its page by name.
    MakePanelButton(*button, kTrophyRoadPage);
    engine::GameObject* buttonObject = &button->gameObject();
    auto* view = buttonObject->AddComponent<TrophyRoadButton>();
    view->mainImage = buttonObject->GetComponent<engine::Image>();
    // The plain button face either way, so the caption stays readable; the badge marks a waiting reward.
    view->hasRewardSprite = "";
    view->noRewardSprite = "";
    engine::Text* level = MakeText("Level", buttonObject);
    level->raycastTarget = false;
    Place(level->gameObject(), engine::Vector2(-55, 25), engine::Vector2(28, 28));
    view->levelText = level;
    view->progressBar = Bar("Progress", buttonObject, engine::Vector2(0, -30), engine::Vector2(120, 8));
    // One image serves both fields, so a change made through either shows on the same bar.
    view->xpIndicatorImage = view->progressBar;
    engine::GameObject* badge = UiObject("RewardBadge", buttonObject);
    Place(*badge, engine::Vector2(55, 25), engine::Vector2(24, 24));
    auto* mark = badge->AddComponent<engine::Image>();
    mark->sprite = "Badge";
    mark->raycastTarget = false;
    // Starts hidden; the view holds it as hasRewardObject and shows it while a reward waits.
    badge->SetActive(false);
    view->hasRewardObject = badge;
    view->xpParticleTemplate = ParticleTemplate();

    // Keep this last: switching the road on earlier would start it before the page and the button
    // are complete.
    roadObject->SetActive(true);
}

}  // namespace Tovarin::Scenes
