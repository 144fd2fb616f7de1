/*
 * Drives one game instance: Step moves the clock and then runs hooks, starts, fixed steps,
 * updates, routines, destruction and scene work in a fixed sequence. Behaviours sit in one main
 * list plus one list per callback they override, and each behaviour remembers its slots.
 * Unregistering nulls those slots, so a walk in progress stays valid, and CompactBehaviours closes
 * the gaps at the end of the frame. Destroy requests wait in a queue that RunDestroys empties at
 * set points of the frame. Behaviour callbacks and hooks run through Guarded, so one that throws
 * is logged and the frame goes on.
 */
#include "engine/time/player.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/jobs/jobs.h"
#include "engine/time/time.h"

namespace engine {

namespace {
Player* g_current = nullptr;

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (...) {
        // Must stay inside the catch block, since the exception being handled is current only
        // there.
        Log::CurrentException();
    }
}
}  // namespace

Player* Player::Current() {
    return g_current;
}

// Called once per type, from the static in ServiceIndex. The counter is atomic so that types first
// used on different threads still get different numbers.
size_t detail::NextServiceIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

Player::Player(PlayerOptions options)
    : options_(options), scenes_(options.framesToLoadScene), jobExecutor_(options.jobExecutor) {
    // A throw here leaves g_current with the running Player: the destructor of an object whose
    // constructor threw does not run, so it cannot clear the pointer.
    if (g_current) throw std::logic_error("only one Player may run at a time");
    g_current = this;
    clock_.fixedDeltaTime = options.fixedDeltaTime;
    clock_.maximumDeltaTime = options.maximumDeltaTime;
}

// Quit callbacks come first, while the objects still exist. Routines are stopped again after
// DestroyAll to catch those started during destruction. Hooks go before services because a hook
// may refer to one, and g_current is cleared last so Current() still answers during the teardown.
Player::~Player() {
    Quit();
    shuttingDown_ = true;
    // No worker may still run a job once the objects around it are freed.
    Jobs::CompleteAll();
    routines_.StopEverything();
    scenes_.DestroyAll();
    routines_.StopEverything();
    hooks_.clear();
    // From here Service() throws instead of making anything, so the table cannot grow while the
    // loop below walks it.
    freeingServices_ = true;
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
    services_.clear();
    g_current = nullptr;
}

void Player::Quit() {
    if (quit_) return;
    // Set before the walk, so an OnApplicationQuit that calls Quit again returns at once.
    quit_ = true;
    ForEachBehaviour([](Behaviour* b) {
        Component& c = *b;
        if (c.awoken_) Guarded([&] { b->OnApplicationQuit(); });
    });
}

int Player::AddHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

void Player::RemoveHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void Player::RunHooks(FramePhase phase) {
    // Works on a copy so a hook may add or remove hooks. One added now first runs the next time
    // its phase comes; one removed now still runs in this pass.
    auto snapshot = hooks_;
    for (auto& h : snapshot)
        if (h.phase == phase) Guarded(h.run);
}

namespace {

// Which per-frame callbacks a behaviour's class overrides, found by comparing the functions its virtual
// calls reach with those of a behaviour that overrides nothing. Where the compiler cannot tell, every
// behaviour counts as using every callback, which is only slower.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
struct CallbackProbe {
    using Target = void (*)(Behaviour*);
    // Uses the GCC conversion of a bound member pointer to a plain function address, which yields
    // the function a virtual call on b would reach.
    template <class Callback>
    static Target Of(Behaviour* b, Callback callback) {
        return reinterpret_cast<Target>(b->*callback);
    }
};
#pragma GCC diagnostic pop
constexpr bool kCanProbeCallbacks = true;
#else
// Never called; keeps the probing branch well-formed for compilers without the conversion.
struct CallbackProbe {
    template <class Callback>
    static const void* Of(Behaviour*, Callback) {
        return nullptr;
    }
};
constexpr bool kCanProbeCallbacks = false;
#endif

}  // namespace

// The behaviour must be fully constructed: inside a base constructor virtual calls reach the base
// versions, and its overrides would go unnoticed.
std::array<bool, Player::kPhaseCount> Player::UsedCallbacks(Behaviour* behaviour) {
    if constexpr (!kCanProbeCallbacks) {
        return {true, true, true};
    } else {
        struct Plain final : Behaviour {};
        // Made once and kept for the life of the process.
        static Plain* const plain = new Plain();
        // The entries follow the order of the Phase enumeration, which callers index by. A class
        // overriding just Update gives {false, true, false}.
        return {
            CallbackProbe::Of(behaviour, &Behaviour::FixedUpdate) !=
                CallbackProbe::Of(plain, &Behaviour::FixedUpdate),
            CallbackProbe::Of(behaviour, &Behaviour::Update) != CallbackProbe::Of(plain, &Behaviour::Update),
            CallbackProbe::Of(behaviour, &Behaviour::LateUpdate) !=
                CallbackProbe::Of(plain, &Behaviour::LateUpdate)};
    }
}

// Stores the slot numbers in the behaviour so that unregistering needs no search. Appending keeps
// the lists in registration order, which is also the order of the callbacks.
void Player::RegisterBehaviour(Behaviour* behaviour) {
    behaviour->registryIndex_ = behaviours_.size();
    behaviours_.push_back(behaviour);
    std::array<bool, kPhaseCount> used = UsedCallbacks(behaviour);
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        if (!used[phase]) continue;
        behaviour->phaseIndex_[phase] = phaseLists_[phase].size();
        phaseLists_[phase].push_back(behaviour);
    }
}

void Player::UnregisterBehaviour(Behaviour* behaviour) {
    size_t i = behaviour->registryIndex_;
    // The comparison guards against a stale index. After the first call the index is the largest
    // size_t, so a second call fails the range check and changes nothing.
    if (i < behaviours_.size() && behaviours_[i] == behaviour) behaviours_[i] = nullptr;
    behaviour->registryIndex_ = static_cast<size_t>(-1);
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        size_t& k = behaviour->phaseIndex_[phase];
        auto& list = phaseLists_[phase];
        if (k < list.size() && list[k] == behaviour) list[k] = nullptr;
        k = static_cast<size_t>(-1);
    }
    behavioursDirty_ = true;
}

void Player::QueueStart(Behaviour* behaviour) {
    pendingStarts_.emplace_back(behaviour);
}

template <class F>
void Player::ForEachBehaviour(F&& call) {
    // Behaviours added during the walk wait for the next frame; freed ones are nulled, not removed.
    size_t count = behaviours_.size();
    // Walks by index because a callback may register a behaviour, and the growing vector would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b) call(b);
    }
}

template <class F>
void Player::ForEachIn(Phase phase, F&& call) {
    auto& list = phaseLists_[phase];
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b) call(b);
    }
}

void Player::RunPendingStarts() {
    // Starts queued by other Starts run in the same pass, before anyone's first Update.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        if (!b) continue;
        // A behaviour that is inactive now leaves the queue with started_ still false, so it needs
        // another QueueStart before it can start.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not tried again.
        b->started_ = true;
        Guarded([&] { b->Start(); });
    }
    pendingStarts_.clear();
}

void Player::Step(float unscaledDelta) {
    if (inFrame_) throw std::logic_error("Player::Step is not re-entrant");
    inFrame_ = true;
    // With the default maximum a 2 s hitch counts as a third of a second, and a negative delta
    // counts as 0. Unscaled time also advances by this limited value.
    float d = std::clamp(unscaledDelta, 0.0f, clock_.maximumDeltaTime);
    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = d;
    clock_.deltaTime = d * clock_.timeScale;
    clock_.unscaledTime += d;
    clock_.time += clock_.deltaTime;

    RunDestroys();  // requested between frames
    RunHooks(FramePhase::BeforeUpdate);
    RunPendingStarts();

    // Time left over carries to the next frame: with a 0.02 s step, a 0.05 s frame runs two steps
    // and keeps about 0.01 s.
    fixedAccumulator_ += clock_.deltaTime;
    int steps = 0;
    float frameDelta = clock_.deltaTime;
    // The test for a positive step prevents an endless loop, as subtracting 0 would never drain
    // the accumulator.
    while (fixedAccumulator_ >= clock_.fixedDeltaTime && clock_.fixedDeltaTime > 0) {
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        // With the default limit of 8, a 0.2 s frame runs eight steps; the ninth pass discards
        // what remains.
        if (++steps > options_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop the backlog rather than spiral
            break;
        }
        clock_.inFixedStep = true;
        // Code reading deltaTime during a fixed step sees the step length; the frame's own delta
        // is put back before Update.
        clock_.deltaTime = clock_.fixedDeltaTime;
        ForEachIn(kFixedUpdate, [](Behaviour* b) {
            if (b->started_ && b->enableState_) Guarded([&] { b->FixedUpdate(); });
        });
        if (clock_.autoSimulation) Physics::Simulate(clock_.fixedDeltaTime);
        clock_.inFixedStep = false;
        clock_.deltaTime = frameDelta;
    }

    ForEachIn(kUpdate, [](Behaviour* b) {
        if (b->started_ && b->enableState_) Guarded([&] { b->Update(); });
    });
    routines_.RunFrameStep();
    RunHooks(FramePhase::AfterUpdate);
    ForEachIn(kLateUpdate, [](Behaviour* b) {
        if (b->started_ && b->enableState_) Guarded([&] { b->LateUpdate(); });
    });
    RunHooks(FramePhase::AfterLateUpdate);
    routines_.RunEndOfFrameStep();
    RunDestroys();
    scenes_.Step();
    // Handles destroys queued by the scene step before the lists are compacted, which happens when
    // no walk over them is running.
    RunDestroys();
    CompactBehaviours();
    inFrame_ = false;
}

void Player::QueueDestroy(Object* object, float delaySeconds) {
    for (auto& p : pendingDestroys_)
        if (p.object.get() == object) {
            // A repeated request keeps the earlier moment: at time 10, delays of 5 and then 1 give
            // 11. The clock is the scaled one, so a time scale of 0 holds delayed destroys back.
            p.time = std::min(p.time, clock_.time + std::max(0.0f, delaySeconds));
            return;
        }
    pendingDestroys_.push_back(
        PendingDestroy{Ref<Object>(object), clock_.time + std::max(0.0f, delaySeconds)});
    if (delaySeconds <= 0) {
        // Marked now so lookups stop finding it; freed at the end of the frame.
        object->MarkDestroyRequested();
    }
}

void Player::RunDestroys() {
    // Destroys requested by OnDestroy callbacks are handled in the same pass.
    for (int guard = 0; guard < 64 && !pendingDestroys_.empty(); ++guard) {
        // Split off before anything is destroyed, because OnDestroy may append to
        // pendingDestroys_. Entries whose object is already gone are dropped, and after 64 rounds
        // the rest waits for the next call.
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) {
            if (!p.object) continue;
            (p.time <= clock_.time ? due : later).push_back(p);
        }
        pendingDestroys_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (Object* o = p.object.get()) DestroyNow(o);
    }
}

void Player::DestroyNow(Object* object) {
    if (!IsAlive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error(
                "Destroying the transform component is not permitted; destroy the game object instead");
            return;
        }
        DestroyComponentNow(c);
    }
}

void Player::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        b->enabled_ = false;
        b->RefreshEnableState();
        routines_.StopAll(b);
    }
    // Set before OnDestroy, so a callback that destroys this same component returns early.
    c->destroying_ = true;
    if (b && c->awoken_) Guarded([&] { b->OnDestroy(); });
    // Catches routines that OnDestroy itself started.
    if (b) routines_.StopAll(b);
    GameObject& go = c->gameObject();
    // Looked up after the callback, which may have changed the component list. The registry slots
    // are nulled before the erase so that they do not outlive the component.
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const auto& p) { return p.get() == c; });
    if (b) UnregisterBehaviour(b);
    if (it != go.components_.end()) go.components_.erase(it);
}

void Player::DestroyGameObjectNow(GameObject* root) {
    if (root->destroying_) return;
    // Gather the hierarchy, parents before children.
    std::vector<GameObject*> all;
    struct Walk {
        // Depth first: a root A with children B and C, where B has child D, gives A, B, D, C.
        static void Into(GameObject* g, std::vector<GameObject*>& out) {
            out.push_back(g);
            for (auto& c : g->children_) Into(c.get(), out);
        }
    };
    Walk::Into(root, all);
    // The whole hierarchy is marked before the first callback, so a nested destroy of any of these
    // objects returns at once.
    for (GameObject* g : all) g->destroying_ = true;

    // First every callback of the whole hierarchy: disables, then destroys.
    std::vector<Behaviour*> behaviours;
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    for (Behaviour* b : behaviours) {
        Component& c = *b;
        c.destroying_ = true;
        b->RefreshEnableState();
        routines_.StopAll(b);
    }
    for (Behaviour* b : behaviours) {
        Component& c = *b;
        if (c.awoken_) Guarded([&] { b->OnDestroy(); });
        routines_.StopAll(b);
    }

    // Then memory. Objects made under the hierarchy during the callbacks go with it.
    all.clear();
    Walk::Into(root, all);
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                routines_.StopAll(b);
                UnregisterBehaviour(b);
            }
    // Takes ownership of the root from its holder; releasing it frees the hierarchy, whose
    // behaviours have left the registry by now.
    auto owned = root->DetachFromOwner();
    owned.reset();
}

void Player::CompactBehaviours() {
    if (!behavioursDirty_) return;
    // Removal keeps the order, and the stored slots must then be rewritten or UnregisterBehaviour
    // would miss them: [A, null, C] becomes [A, C] and C moves from slot 2 to 1.
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        auto& list = phaseLists_[phase];
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (size_t i = 0; i < list.size(); ++i) list[i]->phaseIndex_[phase] = i;
    }
    behavioursDirty_ = false;
}

}  // namespace engine
