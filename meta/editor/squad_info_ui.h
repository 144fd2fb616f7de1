#pragma once

#include <functional>
#include <vector>

#include "battle/army/squad.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/event_handlers.h"
#include "engine/input/pointer_event_data.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/updatable.h"
#include "meta/editor/army_edit_model.h"

namespace Tovarin {

class ArmyCell;
class InventoryAbility;
class InventoryManager;

// One item of the battle-setup inventory list, and the drag that carries its squad onto the field. A
// press that stays still for `delay` picks the squad up; one that moves more than `maxHoldDistance`
// first scrolls the list instead. Only one item is held or dragged at a time (DragTarget), and only the
// finger that pressed it (dragPointerID) moves it.
class SquadInfoUI : public LifetimeManagement::LifetimeBehaviour,
                    public TimeManagement::IUpdatable,
                    public engine::IInitializePotentialDragHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
  public:
    using DragState = SquadDragState;

    int GetInstanceID() const override { return engine::Object::GetInstanceID(); }

    // Raised after a merge with the item and the merged squad.
    engine::Event<SquadInfoUI*, const Squad&> Upgraded;

    // The item being held or dragged in the current game, or null.
    static SquadInfoUI* DragTarget();

    // ---- editor values and state ----
    Squad squad;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::GameObject> canBeUpgrade;
    // The list the item belongs to.
    engine::Ref<engine::Transform> container;
    int previousId = 0;
    // The preview squad while dragging.
    engine::Ref<engine::GameObject> squadView;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    engine::Ref<ArmyCell> dragFromCell;
    engine::Ref<SquadInfoUI> squadUICopy;
    bool isCopy = false;
    bool dragFromPanel = false;

    DragState dragState = DragState::None;
    float delay = SquadDragMachine::kDefaultDelay;
    float maxHoldDistance = SquadDragMachine::kDefaultMaxHoldDistance;
    float startHoldTime = 0.0f;
    engine::Vector2 holdStartPosition;
    bool isDragging = false;
    int dragPointerID = -1;

    // Preview labels.
    std::vector<engine::Ref<engine::GameObject>> draggetLevelView;
    engine::Ref<engine::GameObject> draggLevel;
    engine::Ref<engine::Text> draggLevelText;
    engine::Ref<engine::GameObject> draggNameBackground;
    engine::Ref<engine::Text> draggNameText;

    // Remembers the squad and its list; block greys the icon (the copy left in the list during a drag).
    void Setup(const Squad& squad, engine::Transform* container, bool block);
    // This item is the drag target and the event is of its finger.
    bool IsEventValid(const engine::PointerEventData& eventData) const;

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // Lands the squad on the cell (merge or placement) or, for none, only ends the drag; then the item,
    // its preview and its copy are gone.
    void DropSquad(ArmyCell* cell);
    // Back into the list, or back onto the cell the drag began on.
    void ReturnSquad();
    // Lights the upgradeEffect of every field cell this squad can merge with.
    void FindUpgrades();
    // Over the panel: the item itself, no preview.
    void Show();
    // Over the field: the preview with its labels, the item invisible.
    void Hide();
    // Preview units back to the pool, preview object destroyed.
    void DestroySquadView();

    // Starts a drag of a squad picked up from a cell: a fresh item in state Drag, not from the panel.
    // Null when there is no inventory manager to make the item from.
    static SquadInfoUI* BeginFromCell(ArmyCell& cell, const Squad& squad, int pointerId,
                                      engine::Vector2 position);

    // The dragged item follows the finger.
    void FollowPointer(engine::Vector2 position);
    // The finger let go at the position: the drag ends as on a pointer-up of dragPointerID.
    void EndDragAt(engine::Vector2 position);

    // Where the dragging finger is now (its touch, else the mouse).
    engine::Vector2 PointerPosition() const;
    // The last position an event of the dragging finger reported.
    engine::Vector2 lastPointerPosition;

    void OnUpdate() override;

  protected:
    void Construct() override;
    void Dispose() override;

  private:
    static void SetDragTarget(SquadInfoUI* item);
    void BeginDragNow(engine::PointerEventData& eventData);
    void PassToScroll(engine::PointerEventData& eventData, bool begin);
    void EndDrag(engine::PointerEventData& eventData);
    void Register();
    void Unregister();
    void ReturnIntoList();
    void FinishDrag();
    void MoveIntoField(ArmyCell* cell, const Squad& cellAfter, InventoryAbility* inventory,
                       InventoryManager* manager, const std::function<void()>& removeFromInventory);

    bool registered_ = false;
};

}  // namespace Tovarin
