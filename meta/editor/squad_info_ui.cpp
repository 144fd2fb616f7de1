/*
 * Carries a squad between the inventory list and the field, by drag or by click. A press makes the
 * item the drag target in state Hold, and a SquadDragMachine filled from the item's fields then
 * decides between picking up and scrolling. A release goes through EndDrag to the panel, or to
 * ReturnSquad without one, and the squad ends up in DropSquad or ReturnIntoList. Moves between
 * inventory and field change two saved documents, so they are bracketed by an ArmyMoveJournal note
 * that is cleared only when both writes succeed.
 */
#include "meta/editor/squad_info_ui.h"

#include <cctype>
#include <string>

#include "battle/army/army_cell.h"
#include "battle/army/army_field_ability.h"
#include "battle/army/army_manager.h"
#include "battle/army/inventory_ability.h"
#include "battle/flow/war_manager.h"
#include "battle/world/character.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"
#include "engine/ui/scroll_rect.h"
#include "frameworks/lifetime/lifetime_pool.h"
#include "frameworks/time/time_manager.h"
#include "meta/editor/army_move_journal.h"
#include "meta/editor/inventory_panel.h"
#include "meta/wallet/inventory_manager.h"
#include "shell/audio/audio_manager.h"
#include "shell/save/save_manager.h"

namespace Tovarin {

namespace {

const engine::Color kBlockedTint(0.5f, 0.5f, 0.5f, 1.0f);

// The item held or dragged in one game.
struct HeldItem {
    // Reached through the current engine::Player, so each player has a held item of its own.
    engine::Ref<SquadInfoUI> item;
};

void Play(const AudioClipPtr& clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(clip, 0.0f);
}

ArmyFieldAbility* PlayerField() {
    ArmyManager* army = ArmyManager::Instance();
    return army ? army->playerArmy.get() : nullptr;
}

// Puts out the hints FindUpgrades lit; cells without an effect are skipped.
void HideUpgradeEffects() {
    ArmyFieldAbility* field = PlayerField();
    if (!field) return;
    for (const engine::Ref<ArmyCell>& cell : field->armyCells)
        if (cell && cell->upgradeEffect) cell->upgradeEffect->SetActive(false);
}

// Equal squads can be owned several times, so the journal notes how many there were and not just
// whether one was there.
int InventoryCount(const InventoryAbility& inventory, const Squad& squad) {
    int count = 0;
    for (const Squad& owned : inventory.squads)
        if (owned == squad) ++count;
    return count;
}

// The player's field written now; false when nothing was written.
bool SaveField() {
    ArmyFieldAbility* field = PlayerField();
    return field && SaveManager::SaveArmyFields(*field);
}

// A missing manager or inventory counts as a failed write, which keeps the journal note in place.
bool SaveInventoryNow(InventoryManager* manager) {
    InventoryAbility* inventory = manager ? manager->playerInventory.get() : nullptr;
    return inventory && SaveManager::SaveInventory(*inventory);
}

// The index names the cell in the journal, where a pointer would mean nothing after a restart; -1
// means no field, no cell or a cell of another field.
int CellIndexOf(const ArmyCell* cell) {
    ArmyFieldAbility* field = PlayerField();
    if (!field || !cell) return -1;
    for (size_t i = 0; i < field->armyCells.size(); ++i)
        if (field->armyCells[i].get() == cell) return static_cast<int>(i);
    return -1;
}

// Only ASCII bytes change, so the multi-byte characters of a UTF-8 name pass through intact. The
// cast is needed because toupper is undefined for negative char values.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// With no current player or no HeldItem yet, this reads as nothing being held.
SquadInfoUI* SquadInfoUI::DragTarget() {
    engine::Player* player = engine::Player::Current();
    const HeldItem* held = player ? player->FindService<HeldItem>() : nullptr;
    return held ? held->item.get() : nullptr;
}

void SquadInfoUI::SetDragTarget(SquadInfoUI* item) {
    if (HeldItem* held = engine::PerPlayer<HeldItem>()) held->item = item;
}

void SquadInfoUI::Construct() {
    LifetimeBehaviour::Construct();
    // A group that is already assigned wins over the one found on the object. Show and Hide need
    // it to fade the item.
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void SquadInfoUI::Dispose() {
    // Comes first so that the time manager stops updating an item that is going away.
    Unregister();
    // An item that goes away mid-drag puts its squad back where it was, so nothing is left half-moved.
    if (isDragging || DragTarget() == this) {
        DestroySquadView();
        // Only an empty cell is refilled, so a squad that arrived there during the drag is not
        // overwritten. After a finished drop dragFromCell is already null and nothing is put back
        // twice.
        if (ArmyCell* cell = dragFromCell.get(); cell && !cell->currentSquad) cell->Setup(squad, false);
        if (squadUICopy) engine::Destroy(&squadUICopy->gameObject());
        HideUpgradeEffects();
        isDragging = false;
        if (DragTarget() == this) SetDragTarget(nullptr);
        InventoryManager* manager = InventoryManager::Instance();
        if (manager && manager->currentSqudUI.get() == this)
            manager->currentSqudUI = engine::Ref<engine::Behaviour>();
    }
    LifetimeBehaviour::Dispose();
}

void SquadInfoUI::Setup(const Squad& value, engine::Transform* list, bool block) {
    squad = value;
    container = list;
    // Levels count from 0 but are shown from 1, so level 0 reads "1".
    if (engine::Text* text = level.get()) text->set_text(std::to_string(squad.level + 1));
    if (engine::Image* image = icon.get()) {
        image->sprite = squad.squadInfo ? squad.squadInfo->icon : std::string();
        image->set_color(block ? kBlockedTint : engine::Color(1, 1, 1, 1));
    }
    // The default for a list item; BeginFromCell sets it to false after this call.
    dragFromPanel = true;
}

// Events of a second finger fail here, so they can neither move nor end the drag.
bool SquadInfoUI::IsEventValid(const engine::PointerEventData& eventData) const {
    return DragTarget() == this && eventData.pointerId == dragPointerID;
}

// registered_ makes repeated calls harmless, so the paths that end a hold need not know whether
// the item is still registered.
void SquadInfoUI::Register() {
    if (registered_) return;
    TimeManagement::TimeManager::AddUpdatable(this);
    registered_ = true;
}

void SquadInfoUI::Unregister() {
    if (!registered_) return;
    TimeManagement::TimeManager::RemoveUpdatable(this);
    registered_ = false;
}

engine::Vector2 SquadInfoUI::PointerPosition() const {
    // A live touch with the right id comes first. Ids -1 to -3 are the mouse buttons and share one
    // position; for any other id, such as a finger already lifted, the last reported position is
    // used.
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.fingerId == dragPointerID) return touch.position;
    if (dragPointerID < 0 && dragPointerID >= -3) {
        engine::Vector3 mouse = engine::Input::mousePosition();
        return engine::Vector2(mouse.x, mouse.y);
    }
    return lastPointerPosition;
}

void SquadInfoUI::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    // The first press wins: while another item is held, this one changes nothing and does not join
    // the updates.
    if (DragTarget()) return;
    SetDragTarget(this);
    dragState = DragState::Hold;
    dragPointerID = eventData.pointerId;
    startHoldTime = static_cast<float>(engine::Time::time());
    holdStartPosition = eventData.position;
    lastPointerPosition = eventData.position;
    // A finger that stays still sends no drag events, so the hold delay has to be timed from
    // OnUpdate.
    Register();
}

void SquadInfoUI::OnUpdate() {
    if (DragTarget() != this) return;
    // The hold was already decided by a move or a release, so the timer has no more work.
    if (dragState != DragState::Hold) {
        Unregister();
        return;
    }
    // The machine is a temporary copy of the item's fields, so its new state has to be written
    // back by hand.
    SquadDragMachine machine{delay, maxHoldDistance, dragState, startHoldTime, holdStartPosition};
    if (machine.Tick(static_cast<float>(engine::Time::time())) != SquadDragMachine::Action::BeginDrag) return;
    // Must come before BeginDragNow, which does nothing unless the state is already Drag.
    dragState = machine.state;
    // No pointer event led here, so one is made up; it needs the holding finger's id to pass
    // IsEventValid.
    engine::PointerEventData eventData(engine::EventSystem::current());
    eventData.pointerId = dragPointerID;
    eventData.position = PointerPosition();
    BeginDragNow(eventData);
    Unregister();
}

void SquadInfoUI::OnBeginDrag(engine::PointerEventData& eventData) {
    // During Hold or Scrolling this does nothing, because BeginDragNow insists on state Drag. The
    // event system's own drag threshold therefore cannot pick a squad up early.
    BeginDragNow(eventData);
}

void SquadInfoUI::BeginDragNow(engine::PointerEventData& eventData) {
    // isDragging lets only one call through per drag, although OnUpdate, OnDrag and OnBeginDrag
    // can all lead here.
    if (!IsEventValid(eventData) || dragState != DragState::Drag || isDragging) return;
    InventoryManager* manager = InventoryManager::Instance();
    InventoryPanel* panel = InventoryPanel::Instance();
    SetDragTarget(this);
    if (manager) manager->currentSqudUI = this;
    // Read before the item changes parent, since both the grey copy and a later return to the list
    // use this place.
    previousId = static_cast<int>(transform().GetSiblingIndex());
    if (panel && panel->squadsUIParent) transform().SetParent(panel->squadsUIParent.get());

    // A squad taken from the list leaves a grey copy in its place. One taken from a cell has no
    // place in the list to keep, so it gets neither the copy nor the larger scale.
    if (dragFromPanel && manager && manager->squadInfo && container) {
        if (engine::GameObject* object = manager->squadInfo.Instantiate(container.get())) {
            if (auto* copy = object->GetComponent<SquadInfoUI>()) {
                copy->Setup(squad, container.get(), true);
                // Makes OnPointerClick ignore the copy, so the same squad cannot be placed a
                // second time from it.
                copy->isCopy = true;
                squadUICopy = copy;
            }
            object->transform().SetSiblingIndex(static_cast<size_t>(previousId));
        }
        transform().set_localScale(engine::Vector3(1.3f, 1.3f, 1.3f));
    }

    WarManager* war = WarManager::Instance();
    squadView = squad.CreateSquad(nullptr, war ? war->playersGroup : nullptr);
    lastPointerPosition = eventData.position;
    FindUpgrades();
    if (manager) Play(manager->takeSquad);
    isDragging = true;
}

void SquadInfoUI::PassToScroll(engine::PointerEventData& eventData, bool begin) {
    engine::Transform* list = container.get();
    engine::ScrollRect* scroll =
        list ? list->gameObject().GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (!scroll) return;
    if (begin) {
        // The press went to this item and not to the scroll list, so the list gets the two opening
        // calls now, before its first OnDrag.
        scroll->OnInitializePotentialDrag(eventData);
        scroll->OnBeginDrag(eventData);
    }
    scroll->OnDrag(eventData);
}

void SquadInfoUI::OnDrag(engine::PointerEventData& eventData) {
    if (!IsEventValid(eventData)) return;
    lastPointerPosition = eventData.position;
    SquadDragMachine machine{delay, maxHoldDistance, dragState, startHoldTime, holdStartPosition};
    SquadDragMachine::Action action =
        machine.Move(static_cast<float>(engine::Time::time()), eventData.position);
    // Written back before the switch, because BeginDragNow in the BeginDrag case checks it.
    dragState = machine.state;
    switch (action) {
        case SquadDragMachine::Action::Scroll:
            PassToScroll(eventData, false);
            break;
        case SquadDragMachine::Action::BeginScroll:
            PassToScroll(eventData, true);
            break;
        case SquadDragMachine::Action::Follow:
            FollowPointer(eventData.position);
            break;
        // Move gets the time as well, so a move event can also complete the hold; the update timer
        // is then no longer needed.
        case SquadDragMachine::Action::BeginDrag:
            BeginDragNow(eventData);
            Unregister();
            break;
        case SquadDragMachine::Action::Nothing:
            break;
    }
}

void SquadInfoUI::FollowPointer(engine::Vector2 position) {
    lastPointerPosition = position;
    transform().set_position(engine::Vector3(position.x, position.y, 0.0f));
}

void SquadInfoUI::OnEndDrag(engine::PointerEventData& eventData) {
    // One release can bring both this and OnPointerUp. Whichever comes first clears the drag
    // target, so the other fails IsEventValid and the squad is not dropped twice.
    if (IsEventValid(eventData)) EndDrag(eventData);
}

void SquadInfoUI::OnPointerUp(engine::PointerEventData& eventData) {
    if (IsEventValid(eventData)) EndDrag(eventData);
}

void SquadInfoUI::EndDrag(engine::PointerEventData& eventData) {
    if (dragState == DragState::Drag) {
        HideUpgradeEffects();
        isDragging = false;
        // The panel decides where the release lands. Without it no cell can be chosen, so the
        // squad goes back.
        if (InventoryPanel* panel = InventoryPanel::Instance()) {
            panel->OnDrop(eventData);
        } else {
            ReturnSquad();
        }
    } else if (dragState == DragState::Scrolling) {
        // The list saw OnBeginDrag from PassToScroll, so it needs the matching end.
        engine::Transform* list = container.get();
        if (auto* scroll = list ? list->gameObject().GetComponentInParent<engine::ScrollRect>() : nullptr)
            scroll->OnEndDrag(eventData);
    }
    // Reached from each state, so a press released during Hold also frees the drag target for the
    // next press.
    dragState = DragState::None;
    if (DragTarget() == this) SetDragTarget(nullptr);
    InventoryManager* manager = InventoryManager::Instance();
    if (manager && manager->currentSqudUI.get() == this)
        manager->currentSqudUI = engine::Ref<engine::Behaviour>();
    transform().set_localScale(engine::Vector3(1, 1, 1));
}

void SquadInfoUI::EndDragAt(engine::Vector2 position) {
    engine::PointerEventData eventData(engine::EventSystem::current());
    eventData.pointerId = dragPointerID;
    eventData.position = position;
    lastPointerPosition = position;
    // Skips IsEventValid, so the caller must pick the item that is really being dragged.
    EndDrag(eventData);
}

void SquadInfoUI::OnPointerClick(engine::PointerEventData& eventData) {
    // A click may come after OnPointerUp has cleared the target or while this item is still in
    // Hold; both count. A drag or scroll in progress does not.
    bool free = !DragTarget() || (dragState == DragState::Hold && IsEventValid(eventData));
    if (!free || isDragging || !dragFromPanel || isCopy) return;
    ArmyFieldAbility* field = PlayerField();
    if (!field) return;
    std::vector<std::optional<Squad>> cells;
    // A missing cell is entered as occupied by this squad, so it is not chosen as free and the
    // positions in cells still match those in armyCells.
    for (const engine::Ref<ArmyCell>& cell : field->armyCells)
        cells.push_back(cell ? cell->currentSquad : std::optional<Squad>(squad));
    std::optional<size_t> target = FirstFreeCell(cells);
    if (!target) return;
    DropSquad(field->armyCells[*target].get());
    engine::Log::Info("Click");
    // DropSquad may have put the squad back into the list without releasing the target, so the
    // hold is cleared here in either case.
    dragState = DragState::None;
    if (DragTarget() == this) SetDragTarget(nullptr);
    InventoryManager* manager = InventoryManager::Instance();
    if (manager && manager->currentSqudUI.get() == this)
        manager->currentSqudUI = engine::Ref<engine::Behaviour>();
}

void SquadInfoUI::DropSquad(ArmyCell* cell) {
    if (!IsLifetimeInitialized()) Pick();
    transform().set_localScale(engine::Vector3(1, 1, 1));
    InventoryManager* manager = InventoryManager::Instance();
    InventoryAbility* inventory = manager ? manager->playerInventory.get() : nullptr;
    if (!cell) {
        // Nowhere to land (the source cell is gone): into the list rather than nowhere.
        ReturnIntoList();
        return;
    }
    if (dragFromPanel && !inventory) {
        // Without the inventory the squad could be both placed and kept; keep it where it is.
        ReturnIntoList();
        return;
    }

    // Removes one equal squad at most: of three equal ones, two stay.
    auto removeFromInventory = [&] {
        for (auto it = inventory->squads.begin(); it != inventory->squads.end(); ++it) {
            if (*it == squad) {
                inventory->squads.erase(it);
                return;
            }
        }
    };
    if (cell->currentSquad && !cell->currentSquad->IsEmpty()) {
        // The merge is tried on a copy, so a refused Upgrade leaves the cell's squad unchanged.
        Squad merged = *cell->currentSquad;
        if (!merged.Upgrade(squad)) {
            // This may call DropSquad again, but only with a source cell that is empty or gone. An
            // occupied source sends the squad to the list, so the two cannot call each other
            // endlessly.
            ReturnSquad();
            return;
        }
        if (dragFromPanel) {
            MoveIntoField(cell, merged, inventory, manager, removeFromInventory);
        } else {
            cell->Setup(merged, false);
            // The source cell itself, refilled during the drag, holds the merged squad.
            if (ArmyCell* source = dragFromCell.get(); source && source != cell)
                source->Setup(std::nullopt, false);
            // Both cells belong to the field, so one write covers the whole move and no journal
            // note is needed.
            SaveField();
        }
        if (manager) Play(manager->upgradeSquad);
        // Raised before FinishDrag, while listeners can still use the item and its preview.
        Upgraded.Invoke(this, merged);
    } else {
        if (dragFromPanel) {
            MoveIntoField(cell, squad, inventory, manager, removeFromInventory);
        } else {
            cell->Setup(squad, true);
        }
        if (manager) Play(manager->putSquad);
    }
    FinishDrag();
}

void SquadInfoUI::MoveIntoField(ArmyCell* cell, const Squad& cellAfter, InventoryAbility* inventory,
                                InventoryManager* manager, const std::function<void()>& removeFromInventory) {
    // The field is written first, so a crash before the inventory write leaves a duplicate that the next
    // load removes (ArmyMoveJournal), never a lost squad. When the field write fails the inventory file is
    // left as it was too, so the documents on disk still agree; the note is cleared only after both.
    int before = InventoryCount(*inventory, squad);
    // The note must be made before the cell or the inventory changes. With two equal squads owned
    // it records 2 before and 1 after; with none found it records 0 and 0. Both squads need a
    // squadInfo, as their names are read here.
    ArmyMoveJournal::Begin({CellIndexOf(cell), cellAfter.squadInfo->name(), cellAfter.level,
                            squad.squadInfo->name(), squad.level, before, before > 0 ? before - 1 : 0});
    cell->Setup(cellAfter, false);
    removeFromInventory();
    if (SaveField() && SaveInventoryNow(manager)) ArmyMoveJournal::Clear();
}

void SquadInfoUI::FinishDrag() {
    isDragging = false;
    // Cleared before the item is destroyed, so Dispose finds no source cell to refill with a squad
    // that has already landed.
    dragFromCell = engine::Ref<ArmyCell>();
    DestroySquadView();
    // The members used below rely on Destroy leaving the item alive until this call has ended.
    engine::Destroy(&gameObject());
    InventoryManager* manager = InventoryManager::Instance();
    if (manager && manager->currentSqudUI.get() == this)
        manager->currentSqudUI = engine::Ref<engine::Behaviour>();
    if (DragTarget() == this) SetDragTarget(nullptr);
    HideUpgradeEffects();
    if (squadUICopy) engine::Destroy(&squadUICopy->gameObject());
    squadUICopy = engine::Ref<SquadInfoUI>();
}

void SquadInfoUI::ReturnSquad() {
    transform().set_localScale(engine::Vector3(1, 1, 1));
    engine::Log::Info("Return Squad");
    InventoryPanel* panel = InventoryPanel::Instance();
    bool overPanel = panel && panel->returnToPanel;
    // The cell was emptied when the drag began; filled since (a card grant), it cannot take the squad back.
    ArmyCell* source = dragFromCell.get();
    bool sourceTaken = source && source->currentSquad && !source->currentSquad->IsEmpty();
    // An occupied source overrides ReturnOutcome, as dropping there could merge the squads or be
    // refused again.
    if (sourceTaken ||
        ReturnOutcome(static_cast<bool>(dragFromCell), overPanel) == DropOutcome::ReturnToPanel) {
        engine::Log::Info("+Return");
        ReturnIntoList();
    } else {
        engine::Log::Info("+Drop");
        DropSquad(dragFromCell.get());
    }
    // Repeats part of FinishDrag, harmlessly, after a drop. After ReturnIntoList it is needed,
    // because that leaves the grey copy and the hints in place.
    HideUpgradeEffects();
    if (squadUICopy) engine::Destroy(&squadUICopy->gameObject());
    squadUICopy = engine::Ref<SquadInfoUI>();
    dragFromCell = engine::Ref<ArmyCell>();
}

void SquadInfoUI::ReturnIntoList() {
    InventoryManager* manager = InventoryManager::Instance();
    ArmyCell* fromCell = dragFromCell.get();
    // Remembered before dragFromPanel turns true below: the item is a list item from now on, but
    // the saving still depends on where the squad came from.
    bool fromField = !dragFromPanel;
    isDragging = false;
    dragFromPanel = true;
    DestroySquadView();
    Show();
    if (engine::Transform* list = container.get()) {
        transform().SetParent(list);
        transform().SetSiblingIndex(static_cast<size_t>(previousId < 0 ? 0 : previousId));
    }
    if (manager && manager->currentSqudUI.get() == this)
        manager->currentSqudUI = engine::Ref<engine::Behaviour>();
    InventoryAbility* inventory = manager ? manager->playerInventory.get() : nullptr;
    // A squad dragged from the list never left inventory->squads, so adding it again would double
    // it. Only one from the field is added and saved.
    if (inventory && fromField) {
        // Out of the field: the inventory is written first, so a crash before the field write leaves a
        // duplicate that the next load removes (ArmyMoveJournal), never a lost squad.
        int before = InventoryCount(*inventory, squad);
        int cellIndex = CellIndexOf(fromCell);
        // A squad in the cell now is not this one (the cell emptied when the drag began); it stays.
        std::optional<Squad> kept = fromCell ? fromCell->currentSquad : std::nullopt;
        bool keep = kept && !kept->IsEmpty();
        // For a cell left empty the note holds an empty name and level 0, and with one equal squad
        // owned it counts 1 before and 2 after. Without a known cell there is no note to write or
        // clear.
        if (cellIndex >= 0)
            ArmyMoveJournal::Begin({cellIndex, keep ? kept->squadInfo->name() : "", keep ? kept->level : 0,
                                    squad.squadInfo->name(), squad.level, before, before + 1});
        inventory->squads.push_back(squad);
        if (fromCell && !keep) fromCell->Setup(std::nullopt, false);
        // When the inventory write fails the field file keeps the squad, so the documents still agree.
        bool written = SaveInventoryNow(manager) && SaveField();
        if (cellIndex >= 0 && written) ArmyMoveJournal::Clear();
    }
    dragFromCell = engine::Ref<ArmyCell>();
    if (manager) Play(manager->removeSquad);
}

void SquadInfoUI::FindUpgrades() {
    ArmyFieldAbility* field = PlayerField();
    if (!field) return;
    for (const engine::Ref<ArmyCell>& cell : field->armyCells) {
        if (!cell || !cell->upgradeEffect) continue;
        // Sets each effect on or off, so hints left from an earlier squad go out too.
        cell->upgradeEffect->SetActive(ShowsMergeHint(squad, cell->currentSquad));
    }
}

void SquadInfoUI::Show() {
    // The preview is only switched off, not destroyed, so Hide can bring it back when the finger
    // returns to the field.
    SetActive(squadView, false);
    if (engine::CanvasGroup* group = canvasGroup.get()) group->set_alpha(1.0f);
    for (const engine::Ref<engine::GameObject>& pip : draggetLevelView) SetActive(pip, false);
    SetActive(draggLevel, false);
    SetActive(draggNameBackground, false);
}

void SquadInfoUI::Hide() {
    SetActive(squadView, true);
    SetActive(draggNameBackground, true);
    if (engine::Text* text = draggNameText.get())
        text->set_text(UpperCase(squad.squadInfo ? squad.squadInfo->LocalizedName() : std::string()));
    bool pips = ShowsLevelPips(squad.level);
    SetActive(draggLevel, !pips);
    if (!pips)
        if (engine::Text* text = draggLevelText.get()) text->set_text(std::to_string(squad.level + 1));
    // With pips in use, level 2 lights pips 0, 1 and 2; otherwise they all go dark and the label
    // reads "3".
    for (size_t i = 0; i < draggetLevelView.size(); ++i)
        SetActive(draggetLevelView[i], pips && static_cast<int>(i) <= squad.level);
    // Alpha 0 hides the item but leaves its object active, so it can go on receiving the finger's
    // events.
    if (engine::CanvasGroup* group = canvasGroup.get()) group->set_alpha(0.0f);
}

void SquadInfoUI::DestroySquadView() {
    engine::GameObject* view = squadView.get();
    // Cleared first, so a second call finds nothing to destroy.
    squadView = engine::Ref<engine::GameObject>();
    if (!view) return;
    // The units are pooled and must leave before their parent is destroyed, or they would go with
    // it. The true argument includes inactive ones, as Show may have switched the preview off.
    for (Character* character : view->GetComponentsInChildren<Character>(true))
        LifetimeManagement::LifetimePool::RestoreInstance(&character->gameObject());
    engine::Destroy(view);
}

SquadInfoUI* SquadInfoUI::BeginFromCell(ArmyCell& cell, const Squad& squad, int pointerId,
                                        engine::Vector2 position) {
    if (DragTarget()) return nullptr;
    InventoryManager* manager = InventoryManager::Instance();
    if (!manager || !manager->squadInfo || !manager->squadsContainer) return nullptr;
    engine::Transform* list = manager->squadsContainer.get();
    engine::GameObject* object = manager->squadInfo.Instantiate(list);
    SquadInfoUI* item = object ? object->GetComponent<SquadInfoUI>() : nullptr;
    if (!item) {
        // A template without a SquadInfoUI would otherwise leave a useless object in the list.
        if (object) engine::Destroy(object);
        return nullptr;
    }
    item->Setup(squad, list, false);
    // These fields must follow Setup, which marks the item as coming from the panel. BeginDragNow
    // then checks the target, the finger and the state, so all three are set before it is called.
    item->dragFromPanel = false;
    item->dragFromCell = &cell;
    // Starts in Drag and skips the hold, so the item is never registered for updates.
    item->dragState = DragState::Drag;
    item->dragPointerID = pointerId;
    SetDragTarget(item);
    engine::PointerEventData eventData(engine::EventSystem::current());
    eventData.pointerId = pointerId;
    eventData.position = position;
    item->BeginDragNow(eventData);
    return item;
}

}  // namespace Tovarin
