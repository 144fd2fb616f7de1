#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {
template <auto Method>
struct MethodTag {
    static constexpr char tag = 0;
};
struct EventConnectionState {
    bool connected = true;
};
}  // namespace detail

// Returned for a lambda subscription; Disconnect removes it. Copies refer to the same subscription.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::shared_ptr<detail::EventConnectionState> state) : state_(std::move(state)) {}
    void Disconnect() {
        if (state_) state_->connected = false;
    }
    bool connected() const { return state_ && state_->connected; }

  private:
    std::shared_ptr<detail::EventConnectionState> state_;
};

// Multicast callback list. Invocation works on a snapshot of the subscribers taken when it starts, so
// subscribers added during an invocation are not called by it; removal is by identity (object + method),
// taking out the most recently added match. A subscriber whose object is gone is skipped.
template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <auto Method, class C>
    void Add(C* target) {
        auto entry = std::make_shared<Entry>();
        entry->target = target;
        entry->method = &detail::MethodTag<Method>::tag;
        if constexpr (std::is_base_of_v<Object, C>) entry->life = static_cast<const Object*>(target)->life();
        entry->call = [target](Args... args) { (target->*Method)(std::forward<Args>(args)...); };
        entries_.push_back(std::move(entry));
    }

    template <auto Method, class C>
    void Remove(C* target) {
        const void* tag = &detail::MethodTag<Method>::tag;
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i]->target == static_cast<const void*>(target) && entries_[i]->method == tag) {
                entries_[i]->state->connected = false;
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    template <auto Method, class C>
    bool Contains(C* target) const {
        const void* tag = &detail::MethodTag<Method>::tag;
        for (const auto& e : entries_)
            if (e->target == static_cast<const void*>(target) && e->method == tag && e->state->connected)
                return true;
        return false;
    }

    // A plain callback. When `owner` is given, the callback is skipped once that object is gone.
    Connection Add(std::function<void(Args...)> callback, const Object* owner = nullptr) {
        auto entry = std::make_shared<Entry>();
        if (owner) entry->life = owner->life();
        entry->call = std::move(callback);
        Connection c(entry->state);
        entries_.push_back(std::move(entry));
        return c;
    }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        Prune();
        auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (!e->state->connected) continue;
            if (e->life && !e->life->object) continue;
            e->call(args...);
        }
    }

    void Clear() {
        for (auto& e : entries_) e->state->connected = false;
        entries_.clear();
    }

    size_t Count() const {
        Prune();
        return entries_.size();
    }
    bool Empty() const { return Count() == 0; }

  private:
    struct Entry {
        const void* target = nullptr;
        const void* method = nullptr;
        std::shared_ptr<ObjectLife> life;
        std::function<void(Args...)> call;
        std::shared_ptr<detail::EventConnectionState> state =
            std::make_shared<detail::EventConnectionState>();
    };

    void Prune() const {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const auto& e) {
                                          return !e->state->connected || (e->life && !e->life->object);
                                      }),
                       entries_.end());
    }

    mutable std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
