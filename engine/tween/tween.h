#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/ease.h"

namespace engine {

// Tweens change a value from where it is to an end value over a duration, through a getter and a setter.
//
// Timing: all tweens are stepped once per frame by the Player's AfterUpdate hook (after Update and the
// routines, before LateUpdate), in creation order. A tween's first step is on the frame after the one it
// was created in (or on the next frame, when created between frames), and that step counts that frame's
// full delta. Scaled time by default; SetUpdate(true) runs on real (unscaled) time, so the tween plays
// while the game is paused. The start value is read by the getter on the first step past the delay.
//
// Ending: when its time is up a tween sets exactly its end value (Yoyo loops with an even count end on
// the start value), calls OnUpdate, then OnComplete. Complete() does the same at once; Kill() stops it
// where it is without OnComplete. A tween whose target object is destroyed is killed silently: no more
// setter calls, no callbacks. An exception from a getter, setter or callback is logged and kills that
// tween only.
//
// Tweens belong to the running Player: a new Player starts with none, and those still running when it
// shuts down are killed. Handles are cheap copies; calls on a finished or empty handle do nothing.

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenCore;

inline float LerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 LerpValue(Vector2 a, Vector2 b, float t) {
    return Vector2::LerpUnclamped(a, b, t);
}
inline Vector3 LerpValue(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
inline Color LerpValue(Color a, Color b, float t) {
    return Color::LerpUnclamped(a, b, t);
}
inline Quaternion LerpValue(Quaternion a, Quaternion b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}
}  // namespace detail

class Tween {
  public:
    Tween() = default;

    // Scheduled and not yet completed or killed (a tween in a sequence: also while its sequence lives).
    bool IsActive() const;
    bool IsComplete() const;
    // One loop without the delay; for a sequence, its whole timeline.
    float duration() const;
    // 0 for tweens without a target.
    InstanceId targetId() const;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);  // default OutQuad; a sequence's own timeline is always linear
    // Progress through the curve: its value at t in [0, 1] is the fraction of the way from start to end.
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetUpdate(bool unscaledTime = true);
    // -1 loops forever (not allowed inside a sequence); 0 counts as 1. Not for sequences.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // One callback each; a later call replaces the earlier one.
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // A tween in a sequence is controlled through its sequence: these do nothing on it (logged).
    void Complete();
    void Kill(bool complete = false);

    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

  protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
};

// Tweens and callbacks placed on one timeline and run as one tween. Children must be fresh (not yet
// stepped, not in another sequence) and configured before they are added; their own SetUpdate is
// replaced by the sequence's. A child whose target is destroyed is skipped; the rest play on.
class Sequence : public Tween {
  public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);  // after everything so far
    Sequence& Join(const Tween& tween);    // at the start of the last one placed
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetUpdate(bool unscaledTime = true) {
        Tween::SetUpdate(unscaledTime);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }

  private:
    friend class Tweens;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    void Place(double at, const Tween& tween);
};

class Tweens {
  public:
    // A tween of the value behind getter/setter, owned by `target` (may be null: then nothing kills it
    // but Kill and KillAll()). Value types: float, Vector2, Vector3, Color, Quaternion. Needs a Player.
    template <class T>
    static Tween To(const Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
        struct Values {
            std::function<T()> get;
            std::function<void(T)> set;
            T start{};
            T end;
        };
        auto v = std::make_shared<Values>(Values{std::move(getter), std::move(setter), T{}, endValue});
        return Create(
            target, [v] { v->start = v->get(); },
            [v](float k) { v->set(detail::LerpValue(v->start, v->end, k)); },
            [v](bool atStart) { v->set(atStart ? v->start : v->end); }, duration);
    }

    static Sequence CreateSequence(const Object* target = nullptr);

    // Active top-level tweens that involve the target: their own target, or a running child's.
    static bool IsTweening(const Object* target);
    static bool IsTweening(InstanceId targetId);
    // Kills (or completes, with their callbacks) the active tweens that involve the target; a sequence
    // is handled whole. Returns how many.
    static int KillAll(const Object* target, bool complete = false);
    static int KillAll(InstanceId targetId, bool complete = false);
    static int CompleteAll(const Object* target) { return KillAll(target, true); }
    // Every tween, silently.
    static int KillAll();
    static int ActiveCount();

  private:
    static Tween Create(const Object* target, std::function<void()> readStart,
                        std::function<void(float)> apply, std::function<void(bool)> applyEnd, float duration);
};

}  // namespace engine
