/*
 * Builds the daily quests part of the main scene: the quest manager, the window that lists the
 * quests, its button with a badge on the home page, and the toasts. Rows and toasts are not built
 * here as finished objects but handed over as templates, whose lambdas add a view and fill in its
 * references. The manager's object is created first but switched on last, when everything else has
 * been wired.
 */
#include "scenes/main_quests.h"

#include <string>

#include "battle/army/army_content.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/quests/daily_quests_manager.h"
#include "meta/quests/daily_quests_notifications.h"
#include "meta/quests/daily_quests_window.h"
#include "meta/quests/quests_content.h"
#include "meta/wallet/receive_coins_view.h"
#include "publisher/ads/ads_facade.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

// In canvas units. The lists in the window are sized as multiples of the row height, 6 * 90 = 540
// for the open quests and 2 * 90 = 180 for the claimed ones, so changing it resizes both.
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 90.0f;

// A child placed at `offset` from its parent's centre, `size` big.
engine::RectTransform* Place(engine::GameObject& object, engine::Vector2 offset, engine::Vector2 size) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    rect->set_anchoredPosition(offset);
    rect->set_sizeDelta(size);
    return rect;
}

// The offsets inside a row are counted from its centre, so the parts must stay within -450 to 450.
// The description covers -430 to 130, the reward 160 to 280 and the claim button 295 to 445.
engine::Template RowTemplate() {
    return engine::Template("DailyQuestView", [](engine::GameObject& row) {
        engine::RectTransform::Ensure(row)->set_sizeDelta(engine::Vector2(kRowWidth, kRowHeight));
        auto* view = row.AddComponent<DailyQuestView>();
        // Text on the left, the reward and the claim button on the right.
        engine::Text* description = MakeText("Description", &row);
        Place(description->gameObject(), engine::Vector2(-150, 0), engine::Vector2(560, kRowHeight));
        view->descriptionText = description;
        engine::GameObject* reward = UiObject("RewardInfo", &row);
        Place(*reward, engine::Vector2(220, 0), engine::Vector2(120, kRowHeight));
        view->rewardInfo = reward;
        view->rewardText = MakeText("Reward", reward);
        engine::Button* claim = MakeButton(kClaimQuestButton, &row, "Claim");
        Place(claim->gameObject(), engine::Vector2(370, 0), engine::Vector2(150, kRowHeight - 10));
        view->claimButton = claim;
        // The listener holds a plain pointer to the view; button and view belong to the same row.
        claim->onClick.Add<&DailyQuestView::OnClaimButtonClicked>(view);
        // Centred on the same spot as the claim button, x = 370, so the mark stands in the
        // button's place. It takes no raycasts, so it can't swallow a press meant for the button.
        engine::GameObject* done = UiObject("ClaimedMark", &row);
        Place(*done, engine::Vector2(370, 0), engine::Vector2(60, 60));
        done->AddComponent<engine::Image>()->raycastTarget = false;
        view->disabledClaimButton = done;
        // Looked up when the builder lambda runs, not when the template is made.
        view->receiveCoinsView = ReceiveCoinsView::Instance();
    });
}

// One builder for both kinds of toast. The flag is captured by value because the lambda outlives
// this call.
engine::Template ToastTemplate(const char* name, bool withBar) {
    return engine::Template(name, [withBar](engine::GameObject& toast) {
        auto* rect = engine::RectTransform::Ensure(toast);
        rect->set_sizeDelta(engine::Vector2(600, 110));
        auto* view = toast.AddComponent<DailyQuestNotificationView>();
        view->rectTransform = rect;
        // A notice only: taps go through to the page under it. A dark plate, the text over the bar.
        auto* plate = toast.AddComponent<engine::Image>();
        plate->set_color(Looks::kPlate);
        plate->raycastTarget = false;
        engine::Text* description = MakeText("Description", &toast);
        description->raycastTarget = false;
        // With a bar the text moves up by 18 and covers -12 to 48, which leaves the bar, at -41 to
        // -27, free below it. Without one it is centred on the plate.
        Place(description->gameObject(), engine::Vector2(-60, withBar ? 18 : 0), engine::Vector2(460, 60));
        view->descriptionText = description;
        // A toast without a bar leaves progressText and progressBar as the view initialised them,
        // so code that uses them has to allow for that.
        if (!withBar) return;
        engine::Text* progress = MakeText("Progress", &toast);
        progress->raycastTarget = false;
        Place(progress->gameObject(), engine::Vector2(230, 18), engine::Vector2(120, 60));
        view->progressText = progress;
        auto* bar = UiObject("ProgressBar", &toast)->AddComponent<engine::Image>();
        bar->set_color(Looks::kGold);
        bar->raycastTarget = false;
        Place(bar->gameObject(), engine::Vector2(0, -34), engine::Vector2(560, 14));
        view->progressBar = bar;
    });
}

}  // namespace

// Needs screens.homePage to be set already, since it is dereferenced without a check.
void BuildQuests(MainScreens& screens, const QuestsContent& quests, const ArmyContent& army) {
    // Lets the quest content look up sides and squads by name. Both lambdas refer to the army
    // content instead of copying it, so they may be called only while it lives.
    QuestsContent::Army sides;
    sides.side = [&army](const std::string& name) { return army.FindSide(name); };
    sides.squad = [&army](const std::string& name) -> std::shared_ptr<const SquadInfo> {
        const ArmyContent::UnitType* type = army.FindType(name);
        // An unknown name gives a null squad rather than an error.
        return type ? type->info : nullptr;
    };

    engine::GameObject* managerObject = engine::GameObject::Create("DailyQuestsManager");
    // Stays inactive until the end of the function, so the manager isn't switched on before its
    // templates, the window and the toast queue are in place.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<DailyQuestsManager>();
    manager->questsPerDay = quests.questsPerDay;
    manager->questsTemplates = quests.MakeTemplates(sides, QuestsContent::DefaultFile().string());

    // The window: a page of its own over the home page.
    UIPanel* page = AddPage(screens, kQuestsWindow);
    engine::GameObject* pageObject = &page->gameObject();
    // Title and countdown on top, the open quests, the claimed ones under them, Back at the bottom.
    Place(MakeText("Title", pageObject, "Daily quests")->gameObject(), engine::Vector2(0, 400),
          engine::Vector2(kRowWidth, 60));
    engine::Button* back = MakeButton(MainScreens::kBackButton, pageObject, "Back");
    Place(back->gameObject(), engine::Vector2(0, -400), engine::Vector2(260, 80));
    MakePanelButton(*back, "Back");
    auto* window = pageObject->AddComponent<DailyQuestsWindow>();
    window->resetText = MakeText("ResetTime", pageObject);
    Place(window->resetText->gameObject(), engine::Vector2(0, 345), engine::Vector2(kRowWidth, 50));
    engine::GameObject* open = UiObject("Quests", pageObject);
    Place(*open, engine::Vector2(0, 40), engine::Vector2(kRowWidth, 6 * kRowHeight));
    open->AddComponent<engine::VerticalLayoutGroup>();
    engine::GameObject* claimed = UiObject("ClaimedQuests", pageObject);
    Place(*claimed, engine::Vector2(0, -300), engine::Vector2(kRowWidth, 2 * kRowHeight));
    claimed->AddComponent<engine::VerticalLayoutGroup>();
    window->target = &open->transform();
    window->compliteQuests = &claimed->transform();
    window->rowTemplate = RowTemplate();
    // Found by a search at build time, so the facade has to exist before this call; otherwise the
    // window's field is left untouched.
    if (AdsFacade* facade = engine::FindObjectOfType<AdsFacade>(true)) window->adsFacade = facade;

    // The home page's button and its badge.
    engine::GameObject* home = &screens.homePage->gameObject();
    engine::Button* button = MakeButton(kQuestsButton, home, "Quests");
    MakePanelButton(*button, kQuestsWindow);
    auto* badge = button->gameObject().AddComponent<DailyQuestButton>();
    engine::GameObject* mark = UiObject("ClaimBadge", &button->gameObject());
    // A small mark at the button's top right corner, clear of its caption.
    auto* markRect = engine::RectTransform::Ensure(*mark);
    markRect->set_anchoredPosition(engine::Vector2(70, 25));
    markRect->set_sizeDelta(engine::Vector2(24, 24));
    auto* markImage = mark->AddComponent<engine::Image>();
    markImage->sprite = "Badge";
    markImage->raycastTarget = false;
    // Hidden from the start; the badge component gets the reference and with it the means to show
    // the mark.
    mark->SetActive(false);
    badge->claimBadge = mark;

    // The toasts over every page, and the arena's mark on the home page.
    engine::GameObject* toasts = UiObject(kQuestToasts, screens.root);
    // Just under the coin bar, clear of the fields in the middle of the screen.
    auto* toastsRect = engine::RectTransform::Ensure(*toasts);
    // Both anchors sit at the top centre, so the negative offset below is measured down from the
    // top edge, whatever the canvas height. Its 70 is 15 more than half a toast's height of 110.
    toastsRect->set_anchorMin(engine::Vector2(0.5f, 1));
    toastsRect->set_anchorMax(engine::Vector2(0.5f, 1));
    toastsRect->set_anchoredPosition(engine::Vector2(0, -(Looks::kTopBarHeight + 70)));
    engine::GameObject* queueObject = engine::GameObject::Create("DailyQuestsNotificationsManager", toasts);
    auto* queue = queueObject->AddComponent<DailyQuestsNotificationsManager>();
    queue->notificationsTarget = &toasts->transform();
    // The two templates differ only in name and in whether they carry the progress text and bar.
    queue->questNotificationTemplate = ToastTemplate("QuestToast", true);
    queue->notificationTemplate = ToastTemplate("Toast", false);
    engine::GameObject* arena = UiObject("ArenaNotification", home);
    arena->AddComponent<engine::Image>();
    arena->SetActive(false);
    queue->arenaNotification = arena;

    // Keep this last: anything the manager should find on being switched on must be set up above.
    managerObject->SetActive(true);
}

}  // namespace Tovarin::Scenes
