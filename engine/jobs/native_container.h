#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// How long a native container may live. Temp: until the end of the frame it was made in; TempJob: up to
// four frames (long enough for a job scheduled in one frame and completed in the next); Persistent: until
// Dispose.
enum class Allocator { Temp, TempJob, Persistent };

const char* ToString(Allocator allocator);

// Whether a new array's memory is zeroed (every byte 0, as for plain data) or left as the element type's
// default value.
enum class NativeArrayOptions { ClearMemory, UninitializedMemory };

// Use of a container that was never created or has been disposed.
class ObjectDisposedError : public std::logic_error {
  public:
    explicit ObjectDisposedError(const std::string& what) : std::logic_error(what) {}
};

// Debug-build bookkeeping of native containers. Memory is always freed by the destructors (the last
// handle going away); this only reports containers that were not disposed explicitly, which in a
// release build would be a leak of intent: a Temp container still alive when its frame ends, a TempJob
// one after four frames, and any container whose last handle went away without Dispose.
//
// Reports are logged as errors. Those raised on a job worker are queued and logged on the main thread
// by Flush. The running Player flushes and checks at the start of every frame (BeforeUpdate).
// In builds with NDEBUG nothing is tracked and nothing is reported.
class NativeLeakCheck {
  public:
    static constexpr bool enabled() {
#ifndef NDEBUG
        return true;
#else
        return false;
#endif
    }
    static constexpr long kTempJobFrames = 4;

    // Reports the Temp and TempJob containers that outlived their frames at frame `frame` (each once).
    static void CheckFrame(long frame);
    // Logs the reports queued by job workers.
    static void Flush();
    // Containers made and not yet disposed (0 in release builds).
    static size_t liveCount();
};

namespace detail {

// The part of a container's storage that every handle shares: its kind, allocator, disposed flag and
// the leak-check entry. Storage for each container type derives from it.
class NativeAllocation {
  public:
    NativeAllocation(const char* kind, Allocator allocator);
    virtual ~NativeAllocation();
    NativeAllocation(const NativeAllocation&) = delete;
    NativeAllocation& operator=(const NativeAllocation&) = delete;

    const char* kind() const { return kind_; }
    Allocator allocator() const { return allocator_; }
    bool disposed() const { return disposed_; }
    // Frees the memory now; every handle then reads as not created. Disposing twice throws.
    void Dispose();

  protected:
    virtual void FreeMemory() = 0;

  private:
    const char* kind_;
    Allocator allocator_;
    bool disposed_ = false;
    long trackId_ = 0;
};

[[noreturn]] void ThrowNotCreated(const char* kind);
[[noreturn]] void ThrowIndexOutOfRange(const char* kind, long index, long length);

// Throws unless the storage exists and is not disposed.
template <class Store>
inline Store& Checked(const std::shared_ptr<Store>& store, const char* kind) {
    if (!store || store->disposed()) ThrowNotCreated(kind);
    return *store;
}

}  // namespace detail
}  // namespace engine
