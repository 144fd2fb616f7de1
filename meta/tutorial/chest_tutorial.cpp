/*
 * Points the player at a loot box button and locks the rest of the screen behind it until the
 * press. OnLevelSetUp switches the step on at its level, PassiveAct builds and updates the pointer
 * setup, and RemovePointer takes all of it down again. A press goes through Clicked, which ends in
 * Finish and the stored done mark. HeroChestTutorial reuses this flow through the virtual hooks,
 * choosing another box and swapping the action of its button while the pointer is up.
 */
#include "meta/tutorial/chest_tutorial.h"

#include "battle/army/team_character.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/text.h"
#include "meta/battlefield/battle_manager.h"
#include "meta/lootbox/loot_box.h"
#include "meta/lootbox/loot_box_panel.h"
#include "meta/wallet/bag_ability.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// The bag of the player's team, or null as soon as one link of the chain is absent.
BagAbility* Wallet() {
    BattleManager* battle = BattleManager::Instance();
    TeamCharacter* team = battle ? battle->player.get() : nullptr;
    return team ? team->GetAbility<BagAbility>() : nullptr;
}

}  // namespace

engine::GameObject* ChestTutorial::Target() const {
    engine::Button* button = simpleBoxInfoButton.get();
    return button ? &button->gameObject() : nullptr;
}

bool ChestTutorial::IsDone() const {
    return engine::SettingsStore::Current().GetInt(DoneKey(), 0) == 1;
}

LootBox* ChestTutorial::FindBox() const {
    BagAbility* wallet = Wallet();
    return wallet ? dynamic_cast<LootBox*>(wallet->simpleBox.get()) : nullptr;
}

void ChestTutorial::OnActivated() {
    TutorialPointerStep::OnActivated();
    LookUpTarget();
}

void ChestTutorial::LookUpTarget() {
    // Box and button are refreshed together, so the button belongs to the box that is remembered.
    shownBox = FindBox();
    LootBox* box = shownBox.get();
    simpleBoxInfoButton = box ? box->boxButton.get() : nullptr;
}

void ChestTutorial::OnLevelSetUp(LevelsManager* levels) {
    const int level = levels ? levels->CurrentLevel() : TutorialLevel();
    // With Level() at 3, say, level 2 keeps waiting, 3 switches on and 4 closes the step. Once
    // done, the step closes at whatever level is set up.
    if (!IsDone()) {
        if (level == Level()) {
            SwitchOn();
            return;
        }
        if (level < Level()) return;
    }
    RemovePointer();
    SwitchOff();
    StopListening();
}

void ChestTutorial::PassiveAct() {
    UIStateController* screens = Screens();
    if (!screens || !screens->CurrentState()) return;
    if (CurrentScreenName() != kScreen) {
        RemovePointer();
        return;
    }
    // The wallet or its box may not have been there at activation, so the search is repeated while
    // either reference is empty.
    if (!shownBox.get() || !simpleBoxInfoButton.get()) LookUpTarget();
    LootBox* box = shownBox.get();
    engine::Button* target = simpleBoxInfoButton.get();
    if (!box || !target) return;
    // Runs once per pointer. Everything made here is recorded in a member, because RemovePointer
    // has to undo each piece.
    if (!HasPointer()) {
        engine::Transform* parent = &screens->transform();
        CreateCursor(parent, kCursorSortingOrder);
        clickedButton = target;
        target->onClick.Add<&ChestTutorial::OnTargetClicked>(this);
        engine::GameObject& control = target->gameObject();
        // Its own sorting canvas lifts the button out of its parent's drawing order; a nested
        // canvas also needs its own raycaster to receive presses.
        engine::Canvas* layer = control.AddComponent<engine::Canvas>();
        layer->set_overrideSorting(true);
        layer->set_sortingOrder(kBoxSortingOrder);
        boxCanvas = layer;
        boxRaycast = control.AddComponent<engine::GraphicRaycaster>();
        lockWindowInstance = lockWindowTemplate.Instantiate(parent);
        OnPointerCreated(*box, *target);
    }
    if (engine::GameObject* cursor = cursorInstance.get())
        cursor->transform().set_position(Bob(target->transform().position()));
    EachFrame(*box);
    // Has to follow EachFrame: removal restores what EachFrame changes, and in the other order a
    // panel's close button would be hidden again after being restored.
    if (!target->gameObject().activeInHierarchy()) RemovePointer();
}

void ChestTutorial::OnPointerCreated(LootBox&, engine::Button&) {}

void ChestTutorial::OnPointerRemoved(engine::Button*) {}

// May run with no pointer up, since each piece is checked before it is destroyed. The clicked
// button is held in a local so that OnPointerRemoved still receives it after the member is
// cleared.
void ChestTutorial::RemovePointer() {
    engine::Button* target = clickedButton.get();
    if (target) target->onClick.Remove<&ChestTutorial::OnTargetClicked>(this);
    clickedButton.reset();
    DestroyCursor();
    if (engine::GameObject* lock = lockWindowInstance.get()) engine::Destroy(lock);
    lockWindowInstance.reset();
    // The raycaster relies on the canvas beside it, so it is destroyed first.
    if (engine::GraphicRaycaster* raycast = boxRaycast.get()) engine::Destroy(raycast);
    boxRaycast.reset();
    if (engine::Canvas* layer = boxCanvas.get()) engine::Destroy(layer);
    boxCanvas.reset();
    OnPointerRemoved(target);
    if (StopsListeningWithPointer()) StopListening();
}

void ChestTutorial::OnTargetClicked() {
    Clicked();
}

void ChestTutorial::Clicked() {
    RemovePointer();
    Finish();
}

void ChestTutorial::Finish() {
    SwitchOff();
    engine::SettingsStore::Current().SetInt(DoneKey(), 1);
}

LootBox* HeroChestTutorial::FindBox() const {
    BagAbility* wallet = Wallet();
    return wallet ? dynamic_cast<LootBox*>(wallet->heroBox.get()) : nullptr;
}

void HeroChestTutorial::OnPointerCreated(LootBox& box, engine::Button& target) {
    heroBoxInfoButton = &target;
    // The press opens the video panel instead of the box while the pointer shows.
    target.onClick.Remove<&LootBox::OpenBox>(&box);
    swappedBox = &box;
}

void HeroChestTutorial::OnPointerRemoved(engine::Button* target) {
    // Whatever takes the pointer away, the box gets its own action back.
    LootBox* box = swappedBox.get();
    // Without a clicked button the one remembered at creation is used, so OpenBox can still be put
    // back.
    engine::Button* button = target ? target : heroBoxInfoButton.get();
    // The Contains check keeps a repeated removal from adding OpenBox twice, which would open the
    // box twice on one press.
    if (box && button && !button->onClick.Contains<&LootBox::OpenBox>(box))
        button->onClick.Add<&LootBox::OpenBox>(box);
    if (box)
        if (LootBoxPanel* panel = box->lootBoxPanel.get())
            if (engine::GameObject* close = panel->closeButton.get()) close->SetActive(true);
    swappedBox.reset();
}

// Repeated on every pass while the pointer shows, so a change made to the label or close button in
// between is overwritten.
void HeroChestTutorial::EachFrame(LootBox& box) {
    LootBoxPanel* panel = box.lootBoxPanel.get();
    if (!panel) return;
    if (engine::Text* text = panel->timeLeft.get()) text->set_text(kFreeText);
    if (engine::GameObject* close = panel->closeButton.get()) close->SetActive(false);
}

void HeroChestTutorial::Clicked() {
    // Read before RemovePointer, which clears swappedBox and puts the normal action back.
    LootBox* box = swappedBox.get();
    if (box) box->OpenAdsRewardWindow();
    RemovePointer();
    Finish();
}

}  // namespace Tovarin
