#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "frameworks/time/engine_component.h"
#include "frameworks/time/updatable.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin {

class UICanvasType;

// Switches screens. A screen (State) is a named list of panels; open screens stand on a stack whose top
// is CurrentState, so an additive overlay can open above a page and be closed back to it. Which trigger
// leads from which screen to which is not code: it is the screen graph, an engine::Animator on this
// controller's object, whose states carry UINode behaviours that call SetState with their screen's name.
//
// After every switch requests are ignored (dropped, not queued) for 0.125 s of real time, and the
// GraphicRaycaster on this object, if any, is off for that time. Triggers fired on the graph directly
// are not held back by that lock.
//
// One controller is the global one (isGlobal, the main screen); others are local (tabbed pages).
class UIStateController : public TimeManagement::EngineComponentOf<LifetimeManagement::LifetimeBehaviour,
                                                                   TimeManagement::IUpdatable> {
  public:
    static constexpr float switchDelay = 0.125f;

    class State {
      public:
        State() = default;
        State(std::string name, std::vector<engine::Ref<UIPanel>> uiPanels, bool isAdditive = false,
              bool hidePrevious = false)
            : name(std::move(name)),
              uiPanels(std::move(uiPanels)),
              isAdditive(isAdditive),
              hidePrevious(hidePrevious) {}
        virtual ~State() = default;

        // Also the name of its graph state and of that state's UINode.panelName.
        std::string name;
        // In opening order.
        std::vector<engine::Ref<UIPanel>> uiPanels;
        // Opens above the current stack instead of replacing it.
        bool isAdditive = false;
        // For an additive screen: close the panels of the screens below it.
        bool hidePrevious = false;

        // Opens every panel in list order.
        virtual void Activate();
        // Closes every panel in list order except the parent panel of the first one and the panels the
        // target screen has too, so panels shared by both screens stay open without animating.
        virtual void Deactivate(State* targetState);
    };

    // Tags this controller for UICanvasType::GetInstance.
    engine::Ref<UICanvasType> canvasType;
    // The input lock: set to switchDelay at each switch and counted down by real frame time (it keeps
    // falling below 0); requests are taken only while it is at or below 0.
    float delay = 0;
    // Every screen; the first is the start screen.
    std::vector<std::shared_ptr<State>> states;
    // Enter states[0] when initialized and when enabled again.
    bool autoLaunchFirstState = false;
    // Raised when a state is pushed onto the stack.
    engine::Event<State*> onChangeState;
    bool isGlobal = false;
    // Handles of panel routines hosted here (the last panel close is kept in closeRoutine).
    engine::RoutineHandle openRoutine;
    engine::RoutineHandle closeRoutine;

    // Raised after every switch of any controller of the current game, with its new top state. Throws
    // std::logic_error when no game runs.
    static engine::Event<State*>& StateChanged();

    // The game's global controller: the first active one with isGlobal, else the first global one the
    // lifetime registry lists (each further one logs "More than one global UIStateController!"). Kept for
    // the game once found.
    static UIStateController* Instance();

    // Appends a screen to states.
    State& AddState(std::string name, std::vector<engine::Ref<UIPanel>> uiPanels, bool isAdditive = false,
                    bool hidePrevious = false);
    // The first state of that name (ordinal), or null.
    State* FindState(std::string_view stateName) const;

    // Outside the lock: fire the named trigger on the screen graph. During the lock: nothing.
    void SetTrigger(std::string_view triggerName);
    // Outside the lock: switch to the first state of that name; throws NullReferenceException with the
    // name as its text when there is none. During the lock nothing is looked up.
    void SetState(std::string_view stateName);
    void SetState(State* targetState);
    // Switch the global controller without the lock test. An unknown name logs
    // "Setting state <name> failed" and throws NullReferenceException.
    static void SetGlobalState(std::string_view stateName);
    static void SetGlobalState(State* targetState);
    // Outside the lock, with an overlay open: close the top screen and show the one below again.
    void CloseCurrentState();

    // The top of the stack, or null.
    State* CurrentState() const;
    // Bottom first.
    const std::vector<std::shared_ptr<State>>& StatesStack() const { return statesStack; }

    // Puts the panels of the stacked screens into drawing order, bottom screen first, each screen's
    // panels in list order, so higher screens draw above lower ones.
    void FixSiblings();

    // The screen graph on this object (null when there is none).
    engine::Animator* animator() const;

    void OnUpdate() override;

  protected:
    void Construct() override;
    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetStateInternal(State* target);
    void Lock();
    bool StackHolds(const State* state) const;
    std::shared_ptr<State> Owned(State* state) const;
    State& FirstState();

    std::vector<std::shared_ptr<State>> statesStack;
    long lockFrame_ = -1;
};

}  // namespace Tovarin
