#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/pointer_event_data.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"

namespace Tovarin {

class ArmyCell;
class SquadInfoUI;

// The battle-setup inventory panel: follows the dragged squad over the field and decides where it lands.
class InventoryPanel : public LifetimeManagement::LifetimeBehaviour, public TimeManagement::IUpdatable {
  public:
    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // The inventory manager's panel, or null.
    static InventoryPanel* Instance();

    // ---- editor values and state ----
    engine::Ref<ArmyCell> currentCell;
    bool returnToPanel = false;
    // Where a dragged item is moved while it is dragged.
    engine::Ref<engine::Transform> squadsUIParent;
    // The panel's rectangle; the rect transform of the panel's object when not set.
    engine::Ref<engine::RectTransform> panelRect;

    // Lands the squad being dragged (InventoryManager::currentSqudUI), if any.
    void OnDrop(engine::PointerEventData& eventData);
    // Highest rarity first, then highest type index and level.
    void ReorderInventory();

    // The pointer is inside the panel's rectangle and the panel is shown.
    bool PointerOverPanel(engine::Vector2 screenPosition) const;
    // A ray from the main camera through the screen point; the player's field cell hit, if any.
    static bool CastField(engine::Vector2 screenPosition, engine::Vector3& point, ArmyCell*& cell);
    // The item being dragged, or null.
    static SquadInfoUI* CurrentSquadUI();

    void OnUpdate() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool registered_ = false;
};

}  // namespace Tovarin
