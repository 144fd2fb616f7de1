#pragma once

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/jobs/job_executor.h"
#include "engine/routines/routine_scheduler.h"

namespace engine {

namespace detail {
// A small dense number per type, so a service lookup is an index, not a search. Type information
// only: the services themselves live in their Player.
size_t NextServiceIndex();
template <class T>
size_t ServiceIndex() {
    static const size_t index = NextServiceIndex();
    return index;
}
}  // namespace detail

// Points of the frame where platform systems (input, network, state graphs, tweens, navigation) run.
enum class FramePhase { BeforeUpdate, AfterUpdate, AfterLateUpdate };

struct PlayerOptions {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    int framesToLoadScene = 2;
    // Tests keep the serial executor; the game runs its jobs on worker threads.
    JobExecutor jobExecutor = JobExecutor::Serial;
};

// The frame loop. One Player exists at a time; tests own one and step it with a fixed delta.
//
// Per frame, in this order: time advances; BeforeUpdate hooks; pending Starts; FixedUpdate steps from
// the accumulator (each followed by the automatic physics step); Update; routines (next frame, scaled and
// real waits, predicates); AfterUpdate hooks; LateUpdate; AfterLateUpdate hooks; end-of-frame routines;
// deferred destruction; background scene loads.
class Player {
  public:
    explicit Player(PlayerOptions options = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static Player* Current();

    void Step(float unscaledDelta);
    void StepFrames(int frames, float unscaledDelta) {
        for (int i = 0; i < frames; ++i) Step(unscaledDelta);
    }
    // Raises OnApplicationQuit once on every behaviour that woke; later calls do nothing.
    void Quit();
    bool quitRequested() const { return quit_; }

    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }

    // A platform system run at a fixed point of every frame. Returns an id for RemoveHook.
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Where this game's jobs run. Change it through Jobs::SetExecutor, which completes running jobs first.
    JobExecutor jobExecutor() const { return jobExecutor_; }
    void SetJobExecutor(JobExecutor executor) { jobExecutor_ = executor; }

    // A platform system or a piece of game state that lives exactly as long as this Player: made on
    // first use (constructed with the Player where T takes one, so it can add its hooks; else
    // default-constructed) and freed, newest first, after the Player's objects are gone. Freeing one
    // must not make another: asking for a service that is not there yet then throws std::logic_error.
    template <class T>
    T& Service() {
        const size_t index = detail::ServiceIndex<T>();
        if (index < services_.size() && services_[index]) return *static_cast<T*>(services_[index].get());
        if (freeingServices_) throw std::logic_error("no service can be made while the Player frees them");
        std::shared_ptr<void> made;
        if constexpr (std::is_constructible_v<T, Player&>)
            made = std::make_shared<T>(*this);
        else
            made = std::make_shared<T>();
        // Making T may have made other services and grown the table meanwhile.
        if (index >= services_.size()) services_.resize(index + 1);
        if (!services_[index]) {
            services_[index] = std::move(made);
            serviceOrder_.push_back(index);
        }
        return *static_cast<T*>(services_[index].get());
    }
    // The service if this Player made it, else null; makes nothing.
    template <class T>
    T* FindService() const {
        const size_t index = detail::ServiceIndex<T>();
        return index < services_.size() ? static_cast<T*>(services_[index].get()) : nullptr;
    }

    // Internals used by the object model.
    void RegisterBehaviour(Behaviour* behaviour);
    void UnregisterBehaviour(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour);
    void QueueDestroy(Object* object, float delaySeconds);
    void DestroyNow(Object* object);
    bool inFrame() const { return inFrame_; }

    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0;
        double time = 0, unscaledTime = 0;
        long frameCount = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        bool inFixedStep = false;
        int targetFrameRate = -1;
        bool autoSimulation = true;
        double simulatedTime = 0;
        long simulateCount = 0;
        float lastSimulateStep = 0;
    };
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

  private:
    // The per-frame callbacks, each with the list of behaviours that use it.
    enum Phase { kFixedUpdate, kUpdate, kLateUpdate, kPhaseCount };

    template <class F>
    void ForEachBehaviour(F&& call);
    template <class F>
    void ForEachIn(Phase phase, F&& call);
    static std::array<bool, kPhaseCount> UsedCallbacks(Behaviour* behaviour);
    void RunPendingStarts();
    void RunHooks(FramePhase phase);
    void RunDestroys();
    void DestroyGameObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CompactBehaviours();

    PlayerOptions options_;
    Clock clock_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    std::vector<Behaviour*> behaviours_;
    // Subsets of behaviours_ in the same order: most behaviours override none of the per-frame callbacks,
    // and visiting them three times a frame would cost more than all the others' work.
    std::vector<Behaviour*> phaseLists_[kPhaseCount];
    bool behavioursDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStarts_;
    struct PendingDestroy {
        Ref<Object> object;
        double time;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> run;
    };
    std::vector<Hook> hooks_;
    // Indexed by detail::ServiceIndex; serviceOrder_ keeps the order they were made in.
    std::vector<std::shared_ptr<void>> services_;
    std::vector<size_t> serviceOrder_;
    JobExecutor jobExecutor_;
    int nextHookId_ = 1;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    bool freeingServices_ = false;
};

}  // namespace engine
