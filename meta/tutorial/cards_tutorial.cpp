/*
 * Leads the player from the card button to the merge prompt. OnLevelSetUp hides or shows the
 * button by level and switches the step on, PassiveAct keeps a pointer over it, and a press stores
 * the done mark and starts MergePrompt. That routine waits for canShow, which the arrivals and
 * departures of NewTroopsEffect objects control. The button is looked up by name and then shared
 * by all these parts through buyTroopCardButton.
 */
#include "meta/tutorial/cards_tutorial.h"

#include <algorithm>

#include "engine/storage/settings_store.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The root's own name is not compared.
engine::GameObject* FindDescendant(engine::Transform& root, const std::string& name) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (!child) continue;
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

bool ActiveAndEnabled(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->enabled() && button->interactable();
}

}  // namespace

bool CardsTutorial::IsDone() const {
    return engine::SettingsStore::Current().GetInt(kDoneKey, 0) == 1;
}

engine::Button* CardsTutorial::BuyTroopCardButton() {
    // The found button is kept while the reference holds; a failed search stores nothing, so the
    // next call tries again.
    if (engine::Button* known = buyTroopCardButton.get()) return known;
    UIStateController* screens = uiStateController.get();
    if (!screens) screens = Screens();
    UIStateController::State* state = screens ? screens->FindState(battleSettingsPage) : nullptr;
    if (!state) return nullptr;
    for (const engine::Ref<UIPanel>& panelRef : state->uiPanels) {
        UIPanel* panel = panelRef.get();
        if (!panel || panel->gameObject().name() != battleSettingsPage) continue;
        if (engine::GameObject* found = FindDescendant(panel->transform(), kButtonName)) {
            buyTroopCardButton = found->GetComponent<engine::Button>();
            break;
        }
    }
    return buyTroopCardButton.get();
}

engine::GameObject* CardsTutorial::Target() const {
    engine::Button* button = buyTroopCardButton.get();
    return button ? &button->gameObject() : nullptr;
}

void CardsTutorial::Initialize() {
    TutorialPointerStep::Initialize();
    // Target only reads the stored reference, so an early search lets it answer before PassiveAct
    // has run.
    BuyTroopCardButton();
}

void CardsTutorial::OnLevelsManagerArrived() {
    OnLevelSetUp(levelsManager.get());
}

void CardsTutorial::OnLevelSetUp(LevelsManager* levels) {
    const int level = levels ? levels->CurrentLevel() : TutorialLevel();
    engine::Button* button = BuyTroopCardButton();
    // Checked before IsDone, so from level 2 on the button is shown and the step closed whether or
    // not it was ever pressed.
    if (level >= 2) {
        if (button) button->gameObject().SetActive(true);
        RemovePointer();
        SwitchOff();
        StopListening();
        return;
    }
    if (IsDone()) return;
    // Level 0 hides the button without ending the step, which still waits for level 1.
    if (level == 0) {
        if (button) button->gameObject().SetActive(false);
        return;
    }
    if (button) button->gameObject().SetActive(true);
    SwitchOn();
}

void CardsTutorial::PassiveAct() {
    UIStateController* screens = Screens();
    if (!screens || !screens->CurrentState()) return;
    engine::Button* button = BuyTroopCardButton();
    if (!ActiveAndEnabled(button)) {
        RemovePointer();
        return;
    }
    if (!HasPointer()) {
        CreateCursor(button->transform().parent(), -1);
        // Keeps the hooked button, so RemovePointer unhooks that one even if buyTroopCardButton
        // changes meanwhile.
        clickedButton = button;
        button->onClick.Add<&CardsTutorial::OnButtonClicked>(this);
    }
    if (engine::GameObject* cursor = cursorInstance.get())
        cursor->transform().set_position(Bob(button->transform().position()));
}

void CardsTutorial::RemovePointer() {
    if (engine::Button* button = clickedButton.get())
        button->onClick.Remove<&CardsTutorial::OnButtonClicked>(this);
    clickedButton.reset();
    DestroyCursor();
}

void CardsTutorial::OnButtonClicked() {
    if (!HasPointer()) return;
    RemovePointer();
    engine::SettingsStore::Current().SetInt(kDoneKey, 1);
    SwitchOff();
    StartRoutine(MergePrompt());
}

engine::Routine CardsTutorial::MergePrompt() {
    // Gives the flights started by the press time to register before canShow is read.
    co_await engine::WaitForSecondsRealtime{kMergeDelay};
    for (;;) {
        engine::Button* button = buyTroopCardButton.get();
        if (ActiveAndEnabled(button)) {
            // canShow starts false and turns true when the last registered flight ends, so the
            // prompt needs at least one flight to have come and gone.
            co_await engine::WaitUntil{[this] { return canShow; }};
            // Read again because the button may have gone during the wait.
            button = buyTroopCardButton.get();
            if (button && !mergeWindowInstance.get())
                mergeWindowInstance = mergeWindowTemplate.Instantiate(button->transform().parent());
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void CardsTutorial::OnInitialized(NewTroopsEffect* initialized) {
    if (!initialized) return;
    effects.emplace_back(initialized);
    // effects and effectSerials run in parallel: the same index means the same flight, so both
    // must be changed together.
    effectSerials.push_back(initialized->LifetimeSerial());
    canShow = false;
}

void CardsTutorial::OnDisposed(NewTroopsEffect* disposed) {
    if (disposed) ForgetEffect(disposed->LifetimeSerial());
}

void CardsTutorial::OnFreed(std::uint64_t lifetimeSerial) {
    // A flight may be reported both here and through OnDisposed; the second report finds no serial
    // and does nothing.
    ForgetEffect(lifetimeSerial);
    TutorialPointerStep::OnFreed(lifetimeSerial);
}

void CardsTutorial::ForgetEffect(std::uint64_t serial) {
    auto found = std::find(effectSerials.begin(), effectSerials.end(), serial);
    if (found == effectSerials.end()) return;
    // Erased first, while found is still valid. With serials 7 and 9, the end of 9 gives offset 1
    // and removes effects[1]; canShow stays false until 7 ends too.
    effects.erase(effects.begin() + (found - effectSerials.begin()));
    effectSerials.erase(found);
    if (effectSerials.empty()) canShow = true;
}

}  // namespace Tovarin
