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
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

engine::Template RowTemplate() {
    return engine::Template("DailyQuestView", [](engine::GameObject& row) {
        engine::RectTransform::Ensure(row)->set_sizeDelta(engine::Vector2(900, 90));
        auto* view = row.AddComponent<DailyQuestView>();
        view->descriptionText = MakeText("Description", &row);
        engine::GameObject* reward = UiObject("RewardInfo", &row);
        view->rewardInfo = reward;
        view->rewardText = MakeText("Reward", reward);
        engine::Button* claim = MakeButton(kClaimQuestButton, &row, "Claim");
        view->claimButton = claim;
        claim->onClick.Add<&DailyQuestView::OnClaimButtonClicked>(view);
        engine::GameObject* done = UiObject("ClaimedMark", &row);
        done->AddComponent<engine::Image>();
        view->disabledClaimButton = done;
        view->receiveCoinsView = ReceiveCoinsView::Instance();
    });
}

engine::Template ToastTemplate(const char* name, bool withBar) {
    return engine::Template(name, [withBar](engine::GameObject& toast) {
        auto* rect = engine::RectTransform::Ensure(toast);
        rect->set_sizeDelta(engine::Vector2(600, 110));
        auto* view = toast.AddComponent<DailyQuestNotificationView>();
        view->rectTransform = rect;
        view->descriptionText = MakeText("Description", &toast);
        if (!withBar) return;
        view->progressText = MakeText("Progress", &toast);
        auto* bar = UiObject("ProgressBar", &toast)->AddComponent<engine::Image>();
        view->progressBar = bar;
    });
}

}  // namespace

void BuildQuests(MainScreens& screens, const QuestsContent& quests, const ArmyContent& army) {
    QuestsContent::Army sides;
    sides.side = [&army](const std::string& name) { return army.FindSide(name); };
    sides.squad = [&army](const std::string& name) -> std::shared_ptr<const SquadInfo> {
        const ArmyContent::UnitType* type = army.FindType(name);
        return type ? type->info : nullptr;
    };

    engine::GameObject* managerObject = engine::GameObject::Create("DailyQuestsManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<DailyQuestsManager>();
    manager->questsPerDay = quests.questsPerDay;
    manager->questsTemplates = quests.MakeTemplates(sides, QuestsContent::DefaultFile().string());

    // The window: a page of its own over the home page.
    UIPanel* page = AddPage(screens, kQuestsWindow);
    engine::GameObject* pageObject = &page->gameObject();
    MakeText("Title", pageObject, "Daily quests");
    MakePanelButton(*MakeButton(MainScreens::kBackButton, pageObject, "Back"), "Back");
    auto* window = pageObject->AddComponent<DailyQuestsWindow>();
    window->resetText = MakeText("ResetTime", pageObject);
    engine::GameObject* open = UiObject("Quests", pageObject);
    open->AddComponent<engine::VerticalLayoutGroup>();
    engine::GameObject* claimed = UiObject("ClaimedQuests", pageObject);
    claimed->AddComponent<engine::VerticalLayoutGroup>();
    window->target = &open->transform();
    window->compliteQuests = &claimed->transform();
    window->rowTemplate = RowTemplate();
    if (AdsFacade* facade = engine::FindObjectOfType<AdsFacade>(true)) window->adsFacade = facade;

    // The home page's button and its badge.
    engine::GameObject* home = &screens.homePage->gameObject();
    engine::Button* button = MakeButton(kQuestsButton, home, "Quests");
    MakePanelButton(*button, kQuestsWindow);
    auto* badge = button->gameObject().AddComponent<DailyQuestButton>();
    engine::GameObject* mark = UiObject("ClaimBadge", &button->gameObject());
    mark->AddComponent<engine::Image>();
    mark->SetActive(false);
    badge->claimBadge = mark;

    // The toasts over every page, and the arena's mark on the home page.
    engine::GameObject* toasts = UiObject(kQuestToasts, screens.root);
    engine::GameObject* queueObject = engine::GameObject::Create("DailyQuestsNotificationsManager", toasts);
    auto* queue = queueObject->AddComponent<DailyQuestsNotificationsManager>();
    queue->notificationsTarget = &toasts->transform();
    queue->questNotificationTemplate = ToastTemplate("QuestToast", true);
    queue->notificationTemplate = ToastTemplate("Toast", false);
    engine::GameObject* arena = UiObject("ArenaNotification", home);
    arena->AddComponent<engine::Image>();
    arena->SetActive(false);
    queue->arenaNotification = arena;

    managerObject->SetActive(true);
}

}  // namespace Tovarin::Scenes
