#include "engine/core/object.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {
InstanceId g_nextId = 0;

// Every handle's liveness test reads its object's life block, and the battle systems test hundreds
// of handles a frame: blocks handed out side by side from chunks keep those reads in few cache lines.
class LifeBlocks {
  public:
    // The block size is the first one asked for (there is one block type).
    void* Take(std::size_t size) {
        std::lock_guard lock(mutex_);
        if (size_ == 0) size_ = size;
        if (size != size_) return ::operator new(size);  // never expected: one block type only
        if (!free_) Grow();
        Free* block = free_;
        free_ = block->next;
        return block;
    }
    void Give(void* p, std::size_t size) {
        std::lock_guard lock(mutex_);
        if (size != size_) {
            ::operator delete(p);
            return;
        }
        auto* block = static_cast<Free*>(p);
        block->next = free_;
        free_ = block;
    }

  private:
    struct Free {
        Free* next;
    };
    void Grow() {
        constexpr std::size_t kBlocks = 1024;
        constexpr std::size_t kAlign = alignof(std::max_align_t);
        std::size_t stride = (std::max(size_, sizeof(Free)) + kAlign - 1) / kAlign * kAlign;
        chunks_.push_back(std::make_unique<std::byte[]>(stride * kBlocks));
        std::byte* base = chunks_.back().get();
        for (std::size_t i = kBlocks; i-- > 0;) {
            auto* block = reinterpret_cast<Free*>(base + i * stride);
            block->next = free_;
            free_ = block;
        }
    }
    std::mutex mutex_;
    std::size_t size_ = 0;
    Free* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

// Never destroyed: handles may outlive every static object.
LifeBlocks& Blocks() {
    static LifeBlocks* blocks = new LifeBlocks();
    return *blocks;
}

template <class T>
struct LifeAllocator {
    using value_type = T;
    LifeAllocator() = default;
    template <class U>
    LifeAllocator(const LifeAllocator<U>&) {}  // NOLINT: rebinding
    T* allocate(std::size_t n) {
        std::size_t size = n * sizeof(T);
        return static_cast<T*>(n == 1 ? Blocks().Take(size) : ::operator new(size));
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1)
            Blocks().Give(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const LifeAllocator<U>&) const {
        return true;
    }
};
}  // namespace

InstanceId Object::NextInstanceId() {
    // Never 0, never reused; wrapping would reuse ids, so refuse instead.
    if (g_nextId == INT_MAX) throw std::overflow_error("instance ids exhausted");
    return ++g_nextId;
}

Object::Object()
    : id_(NextInstanceId()), life_(std::allocate_shared<ObjectLife>(LifeAllocator<ObjectLife>())) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

const std::string& Object::name() const {
    return name_;
}
void Object::set_name(std::string name) {
    name_ = std::move(name);
}

}  // namespace engine
