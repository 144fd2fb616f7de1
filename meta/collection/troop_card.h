#pragma once

#include "battle/army/squad_info.h"
#include "engine/core/event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"

namespace Tovarin {

// A card of the troops tab: the type's icon (greyed while not found) and localized name; a click opens
// the troop panel on it.
class TroopCard : public LifetimeManagement::LifetimeBehaviour {
  public:
    // ---- editor values ----
    engine::Ref<engine::Image> squadImage;
    engine::Ref<engine::Image> squadRarityImage;
    engine::Ref<engine::Text> squadNameText;
    engine::Ref<engine::Button> button;  // found on this object when not set

    // ---- state ----
    SquadInfoPtr squadInfo;
    bool isFound = false;

    void SetTroop(SquadInfoPtr type, bool found);
    // TroopViewPanel::Instance()->OpenTroops with this card's type.
    void Open();

  protected:
    void Construct() override;
    void Destroy() override;

  private:
    void OnTypeChanged(const SquadInfo* type);

    engine::Connection changedConnection;
};

}  // namespace Tovarin
