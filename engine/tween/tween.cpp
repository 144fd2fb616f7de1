/*
 * Steps tweens once per frame until each is completed or killed. A Tween handle shares its
 * TweenCore with the Player's TweenSystem, whose Step adds the frame's delta to each eligible
 * top-level core and calls Advance, which turns elapsed time into eased progress or, for a
 * sequence, into times for its children. Ending a tween only sets its end state; the core leaves
 * the list at the close of a step. Callbacks may end tweens while they are being processed, which
 * is why finished() is tested again after them.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {

namespace detail {

struct TweenCore {
    enum class End { None, Completed, Killed };

    // Runs once, when the delay is over, so the start value is the one the target holds then and
    // not at creation.
    std::function<void()> readStart;
    std::function<void(float)> apply;
    // The argument is true when the tween must come to rest on its start value.
    std::function<void(bool)> applyEnd;
    float length = 0;  // one loop
    float delay = 0;
    Ease ease = Ease::OutQuad;
    // Takes precedence over ease when set.
    std::shared_ptr<const AnimationCurve> curve;
    bool unscaled = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Without this record the tween has no target and counts as alive; with it, a null object
    // means the target is gone.
    std::shared_ptr<ObjectLife> targetLife;
    InstanceId targetId = 0;

    long createdFrame = 0;
    // Includes the delay. Only top-level tweens accumulate it; a child gets its time from its
    // sequence.
    double elapsed = 0;
    bool started = false;
    // Set by the first step, even during the delay when started is still false, so that Place can
    // refuse a tween whose time is already running.
    bool stepped = false;
    End end = End::None;
    // Weak because the sequence already owns its children through items; a strong pointer back
    // would form a cycle and leak both.
    std::weak_ptr<TweenCore> parent;

    // Holds either a tween or a callback, placed at seconds after the sequence's own delay.
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    bool isSequence = false;
    std::vector<Item> items;
    double lastPlacedAt = 0;
    double intervalEnd = 0;

    bool finished() const { return end != End::None; }
    bool nested() const { return !parent.expired(); }
    bool targetAlive() const { return !targetLife || targetLife->object; }
};

}  // namespace detail

namespace {

using detail::TweenCore;
constexpr double kForever = std::numeric_limits<double>::infinity();

// Time from the end of the delay to the end of the last loop (or of the last child).
double Span(const TweenCore& c) {
    if (c.isSequence) {
        // An interval has no item, so its end is kept apart and counts even when nothing follows
        // it.
        double span = c.intervalEnd;
        // A child placed at 2 with a delay of 0.5 and two loops of 1 s ends at 2 + 0.5 + 2 = 4.5.
        for (const auto& item : c.items)
            span = std::max(span, item.at + (item.tween ? item.tween->delay + Span(*item.tween) : 0.0));
        return span;
    }
    if (c.loops < 0) return kForever;
    return static_cast<double>(c.length) * c.loops;
}

// Two yoyo loops go out and back and rest at the start; three rest at the end value. Endless loops
// give false, so completing one lands on the end value.
bool EndsOnStart(const TweenCore& c) {
    return c.loopType == LoopType::Yoyo && c.loops > 0 && c.loops % 2 == 0;
}

void Finish(TweenCore& c) {
    // Set before the callback runs, so the callback sees the tween as complete, and completing or
    // killing it again from there does nothing.
    c.end = TweenCore::End::Completed;
    if (c.onComplete) {
        auto callback = c.onComplete;  // the callback may replace it
        callback();
    }
}

void Begin(TweenCore& c) {
    if (c.started) return;
    c.started = true;
    if (c.readStart) c.readStart();
}

// Jumps to the end state, ignoring the delay and the time left. Children of a sequence complete in
// the order they were added, not by their times, and callbacks that already fired are not
// repeated.
void CompleteNow(TweenCore& c) {
    if (c.finished()) return;
    if (!c.targetAlive()) {
        c.end = TweenCore::End::Killed;
        return;
    }
    Begin(c);
    if (c.isSequence) {
        for (size_t i = 0; i < c.items.size(); ++i) {
            auto& item = c.items[i];
            if (item.tween) {
                CompleteNow(*item.tween);
            } else if (!item.fired) {
                item.fired = true;
                item.callback();
            }
            // A child's callback may have ended this sequence; the remaining items are then left
            // alone.
            if (c.finished()) return;
        }
    } else {
        c.applyEnd(EndsOnStart(c));
    }
    if (c.onUpdate) c.onUpdate();
    if (!c.finished()) Finish(c);
}

// Moves a tween to `t` seconds after its own start (its delay included). True once it has ended.
bool Advance(TweenCore& c, double t) {
    if (c.finished()) return true;
    if (t < c.delay) return false;
    double p = t - c.delay;
    Begin(c);
    if (c.isSequence) {
        for (size_t i = 0; i < c.items.size(); ++i) {
            auto& item = c.items[i];
            if (p < item.at) continue;
            if (item.tween) {
                // A lost target ends only that child; the sequence carries on with its other
                // items.
                if (!item.tween->targetAlive()) item.tween->end = TweenCore::End::Killed;
                // The child's clock starts at its place: with the sequence at 3 and the child at
                // 2, it is moved to 1.
                Advance(*item.tween, p - item.at);
            } else if (!item.fired) {
                item.fired = true;
                item.callback();
            }
            if (c.finished()) return true;
        }
        // Decided by time alone, so a child that was killed early does not shorten the sequence.
        bool done = p >= Span(c);
        if (c.onUpdate) c.onUpdate();
        if (done && !c.finished()) Finish(c);
        return c.finished();
    }
    double span = Span(c);
    // The length test comes first because an endless tween has an infinite span, and a zero length
    // would divide by zero below.
    if (c.length <= 0 || p >= span) {
        c.applyEnd(EndsOnStart(c));
        if (c.onUpdate) c.onUpdate();
        if (!c.finished()) Finish(c);
        return true;
    }
    // With a length of 2 and p = 3.5, loop is 1 and k is 0.75; under Yoyo the odd loop runs
    // backwards, so k becomes 0.25. The flip comes before easing, so the way back retraces the
    // same values.
    double loop = std::floor(p / c.length);
    float k = static_cast<float>((p - loop * c.length) / c.length);
    if (c.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) k = 1.0f - k;
    float eased = c.curve ? c.curve->Evaluate(k) : EvaluateEase(c.ease, k);
    c.apply(eased);
    if (c.onUpdate) c.onUpdate();
    return c.finished();
}

// A sequence involves a target when an unfinished child at any depth does, so killing by target
// ends the whole sequence and not just that child.
bool Involves(const TweenCore& c, InstanceId id) {
    if (c.finished()) return false;
    if (c.targetLife && c.targetId == id) return true;
    for (const auto& item : c.items)
        if (item.tween && Involves(*item.tween, id)) return true;
    return false;
}

// The running Player's tweens, stepped from its AfterUpdate hook. Made with the Player's first tween; a
// tween left running when the Player goes is killed then, so its handles read as over.
class TweenSystem {
  public:
    explicit TweenSystem(Player& player) {
        // The hook captures this, so the system must stay at one address; the deleted copy
        // operations also rule out moves.
        player.AddHook(FramePhase::AfterUpdate, [this] { Step(); });
    }
    ~TweenSystem() { KillEverything(); }
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The running Player's system; one is made with the first tween.
    static TweenSystem& ForNewTween() {
        Player* current = Player::Current();
        if (!current) throw std::logic_error("tweens need a running Player");
        return current->Service<TweenSystem>();
    }
    // Null while the running Player has made no tween, and without a Player.
    static TweenSystem* Find() {
        Player* current = Player::Current();
        return current ? current->FindService<TweenSystem>() : nullptr;
    }

    void Add(std::shared_ptr<TweenCore> core) {
        // A tween made in frame 10 is first stepped in frame 11, even if it was added before frame
        // 10's step.
        core->createdFrame = Time::frameCount();
        tweens_.push_back(std::move(core));
    }

    // Returns a copy of the list, so callers can run callbacks that add tweens without disturbing
    // their own loop.
    std::vector<std::shared_ptr<TweenCore>> Active() const {
        std::vector<std::shared_ptr<TweenCore>> out;
        for (const auto& c : tweens_)
            if (!c->finished() && !c->nested()) out.push_back(c);
        return out;
    }

    int KillEverything() {
        int count = 0;
        for (auto& c : Active()) {
            c->end = TweenCore::End::Killed;
            ++count;
        }
        return count;  // swept by the next step; clearing here could pull the list from under a step
    }

  private:
    void Step() {
        long frame = Time::frameCount();
        // Tweens made by callbacks are appended and wait for the next frame.
        size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            // A copy, not a reference: a callback that adds a tween can reallocate the vector
            // while this one is being advanced.
            std::shared_ptr<TweenCore> c = tweens_[i];
            if (c->finished() || c->nested() || c->createdFrame >= frame) continue;
            if (!c->targetAlive()) {
                c->end = TweenCore::End::Killed;
                continue;
            }
            // Unscaled tweens keep moving at a time scale of 0. For children the sequence's choice
            // applies, as their own flag is not read.
            c->elapsed += c->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
            c->stepped = true;
            try {
                Advance(*c, c->elapsed);
            } catch (...) {
                // An exception ends this tween alone; the others still get their step.
                c->end = TweenCore::End::Killed;
                Log::CurrentException();
            }
        }
        // The only place where cores are erased, so indices hold during the loop above. Nested
        // cores go too, since their sequence now keeps them alive.
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                     [](const auto& c) { return c->finished() || c->nested(); }),
                      tweens_.end());
    }

    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

// The running Player's active top-level tweens (none without a Player).
std::vector<std::shared_ptr<TweenCore>> ActiveTweens() {
    TweenSystem* system = TweenSystem::Find();
    return system ? system->Active() : std::vector<std::shared_ptr<TweenCore>>{};
}

// Gives completions requested outside a step the same treatment of exceptions as Step: log, kill,
// and do not pass them to the caller.
void Guarded(TweenCore& c, void (*action)(TweenCore&)) {
    try {
        action(c);
    } catch (...) {
        c.end = TweenCore::End::Killed;
        Log::CurrentException();
    }
}

}  // namespace

bool Tween::IsActive() const {
    if (!core_ || core_->finished()) return false;
    // Killing a sequence does not mark its children, so a child's handle must look up through its
    // ancestors.
    for (auto p = core_->parent.lock(); p; p = p->parent.lock())
        if (p->finished()) return false;
    return true;
}

bool Tween::IsComplete() const {
    return core_ && core_->end == TweenCore::End::Completed;
}

float Tween::duration() const {
    if (!core_) return 0;
    // For a sequence this is the full span with the children's delays and loops; for a plain tween
    // it is one loop without delay.
    return core_->isSequence ? static_cast<float>(Span(*core_)) : core_->length;
}

InstanceId Tween::targetId() const {
    return core_ && core_->targetLife ? core_->targetId : 0;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_ && !core_->isSequence) {
        core_->ease = ease;
        // A curve left in place would win over the new ease.
        core_->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (core_ && !core_->isSequence) core_->curve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!core_) return *this;
    if (core_->isSequence) throw std::logic_error("a sequence does not loop");
    if (loops < 0 && core_->nested()) throw std::logic_error("a tween in a sequence cannot loop forever");
    // 0 becomes a single loop, and any negative count is stored as -1.
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) core_->onUpdate = std::move(callback);
    return *this;
}

void Tween::Complete() {
    if (!core_ || core_->finished()) return;
    if (core_->nested()) {
        Log::Warning("A tween in a sequence is completed through its sequence");
        return;
    }
    Guarded(*core_, CompleteNow);
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->finished()) return;
    if (core_->nested()) {
        Log::Warning("A tween in a sequence is killed through its sequence");
        return;
    }
    if (complete)
        Guarded(*core_, CompleteNow);
    else
        core_->end = TweenCore::End::Killed;
}

void Sequence::Place(double at, const Tween& tween) {
    if (!core_) throw std::logic_error("the sequence is empty; make it with Tweens::CreateSequence");
    // The started flag is set only after the delay, so a sequence can still be extended while it
    // waits.
    if (core_->started || core_->finished())
        throw std::logic_error("a sequence cannot change once it has started");
    const auto& child = tween.core_;
    if (!child || child.get() == core_.get())
        throw std::invalid_argument("a sequence needs a tween to place");
    if (child->stepped || child->started || child->finished() || child->nested())
        throw std::logic_error("only a fresh tween, in no other sequence, can be placed in a sequence");
    // An endless child would give the sequence an infinite span, and it could never finish by
    // time.
    if (!child->isSequence && child->loops < 0)
        throw std::logic_error("a tween in a sequence cannot loop forever");
    // From here the child counts as nested, so Step stops driving it and drops it from the list.
    child->parent = core_;
    core_->items.push_back(TweenCore::Item{std::max(0.0, at), child, {}, false});
    core_->lastPlacedAt = std::max(0.0, at);
}

Sequence& Sequence::Append(const Tween& tween) {
    Place(core_ ? Span(*core_) : 0.0, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Starts together with the tween placed last; callbacks and intervals added since then do not
    // move that point.
    Place(core_ ? core_->lastPlacedAt : 0.0, tween);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    Place(atPosition, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // With a span of 2, an interval of 0.5 moves the end to 2.5, where the next Append goes.
    if (core_) core_->intervalEnd = Span(*core_) + std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(core_ ? static_cast<float>(Span(*core_)) : 0.0f, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (!core_) throw std::logic_error("the sequence is empty; make it with Tweens::CreateSequence");
    if (core_->started || core_->finished())
        throw std::logic_error("a sequence cannot change once it has started");
    double at = std::max(0.0f, atPosition);
    core_->items.push_back(TweenCore::Item{at, nullptr, std::move(callback), false});
    return *this;
}

Tween Tweens::Create(const Object* target, std::function<void()> readStart, std::function<void(float)> apply,
                     std::function<void(bool)> applyEnd, float duration) {
    auto core = std::make_shared<TweenCore>();
    core->readStart = std::move(readStart);
    core->apply = std::move(apply);
    core->applyEnd = std::move(applyEnd);
    core->length = std::max(0.0f, duration);
    if (target) {
        core->targetLife = target->life();
        core->targetId = target->GetInstanceID();
    }
    // Throws without a running Player, so no handle is returned for a tween that nothing would
    // step.
    TweenSystem::ForNewTween().Add(core);
    return Tween(core);
}

Sequence Tweens::CreateSequence(const Object* target) {
    auto core = std::make_shared<TweenCore>();
    core->isSequence = true;
    core->ease = Ease::Linear;
    if (target) {
        core->targetLife = target->life();
        core->targetId = target->GetInstanceID();
    }
    TweenSystem::ForNewTween().Add(core);
    return Sequence(core);
}

bool Tweens::IsTweening(const Object* target) {
    return target && IsTweening(target->GetInstanceID());
}

bool Tweens::IsTweening(InstanceId targetId) {
    for (const auto& c : ActiveTweens())
        if (Involves(*c, targetId)) return true;
    return false;
}

int Tweens::KillAll(const Object* target, bool complete) {
    return target ? KillAll(target->GetInstanceID(), complete) : 0;
}

int Tweens::KillAll(InstanceId targetId, bool complete) {
    int count = 0;
    for (const auto& c : ActiveTweens()) {
        // Tested at each turn, because completing an earlier tween can end a later one in this
        // list, which then is not counted.
        if (!Involves(*c, targetId)) continue;
        ++count;
        if (complete)
            Guarded(*c, CompleteNow);
        else
            c->end = TweenCore::End::Killed;
    }
    return count;
}

int Tweens::KillAll() {
    TweenSystem* system = TweenSystem::Find();
    return system ? system->KillEverything() : 0;
}

int Tweens::ActiveCount() {
    // A sequence counts as one, however many children it holds.
    return static_cast<int>(ActiveTweens().size());
}

}  // namespace engine
