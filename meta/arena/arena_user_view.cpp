/*
 * Fills one arena row from an ArenaUser and turns a tap on either challenge button into a fight.
 * SetUser keeps a copy of the entry, which OnChallengeButtonClick later passes to
 * ArenaPage::Fight, so a tap on a row that was not filled starts nothing. Tries and payment belong
 * to ArenaOnlineManager, which is looked up again on each use; the row keeps no count of its own.
 */
#include "meta/arena/arena_user_view.h"

#include <algorithm>

#include "battle/army/army_manager.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "frameworks/lifetime/lifetime.h"
#include "meta/arena/arena_challenge_page.h"
#include "meta/arena/arena_online_manager.h"
#include "meta/arena/arena_page.h"
#include "meta/battlefield/army_setup_source.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/not_enought_currency_window.h"

namespace Tovarin {

namespace {

// The arena's enemy source, found by its kind so rows need not know the source's type.
ArmySetupSource* ArenaSource() {
    for (ArmySetupSource* source : engine::FindObjectsOfType<ArmySetupSource>(true))
        if (source->Kind() == ArmySetupSourceKind::Arena) return source;
    return nullptr;
}

// Picks the hero's icon, then the first troop's, then an empty string. With three heroes
// registered, id 2 gives the third hero's icon, while 3 and -1 both give the troop's.
std::string AvatarIcon(int heroID) {
    ArmyManager* army = ArmyManager::Instance();
    if (!army) return {};
    // A hero id the registry does not know falls back to the first troop, like "no hero".
    if (heroID >= 0 && heroID < static_cast<int>(army->heroInfos.size()) && army->heroInfos[heroID])
        return army->heroInfos[heroID]->icon;
    if (!army->squadInfos.empty() && army->squadInfos[0]) return army->squadInfos[0]->icon;
    return {};
}

}  // namespace

// Positions up to 10, zero and negatives included, give 0; 11 to 50 give 1; 51 and beyond give 2.
// The result indexes medalSprites, so it must stay within 0 to 2.
int ArenaUserView::MedalIndex(int position) {
    if (position < 11) return 0;
    if (position < 51) return 1;
    return 2;
}

ArenaOnlineManager* ArenaUserView::Service() {
    return LifetimeManagement::Lifetime::GetCached<ArenaOnlineManager>();
}

void ArenaUserView::Awake() {
    // A second Awake must not add the handlers again, or one tap would run the click twice.
    if (wired) return;
    wired = true;
    WireButton(dailyTryChallengeButton.get());
    WireButton(paidChallengeButton.get());
}

void ArenaUserView::WireButton(engine::GameObject* object) {
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->onClick.Add(
        [self = engine::Ref<ArenaUserView>(this)] {
            if (ArenaUserView* view = self.get()) view->OnChallengeButtonClick();
        },
        this);
}

void ArenaUserView::SetUser(const ArenaUser& entry) {
    user = entry;
    const int p = entry.ratingPosition;
    engine::Image* picture = positionImage.get();
    engine::Text* number = positionText.get();
    if (picture && number) {
        // Challengers of the top two stand at 0 or below: those show their number, never a picture.
        const bool podium = p >= 1 && p <= kPodiumPositions;
        number->gameObject().SetActive(!podium);
        picture->gameObject().SetActive(podium);
        if (podium)
            picture->sprite = positionSprites[p - 1];
        else
            number->set_text(std::to_string(p));
    }
    if (engine::Text* text = nicknameText.get()) text->set_text(entry.nickname);
    if (engine::Text* text = armyRatingText.get()) text->set_text(std::to_string(entry.armyRating));
    if (engine::Text* text = ratingText.get()) text->set_text(std::to_string(entry.rating));
    // Positions 1, 2 and 3 get frames 0, 1 and 2, and 4 onward share frame 3. The clamp also sends
    // 0 and below to frame 0.
    if (engine::Image* border = avatarBorderImage.get())
        border->sprite = avatarBorderSprites[std::clamp(p - 1, 0, 3)];
    if (engine::Image* avatar = avatarImage.get()) avatar->sprite = AvatarIcon(entry.heroID);
    if (engine::Image* medal = medalImage.get()) medal->sprite = medalSprites[MedalIndex(p)];
    if (engine::GameObject* free = dailyTryChallengeButton.get()) {
        ArenaOnlineManager* service = Service();
        // Without a service the row counts as having no free tries and shows the paid button.
        const bool hasTries = service && service->HasDailyTries();
        free->SetActive(hasTries);
        if (engine::GameObject* paid = paidChallengeButton.get()) paid->SetActive(!hasTries);
    }
}

void ArenaUserView::OnChallengeButtonClick() {
    // This runs before the service and user checks, so the source is switched and the page closed
    // even when no fight follows.
    if (BattleManager* battle = BattleManager::Instance())
        if (ArmySetupSource* source = ArenaSource()) battle->SetEnemySetupSource(source);
    if (auto* challenge = engine::FindObjectOfType<ArenaChallengePage>(true))
        if (UIPanel* panel = challenge->Panel()) panel->Close();

    ArenaOnlineManager* service = Service();
    if (!service || !user) return;
    // The charge comes after Fight accepts; TryUseDailyTry takes a free try first and a hard coin
    // only when none is left.
    if (service->HasDailyTries() || service->HasHardcoinTries()) {
        auto* page = engine::FindObjectOfType<ArenaPage>(true);
        // A second tap while the panel closes finds the fight running and pays nothing.
        if (page && page->Fight(*user)) service->TryUseDailyTry();
        return;
    }
    ShopManager* shop = ShopManager::Instance();
    if (NotEnoughtCurrencyWindow* window = shop ? shop->notEnoughtCurrency.get() : nullptr)
        window->Open(CurrencyType::Hard, 1, true);
}

}  // namespace Tovarin
