/*
 * Shows one spell's name and description in a popup while raising that spell's view above it. Open
 * and Close work as a pair around targetSpellInfo, which remembers the view whose button and
 * canvas must be restored. Close runs on a click, before a different spell opens, and when the
 * popup is disabled with a target still set.
 */
#include "meta/collection/spell_ui_info.h"

#include "engine/ui/canvas.h"

namespace Tovarin {

void SpellDescriptionUI::Construct() {
    LifetimeBehaviour::Construct();
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* own = button.get()) own->onClick.Add([this] { Close(); }, this);
}

void SpellDescriptionUI::Open(SpellUIInfo& info) {
    // A view still lifted from an earlier opening goes back first.
    if (targetSpellInfo.get() && targetSpellInfo.get() != &info) Close();
    gameObject().SetActive(true);
    targetSpellInfo = &info;
    if (engine::Text* text = spellNameText.get(); text && info.spellName)
        text->set_text(info.spellName->text());
    if (engine::Text* text = spellDescriptionText.get(); text && info.spellDescription)
        text->set_text(info.spellDescription->text());
    if (engine::Button* viewButton = info.button.get()) viewButton->set_interactable(false);
    engine::Canvas* layer = info.gameObject().GetComponent<engine::Canvas>();
    // Reopening the same view skips Close, so its existing canvas is reused instead of adding
    // another.
    if (!layer) layer = info.gameObject().AddComponent<engine::Canvas>();
    layer->set_overrideSorting(true);
    layer->set_sortingOrder(1);
}

void SpellDescriptionUI::Close() {
    gameObject().SetActive(false);
    // Read after the deactivation: if that already ran OnDisable, the nested Close has restored
    // the view and cleared the target, and this call stops at the null check.
    SpellUIInfo* info = targetSpellInfo.get();
    targetSpellInfo = nullptr;
    if (!info) return;
    if (engine::Button* viewButton = info->button.get()) viewButton->set_interactable(true);
    if (engine::Canvas* layer = info->gameObject().GetComponent<engine::Canvas>())
        engine::DestroyImmediate(layer);
}

void SpellDescriptionUI::OnDisable() {
    if (targetSpellInfo.get()) Close();
}

}  // namespace Tovarin
