/*
 * Builds the new-cards page, the view for flying coins and the window for missing currency, and
 * hands them to the objects that use them. The scene needs its root and controller first; the
 * result page, the coin texts and the managers are optional and are wired only if present. The
 * windows' main buttons are not laid out where they are made: each builder adds them to one shared
 * placer, which positions them in screen pixels. Cards, coins and reward tiles are stored as
 * templates, whose functions fill in each new object.
 */
#include "scenes/main_reward_windows.h"

#include <string>

#include "battle/army/army_manager.h"
#include "battle/feedback/moving_coin_particle.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/battlefield/result_page.h"
#include "meta/cards/card_flip.h"
#include "meta/cards/cards_manager.h"
#include "meta/cards/new_cards_window.h"
#include "meta/editor/squad_card_ui_info.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "meta/wallet/receive_coins_view.h"
#include "publisher/sdk/xanqo_sdk_manager.h"
#include "scenes/main_screens.h"
#include "scenes/screen_size_watch.h"
#include "shell/audio/audio_content.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

// Where the windows' buttons sit: share of the screen's width, and of its height for the popup (the
// pages' bar is below it).
struct Placement {
    // A Ref, so a button that has been destroyed reads as null and is skipped.
    engine::Ref<engine::Button> button;
    float x;
    float y;  // 0: on the bottom bar
};
// Sizes in canvas units; they have to be multiplied by the canvas scale wherever a screen position
// is computed.
constexpr float kBarHeight = 120.0f;
constexpr float kButtonWidth = 260.0f;
constexpr float kPopupRow = 0.4f;

// Places the windows' buttons again whenever the screen's size or the canvas scale changes.
class RewardControlsPlacer final : public engine::Behaviour {
  public:
    // Filled while the windows are built, before the first LateUpdate. An entry added later would
    // not be placed until the screen size or scale changes again.
    std::vector<Placement> placements;
    engine::Ref<engine::Canvas> canvas;

  protected:
    void LateUpdate() override {
        // The scale takes part in the change check because the bar row depends on it even when the
        // screen size stays the same.
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        if (!screen_.Changed(scale)) return;
        for (const Placement& placement : placements) {
            engine::Button* button = placement.button.get();
            if (!button) continue;
            engine::RectTransform::Ensure(button->gameObject())
                ->set_sizeDelta(engine::Vector2(kButtonWidth, kBarHeight));
            // Popup buttons sit at a share of the height: 0.4 of 2000 pixels is 800. Bar buttons
            // sit at half the scaled bar: at scale 1.5 that is 120 * 1.5 / 2 = 90 pixels, which
            // puts their centre in the middle of the bar.
            const float y =
                placement.y > 0 ? static_cast<float>(screen_.height()) * placement.y : kBarHeight * scale / 2;
            button->transform().set_position(
                engine::Vector3(static_cast<float>(screen_.width()) * placement.x, y, 0));
        }
    }

  private:
    ScreenSizeWatch screen_;
};

// Describes one squad card with a face and a back. The info component gets references to the parts
// it fills in, and the flip component gets the two sides it switches between.
engine::Template CardTemplate() {
    return engine::Template("Card", [](engine::GameObject& card) {
        engine::RectTransform::Ensure(card)->set_sizeDelta(engine::Vector2(300, 400));
        auto* info = card.AddComponent<SquadCardUIInfo>();
        info->rareFrame = card.AddComponent<engine::Image>();
        engine::GameObject* icon = UiObject("Icon", &card);
        info->icon = icon->AddComponent<engine::Image>();
        info->squadName = MakeText("Name", &card);
        engine::GameObject* stars = UiObject("Stars", &card);
        stars->AddComponent<engine::HorizontalLayoutGroup>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* star = UiObject("Star" + std::to_string(i), stars);
            star->AddComponent<engine::Image>()->sprite = "Icon_Star";
            // The stars are kept in order from left to right, so an index in the list matches the
            // place on the card.
            info->stars.emplace_back(star);
        }
        engine::GameObject* back = UiObject("Back", &card);
        info->cardBack = back->AddComponent<engine::Image>();
        auto* flip = card.AddComponent<CardFlip>();
        flip->cardBack = back;
        // The rarity frame is missing from this list because its image sits on the card object
        // itself, which also carries the back.
        flip->faceObjects = {engine::Ref<engine::GameObject>(icon),
                             engine::Ref<engine::GameObject>(&info->squadName->gameObject()),
                             engine::Ref<engine::GameObject>(stars)};
    });
}

// The sprite name is captured as a bare pointer and read whenever a coin is made, so it has to
// outlive the template; string literals do.
engine::Template CoinTemplate(const char* name, const char* sprite, AudioClipsGroupPtr sound) {
    return engine::Template(name, [sprite, sound](engine::GameObject& coin) {
        auto* particle = coin.AddComponent<MovingCoinParticle>();
        particle->rectTransform = engine::RectTransform::Ensure(coin);
        particle->rectTransform->set_sizeDelta(engine::Vector2(40, 40));
        coin.AddComponent<engine::Image>()->sprite = sprite;
        particle->coinSoundGroup = sound;
    });
}

// Creates the page with its containers and buttons and returns the window, so that the caller can
// connect the coin view and the managers. The single card, the grid, the rewards and the no-ads
// icon start inactive, since which of them is needed depends on what the player receives.
NewCardsWindow* BuildCardsWindow(MainScreens& screens, RewardControlsPlacer& placer) {
    UIPanel* page = AddPage(screens, kNewCardsPage);
    engine::GameObject* pageObject = &page->gameObject();
    auto* window = pageObject->AddComponent<NewCardsWindow>();
    window->shine = UiObject("Shine", pageObject)->AddComponent<engine::Image>();
    window->cardTitle = MakeText("Title", pageObject);
    window->squadCardUIInfoTemplate = CardTemplate();
    engine::GameObject* single = UiObject("Card", pageObject);
    single->SetActive(false);
    window->squadCardInfoContainer = single;
    engine::GameObject* grid = UiObject("Cards", pageObject);
    grid->SetActive(false);
    window->squadsCardInfosContainer = grid->AddComponent<engine::GridLayoutGroup>();
    engine::GameObject* rewardRow = UiObject("Rewards", pageObject);
    rewardRow->AddComponent<engine::HorizontalLayoutGroup>();
    rewardRow->SetActive(false);
    window->rewardObject = rewardRow;
    window->rewardsContainer = &rewardRow->transform();
    // Only the bare tile is built here: its image has no sprite yet and its count is blank.
    window->rewardTemplate = engine::Template("RewardTile", [](engine::GameObject& tile) {
        engine::RectTransform::Ensure(tile)->set_sizeDelta(engine::Vector2(80, 80));
        tile.AddComponent<engine::Image>();
        MakeText("Count", &tile);
    });
    engine::GameObject* noAds = UiObject("NoAds", pageObject);
    noAds->AddComponent<engine::Image>()->sprite = "Icon_NoAds";
    noAds->SetActive(false);
    window->noAdsObject = noAds;

    engine::Button* claim = MakeButton(kNewCardsClaimButton, pageObject);
    // The claim button is made without a caption; the window keeps its text so that it can set one
    // itself.
    window->applyText = claim->gameObject().GetComponentInChildren<engine::Text>(true);
    window->uIPanelButton = MakePanelButton(*claim, "BattleSettingsPage");
    engine::Button* again = MakeButton(kBuyAgainButton, pageObject, "Buy again");
    window->priceAgain = MakeText("Price", &again->gameObject());
    // Hidden at first but still given to the placer, which does not look at the active state, so
    // the button is already in position when it is shown.
    again->gameObject().SetActive(false);
    window->buyAgainButton = again;
    placer.placements.push_back({claim, 0.5f, 0});
    placer.placements.push_back({again, 0.2f, 0});
    return window;
}

// Both coin kinds share one landing sound and differ in sprite and target. A target is the
// counter's rectangle on the screen, and it stays unset when the scene has no such text.
ReceiveCoinsView* BuildCoinsView(MainScreens& screens, const AudioContent& audio) {
    auto* view = UiObject("ReceiveCoinsView", screens.root)->AddComponent<ReceiveCoinsView>();
    const AudioClipsGroupPtr landing = audio.FindGroup("CoinFly");
    view->softCoinTemplate = CoinTemplate("SoftCoinFly", "Icon_Coin", landing);
    view->hardCoinTemplate = CoinTemplate("HardCoinFly", "Icon_Gem", landing);
    if (screens.softCoinText)
        view->softCoinTarget = engine::RectTransform::Ensure(screens.softCoinText->gameObject());
    if (screens.hardCoinText)
        view->hardCoinTarget = engine::RectTransform::Ensure(screens.hardCoinText->gameObject());
    view->recieveCoinsGroup = audio.FindGroup("ReceiveCoins");
    return view;
}

void BuildShortageWindow(MainScreens& screens, RewardControlsPlacer& placer) {
    // The holder stays active, so the window is found while its panel is closed.
    engine::GameObject* holder = UiObject(kShortageWindow, screens.root);
    auto* window = holder->AddComponent<NotEnoughtCurrencyWindow>();
    engine::GameObject* panelObject = UiObject("Panel", holder);
    panelObject->SetActive(false);
    // The panel goes on the inactive child, not on the holder, so closing it leaves the window
    // component itself active.
    window->panel = panelObject->AddComponent<UIPanel>();
    window->titleText = MakeText("Title", panelObject);
    window->descriptionText = MakeText("Description", panelObject);
    // These are keys rather than finished texts, unlike the close button, which gets its caption
    // directly.
    window->titleKey = "NotEnoughtCurrency_Title_Name";
    window->descriptionKey = "NotEnoughtCurrency_Description_Name";
    window->buybuttonKey = "NotEnoughtCurrency_Button_Name";
    window->buyButton = MakeButton(kShortageVideoButton, panelObject);
    window->buybuttonText = window->buyButton->gameObject().GetComponentInChildren<engine::Text>(true);
    window->closeButton = MakeButton(kShortageCloseButton, panelObject, "Close");
    // The publisher's bridge shows the video (the scene builds it before the screens).
    if (XanqoSDKManager* bridge = XanqoSDKManager::Instance()) window->rewardedVideo = bridge;
    // The two buttons share one row, at 30 and 70 percent of the width, in the popup instead of on
    // the bottom bar.
    placer.placements.push_back({window->buyButton, 0.3f, kPopupRow});
    placer.placements.push_back({window->closeButton, 0.7f, kPopupRow});
}

}  // namespace

void BuildRewardWindows(MainScreens& screens, const AudioContent& audio) {
    // Without a root or a controller there is nothing to attach to, so nothing is built at all.
    if (!screens.root || !screens.controller) return;
    auto* placer = screens.root->AddComponent<RewardControlsPlacer>();
    placer->canvas = screens.canvas;
    NewCardsWindow* window = BuildCardsWindow(screens, *placer);
    ReceiveCoinsView* coins = BuildCoinsView(screens, audio);
    window->receiveCoinsView = coins;
    // The result page and the cards window use the same view, so coins from both fly to the same
    // counters.
    if (screens.resultPage) screens.resultPage->receiveCoinsView = coins;
    BuildShortageWindow(screens, *placer);

    // Comes after the window is built, because the panel button passed on here is created together
    // with it.
    if (CardsManager* cards = CardsManager::Instance()) {
        cards->newCardsWindow = window;
        cards->uIPanelButton = window->uIPanelButton;
    }
    if (ArmyManager* army = ArmyManager::Instance()) army->newCardsWindow = window;
}

}  // namespace Tovarin::Scenes
