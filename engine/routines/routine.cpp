#include "engine/routines/routine.h"

#include "engine/time/time.h"

namespace engine {

namespace {
void Mark(Routine::Handle h, RoutineWaitKind kind) {
    auto& p = h.promise();
    p.waitKind = kind;
    p.waitFrame = Time::frameCount();
}
}  // namespace

void Routine::await_suspend(Handle parent) {
    auto& pp = parent.promise();
    pp.waitKind = RoutineWaitKind::Child;
    pp.waitFrame = Time::frameCount();
    pp.child = handle_;
    handle_.promise().parent = parent;
    // The child starts at once, as a routine started directly would. The scheduler resumes the parent
    // when the child has finished; when it finishes right away, the scheduler sees it as done.
    handle_.resume();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Mark(h, RoutineWaitKind::NextFrame);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Mark(h, RoutineWaitKind::Seconds);
    h.promise().waitUntilTime = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Mark(h, RoutineWaitKind::SecondsRealtime);
    h.promise().waitUntilTime = Time::unscaledTime() + seconds;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    Mark(h, RoutineWaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    Mark(h, RoutineWaitKind::Until);
    h.promise().predicate = std::move(predicate);
    h.promise().predicateWanted = true;
}

void WaitWhile::await_suspend(Routine::Handle h) {
    Mark(h, RoutineWaitKind::Until);
    h.promise().predicate = std::move(predicate);
    h.promise().predicateWanted = false;
}

}  // namespace engine
