/*
 * Connects a button to the style choice in both directions: a click selects a style or a scenery,
 * and the static style-changed event updates whether the button can be clicked. Start refreshes
 * once directly, so the first state does not wait for an event.
 */
#include "battle/styles/game_style_button.h"

#include "battle/styles/game_styles_manager.h"
#include "engine/core/transform.h"

namespace Tovarin {

void GameStyleButton::Start() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* own = button.get()) own->onClick.Add([this] { SetStyle(); }, this);
    if (engine::Event<GameStylesManager*>* changed = GameStylesManager::StyleChanged()) {
        changed->Add<&GameStyleButton::Refresh>(this);
        subscribed = true;
    }
    Refresh(GameStylesManager::Instance());
}

void GameStyleButton::OnDestroy() {
    if (subscribed)
        if (engine::Event<GameStylesManager*>* changed = GameStylesManager::StyleChanged())
            changed->Remove<&GameStyleButton::Refresh>(this);
    subscribed = false;
}

void GameStyleButton::Refresh(GameStylesManager* manager) {
    engine::Button* own = button.get();
    if (!own) return;
    if (gameStyle) {
        // Without a manager the button stays clickable. A set style takes precedence, and location
        // is then ignored.
        own->set_interactable(!manager || manager->GameStyle() != gameStyle);
    } else if (engine::GameObject* scenery = location.get()) {
        own->set_interactable(!scenery->activeSelf());
    }
}

void GameStyleButton::SetStyle() {
    if (gameStyle) {
        if (GameStylesManager* manager = GameStylesManager::Instance()) manager->SetStyle(gameStyle);
        return;
    }
    engine::GameObject* scenery = location.get();
    if (!scenery) return;
    // Switches off all siblings, the chosen scenery included, so it has to be switched on
    // afterwards.
    if (engine::GameObject* parent = scenery->parent())
        for (size_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(false);
    scenery->SetActive(true);
    // Comes after the activation because Refresh reads activeSelf; this path bypasses SetStyle on
    // the manager, so the event is raised explicitly to update the buttons.
    if (GameStylesManager* manager = GameStylesManager::Instance()) manager->ForceStyleChangedEvent();
}

}  // namespace Tovarin
