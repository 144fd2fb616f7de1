/*
 * Shows one selected hero and carries out the actions on it. SetSelectedHero is the centre:
 * opening, browsing and a finished upgrade all end there, and it rebuilds the model, numbers,
 * buttons and spells from the roster. Work that depends on layout or on a running panel waits for
 * LateUpdate, which fetches the stage's texture and starts the model's animation. The stage is
 * made in Construct, follows the panel's active state and is destroyed with it. The first-upgrade
 * flag in the settings store decides between the free and the paid price.
 */
#include "meta/collection/hero_view_panel.h"

#include <algorithm>
#include <string>

#include "battle/styles/game_styles_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/transform.h"
#include "engine/localization/localization.h"
#include "engine/math/quaternion.h"
#include "engine/storage/settings_store.h"
#include "engine/text/composite_format.h"
#include "engine/time/player_registry.h"
#include "engine/ui/rect_transform.h"
#include "meta/heroes/heroes_manager.h"
#include "meta/shop/shop_manager.h"
#include "meta/shop/target_offers_window.h"
#include "meta/wallet/bag_ability.h"
#include "meta/wallet/inventory_manager.h"
#include "meta/wallet/not_enought_currency_window.h"

namespace Tovarin {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.get()) o->SetActive(value);
}

// Switches the text's parent object, so whatever sits beside the number in its group goes with it;
// a text without a parent is switched itself.
void ShowGroupOf(const engine::Ref<engine::Text>& text, bool value) {
    engine::Text* t = text.get();
    if (!t) return;
    engine::Transform* group = t->transform().parent();
    (group ? &group->gameObject() : &t->gameObject())->SetActive(value);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->set_text(std::move(value));
}

}  // namespace

HeroViewPanel* HeroViewPanel::Instance() {
    return engine::PlayerRegistry<HeroViewPanel>::Get();
}

int HeroViewPanel::ShownStatIndex(const SquadInfo& hero, int storedLevel) {
    return hero.GetLastPosibleLevelIndex(HeroesManager::FightingLevel(storedLevel));
}

// The flag is one setting for all heroes, not one per hero. Once it is set, a hero stored at level
// 3 costs 3 × 2000 = 6000 coins.
int HeroViewPanel::UpgradePrice(int storedLevel) {
    if (engine::SettingsStore::Current().GetInt(kFirstUpgradeKey, 0) == 0) return 0;
    return storedLevel * kPricePerLevel;
}

void HeroViewPanel::Construct() {
    LifetimeBehaviour::Construct();
    // A further panel stops here: it neither replaces the registered one nor makes a stage, so it
    // has no model to show.
    if (engine::PlayerRegistry<HeroViewPanel>::Get()) return;
    engine::PlayerRegistry<HeroViewPanel>::Set(this);
    if (heroViewRendererTemplate) {
        engine::GameObject* stage = heroViewRendererTemplate.Instantiate();
        if (stage) {
            heroViewRenderer = stage->GetComponent<HeroViewRenderer>();
            // Kept inactive until OnEnable, so the stage is on only while the panel is.
            stage->SetActive(false);
        }
    }
}

void HeroViewPanel::Destroy() {
    ClearModel();
    if (HeroViewRenderer* stage = heroViewRenderer.get()) engine::Destroy(&stage->gameObject());
    engine::PlayerRegistry<HeroViewPanel>::Forget(this);
    LifetimeBehaviour::Destroy();
}

void HeroViewPanel::OnEnable() {
    if (HeroViewRenderer* stage = heroViewRenderer.get()) stage->gameObject().SetActive(true);
}

void HeroViewPanel::OnDisable() {
    if (HeroViewRenderer* stage = heroViewRenderer.get()) stage->gameObject().SetActive(false);
    // The stage released its target: the image asks for a new one when shown again.
    if (engine::RawImage* image = heroViewImage.get()) image->texture.clear();
    if (StatsDescriptionUI* table = statsDescriptionUI.get()) table->Close();
    // Leaves no selection behind: Select and UpgradeHero do nothing until a hero is set again.
    SetSelectedHero(nullptr);
}

BagAbility* HeroViewPanel::Wallet() const {
    return InventoryManager::PlayerBag();
}

void HeroViewPanel::ClearModel() {
    // The routine works on the model's clip players, so it is stopped before the model goes.
    if (idleRoutine) StopRoutine(idleRoutine);
    idleRoutine = {};
    if (AnimatorAbility* model = heroModelInstance.get()) {
        // Detached first, so the stage no longer holds the old model when the next one is placed
        // under it.
        model->transform().SetParent(nullptr);
        engine::Destroy(&model->gameObject());
    }
    heroModelInstance = nullptr;
    setAnimation = false;
}

void HeroViewPanel::SetSelectedHero(SquadInfoPtr hero) {
    ClearModel();
    selectedHero = std::move(hero);
    if (!selectedHero) return;
    const SquadInfoPtr h = selectedHero;
    // A handler is added at the end of each selection; without this, one click would also open the
    // table for heroes shown earlier.
    if (engine::Button* info = statsInfoButton.get()) info->onClick.Clear();

    HeroViewRenderer* stage = heroViewRenderer.get();
    GameStylesManager* styles = GameStylesManager::Instance();
    if (stage && styles) {
        engine::Template model = styles->GetModelTemplate(styles->playersGroup.get(), h.get());
        engine::Transform* target = stage->heroTarget.get();
        engine::GameObject* copy = model ? model.Instantiate(target ? target : &stage->transform()) : nullptr;
        if (copy) {
            // Zero offset and no rotation put the model exactly on the stage's target, whatever
            // placement the template carries.
            copy->transform().set_localPosition(engine::Vector3(0, 0, 0));
            copy->transform().set_localRotation(engine::Quaternion::identity);
            heroModelInstance = copy->GetComponent<AnimatorAbility>();
            // Only a request: LateUpdate starts the animation and clears the flag.
            setAnimation = true;
        }
    }

    HeroesManager* roster = HeroesManager::Instance();
    const bool found = roster && roster->IsFound(h);
    const bool upgradable = roster && roster->CanBeUpgrade(h);
    const int progress = roster ? roster->GetLevelProgress(h) : 0;
    // Level 0 stands for a hero that is not found, and hides the progress display below.
    const int level = found && roster ? roster->GetLevel(h) : 0;

    Show(levelsProgressObject, level != 0);
    // The test also keeps the division away from zero. The level itself is the full mark: at level
    // 4, progress 3 fills 0.75 of the bar, and progress 6 is held at 1.
    if (level > 0)
        if (engine::Image* bar = levelsProgressBar.get())
            bar->set_fillAmount(
                std::clamp(static_cast<float>(progress) / static_cast<float>(level), 0.0f, 1.0f));
    SetText(levelProgressText, engine::Format(kProgressFormat, progress, level));

    // Offered only for a found hero that is not active yet; without a roster, found is false and
    // the button stays hidden.
    if (engine::Button* choose = selectButton.get())
        choose->gameObject().SetActive(found && (!roster || roster->ActiveHeroTemplate() != h));
    if (engine::Button* upgrade = upgradeButton.get())
        if (auto* picture = upgrade->gameObject().GetComponent<engine::Image>())
            picture->sprite = upgradable ? enableButton : disableButton;
    SetText(heroName, h->LocalizedName());

    // The hero fights one level below its stored level: that is what the numbers show, with the gains
    // the next upgrade brings.
    const int s = ShownStatIndex(*h, level);
    const UnitStats now = h->GetStatsForLevel(s);
    SetText(healthText, std::to_string(now.health));
    SetText(defenseText, std::to_string(now.defense));
    SetText(damageText, std::to_string(now.damage));
    const int count = h->levelsSetup ? static_cast<int>(h->levelsSetup->levelModifiers.size()) : 0;
    // The next index must exist as well: with 10 level modifiers, index 8 can still show gains,
    // while index 9 cannot, since 9 + 1 is not below 10. A hero without a levels setup has a count
    // of 0 and shows none.
    const bool gains = upgradable && s + 1 < count;
    for (const engine::Ref<engine::Text>* next : {&nextHealthText, &nextDefenseText, &nextDamageText})
        ShowGroupOf(*next, gains);
    if (gains) {
        // The texts hold differences, not totals: health going from 120 to 135 shows 15.
        const UnitStats then = h->GetStatsForLevel(s + 1);
        SetText(nextHealthText, std::to_string(then.health - now.health));
        SetText(nextDefenseText, std::to_string(then.defense - now.defense));
        SetText(nextDamageText, std::to_string(then.damage - now.damage));
    }

    if (engine::Text* price = priceText.get()) price->gameObject().SetActive(true);
    if (found) {
        // Same setting as in UpgradePrice, read here so that a price of 0 appears as the localized
        // word for free and not as a number.
        const bool free = engine::SettingsStore::Current().GetInt(kFirstUpgradeKey, 0) == 0;
        SetText(priceText, free ? engine::Localization::Instance().GetText(kFreeKey)
                                : std::to_string(UpgradePrice(level)));
        Show(priceObject, true);
        Show(upgradeText, true);
        Show(claimText, false);
    } else {
        Show(priceObject, false);
        Show(upgradeText, false);
        Show(claimText, true);
    }

    ShowSpells(*h);
    // The handler keeps its own shared pointer to the hero, so it opens the table for the hero
    // drawn here.
    if (engine::Button* info = statsInfoButton.get())
        info->onClick.Add(
            [this, h] {
                if (StatsDescriptionUI* table = statsDescriptionUI.get()) table->Open(h);
            },
            this);
}

void HeroViewPanel::ShowSpells(const SquadInfo& hero) {
    for (const engine::Ref<SpellUIInfo>& handle : heroSpellsInfos)
        if (SpellUIInfo* view = handle.get()) {
            // Taken out of the container at once, so old views do not share the layout with the
            // new ones.
            view->transform().SetParent(nullptr);
            engine::Destroy(&view->gameObject());
        }
    heroSpellsInfos.clear();
    if (!spellInfoTemplate) return;
    const engine::Localization& texts = engine::Localization::Instance();
    for (size_t i = 0; i < hero.spells.size(); ++i) {
        engine::GameObject* copy = spellInfoTemplate.Instantiate(spellsContainer.get());
        SpellUIInfo* view = copy ? copy->GetComponent<SpellUIInfo>() : nullptr;
        if (!view) continue;
        // Text keys count spells from 0: the first spell's name and description keys end in "_0",
        // the second's in "_1".
        const std::string index = "_" + std::to_string(i);
        SetText(view->spellName, texts.GetText(hero.name() + SquadInfo::SpellInfo::Name() + index));
        SetText(view->spellDescription,
                texts.GetText(hero.name() + SquadInfo::SpellInfo::Description() + index));
        if (engine::Image* icon = view->icon.get()) icon->sprite = hero.spells[i].icon;
        // A button set in the template wins; otherwise the one on the copy itself is used.
        if (!view->button) view->button = copy->GetComponent<engine::Button>();
        if (engine::Button* button = view->button.get())
            button->onClick.Add(
                [this, view] {
                    if (SpellDescriptionUI* popup = spellDescriptionUI.get()) popup->Open(*view);
                },
                this);
        heroSpellsInfos.emplace_back(view);
    }
}

void HeroViewPanel::OpenHero(SquadInfoPtr hero) {
    // The hero is set before the trigger fires, so the panel's contents are ready when the screens
    // start to change.
    SetSelectedHero(std::move(hero));
    if (auto* graph = transform().root()->gameObject().GetComponent<engine::Animator>())
        graph->SetTrigger(kOpenTrigger);
}

void HeroViewPanel::Select() {
    HeroesManager* roster = HeroesManager::Instance();
    if (!roster || !selectedHero) return;
    roster->SetActiveHeroTemplate(selectedHero);
    // Asks the roster again instead of assuming success, so the button stays if the active hero
    // did not change.
    if (engine::Button* choose = selectButton.get())
        choose->gameObject().SetActive(roster->ActiveHeroTemplate() != selectedHero);
}

// Runs in the order check, pay, upgrade, redraw. Each early return comes before the roster is
// changed, so a refused upgrade leaves the level as it was.
void HeroViewPanel::UpgradeHero() {
    HeroesManager* roster = HeroesManager::Instance();
    if (!roster || !selectedHero) return;
    const SquadInfoPtr hero = selectedHero;
    // A hero that cannot be upgraded leads to the offers window for that hero instead; with no
    // such window the tap does nothing.
    if (!roster->CanBeUpgrade(hero)) {
        ShopManager* shop = ShopManager::Instance();
        if (auto* offers = shop ? dynamic_cast<TargetOffersWindow*>(shop->targetOffersWindow.get()) : nullptr)
            offers->Open(hero);
        return;
    }
    // Worked out before the upgrade, which changes both the stored level and the first-upgrade
    // flag that the price depends on.
    const int price = UpgradePrice(roster->GetLevel(hero));
    BagAbility* wallet = Wallet();
    // Applies to the free upgrade too: without a wallet, not even a price of 0 goes through.
    if (!wallet) return;
    // When the coins do not suffice, the shortage window gets the debt for this price and the
    // upgrade is dropped.
    if (!wallet->SoftCoin.Spend(price)) {
        if (NotEnoughtCurrencyWindow* shortage = NotEnoughtCurrencyWindow::Instance())
            shortage->Open(CurrencyType::Soft, wallet->SoftCoin.Debt(price), false);
        return;
    }
    roster->UpgradeLevel(hero);
    // Ends the free price. It must be set before the redraw below, which reads it for the price
    // text; later upgrades just write the same 1 again.
    engine::SettingsStore::Current().SetInt(kFirstUpgradeKey, 1);
    SetSelectedHero(hero);
    if (upgradeEffect)
        if (engine::GameObject* effect = upgradeEffect.Instantiate()) {
            effect->transform().set_position(engine::Vector3(0, 0, 0));
            engine::Destroy(effect, kEffectSeconds);
        }
}

void HeroViewPanel::TapRight() {
    Browse(1);
}

void HeroViewPanel::TapLeft() {
    Browse(-1);
}

void HeroViewPanel::Browse(int step) {
    HeroesManager* roster = HeroesManager::Instance();
    if (!roster) return;
    // Found heroes come first and locked ones after them, so browsing passes through both groups
    // as one ring.
    std::vector<SquadInfoPtr> order = roster->foundHeroes;
    order.insert(order.end(), roster->notFoundHeroes.begin(), roster->notFoundHeroes.end());
    // No heroes: nothing to browse to.
    if (order.empty()) return;
    const int count = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), selectedHero);
    // A selection that is not in the list starts just outside it: a step right goes from -1 to 0,
    // the first hero, and a step left from 0 to the last.
    int index = at == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - order.begin());
    // Adding count before the second remainder keeps the index from going negative: with 5 heroes,
    // index 0 and step -1 give (-1 + 5) % 5 = 4, and index 4 with step 1 gives 0.
    index = ((index + step) % count + count) % count;
    SetSelectedHero(order[static_cast<size_t>(index)]);
}

void HeroViewPanel::LateUpdate() {
    engine::RawImage* image = heroViewImage.get();
    HeroViewRenderer* stage = heroViewRenderer.get();
    // An empty texture name is the request for a target. OnDisable empties it, and it stays empty
    // until the stage delivers, so this block repeats each frame until then. The image stores only
    // the name; the stage owns the texture.
    if (image && stage && image->texture.empty()) {
        engine::RectTransform* rect = engine::RectTransform::Ensure(image->gameObject());
        engine::Transform* parent = image->transform().parent();
        auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        // The image takes its parent's size before its own rectangle is used to size the target,
        // so the texture matches the area shown.
        if (parentRect) {
            const engine::Rect area = parentRect->rect();
            rect->set_sizeDelta(engine::Vector2(area.width, area.height));
        }
        // Anchors and pivot all sit at bottom centre, so with a zero position the image stands on
        // the middle of its parent's lower edge.
        rect->set_anchorMin(engine::Vector2(0.5f, 0));
        rect->set_anchorMax(engine::Vector2(0.5f, 0));
        rect->set_pivot(engine::Vector2(0.5f, 0));
        rect->set_anchoredPosition(engine::Vector2(0, 0));
        // Not laid out yet, the image has no pixels: the stage makes nothing and this asks again.
        if (engine::RenderTexture* target = stage->GetRenderTexture(rect->rect()))
            image->texture = target->name();
    }
    if (setAnimation && heroModelInstance) {
        // Cleared before the start, so each model gets the routine once and not on every frame.
        setAnimation = false;
        idleRoutine = StartRoutine(IdleRoutine());
    }
}

// Plays the menu clip once the model is on stage, then blends into the idle clip. Without a menu
// animation it ends at once and the idle clip is not started either.
engine::Routine HeroViewPanel::IdleRoutine() {
    AnimatorAbility* model = heroModelInstance.get();
    if (!model) co_return;
    std::shared_ptr<const CharacterAnimation> menu = model->FindAnimation(menuAnimationType.get());
    if (!menu) co_return;
    // The search includes inactive players, which is why each one is activated and enabled before
    // it plays.
    for (engine::ClipPlayer* player : model->gameObject().GetComponentsInChildren<engine::ClipPlayer>(true)) {
        player->gameObject().SetActive(true);
        player->set_enabled(true);
        player->Play(menu->clip.name);
    }
    // The blend starts 0.2 seconds before the menu clip ends: a 2 second clip waits 1.8, and one
    // shorter than 0.2 does not wait below zero. The wait counts real time, so a changed time
    // scale does not shift it.
    co_await engine::WaitForSecondsRealtime{std::max(0.0f, menu->clip.length - kMenuClipLead)};
    // The model may have gone during the wait, so the pointer from before it must not be used
    // again.
    model = heroModelInstance.get();
    if (!model) co_return;
    std::shared_ptr<const CharacterAnimation> idle = model->FindAnimation(menuIdleAnimationType.get());
    if (!idle) co_return;
    for (engine::ClipPlayer* player : model->gameObject().GetComponentsInChildren<engine::ClipPlayer>(true))
        player->CrossFade(idle->clip.name, kIdleFadeSeconds);
}

}  // namespace Tovarin
