/*
 * Opens and closes a screen panel by running a tween sequence on its rectangle and, if asked, a
 * fade on its CanvasGroup. Open and Close change the state at once, while the deactivation after a
 * close is left to a routine on another object. Both share the pending deactivation and its
 * ticket, so a newer call makes an older routine harmless. With reveal animators, Open waits for
 * their callbacks instead of playing its own motion.
 */
#include "shell/ui/ui_panel.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "frameworks/time/time_manager.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin {

namespace {

engine::Tween TweenAnchoredPosition(engine::RectTransform* rect, engine::Vector2 to, float duration) {
    return engine::Tweens::To<engine::Vector2>(
        rect, [rect] { return rect->anchoredPosition(); },
        [rect](engine::Vector2 v) { rect->set_anchoredPosition(v); }, to, duration);
}

engine::Tween TweenSizeDelta(engine::RectTransform* rect, engine::Vector2 to, float duration) {
    return engine::Tweens::To<engine::Vector2>(
        rect, [rect] { return rect->sizeDelta(); }, [rect](engine::Vector2 v) { rect->set_sizeDelta(v); }, to,
        duration);
}

engine::Tween TweenAlpha(engine::CanvasGroup* group, float to, float duration) {
    return engine::Tweens::To<float>(
        group, [group] { return group->alpha(); }, [group](float a) { group->set_alpha(a); }, to, duration);
}

// Adds the group on first use, so a panel with useAlpha needs none authored.
engine::CanvasGroup* GroupOf(engine::GameObject& object) {
    if (auto* group = object.GetComponent<engine::CanvasGroup>()) return group;
    return object.AddComponent<engine::CanvasGroup>();
}

}  // namespace

// The search for the parent panel starts one object up, because starting here could find this
// panel itself. A canvasRect that is already set is kept.
void UIPanel::InitializeUI() {
    Pick();
    rect = engine::RectTransform::Ensure(gameObject());
    engine::GameObject* above = gameObject().parent();
    parent = above ? above->GetComponentInParent<UIPanel>() : nullptr;
    if (!canvasRect) canvasRect = transform().root()->gameObject().GetComponent<engine::RectTransform>();
}

engine::Vector2 UIPanel::CanvasScale() const {
    engine::RectTransform* canvas = canvasRect.get();
    if (!canvas) return engine::Vector2(1, 1);
    (void)canvas->anchoredPosition();  // brings a root canvas's scale up to date with the screen
    engine::Vector3 scale = canvas->transform().localScale();
    // The scale is used as a divisor, so a zero component is replaced by 1.
    return engine::Vector2(scale.x != 0 ? scale.x : 1.0f, scale.y != 0 ? scale.y : 1.0f);
}

// A panel that is still closing already has the state IsClosed, so it passes the check and can be
// reopened halfway.
void UIPanel::Open() {
    IInitializableUI::Initialize();
    if (state == State::IsOpen) return;
    // A close still waiting to deactivate the object would hide a panel reported open.
    CancelPendingDeactivation();

    if (!revealAnimators.empty()) {
        // The wait list is filled completely before the first Reveal. An animator may finish
        // inside that call, and a list filled one by one would then run empty and raise Revealed
        // too early. The loop uses its own copy because finished animators are erased from the
        // wait list.
        awaitRevealAnimators = revealAnimators;
        std::vector<InterfaceRef<IRevealAnimator>> starting = revealAnimators;
        // A weak handle, since an animator may finish after the panel is gone.
        engine::Ref<UIPanel> self(this);
        for (const auto& animator : starting) {
            IRevealAnimator* a = animator.get();
            if (!a) {
                OnRevealAnimatorDone(nullptr);
                continue;
            }
            a->Reveal([self](IRevealAnimator* done) {
                if (UIPanel* panel = self.get()) panel->OnRevealAnimatorDone(done);
            });
        }
    } else {
        Revealed.Invoke(this);
        PlayOpenAnimation();
    }

    // A panel two levels down can be reached both from here and through the panel between. Its
    // state check makes the second call do nothing.
    for (UIPanel* child : GetComponentsInChildren<UIPanel>(false))
        if (child != this) child->Open();
    // Close raises Closed, whose handlers may change hidePanels, so a copy is walked.
    for (const auto& hide : std::vector<engine::Ref<UIPanel>>(hidePanels))
        if (UIPanel* p = hide.get()) p->Close();
    state = State::IsOpen;

    if (rebuildLayoutOnEnable)
        for (engine::RectTransform* r : GetComponentsInChildren<engine::RectTransform>(true))
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
}

// A destroyed animator counts as finished, so the panel is not left waiting for it forever.
void UIPanel::OnRevealAnimatorDone(IRevealAnimator* animator) {
    // A null animator matches the first entry whose object is gone, so each call removes one entry
    // at most.
    auto it = std::find_if(
        awaitRevealAnimators.begin(), awaitRevealAnimators.end(),
        [&](const InterfaceRef<IRevealAnimator>& r) { return animator ? r.get() == animator : !r.get(); });
    // A second report from the same animator finds no entry and cannot raise Revealed again.
    if (it == awaitRevealAnimators.end()) return;
    awaitRevealAnimators.erase(it);
    if (awaitRevealAnimators.empty()) Revealed.Invoke(this);
}

void UIPanel::PlayOpenAnimation() {
    gameObject().SetActive(true);
    engine::RectTransform* r = rect.get();
    // Motion still running is brought to its end first, or it would keep writing over the start
    // position set below.
    if (engine::Tweens::IsTweening(r)) engine::Tweens::CompleteAll(r);

    animationSequence = engine::Tweens::CreateSequence(r).SetUpdate(true);
    engine::Vector2 scale = CanvasScale();
    // Screen pixels become canvas units: 1920 pixels at scale 2 give w = 960, so Left starts at
    // -960, one full canvas width aside, and slides to 0.
    float w = static_cast<float>(engine::Screen::width()) / scale.x;
    float h = static_cast<float>(engine::Screen::height()) / scale.y;
    switch (onOpen) {
        case AnimationType::Left:
            r->set_anchoredPosition(engine::Vector2(-w, 0));
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(0, 0), animationTime));
            break;
        case AnimationType::Right:
            r->set_anchoredPosition(engine::Vector2(w, 0));
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(0, 0), animationTime));
            break;
        case AnimationType::Top:
            r->set_anchoredPosition(engine::Vector2(0, h));
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(0, 0), animationTime));
            break;
        case AnimationType::Down:
            r->set_anchoredPosition(engine::Vector2(0, -h));
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(0, 0), animationTime));
            break;
        case AnimationType::Middle:
            // For a rectangle stretched over its parent, sizeDelta is the size beyond the
            // parent's. The panel thus starts half a canvas larger, 480 units at w = 960, and
            // shrinks to fit.
            r->set_sizeDelta(engine::Vector2(0.5f * w, 0.5f * h));
            animationSequence.Join(TweenSizeDelta(r, engine::Vector2(0, 0), animationTime));
            break;
        case AnimationType::None:
            break;
    }
    // The fade takes half the time of the motion: 0.125 s at the default animationTime of 0.25.
    if (useAlpha) animationSequence.Join(TweenAlpha(GroupOf(gameObject()), 1.0f, animationTime * 0.5f));
}

// A panel in state Undefined is closed as well, so one that was never opened also raises Closed
// and gets deactivated.
void UIPanel::Close() {
    IInitializableUI::Initialize();
    if (state == State::IsClosed) return;
    PlayCloseAnimation();
    Closed.Invoke(this);
    state = State::IsClosed;
}

void UIPanel::PlayCloseAnimation() {
    engine::RectTransform* r = rect.get();
    engine::Tweens::CompleteAll(r);
    animationSequence = engine::Tweens::CreateSequence(r).SetUpdate(true);
    engine::Vector2 scale = CanvasScale();
    float w = static_cast<float>(engine::Screen::width()) / scale.x;
    float h = static_cast<float>(engine::Screen::height()) / scale.y;
    float duration = animationTime * 0.5f;
    switch (onClose) {
        case AnimationType::Left:
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(-w, 0), duration));
            break;
        case AnimationType::Right:
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(w, 0), duration));
            break;
        case AnimationType::Top:
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(0, h), duration));
            break;
        case AnimationType::Down:
            animationSequence.Join(TweenAnchoredPosition(r, engine::Vector2(0, -h), duration));
            break;
        case AnimationType::Middle:
            // The zoom changes only the size, so the panel is centred first.
            r->set_anchoredPosition(engine::Vector2(0, 0));
            animationSequence.Join(TweenSizeDelta(r, engine::Vector2(0.25f * w, 0.25f * h), duration));
            break;
        case AnimationType::None:
            break;
    }
    if (useAlpha) animationSequence.Join(TweenAlpha(GroupOf(gameObject()), 0.0f, animationTime * 0.25f));

    // Must come before the ticket is read below, because it raises the number. A ticket read
    // earlier would be outdated, and the routine would end without hiding the panel.
    CancelPendingDeactivation();
    float wait = onClose != AnimationType::None ? animationTime * 0.5f : 0.0f;
    long ticket = closeTicket_;
    engine::Behaviour* host = nullptr;
    // An inactive controller is passed over as host, and the TimeManager takes the wait instead.
    auto* controller = GetComponentInParent<UIStateController>();
    if (controller && controller->gameObject().activeInHierarchy())
        host = controller;
    else
        host = TimeManagement::TimeManager::Instance();
    if (host) deactivation_ = host->StartRoutine(DeactivateLater(this, wait, ticket));
    if (!deactivation_) {
        // Nothing can host the wait (no driver, or the game is shutting down): hide at once.
        gameObject().SetActive(false);
        return;
    }
    deactivationHost_ = host;
    // The controller is given the handle only when it hosts the routine itself.
    if (host == controller) controller->closeRoutine = deactivation_;
}

// Works in two ways: the routine is stopped on its host, and the raised ticket turns away one that
// resumes all the same. Open, Close, Open on a new panel gives tickets 1, 2 and 3, so the routine
// holding 2 ends without effect.
void UIPanel::CancelPendingDeactivation() {
    ++closeTicket_;
    if (engine::Behaviour* host = deactivationHost_.get(); host && deactivation_)
        host->StopRoutine(deactivation_);
    deactivationHost_.reset();
    deactivation_ = {};
}

// Static and given a handle by value, because the routine runs on another object and may outlive
// the panel. The parameters are copied into the coroutine and stay valid across the wait.
engine::Routine UIPanel::DeactivateLater(engine::Ref<UIPanel> panel, float seconds, long ticket) {
    if (seconds > 0)
        co_await engine::WaitForSecondsRealtime{seconds};
    else
        co_await engine::NextFrame{};
    UIPanel* p = panel.get();
    if (!p || p->closeTicket_ != ticket) co_return;
    // Forgets the routine before hiding the object, so a later cancel does not try to stop one
    // that has already done its work.
    p->deactivationHost_.reset();
    p->deactivation_ = {};
    p->gameObject().SetActive(false);
    p->state = State::IsClosed;
}

}  // namespace Tovarin
