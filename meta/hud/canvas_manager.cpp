/*
 * Drives the main screen: SelectPage swaps the grown page button and slides the indicator through
 * tweens, while OnUpdate copies the war's unit counts into the labels and the fight button.
 * previousPage is what SelectPage compares against and changes last. The component joins the
 * updates in Start and leaves them when disabled or destroyed.
 */
#include "meta/hud/canvas_manager.h"

#include "engine/core/transform.h"
#include "engine/time/player_registry.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "frameworks/time/updatable_extensions.h"

namespace Tovarin {

CanvasManager* CanvasManager::Instance() {
    using Registry = engine::PlayerRegistry<CanvasManager>;
    if (CanvasManager* cached = Registry::Get()) return cached;
    CanvasManager* found = engine::FindObjectOfType<CanvasManager>();
    Registry::Set(found);
    return found;
}

engine::Transform* CanvasManager::PageButton(int page) const {
    if (page < 0 || page >= static_cast<int>(mainButtons.size())) return nullptr;
    engine::GameObject* button = mainButtons[page].get();
    return button ? &button->transform() : nullptr;
}

void CanvasManager::SelectPage(int idPage) {
    engine::Transform* previous = PageButton(previousPage);
    // Comes before the equality check, so choosing the current page again finishes its tween; for
    // another page it ends the grow before the shrink starts on the same transform.
    if (previous && engine::Tweens::IsTweening(previous)) engine::Tweens::CompleteAll(previous);
    if (idPage == previousPage) return;
    if (previous) engine::TweenScale(*previous, 1.0f, kPageTweenDuration);
    if (engine::Slider* slider = mainButtonsSlider.get()) {
        // The accessors hold Refs, so a tween that outlives the slider reads 0 and writes nothing.
        // The target is one above the page index: page 4 gives 5.
        engine::Tweens::To<float>(
            slider,
            [slider = engine::Ref<engine::Slider>(slider)] { return slider ? slider->value() : 0.0f; },
            [slider = engine::Ref<engine::Slider>(slider)](float value) {
                if (slider) slider->set_value(value);
            },
            static_cast<float>(idPage + 1), kPageTweenDuration);
    }
    if (engine::Transform* next = PageButton(idPage))
        engine::TweenScale(*next, kSelectedButtonScale, kPageTweenDuration);
    previousPage = idPage;
}

void CanvasManager::ShowCoins(CurrencyType type, const std::string& text) {
    engine::Text* counter = (type == CurrencyType::Hard ? hardCoinText : softCoinText).get();
    if (counter) counter->set_text(text);
}

std::function<void(CurrencyType type, const std::string& text)> CanvasManager::CoinCounters() {
    // Holds a Ref rather than a plain pointer, because the hook may be called after the canvas is
    // gone.
    return [canvas = engine::Ref<CanvasManager>(this)](CurrencyType type, const std::string& text) {
        if (CanvasManager* target = canvas.get()) target->ShowCoins(type, text);
    };
}

void CanvasManager::OnUpdate() {
    const WarManager* war = warManager.get();
    // Without a war both counts are 0, which also switches the fight button off.
    const int playerCount = war ? war->playerCharacters.Count() : 0;
    const int enemyCount = war ? war->botCharacters.Count() : 0;
    if (engine::Text* text = player.armyCount.get()) text->set_text(std::to_string(playerCount));
    if (engine::Text* text = enemy.armyCount.get()) text->set_text(std::to_string(enemyCount));
    if (engine::Button* button = startBattleButton.get()) button->set_interactable(playerCount > 0);
}

void CanvasManager::OnEnable() {
    // The first frame joins the updates; a later enable rejoins them.
    if (started_) TimeManagement::EnableUpdates(this);
}

void CanvasManager::Start() {
    started_ = true;
    // With previousPage still at its default this returns without starting a tween.
    SelectPage(kLevelsPage);
    TimeManagement::EnableUpdates(this);
}

void CanvasManager::OnDisable() {
    TimeManagement::DisableUpdates(this);
}

void CanvasManager::OnDestroy() {
    TimeManagement::DisableUpdates(this);
    // Keeps Instance from returning a destroyed canvas.
    engine::PlayerRegistry<CanvasManager>::Forget(this);
}

}  // namespace Tovarin
