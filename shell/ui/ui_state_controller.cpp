/*
 * Keeps a stack of open screens and moves between them by opening and closing their panels.
 * Requests by name or pointer end in SetStateInternal, which locks further requests, closes what
 * the target replaces, opens the target and tells the listeners; CloseCurrentState goes the other
 * way, one screen down. The lock is a countdown that OnUpdate runs off frame by frame. Data shared
 * by all controllers of a game, the global controller and the switch event, lives in a service of
 * the current player.
 */
#include "shell/ui/ui_state_controller.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/time/player.h"
#include "engine/time/player_registry.h"
#include "engine/time/time.h"
#include "engine/ui/graphic_raycaster.h"
#include "frameworks/lifetime/lifetime.h"
#include "frameworks/time/updatable_extensions.h"
#include "shell/ui/i_initializable_ui.h"
#include "shell/ui/null_reference_exception.h"

namespace Tovarin {

namespace {

// One game's screens: its global controller once found and the listeners of every switch.
struct ScreensGame {
    engine::Ref<UIStateController> global;
    engine::Event<UIStateController::State*> stateChanged;
};

}  // namespace

// ---- State ----

void UIStateController::State::Activate() {
    // Loops over a copy, because opening a panel runs listeners, and one that changes uiPanels
    // would otherwise invalidate the iteration.
    for (const auto& ref : std::vector<engine::Ref<UIPanel>>(uiPanels))
        if (UIPanel* panel = ref.get()) panel->Open();
}

void UIStateController::State::Deactivate(State* targetState) {
    // With the list {Tab, Page}, where Page is the parent of Tab, only Tab is closed and Page
    // stays. Only the first panel's parent is spared, so the order of the list matters.
    UIPanel* first = uiPanels.empty() ? nullptr : uiPanels.front().get();
    UIPanel* keptParent = first ? first->parent.get() : nullptr;
    for (const auto& ref : std::vector<engine::Ref<UIPanel>>(uiPanels)) {
        UIPanel* panel = ref.get();
        if (!panel || panel == keptParent) continue;
        if (targetState && std::find(targetState->uiPanels.begin(), targetState->uiPanels.end(), ref) !=
                               targetState->uiPanels.end())
            continue;
        panel->Close();
    }
}

// ---- finding controllers ----

engine::Event<UIStateController::State*>& UIStateController::StateChanged() {
    engine::Player* player = engine::Player::Current();
    if (!player) throw std::logic_error("UIStateController::StateChanged: no game runs");
    return player->Service<ScreensGame>().stateChanged;
}

UIStateController* UIStateController::Instance() {
    ScreensGame* game = engine::PerPlayer<ScreensGame>();
    if (!game) return nullptr;
    // The cached controller is not tested again: clearing its isGlobal later does not change the
    // answer while the reference still resolves.
    if (UIStateController* cached = game->global.get()) return cached;
    // This scan stops at the first hit, so a second global controller is reported only by the
    // registry search below.
    for (engine::GameObject* root : engine::AllRootObjects())
        for (UIStateController* controller : root->GetComponentsInChildren<UIStateController>(false))
            if (controller->isGlobal) {
                game->global = controller;
                return controller;
            }
    UIStateController* found = nullptr;
    if (auto* list = LifetimeManagement::Lifetime::GetList<UIStateController>()) {
        for (UIStateController* controller : *list) {
            if (!controller || !controller->isGlobal) continue;
            if (!found)
                found = controller;
            else
                engine::Log::Error("More than one global UIStateController!");
        }
    }
    // May store null, which does no harm: the next call finds no cached controller and searches
    // again.
    game->global = found;
    return found;
}

UIStateController::State& UIStateController::AddState(std::string name,
                                                      std::vector<engine::Ref<UIPanel>> uiPanels,
                                                      bool isAdditive, bool hidePrevious) {
    // The vector holds pointers, so the returned reference stays valid when later screens make it
    // grow.
    states.push_back(std::make_shared<State>(std::move(name), std::move(uiPanels), isAdditive, hidePrevious));
    return *states.back();
}

UIStateController::State* UIStateController::FindState(std::string_view stateName) const {
    for (const auto& state : states)
        if (state && state->name == stateName) return state.get();
    return nullptr;
}

engine::Animator* UIStateController::animator() const {
    return GetComponent<engine::Animator>();
}

UIStateController::State* UIStateController::CurrentState() const {
    return statesStack.empty() ? nullptr : statesStack.back().get();
}

// ---- requests ----

void UIStateController::SetTrigger(std::string_view triggerName) {
    if (delay > 0) return;
    engine::Animator* graph = animator();
    if (!graph) throw NullReferenceException("UIStateController on \"" + name() + "\" has no screen graph");
    graph->SetTrigger(triggerName);
}

void UIStateController::SetState(std::string_view stateName) {
    if (delay > 0) return;
    State* target = FindState(stateName);
    if (!target) throw NullReferenceException(std::string(stateName));
    SetStateInternal(target);
}

void UIStateController::SetState(State* targetState) {
    if (delay > 0) return;
    SetStateInternal(targetState);
}

void UIStateController::SetGlobalState(std::string_view stateName) {
    UIStateController* global = Instance();
    State* target = global ? global->FindState(stateName) : nullptr;
    // A missing global controller and an unknown name both end here, with the same message.
    if (!target) {
        engine::Log::Error("Setting state " + std::string(stateName) + " failed");
        throw NullReferenceException(std::string(stateName));
    }
    // Skips the lock test but still sets the lock, so ordinary requests right after it are
    // dropped.
    global->SetStateInternal(target);
}

void UIStateController::SetGlobalState(State* targetState) {
    UIStateController* global = Instance();
    if (!global) throw NullReferenceException("There is no global UIStateController");
    global->SetStateInternal(targetState);
}

void UIStateController::CloseCurrentState() {
    // The bottom screen cannot be closed this way, as nothing would be left to show.
    if (delay > 0 || statesStack.size() < 2) return;
    // Holds the screen past pop_back, which may drop the stack's share in it. The pop comes first
    // so that CurrentState gives the screen below.
    std::shared_ptr<State> top = statesStack.back();
    statesStack.pop_back();
    State* below = CurrentState();
    Lock();
    top->Deactivate(below);
    // Reopens panels that an overlay with hidePrevious had closed; those still open are left as
    // they are. Nothing is pushed, so onChangeState stays silent and only StateChanged is raised.
    below->Activate();
    StateChanged().Invoke(below);
}

// ---- switching ----

bool UIStateController::StackHolds(const State* state) const {
    return std::any_of(statesStack.begin(), statesStack.end(),
                       [&](const std::shared_ptr<State>& s) { return s.get() == state; });
}

// A state that is not one of `states` is stacked without being owned: its owner keeps it alive.
std::shared_ptr<UIStateController::State> UIStateController::Owned(State* state) const {
    for (const auto& s : states)
        if (s.get() == state) return s;
    // The aliasing constructor with an empty owner gives a pointer that is not null but counts no
    // references, so such a state must outlive its time on the stack.
    return std::shared_ptr<State>(std::shared_ptr<State>(), state);
}

UIStateController::State& UIStateController::FirstState() {
    if (states.empty() || !states.front())
        throw std::out_of_range("UIStateController on \"" + name() + "\" has no first state to launch");
    return *states.front();
}

void UIStateController::SetStateInternal(State* target) {
    if (!target)
        throw NullReferenceException("UIStateController on \"" + name() + "\": no state to switch to");
    // Asking for the screen already on top costs no lock and raises no event.
    if (target == CurrentState()) return;
    // Locked before any panel moves, so that a request made by a listener during the switch is
    // dropped instead of starting a second switch inside this one.
    Lock();
    std::shared_ptr<State> owned = Owned(target);

    if (target->isAdditive) {
        // The test keeps the loop from emptying the stack and calling back() on nothing.
        if (StackHolds(target))
            while (statesStack.back().get() != target) statesStack.pop_back();
        if (target->hidePrevious) {
            // Works on a copy, from the top down, since listeners run by Deactivate may reach this
            // controller; the copy also keeps owned states alive meanwhile.
            auto stacked = statesStack;
            for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
                if (it->get() != target) (*it)->Deactivate(target);
        }
    } else {
        auto stacked = statesStack;
        // From {Home, Overlay} to a page Shop, Overlay closes first, then Home, and the stack ends
        // as {Shop}. If the target is Home itself, its panels are not closed; it is pushed again
        // below.
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
            if (it->get() != target) (*it)->Deactivate(target);
        statesStack.clear();
    }

    target->Activate();
    // False only when the target is still stacked, as for an overlay that was returned to. Then
    // onChangeState is not raised, while StateChanged below is.
    if (!StackHolds(target)) {
        statesStack.push_back(owned);
        onChangeState.Invoke(target);
    }
    StateChanged().Invoke(target);
}

void UIStateController::FixSiblings() {
    // Each call moves a panel behind all its siblings, so the last one moved ends up on top: {A,
    // B} below {C} gives the order A, B, C.
    for (const auto& state : std::vector<std::shared_ptr<State>>(statesStack))
        for (const auto& ref : state->uiPanels)
            if (UIPanel* panel = ref.get()) panel->transform().SetAsLastSibling();
}

// ---- lifecycle ----

void UIStateController::Construct() {
    LifetimeBehaviour::Construct();
    for (const auto& state : std::vector<std::shared_ptr<State>>(states)) {
        if (!state) continue;
        // Reaches panels that need not lie under this controller. One that does is initialized
        // again by Initialize below, so an IInitializableUI has to bear repeated calls.
        for (const auto& ref : std::vector<engine::Ref<UIPanel>>(state->uiPanels))
            if (UIPanel* panel = ref.get())
                for (IInitializableUI* ui :
                     panel->gameObject().GetComponentsInChildren<IInitializableUI>(true))
                    ui->Initialize();
    }
}

void UIStateController::Initialize() {
    LifetimeBehaviour::Initialize();
    for (IInitializableUI* ui : GetComponentsInChildren<IInitializableUI>(true)) ui->Initialize();
    // If a switch has been made already and its lock still runs, the first screen does not replace
    // it.
    if (autoLaunchFirstState && delay <= 0) SetStateInternal(&FirstState());
}

void UIStateController::OnEnable() {
    // Before initialization this is left to Initialize. Afterwards it covers enabling again: the
    // first screen is stacked directly, without a lock and without StateChanged, and opened just
    // below.
    if (statesStack.empty() && autoLaunchFirstState && isLifetimeInitialized) {
        State& first = FirstState();
        statesStack.push_back(Owned(&first));
        onChangeState.Invoke(&first);
    }
    if (State* current = CurrentState()) current->Activate();
    TimeManagement::EnableUpdates(this);
}

void UIStateController::OnDisable() {
    // The empty stack is what lets OnEnable start over from the first screen instead of the one
    // last shown.
    statesStack.clear();
    TimeManagement::DisableUpdates(this);
}

// With frames of 0.05 s the delay goes from 0.125 to 0.075, 0.025 and -0.025, so requests pass
// again after the third counted frame. The frame number tells OnUpdate which frame not to count.
void UIStateController::Lock() {
    delay = switchDelay;
    lockFrame_ = engine::Time::frameCount();
}

void UIStateController::OnUpdate() {
    // A lock set earlier in this same frame (a switch from a first-frame step) has not lived through
    // this frame's time yet; counting it would let the next switch in before 0.125 s have passed.
    if (lockFrame_ != engine::Time::frameCount()) delay -= engine::Time::unscaledDeltaTime();
    // Written on each update, so a value set elsewhere lasts only until the next one. Lock does
    // not touch the raycaster; it goes off at the first update after a switch.
    if (auto* raycaster = GetComponent<engine::GraphicRaycaster>()) raycaster->set_enabled(delay <= 0);
    // An open panel whose object was hidden from outside only gets initialized again here: Open returns
    // at once for a panel that is open.
    if (State* current = CurrentState())
        for (const auto& ref : std::vector<engine::Ref<UIPanel>>(current->uiPanels))
            if (UIPanel* panel = ref.get();
                panel && panel->state == UIPanel::State::IsOpen && !panel->gameObject().activeInHierarchy())
                panel->Open();
}

}  // namespace Tovarin
