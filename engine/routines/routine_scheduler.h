#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {

// Runs started routines at the fixed points of the frame. Owned by the Player.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. `host` may be null for plain code.
    RoutineHandle Start(Routine routine, Behaviour* host);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* host);
    void StopEverything();

    // Frame steps: after Update (frame, scaled and real waits, predicates), and at the end of the frame.
    void RunFrameStep();
    void RunEndOfFrameStep();

    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

  private:
    struct Entry {
        long id = 0;
        Ref<Behaviour> host;
        bool hosted = false;
        Routine::Handle root;
        bool stopped = false;
        bool running = false;
    };

    void Advance(Entry& entry);
    static Routine::Handle Leaf(Routine::Handle root);
    bool Ready(const Entry& entry, bool endOfFrame) const;
    void RunStep(bool endOfFrame);
    void Sweep();
    static void DestroyChain(Routine::Handle root);

    std::vector<std::unique_ptr<Entry>> entries_;
    long nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
