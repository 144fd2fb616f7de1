/*
 * Builds the daily missions at start-up: the manager object, the page with its countdown and two
 * difficulty cards, and the home button that opens it. BuildMissions creates the manager switched
 * off, gives it its icon lookups and countdown text, and switches it on as the last step. The
 * cards are given no reference to the manager; each carries its difficulty, the widgets to fill
 * and a template for reward rows. Page and button names come from the header, so the tests find
 * the widgets by the same constants.
 */
#include "scenes/main_missions.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/missions/difficulty_ui_info.h"
#include "meta/missions/missions_manager.h"
#include "meta/shop/products_manager.h"
#include "meta/wallet/currency_type.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {

namespace {

constexpr float kCardWidth = 440.0f;
constexpr float kCardHeight = 760.0f;

// Sets position and size only and leaves the anchors as Ensure gives them, so the offset counts
// from whatever anchor the object has.
engine::RectTransform* Place(engine::GameObject& object, engine::Vector2 offset, engine::Vector2 size) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    rect->set_anchoredPosition(offset);
    rect->set_sizeDelta(size);
    return rect;
}

// The shop's icon of the currency, asked when a reward is listed (the shop may be built later).
std::string CurrencyIcon(CurrencyType type, const char* fallback) {
    // With no shop, no entry for the currency or an entry with an empty icon name, the fallback is
    // returned.
    const ProductsManager* products = ProductsManager::Instance();
    const CurrencyInfo* info = products ? products->GetCurrencyInfoByType(type) : nullptr;
    return info && !info->icon.empty() ? info->icon : std::string(fallback);
}

engine::Template RewardRowTemplate() {
    return engine::Template("MissionReward", [](engine::GameObject& row) {
        engine::RectTransform::Ensure(row)->set_sizeDelta(engine::Vector2(kCardWidth - 40, 80));
        engine::GameObject* icon = UiObject("Icon", &row);
        // The icon covers x from -155 to -85 and the count from -70 to 190, so the two stay apart
        // and inside the row's half width of 200.
        Place(*icon, engine::Vector2(-120, 0), engine::Vector2(70, 70));
        auto* picture = icon->AddComponent<engine::Image>();
        picture->set_color(Looks::kGold);
        picture->raycastTarget = false;
        engine::Text* count = MakeText("Count", &row);
        StyleText(*count, Looks::kLabelSize, Looks::kGold, engine::TextAnchor::MiddleLeft, true);
        Place(count->gameObject(), engine::Vector2(60, 0), engine::Vector2(260, 80));
    });
}

// One track's card: title, fight counter, reward caption and rows, attack button at the bottom.
void MakeCard(engine::GameObject& page, DifficultyMode mode, float x) {
    const bool normal = mode == DifficultyMode::Normal;
    engine::GameObject* card = UiObject(normal ? "NormalCard" : "HardCard", &page);
    // The parts below are placed from the card's centre, with 380 above and below it: the title
    // tops out at 360 and the attack button ends at -355, so a taller part needs the others moved.
    Place(*card, engine::Vector2(x, -60), engine::Vector2(kCardWidth, kCardHeight));
    auto* plate = card->AddComponent<engine::Image>();
    plate->set_color(Looks::kPlate);
    plate->raycastTarget = false;

    auto* info = card->AddComponent<DifficultyUIInfo>();
    info->difficulty = mode;
    engine::Text* title = MakeText("Title", card, normal ? "Normal" : "Hard");
    StyleText(*title, Looks::kTitleSize / 2, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Place(title->gameObject(), engine::Vector2(0, 320), engine::Vector2(kCardWidth, 80));
    info->roundText = MakeText("Round", card);
    StyleText(*info->roundText, Looks::kLabelSize, Looks::kLabel, engine::TextAnchor::MiddleCenter);
    Place(info->roundText->gameObject(), engine::Vector2(0, 240), engine::Vector2(kCardWidth, 60));
    info->rewardText = MakeText("RewardCaption", card, "Reward");
    Place(info->rewardText->gameObject(), engine::Vector2(0, 170), engine::Vector2(kCardWidth, 50));
    engine::GameObject* rewards = UiObject("Rewards", card);
    // 200 high for rows of 80: two rewards, coins and gems, take 160.
    Place(*rewards, engine::Vector2(0, 40), engine::Vector2(kCardWidth - 40, 200));
    rewards->AddComponent<engine::VerticalLayoutGroup>();
    info->rewardContainer = rewards;
    info->rewardTemplate = RewardRowTemplate();
    engine::Button* attack = MakeButton(normal ? kNormalAttackButton : kHardAttackButton, card, "Attack");
    PaintButton(*attack, Looks::kGoFace);
    Place(attack->gameObject(), engine::Vector2(0, -300), engine::Vector2(kCardWidth - 80, 110));
    info->buttleButton = attack;
}

}  // namespace

void BuildMissions(MainScreens& screens) {
    engine::GameObject* managerObject = engine::GameObject::Create("MissionsManager");
    // Kept off until its fields are set: a missions manager added to an active object loads at
    // once when the time is already known, which would be before the icon lookups and the
    // countdown text are in place.
    managerObject->SetActive(false);
    auto* missions = managerObject->AddComponent<MissionsManager>();
    missions->softCurrencyIcon = [] { return CurrencyIcon(CurrencyType::Soft, "Icon_Coin"); };
    missions->hardCurrencyIcon = [] { return CurrencyIcon(CurrencyType::Hard, "Icon_Gem"); };

    UIPanel* page = AddPage(screens, kMissionsPage);
    engine::GameObject* pageObject = &page->gameObject();
    engine::Text* title = MakeText("Title", pageObject, "Daily missions");
    StyleText(*title, Looks::kTitleSize * 2 / 3, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    // Title and countdown under the coin bar, whatever the screen's height.
    Pin(title->gameObject(), engine::Vector2(0.5f, 1), engine::Vector2(0, -(Looks::kTopBarHeight + 10)),
        engine::Vector2(1000, 90));
    // The manager writes this line itself. It sits 90 below the title's offset, the title's own
    // height, so the two don't overlap.
    missions->resetText = MakeText("ResetTime", pageObject);
    StyleText(*missions->resetText, Looks::kLabelSize, Looks::kLabel, engine::TextAnchor::MiddleCenter);
    Pin(missions->resetText->gameObject(), engine::Vector2(0.5f, 1),
        engine::Vector2(0, -(Looks::kTopBarHeight + 100)), engine::Vector2(1000, 60));
    // Cards 440 wide at -240 and 240 cover -460 to -20 and 20 to 460, which leaves a gap of 40.
    MakeCard(*pageObject, DifficultyMode::Normal, -240);
    MakeCard(*pageObject, DifficultyMode::Hard, 240);
    MakePanelButton(*MakeButton(MainScreens::kBackButton, pageObject, "Back"), "Back");

    // The home page must already be built, as the button becomes its child.
    MakePanelButton(*MakeButton(kMissionsButton, &screens.homePage->gameObject(), "Missions"), kMissionsPage);
    managerObject->SetActive(true);
}

}  // namespace Tovarin::Scenes
