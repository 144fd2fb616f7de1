// The shop page's half of the shop manager: the generated tiles, the tooltip and the scroll to a section.
#include <algorithm>
#include <string>

#include "battle/army/army_manager.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/localization/localization.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/scrollbar.h"
#include "frameworks/util/color_extensions.h"
#include "meta/cards/rare_info_manager.h"
#include "meta/shop/bundle_info_ui.h"
#include "meta/shop/shop_manager.h"
#include "meta/wallet/not_enought_currency_window.h"
#include "shell/canvas/canvas_extensions.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Applied only when the caller of WainForOpen passes `delay`.
constexpr float kOpenDelay = 0.26f;
constexpr float kScrollSeconds = 1.0f;
constexpr float kPulseScale = 1.5f;
constexpr float kPulseSeconds = 0.55f;
// Half the travel of the tooltip across the page.
constexpr float kTooltipSwing = 264.5f;

}  // namespace

void ShopManager::Initialize() {
    // The flag is raised before the routine starts, so a repeated call adds neither a second set
    // of tiles nor second button handlers.
    if (pageBuilt_) return;
    pageBuilt_ = true;
    StartRoutine(SetupShop());
}

// Does nothing without a template or a bundle, so an empty slot in a list adds no tile. Setup is
// also told whether the bundle holds exactly one product.
void ShopManager::AddTile(const engine::Template& tile, engine::Transform& parent,
                          const BundleInfoPtr& bundle, size_t sibling) {
    if (!tile || !bundle) return;
    engine::GameObject* object = tile.Instantiate(&parent);
    object->transform().SetSiblingIndex(sibling);
    // The tile keeps the `index` its template was authored with.
    if (auto* ui = object->GetComponent<BundleInfoUI>()) ui->Setup(bundle, bundle->products.size() == 1);
}

// The top-bar buttons are wired at once, the tiles follow a frame later, and the tile list is
// collected last so that it includes the new ones.
engine::Routine ShopManager::SetupShop() {
    if (engine::Button* coins = addCoinsButton.get())
        coins->onClick.Add(
            [self = engine::Ref<ShopManager>(this)] {
                if (ShopManager* shop = self.get()) shop->ShowCurrencyBundles(CurrencyType::Soft);
            },
            this);
    if (engine::Button* gems = addGemsButton.get())
        gems->onClick.Add(
            [self = engine::Ref<ShopManager>(this)] {
                if (ShopManager* shop = self.get()) shop->ShowCurrencyBundles(CurrencyType::Hard);
            },
            this);
    if (engine::GameObject* first = buttonFirstPurchase.get()) first->SetActive(false);
    co_await engine::NextFrame{};

    engine::RectTransform* content = contentGroup.get();
    if (content) {
        engine::Transform& group = content->transform();
        // Tile k goes k + 1 places after the title: with the title at 4 the tiles land at 5, 6, 7
        // and keep the list's order. The troop title's index is read after these insertions, so it
        // already includes any shift they caused.
        for (size_t k = 0; k < bundles.size(); ++k)
            if (engine::Transform* title = bundleTitle.get())
                AddTile(bundleInfoTemplate, group, bundles[k], title->GetSiblingIndex() + k + 1);
        for (size_t k = 0; k < troopsRecruit.size(); ++k)
            if (engine::Transform* title = troopsTitle.get())
                AddTile(bundleInfoTemplate, group, troopsRecruit[k], title->GetSiblingIndex() + k + 1);
    }
    if (engine::RectTransform* hard = hardContainer.get(); hard && !hardCoins.empty())
        AddTile(bundleInfoTemplate, hard->transform(), hardCoins.front(), 0);
    // The first three coin packs are placed by hand.
    if (engine::RectTransform* soft = softContainer.get())
        for (size_t k = 3; k < softCoins.size(); ++k)
            AddTile(bundleInfoTemplateIcon, soft->transform(), softCoins[k], k);

    // Starts one level above the content, so tiles placed by hand there are collected along with
    // the generated ones. Without a content group the list stays empty.
    allBundlesUI.clear();
    engine::Transform* root = content ? content->transform().parent() : nullptr;
    if (root)
        for (BundleInfoUI* tile : root->gameObject().GetComponentsInChildren<BundleInfoUI>(true))
            allBundlesUI.emplace_back(tile);
}

// Only fires the trigger and starts the routine; OpenSection waits until the page really shows.
// Any type other than Soft leads to the gem section.
void ShopManager::ShowCurrencyBundles(CurrencyType type) {
    if (UIStateController* screens = UIStateController::Instance()) screens->SetTrigger(kShopPage);
    engine::Ref<engine::RectTransform> target = type == CurrencyType::Soft ? softContainer : hardContainer;
    // Cleared before the routine starts, for the case where OpenSection hands the scroll to this
    // window.
    if (NotEnoughtCurrencyWindow* window = notEnoughtCurrency.get()) window->delay = false;
    StartRoutine(OpenSection(target));
}

engine::Routine ShopManager::OpenSection(engine::Ref<engine::RectTransform> target) {
    // The page opens through the screens a few frames after the trigger; a hidden view would throw the
    // scroll away when it wakes.
    engine::ScrollRect* view = nullptr;
    while ((view = scrollRect.get()) && !view->gameObject().activeInHierarchy()) co_await engine::NextFrame{};
    // The wait also ends when the scroll view is gone, and then there is nothing to scroll.
    if (!view) co_return;
    NotEnoughtCurrencyWindow* window = notEnoughtCurrency.get();
    // An active shortage window receives the page's scroll view and runs the routine itself;
    // otherwise the shop runs its own version. Only one of the two is started.
    if (window && window->isActiveAndEnabled()) {
        window->scrollView = scrollRect;
        window->StartRoutine(window->WainForOpen(target, {}));
    } else {
        StartRoutine(WainForOpen(target, {}, false));
    }
}

// The Refs are taken by value because the routine outlives the call, and references to the
// caller's variables could dangle. After each wait the pointers are fetched again, since the
// objects may have been destroyed meanwhile.
engine::Routine ShopManager::WainForOpen(engine::Ref<engine::RectTransform> target,
                                         engine::Ref<engine::Image> targetImage, bool delay) {
    if (delay) co_await engine::WaitForSeconds{kOpenDelay};
    engine::ScrollRect* view = scrollRect.get();
    engine::RectTransform* rect = target.get();
    if (!view || !rect) co_return;
    // The page opens through the screens a few frames after the trigger; a hidden view would throw the
    // scroll away when it wakes.
    while ((view = scrollRect.get()) && !view->gameObject().activeInHierarchy()) co_await engine::NextFrame{};
    if (!(view = scrollRect.get()) || !(rect = target.get())) co_return;
    // Worked out once, after the view has become active; the loop below keeps heading for this
    // fixed value.
    const float goal = CanvasExtensions::SnapTo(*view, *rect);
    float elapsed = 0.0f;
    while (elapsed < kScrollSeconds) {
        // Unscaled time keeps the scroll running at its normal speed when the game is slowed or
        // paused.
        elapsed += engine::Time::unscaledDeltaTime();
        view = scrollRect.get();
        if (!view) co_return;
        // Elapsed seconds serve directly as the fraction, which works because kScrollSeconds is 1;
        // another duration would need a division. Each step starts from the current position, so
        // the motion slows towards the end. With quarter-second frames from 1 to 0 it passes 0.75,
        // 0.375 and about 0.09, and lands on the goal when t reaches 1.
        const float t = std::min(elapsed, 1.0f);
        // With a scrollbar the bar's value is driven; otherwise the view's own normalized position
        // is set.
        if (engine::Scrollbar* bar = view->verticalScrollbar())
            bar->set_value(engine::detail::LerpValue(bar->value(), goal, t));
        else
            view->set_verticalNormalizedPosition(
                engine::detail::LerpValue(view->normalizedPosition().y, goal, t));
        co_await engine::NextFrame{};
    }
    if ((rect = target.get())) {
        // A pulse still running from an earlier tap would pull the scale against this one.
        engine::Tweens::KillAll(&rect->transform());
        // Set outright to the enlarged size and eased back to 1, so a pulse that was cut short
        // leaves no odd size behind.
        rect->transform().set_localScale(engine::Vector3(kPulseScale, kPulseScale, kPulseScale));
        engine::TweenScale(rect->transform(), 1.0f, kPulseSeconds);
    }
    if (engine::Image* image = targetImage.get()) {
        // Jumps to yellow and fades to white, whatever colour the image had before.
        image->set_color(engine::Color::yellow);
        engine::Tweens::To<engine::Color>(
            image, [image] { return image->color(); }, [image](engine::Color c) { image->set_color(c); },
            engine::Color::white, kPulseSeconds);
    }
}

// Merges the ranges of all troop cards into one span, then lists every rarity in it. Cards of 0 to
// 1 and 3 to 3 give the headings 0, 1, 2 and 3. Hero cards are not counted.
std::string ShopManager::BundleInfoText(const BundleInfo& bundle) {
    const engine::Localization& texts = engine::Localization::Instance();
    std::string text = texts.GetText("Troops_Page_Name") + ":\n";
    bool any = false;
    int lowest = 0;
    int highest = 0;
    for (const ShopProduct& product : bundle.products) {
        if (product.type != ShopProduct::Type::TroopCard) continue;
        // The first troop card sets both ends. Comparing it with the initial 0 would stretch a
        // range of 2 to 3 down to 0.
        lowest = any ? std::min(lowest, product.rare) : product.rare;
        highest = any ? std::max(highest, product.maxRare) : product.maxRare;
        any = true;
    }
    // Without troop cards there is no rarity range: the heading alone.
    if (!any) return text;
    const RareInfoManager* rares = RareInfoManager::Instance();
    const ArmyManager* army = ArmyManager::Instance();
    for (int r = lowest; r <= highest; ++r) {
        // Without the rarity manager the heading falls back to white and to the number as its
        // name.
        const std::string colour = rares ? ColorExtensions::Hex(rares->GetRare(r).color) : "#FFFFFFFF";
        const std::string name = rares ? rares->GetRare(r).name : std::to_string(r);
        text += "\t<color=" + colour + ">" + texts.GetText(name + "_Name") + "</color>:\n";
        // Without an army manager the rarity headings still appear, with no squads under them.
        if (!army) continue;
        for (const SquadInfoPtr& squad : army->squadInfos)
            if (squad && squad->rare == r) text += "\t\t" + squad->LocalizedName() + "\n";
    }
    return text;
}

// Each interface part is optional: a missing tooltip or label is skipped, and without the marker
// the text is still set but nothing is moved.
void ShopManager::ShowBundleInfo(BundleInfoUI& infoUI, engine::Button& button) {
    if (!infoUI.currentBundle) return;
    const std::string text = BundleInfoText(*infoUI.currentBundle);
    engine::Log::Info(text);
    if (engine::GameObject* tooltip = bundleUIinfo.get()) tooltip->SetActive(true);
    engine::Text* label = bundleUIinfoText.get();
    if (label) label->set_text(text);
    engine::Transform* marker = aim.get();
    if (!marker) return;
    marker->set_position(button.transform().position());
    if (!label || !label->transform().parent()) return;
    engine::Transform& holder = *label->transform().parent();
    // At least 1, so the division below cannot be by zero.
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    // Moves the tooltip to the side opposite the pressed button: a marker at the left edge gives
    // +264.5, one in the middle 0, and one at the right edge -264.5.
    const float x = ((1.0f - marker->position().x / width) * 2.0f - 1.0f) * kTooltipSwing;
    // Only the sideways position follows the button; the height stays as it was laid out.
    holder.set_localPosition(engine::Vector3(x, holder.localPosition().y, 0.0f));
}

// The marker and the holder keep their last places, as the next ShowBundleInfo positions them
// again.
void ShopManager::CloseBundleInfo() {
    if (engine::GameObject* tooltip = bundleUIinfo.get()) tooltip->SetActive(false);
    if (engine::Text* label = bundleUIinfoText.get()) label->set_text("");
}

}  // namespace Tovarin
