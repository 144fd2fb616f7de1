/*
 * Keeps, in builds without NDEBUG, a registry of live native containers and reports those that
 * outlive their allocator's limit or are released without Dispose. Construction adds an entry, and
 * Dispose or the destructor removes it. A hook on the running Player checks the registry as each
 * frame starts. One mutex guards the entries and the queued texts, so reports are built under the
 * lock and sent after it is released. With NDEBUG only the disposed flag and the freeing of memory
 * remain.
 */
#include "engine/jobs/native_container.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/jobs/job_context.h"
#include "engine/time/player.h"
#include "engine/time/time.h"

namespace engine {

const char* ToString(Allocator allocator) {
    switch (allocator) {
        case Allocator::Temp:
            return "Temp";
        case Allocator::TempJob:
            return "TempJob";
        case Allocator::Persistent:
            return "Persistent";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return "?";
}

namespace detail {

// Serves both a handle with no store and a store already disposed, hence the wording that covers
// both.
void ThrowNotCreated(const char* kind) {
    throw ObjectDisposedError(std::string(kind) + ": the container was not created or has been disposed");
}

void ThrowIndexOutOfRange(const char* kind, long index, long length) {
    throw std::out_of_range(std::string(kind) + ": index " + std::to_string(index) +
                            " is out of range of length " + std::to_string(length));
}

}  // namespace detail

namespace {

#ifndef NDEBUG
struct Entry {
    // Kept as a pointer, not copied, so the text must outlive the entry; the containers pass
    // literals.
    const char* kind;
    Allocator allocator;
    long frame;
    // Set by CheckFrame so that neither a later frame nor the destructor reports the container
    // again.
    bool reported;
};

// The mutex guards nextId, live and queued; frame is atomic and is read without it.
struct Tracker {
    std::mutex mutex;
    long nextId = 0;
    std::map<long, Entry> live;  // by id: reports come out in allocation order
    std::vector<std::string> queued;
    std::atomic<long> frame{0};  // the frame as last seen by the main thread, for jobs
};

// Built on first use, so a container made during static initialisation finds it ready.
Tracker& Track() {
    static Tracker tracker;
    return tracker;
}

std::string Describe(const Entry& e) {
    return std::string("Native container leak: ") + e.kind + " (" + ToString(e.allocator) + ") from frame " +
           std::to_string(e.frame);
}

// Job workers never log: their reports wait for the main thread.
void Report(std::string text) {
    // Callers must not hold the tracker's mutex: this branch locks it, and std::mutex is not
    // recursive.
    if (detail::OffMainThread()) {
        std::lock_guard lock(Track().mutex);
        Track().queued.push_back(std::move(text));
        return;
    }
    Log::Error(text);
}

// The running Player's checks: at the start of each frame everything of earlier frames has had its
// chance to be disposed; what workers queued is logged before the Player is gone.
class FrameCheck {
  public:
    explicit FrameCheck(Player& player) {
        player.AddHook(FramePhase::BeforeUpdate, [] {
            Track().frame = Time::frameCount();
            // Flushing first puts the workers' queued reports ahead of those this frame's check
            // raises.
            NativeLeakCheck::Flush();
            NativeLeakCheck::CheckFrame(Time::frameCount());
        });
    }
    ~FrameCheck() { NativeLeakCheck::Flush(); }
    FrameCheck(const FrameCheck&) = delete;
    FrameCheck& operator=(const FrameCheck&) = delete;
};

// Runs for every new container. With no current Player no hook is requested, but the container is
// still tracked and its release without Dispose still reported.
void InstallHook() {
    if (detail::OffMainThread()) return;
    if (Player* current = Player::Current()) current->Service<FrameCheck>();
}
#endif

}  // namespace

// A Temp entry from frame 1 is reported from frame 2 on; a TempJob entry from frame 1 at frame 5,
// since 5 - 1 reaches the limit of 4.
void NativeLeakCheck::CheckFrame([[maybe_unused]] long frame) {
#ifndef NDEBUG
    std::vector<std::string> reports;
    {
        Tracker& t = Track();
        std::lock_guard lock(t.mutex);
        for (auto& [id, e] : t.live) {
            if (e.reported) continue;
            if (e.allocator == Allocator::Temp && frame > e.frame) {
                e.reported = true;
                reports.push_back(Describe(e) + " was not disposed by the end of its frame");
            } else if (e.allocator == Allocator::TempJob && frame - e.frame >= kTempJobFrames) {
                e.reported = true;
                reports.push_back(Describe(e) + " was not disposed within " + std::to_string(kTempJobFrames) +
                                  " frames");
            }
        }
    }
    // Outside the lock, because Report may take the same mutex.
    for (auto& r : reports) Report(std::move(r));
#endif
}

void NativeLeakCheck::Flush() {
#ifndef NDEBUG
    if (detail::OffMainThread()) return;
    std::vector<std::string> queued;
    {
        std::lock_guard lock(Track().mutex);
        // Taking the whole queue at once lets workers go on queuing while these texts are logged.
        queued.swap(Track().queued);
    }
    for (auto& text : queued) Log::Error(text);
#endif
}

// Includes containers already reported, as they stay tracked until disposed or released.
size_t NativeLeakCheck::liveCount() {
#ifndef NDEBUG
    std::lock_guard lock(Track().mutex);
    return Track().live.size();
#else
    return 0;
#endif
}

namespace detail {

NativeAllocation::NativeAllocation(const char* kind, Allocator allocator)
    : kind_(kind), allocator_(allocator) {
#ifndef NDEBUG
    InstallHook();
    Tracker& t = Track();
    // The Player's clock belongs to the main thread.
    long frame = OffMainThread() ? t.frame.load() : Time::frameCount();
    std::lock_guard lock(t.mutex);
    trackId_ = ++t.nextId;
    t.live.emplace(trackId_, Entry{kind, allocator, frame, false});
#endif
}

// FreeMemory cannot be called from here, as the derived part is already gone; its members have
// freed their own memory.
NativeAllocation::~NativeAllocation() {
#ifndef NDEBUG
    // Dispose has already removed the entry.
    if (disposed_) return;
    std::string report;
    {
        Tracker& t = Track();
        std::lock_guard lock(t.mutex);
        auto it = t.live.find(trackId_);
        if (it == t.live.end()) return;
        // An entry that CheckFrame reported is dropped silently, giving one report per container.
        if (!it->second.reported) report = Describe(it->second) + " was released without Dispose";
        t.live.erase(it);
    }
    if (!report.empty()) Report(std::move(report));
#endif
}

void NativeAllocation::Dispose() {
    if (disposed_) ThrowNotCreated(kind_);
    // Set in the storage all handles share, so each of them fails its next checked access.
    disposed_ = true;
    FreeMemory();
#ifndef NDEBUG
    std::lock_guard lock(Track().mutex);
    Track().live.erase(trackId_);
#endif
}

}  // namespace detail
}  // namespace engine
