/*
 * Drives coroutines stored as entries, each holding the root of a chain of nested awaits. Start
 * resumes a routine at once through Advance; afterwards the frame steps ask Ready whether the
 * innermost coroutine's wait is over and, if so, call Advance again. Stop and StopAll only set a
 * flag on the entry, and Sweep later destroys the frame and drops the entry. Sweep does nothing
 * while depth_ shows that an Advance is still on the call stack.
 */
#include "engine/routines/routine_scheduler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

// Follows the child links to the innermost coroutine, whose wait decides when the whole chain
// continues. A root that awaits no child is its own leaf.
Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().waitKind == RoutineWaitKind::Child && h.promise().child) h = h.promise().child;
    return h;
}

void RoutineScheduler::DestroyChain(Routine::Handle root) {
    // The root owns its children through the awaited temporaries in its frame.
    if (root) root.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* host) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++nextId_;
    entry->host = host;
    entry->hosted = host != nullptr;
    entry->root = h;
    long id = entry->id;
    // The entry lives on the heap, so this pointer stays valid when the routine's first run starts
    // others and entries_ reallocates.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    Advance(*raw);
    Sweep();
    return RoutineHandle{id};
}

void RoutineScheduler::Advance(Entry& entry) {
    entry.running = true;
    // A routine may stop itself or start another while it runs. Keeping depth_ above zero makes
    // the nested Sweep return early, so the executing frame is not destroyed under it.
    ++depth_;
    Leaf(entry.root).resume();
    // Finished children hand control back to their parents at once (also a child that finished in its
    // first run); a child's exception resurfaces in the parent's co_await.
    while (!entry.stopped) {
        Routine::Handle leaf = Leaf(entry.root);
        if (!leaf.promise().done || leaf == entry.root) break;
        Routine::Handle parent = leaf.promise().parent;
        // Unlinking the finished child makes the parent the new leaf before it runs, so it can
        // await another child. Without this, Leaf would keep returning the finished one.
        parent.promise().child = {};
        parent.promise().waitKind = RoutineWaitKind::None;
        parent.resume();
    }
    --depth_;
    entry.running = false;
    if (!entry.stopped && entry.root.promise().done) {
        // The root has no parent in which to rethrow, so its exception ends in the log and the
        // entry stops as after a normal finish.
        if (entry.root.promise().exception) {
            try {
                std::rethrow_exception(entry.root.promise().exception);
            } catch (...) {
                Log::CurrentException();
            }
        }
        entry.stopped = true;
    }
}

bool RoutineScheduler::Ready(const Entry& entry, bool endOfFrame) const {
    auto& p = Leaf(entry.root).promise();
    long frame = Time::frameCount();
    switch (p.waitKind) {
        case RoutineWaitKind::EndOfFrame:
            return endOfFrame;
        case RoutineWaitKind::None:
        case RoutineWaitKind::Child:
            return false;
        default:
            break;
    }
    if (endOfFrame) return false;
    switch (p.waitKind) {
        case RoutineWaitKind::NextFrame:
            return frame > p.waitFrame;
        case RoutineWaitKind::Seconds:
            // Both tests must hold: even when the deadline has already passed, the routine resumes
            // no earlier than the frame after waitFrame.
            return frame > p.waitFrame && Time::time() >= p.waitUntilTime;
        case RoutineWaitKind::SecondsRealtime:
            return frame > p.waitFrame && Time::unscaledTime() >= p.waitUntilTime;
        case RoutineWaitKind::Until:
            // An empty predicate never becomes ready. Comparing with predicateWanted lets the same
            // wait kind wait for either true or false.
            return p.predicate && p.predicate() == p.predicateWanted;
        default:
            return false;
    }
}

void RoutineScheduler::RunStep(bool endOfFrame) {
    // Routines started during this step wait for the next one.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped || e->running) continue;
        // The hosted flag tells a host that has since gone from a routine started with a null
        // host, which keeps running.
        if (e->hosted && !e->host) {
            e->stopped = true;
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(*e, endOfFrame);
        } catch (...) {
            // A throwing predicate ends only its own routine; the loop goes on with the others.
            Log::CurrentException();
            e->stopped = true;
            continue;
        }
        if (ready) Advance(*e);
    }
    Sweep();
}

void RoutineScheduler::RunFrameStep() {
    RunStep(false);
}
void RoutineScheduler::RunEndOfFrameStep() {
    RunStep(true);
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0) return;
    for (size_t i = 0; i < entries_.size();) {
        if (entries_[i]->stopped && !entries_[i]->running) {
            DestroyChain(entries_[i]->root);
            // Erasing shifts the next entry into slot i, so the index advances only in the other
            // branch.
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Behaviour* host) {
    if (!host) return;
    bool any = false;
    for (auto& e : entries_)
        if (e->hosted && (e->host.get() == host || !e->host)) {
            e->stopped = true;
            any = true;
        }
    if (any) Sweep();
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries_) e->stopped = true;
    int saved = depth_;
    depth_ = 0;
    for (auto& e : entries_)
        if (!e->running) DestroyChain(e->root);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->running; }),
                   entries_.end());
    depth_ = saved;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // A stopped entry may still await its Sweep, so the flag decides, not its presence in the
    // list.
    for (auto& e : entries_)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e->stopped) ++n;
    return n;
}

}  // namespace engine
