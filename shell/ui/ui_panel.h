#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "frameworks/lifetime/lifetime_behaviour.h"
#include "shell/ui/i_initializable_ui.h"
#include "shell/ui/i_reveal_animator.h"
#include "shell/ui/interface_ref.h"

namespace Tovarin {

// A rectangle of a screen that opens and closes with a short slide or zoom and a fade, opens the panels
// below it with it, and reports Revealed and Closed. Every animation runs on real time, so panels move
// while the game is paused.
//
// Open: Revealed is raised before the motion starts (or, with reveal animators, once they have all
// finished; then nothing is moved, faded or activated). Close: Closed is raised at once, the motion runs
// in animationTime * 0.5, and the object is deactivated animationTime * 0.5 s of real time later (on the
// next frame when onClose is None). Opening again before that deactivation cancels it.
class UIPanel : public LifetimeManagement::LifetimeBehaviour, public IInitializableUI {
  public:
    enum class State { Undefined = 0, IsOpen = 1, IsClosed = 2 };
    enum class AnimationType { None = 0, Left = 1, Right = 2, Top = 3, Down = 4, Middle = 5 };

    engine::Event<UIPanel*> Revealed;
    engine::Event<UIPanel*> Closed;

    std::vector<InterfaceRef<IRevealAnimator>> revealAnimators;
    std::vector<InterfaceRef<IHideAnimator>> hideAnimators;  // authored; closing does not use them
    std::vector<InterfaceRef<IRevealAnimator>> awaitRevealAnimators;
    std::vector<InterfaceRef<IHideAnimator>> awaitHideAnimators;

    State state = State::Undefined;
    // Closed whenever this panel opens.
    std::vector<engine::Ref<UIPanel>> hidePanels;
    // Taken when initialized: the own rectangle and the nearest panel above.
    engine::Ref<engine::RectTransform> rect;
    bool useAlpha = false;
    float animationTime = 0.25f;
    AnimationType onOpen = AnimationType::None;
    AnimationType onClose = AnimationType::None;
    engine::Ref<UIPanel> parent;
    // The screen canvas whose scale turns screen pixels into anchored units; the root's when not set.
    engine::Ref<engine::RectTransform> canvasRect;
    bool rebuildLayoutOnEnable = false;
    engine::Sequence animationSequence;

    // Authored flags that no code reads.
    bool registerInStack = false;
    bool isAdditive = false;
    bool hidePrevious = false;
    bool canvasEnable = false;
    bool lockSibling = false;

    virtual void Open();
    virtual void Close();

  protected:
    // Runs the lifecycle's first-frame step if it has not run, then takes rect, parent and canvasRect.
    void InitializeUI() override;

  private:
    void PlayOpenAnimation();
    void PlayCloseAnimation();
    void OnRevealAnimatorDone(IRevealAnimator* animator);
    void CancelPendingDeactivation();
    engine::Vector2 CanvasScale() const;
    static engine::Routine DeactivateLater(engine::Ref<UIPanel> panel, float seconds, long ticket);

    // Identifies the close whose deactivation may still run; any later Open or Close supersedes it.
    long closeTicket_ = 0;
    engine::Ref<engine::Behaviour> deactivationHost_;
    engine::RoutineHandle deactivation_;
};

}  // namespace Tovarin
