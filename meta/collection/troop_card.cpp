/*
 * Shows one troop type and follows it: SetTroop fills the card and subscribes to the type's
 * Changed event, whose handler rewrites the name, and a click passes the type to the panel.
 */
#include "meta/collection/troop_card.h"

#include "meta/collection/troop_view_panel.h"

namespace Tovarin {

void TroopCard::Construct() {
    LifetimeBehaviour::Construct();
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (engine::Button* own = button.get()) own->onClick.Add([this] { Open(); }, this);
}

void TroopCard::Destroy() {
    LifetimeBehaviour::Destroy();
    changedConnection.Disconnect();
}

void TroopCard::SetTroop(SquadInfoPtr type, bool found) {
    // Drop the old type's subscription first, or its changes would still rename a card that now
    // shows another type.
    changedConnection.Disconnect();
    squadInfo = std::move(type);
    isFound = found;
    // A null type leaves the card unsubscribed, with its last picture and name.
    if (!squadInfo) return;
    if (engine::Image* image = squadImage.get())
        image->sprite = found ? squadInfo->icon : squadInfo->disabledIcon;
    OnTypeChanged(squadInfo.get());
    changedConnection =
        squadInfo->Changed.Add([this](const SquadInfo* changed) { OnTypeChanged(changed); }, this);
}

void TroopCard::OnTypeChanged(const SquadInfo* type) {
    if (engine::Text* text = squadNameText.get(); text && type) text->set_text(type->LocalizedName());
}

void TroopCard::Open() {
    if (TroopViewPanel* panel = TroopViewPanel::Instance()) panel->OpenTroops(squadInfo);
}

}  // namespace Tovarin
